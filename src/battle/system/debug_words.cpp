/*
 * Acts on typed debug words and gathers the text of battle dumps. match_debug_word takes a word
 * from the shared typed text and writes the chosen outcome to the result table. dump_stream_t
 * works apart from it, joining words into lines and lines into larger log entries.
 */
#include "battle/system/debug_words.h"

#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "device/sound/game_sound.h"
#include "foundation/system/log.h"
#include "process/typed_text.h"
#include "store/state/tables.h"

namespace velmora::battle {

namespace {

constexpr double living_hp = 1.0;

enum result_code : std::int32_t { escaped = 1, left = 2, lost = 3, next_floor = 4 };

bool living_key_unit(const unit::object_map_t& units) {
    for (const auto& [id, object] : units) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        // Objects that are not units fail the cast and are skipped. Hit points are compared with
        // 1, so a unit left with 0.5 does not count as living.
        if (unit != nullptr && (unit->type & unit::type_bit::boss) != 0 && unit->hp() >= living_hp) {
            return true;
        }
    }
    return false;
}

} // namespace

bool match_debug_word(bool& input_pending, const unit::object_map_t& units, const char* word, debug_result_t result) {
    if (word == nullptr) {
        typed_text().clear();
        return false;
    }
    if (!typed_text().take(word)) {
        return false;
    }
    input_pending = false;
    sound::play(u"se001", 1);
    data::result_record_t& record = data::edit_result_table();
    switch (result.code) {
    case escaped:
    case left: record.result = result.code; break;
    case lost:
        record.result = result.code;
        record.flag = living_key_unit(units);
        break;
    case next_floor:
        record.result = result.code;
        record.value = result.value;
        break;
    default: break;
    }
    return true;
}

void dump_stream_t::add_word(const char16_t* word) {
    if (word == nullptr || *word == 0) {
        return;
    }
    text_ += u' ';
    text_ += word;
    // The sum is the position in the whole dump, which a flush leaves unchanged. The check follows
    // the append, so a line at 148 still takes a five-letter word, reaches 154 and ends there.
    if (flushed_ + text_.size() - line_start_ > line_limit) {
        end_line();
        line_start_ = flushed_ + text_.size();
    }
}

dump_stream_t& dump_stream_t::end_line() {
    text_ += u"\r\n";
    if (text_.size() > flush_limit) {
        flush();
    }
    return *this;
}

dump_stream_t& dump_stream_t::flush() {
    if (!text_.empty()) {
        // With debug output off the text is dropped but still counted, so lines break at the same
        // places.
        if (debug_output_flag()) {
            WriteLogLine(text_, false);
        }
        flushed_ += text_.size();
        text_.clear();
    }
    return *this;
}

} // namespace velmora::battle
