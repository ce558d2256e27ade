// Recording pages.

#include "scenario/message/back_log.h"

#include "data/locale/messages.h"
#include "device/sound/game_sound.h"
#include "foundation/system/log.h"
#include "scenario/message/back_log_lines.h"
#include "scenario/message/back_log_window.h"
#include "scenario/message/slot.h"
#include "scenario/sound/speakers.h"
#include "scenario/state/flags.h"

#include <algorithm>
#include <utility>

namespace scenario {
namespace {

constexpr std::int32_t blanks_message = 13;

// A page without lines is blank as well. One voice is enough to keep a page, even if its name is
// empty, so entries made by Record() are never blank.
bool is_blank(const CBackLogEntry& entry) {
    return entry.voices.empty() && std::ranges::all_of(entry.lines, [](const std::u16string& line) {
               return line.find_first_not_of(system_message(blanks_message)) == line.npos;
           });
}

void dump(const CBackLogEntry& entry) {
    DebugPrintW(u" name  : %s", entry.name);
    if (!entry.face.empty()) {
        DebugPrintW(u" face  : %s", entry.face);
    }
    for (const std::u16string& voice : entry.voices) {
        DebugPrintW(u" voice : %s", voice);
    }
    for (const std::u16string& line : entry.lines) {
        // Compares addresses, not text, so only the first line gets the heading even if a later
        // one reads the same.
        DebugPrintW(&line == &entry.lines.front() ? u" msg   : %s" : u"         %s", line);
    }
}

} // namespace

bool CBackLogEntry::has_audible_voice() const {
    // Needs both the general voice level and the volume of at least one of the page's speakers
    // above 0; a page without voices is not audible.
    return velmora::sound::faded_voice_level() > 0 &&
           std::ranges::any_of(voices, [](const std::u16string& voice) { return speaker_voice_volume(voice) > 0; });
}

// Defined here, where the window's full type is known; the header only declares it, and the
// unique_ptr needs the whole type to destroy it.
CBackLog::CBackLog() = default;
CBackLog::~CBackLog() = default;

void CBackLog::SetName(std::u16string_view name) {
    if (!IsOpen()) {
        current_.name = name;
    }
}

void CBackLog::SetFace(std::u16string_view face) {
    if (!IsOpen()) {
        current_.face = face;
    }
}

void CBackLog::AddVoice(std::u16string_view voice) {
    if (!IsOpen()) {
        current_.voices.emplace_back(voice);
    }
}

void CBackLog::AddLine(std::u16string_view line) {
    if (!IsOpen()) {
        // Each line after the first is built with the help of the one before it, so lines must be
        // added in reading order.
        current_.lines.push_back(current_.lines.empty() ? std::u16string(line)
                                                        : line_after(current_.lines.back(), line));
        current_.style = current_slot().pen.style();
    }
}

void CBackLog::Commit() {
    // The page is taken out first, so a new one starts even when this one is dropped for being
    // blank, for recording being off or for the window being open.
    CBackLogEntry page = std::exchange(current_, {.style = current_slot().pen.style()});
    if (!IsOpen() && !has_flag(flag_t::disable_record) && !is_blank(page)) {
        log_.push_back(std::move(page));
    }
}

void CBackLog::Record(std::u16string_view message, std::u16string_view name, std::u16string_view voice,
                      std::u16string_view face) {
    CBackLogEntry entry{
        .name = std::u16string(name),
        .face = std::u16string(face),
        .voices = {std::u16string(voice)},
        .style = current_slot().pen.style(),
        .lines = condense_log_lines(split_log_lines(message), system_message(blanks_message)),
    };
    // The page being built waits in entry while Commit() handles the new one, and then comes back.
    // The entry is thus subject to the same conditions as any page.
    std::swap(entry, current_);
    Commit();
    current_ = std::move(entry);
}

void CBackLog::Dump() const {
    if (log_.empty()) {
        DebugPrint("<none>");
        return;
    }
    if (IsOpen()) {
        // With the window open, the pages in its rows are written first, and rows without an entry
        // are passed over. The newest page follows in either case.
        for (std::int32_t row = 0; row < back_log_rows; ++row) {
            if (const CBackLogEntry* const entry = window_->entry_in(row)) {
                DebugPrint("<back %d>", row);
                dump(*entry);
            }
        }
        DebugPrint("<new>");
    }
    dump(log_.back());
}

void CBackLog::Reset() {
    // The window goes before the entries, so it is never left open over an emptied log.
    window_ = nullptr;
    log_.clear();
    current_ = {};
    repeater_ = {};
}

CBackLog& msgwin_state() {
    // Created at the first call and shared by the whole program.
    static CBackLog log;
    return log;
}

} // namespace scenario
