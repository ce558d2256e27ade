/*
 * Writes a readable picture of the game's position to the log in four blocks: save header, flags,
 * process stack and screen. It reads the shared state through the same accessors as the game and
 * keeps nothing itself. dump_scene_state() sets the order and closes with an empty line.
 */
#include "scenario/flow/state_dump.h"

#include "foundation/system/log.h"
#include "scenario/choice/selection.h"
#include "scenario/message/back_log.h"
#include "scenario/state/flags.h"
#include "scenario/state/process_names.h"
#include "scenario/state/progress.h"
#include "script/host.h"
#include "store/save/save_game.h"

#include <ranges>
#include <string>

namespace scenario {
namespace {

void write_line(std::u16string_view format, const auto&... arguments) {
    WriteLogLine(os::format(format, arguments...));
}

void write_rule() {
    DebugWriteLine(std::string(44, '-'));
}

void dump_save_header() {
    using velmora::data::save_header_t;
    const save_header_t& header = velmora::data::current_save_header();
    write_line(u"AutoSave   : %s", header.title);
    write_rule();
    write_line(u"size       : %u", save_header_t::stored_size);
    write_line(u"version    : %u", save_header_t::current_format);
    // The version packs three numbers into 32 bits: 8 for the first, 8 for the second and 16 for
    // the last. The shift binds tighter than the mask, so 0x01020003 prints as 1.2.3.
    write_line(u"ProductVer : %u.%u.%u", header.version >> 24, header.version >> 16 & 0xff, header.version & 0xffff);
    write_line(u"ProductName: %s", header.product_id);
    write_line(u"filename   : %s", os::from_utf8(header.script));
    write_line(u"label      : %s", os::from_utf8(header.label));
}

void dump_flags() {
    std::string line = "Flags      :";
    for (std::int32_t number = 0; number < flag_count; ++number) {
        if (const auto flag = static_cast<flag_t>(number); has_flag(flag)) {
            // Names are joined without a separator added here, in the order of their numbers.
            line += flag_name(flag);
        }
    }
    // Fast forward is not one of the numbered flags, so it is added to the line as a word of its
    // own.
    DebugWriteLine(fast_forwarding() ? line + " Loading" : line);
    DebugWriteLine();
}

void dump_processes() {
    const auto processes = AllProcesses();
    // A shrinking view of the call stack; cutting it leaves the stack itself untouched.
    std::span<const SScriptFrame> frames = script_call_stack();
    write_line(u"ProcessStack: %d", processes.size());
    write_line(u"ScriptStack: %d", frames.size());
    write_rule();
    std::string indent;
    for (const auto& process : processes | std::views::reverse) {
        // Processes are listed from the top, and each script process takes the innermost frame
        // still left. With frames A and B, B being innermost, the upper script process shows B and
        // the lower one A. Once the frames run out, a script process is listed by name alone.
        if (process->IsNamed(script_process_name) && !frames.empty()) {
            write_line(u"%S|- %S \"%s\" [%S]", indent, process->name(), frames.back().base_name,
                       os::from_utf8(frames.back().label));
            frames = frames.first(frames.size() - 1);
        } else {
            write_line(u"%s|- %s", indent, process->name());
        }
        indent += "  ";
    }
}

void dump_screen() {
    DebugWriteLine();
    DebugWriteLine("ScreenInfo");
    write_rule();
    msgwin_state().Dump();
    if (selection_open()) {
        DebugWriteLine("<select>");
        for (const std::u16string& text : selection_texts()) {
            DebugPrintW(u"%s", text);
        }
    }
}

} // namespace

void dump_scene_state() {
    dump_save_header();
    dump_flags();
    dump_processes();
    dump_screen();
    WriteLogLine({});
}

} // namespace scenario
