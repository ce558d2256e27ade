#!/usr/bin/env bash
# Starts the real program on a desktop of its own, works it with real keys, and closes it.
# usage: real_window.sh PROGRAM GAME_FOLDER
set -euo pipefail
program=$1
work=$(mktemp -d)
children=()

finish() {
    status=$?
    [ $status -eq 0 ] || cat "$work/output" >&2
    kill "${children[@]}" 2>/dev/null || true
    wait
    rm -rf "$work"
    exit $status
}
trap finish EXIT

fail() {
    echo "FAILED: $1" >>"$work/output"
    exit 1
}

# await WHAT COMMAND...
await() {
    for _ in $(seq 600); do
        "${@:2}" >/dev/null 2>&1 && return
        sleep 0.1
    done
    fail "$1"
}

unset WAYLAND_DISPLAY LANGUAGE LC_ALL LC_MESSAGES "${!XDG_@}"
export HOME=$work TMPDIR=$work LANG=C.UTF-8 FOLGRIN_GAME_DIR=$2 DBUS_SESSION_BUS_ADDRESS=disabled:
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy LIBGL_ALWAYS_SOFTWARE=1 MESA_SHADER_CACHE_DISABLE=true
written=$work/Documents/HarbelinWorks/folgrin_3
touch "$work/output"

logged() { grep -q -- "$1" "$work/output"; }
setting_is() { grep -qx "$1=dword:$2" -r "$work/.config/HarbelinWorks"; }
screenshots_are() { [ "$(find "$written/ss" -name "*.$2" | wc -l)" -eq "$1" ]; }
focus_is() { [ "$(xdotool getactivewindow)" = "$1" ]; }
focus_is_named() { [ "$(xdotool getactivewindow getwindowname)" = "$1" ]; }
width_is() { xdotool getwindowgeometry --shell "$window" | grep -qx "WIDTH=$1"; }
# A menu or a box ignores a key that comes before it shows, so these may need pressing again.
asks_after_enter() { xdotool key Return && sleep 0.2 && focus_is_named Question; }
answered_no() { ! focus_is_named Question; }
escapes_to_no() {
    if focus_is_named Question; then xdotool key Escape; fi
    sleep 0.2
    answered_no
}
launcher_shows() { ! focus_is "$language_window" && focus_is_named "$product"; }
# The start button stays disabled while the game data is read, so Enter may need pressing again; only ever on the
# launcher, as the game itself has a meaning for it.
starts_after_enter() {
    if focus_is "$launcher"; then xdotool key Return; fi
    sleep 0.2
    logged '^Keyboard:'
}
ends_after_enter() { xdotool key Return && ! kill -0 "$game"; }
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$game/stat"; }
is_idle() {
    local before
    before=$(cpu_ticks)
    sleep 1
    [ "$(cpu_ticks)" -le $((before + 1)) ]
}

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
children+=($!)
await "the X server starts" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
openbox --config-file "$(dirname "$0")/openbox.xml" --startup "touch $work/managed" >/dev/null 2>&1 &
children+=($!)
await "the window manager starts" test -e "$work/managed"

"$program" >"$work/output" 2>&1 &
game=$!
children+=($game)
await "the first start asks for the language" xdotool getactivewindow
language_window=$(xdotool getactivewindow)
product=$(xdotool getwindowname "$language_window")
await "Enter takes the language, and the game asks whether it may connect" asks_after_enter
await "Esc answers No" escapes_to_no
await "the launcher shows" launcher_shows
launcher=$(xdotool getactivewindow)
await "Enter on the launcher starts the game, and start-up reaches the input devices" starts_after_enter
await "the main window gets the focus" xdotool getactivewindow
window=$(xdotool getactivewindow)
await "the window has the game's width" width_is 1280

xdotool key F12
await "F12 saves a screenshot" screenshots_are 1 png

xdotool key alt+v
await "an open menu stops the game" is_idle
xdotool key i j
await "the menu sets the image format" setting_is CaptureFormat 1

xdotool key alt+Return
await "Alt+Enter fills the screen" width_is 1600
await "the log tells the mode that the screen keeps in full screen" logged 'Changed fullscreen mode: 1600x900x32'
await "the full screen has the focus" focus_is "$window"
xdotool key F12
await "keys work in full screen" screenshots_are 1 jpg
xdotool key alt+Return
await "Alt+Enter brings the window back" width_is 1280

# The settings windows come and go faster than the X server hears of it: its late complaints must not end the game.
for _ in 1 2 3 4 5; do
    for key in F7 F8 F9 F10 F11; do
        xdotool key $key && sleep 0.2 && xdotool key Escape && sleep 0.2
    done
done
kill -0 "$game" || fail "the settings windows open and close in quick rounds, and the game goes on"

# Read whole, as a reader that stops at the first match would end the program by a broken pipe.
second_start=$(timeout 60 "$program" 2>&1) || fail "a second start ends in time, by itself"
grep -q 'running already' <<<"$second_start" || fail "a second start is refused"

xdotool key Pause
await "the paused game uses no processor time" is_idle
xdotool key Pause

xdotool key alt+F4
await "Alt+F4 asks, Enter answers Yes, and the game ends" ends_after_enter
wait "$game" || fail "the exit status is 0"
setting_is SafetyQuit 0 || fail "the end is marked as clean"
setting_is ConnectNetwork 0 || fail "the answer No is kept"
! logged 'error:\|ERROR' || fail "the log has no error"
