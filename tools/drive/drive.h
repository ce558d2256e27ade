#pragma once

#include "app/application.h"
#include "platform/dialog/user.h"
#include "platform/graphics/image.h"
#include "platform/math/geometry.h"
#include "platform/os/clock.h"

#include <optional>
#include <string_view>

/// The whole game on $FOLGRIN_GAME_DIR, with its real start-up, frames and shut-down, stepped by hand.
///
/// Its clock is manual, its seed is fixed and it has no sound card, so the same steps give the same pixels and saves.
/// One runs at a time; the next finds the settings and saves of the last, like a player's next start.
/// An operation throws std::runtime_error when it cannot be carried out.
class drive_t {
public:
    static constexpr double frame_seconds = 1.0 / 60;

    /// Starts the game. Without a responder, start-up's questions are answered with No and later ones with Yes, and
    /// every other dialog is accepted as it opens.
    explicit drive_t(dialog::responder_scope_t::responder_t responder = {});
    drive_t(const drive_t&) = delete;
    drive_t& operator=(const drive_t&) = delete;
    /// Closes the main window, unless the game has, and shuts down.
    ~drive_t();

    /// False when start-up ended the run, and once the game has quit. Frames and input then do nothing.
    [[nodiscard]] bool running() const { return running_; }

    /// Each handles the waiting messages and runs one frame.
    void frames(int count = 1);
    /// Presses a key for one frame, and runs another after letting go. Keys have SDL's names: "Return", "F5".
    void key(std::string_view name);
    /// These two run no frame. They are for keys that stay down, as in a chord.
    void hold(std::string_view name);
    void release(std::string_view name);
    /// Types the text as characters, one frame for each.
    void type(std::string_view text);
    /// Moves the pointer in one frame, and then works the left button like a key.
    void click(math::point_t position);
    /// Moves the pointer, without a button, and runs one frame.
    void point(math::point_t position);
    /// Presses a button of the pad in the first slot for one frame, and runs another after letting go. Buttons are
    /// named as on the pad: "A", "B", "X", "Y", "Start", "Back", "LB", "RB", "LS", "RS", and the d-pad's "Up",
    /// "Down", "Left", "Right". The first press plugs the pad in, with a frame for the game to find it; it stays
    /// plugged in until the run ends.
    void pad(std::string_view button);
    /// Runs Lua text among the game's globals.
    void lua(std::string_view code);

    /// Whether frames and scripts draw, as they do from the start. Without it they draw nothing, into the screen or
    /// into textures, and do all else as ever, so that play and saves are the same; only the software renderer's
    /// work is saved. What they left undrawn is stale, and so is all drawn from it, until drawn afresh: a frame
    /// drawn again gives the whole picture of most scenes, but a picture kept over frames (a captured view, a
    /// cached page) stays stale. A frame in which a save takes its thumbnail is drawn. A frame or a script that reads
    /// stale pixels (a thumbnail, a screenshot, a lock of a target) throws, as does screen() on a stale screen.
    void set_drawing(bool drawing) { drawing_ = drawing; }
    [[nodiscard]] bool drawing() const { return drawing_; }

    /// The picture of the last frame.
    [[nodiscard]] gfx::image_t screen() const;
    /// Writes it as a PNG file, at a path of this system.
    void shot(std::string_view path) const;

    /// The clock, for a test that needs a frame of another length.
    [[nodiscard]] os::manual_clock_t& clock() { return clock_; }
    /// Handles the waiting messages without a frame.
    void handle_messages();

private:
    void answer(dialog::user_t& user) const;
    /// Runs the work with the screen drawn or not, and throws when it read a picture that was not drawn.
    template <class Work>
    void watch_drawing(Work work);

    os::manual_clock_t clock_;
    dialog::responder_scope_t responder_;
    std::optional<app::application_t> application_;
    bool running_ = false;
    bool pad_plugged_in_ = false;
    bool drawing_ = true;
};
