#include "battle/system/debug_words.h"

#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/lower.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "device/sound/game_sound.h"
#include "foundation/system/log.h"
#include "process/typed_text.h"
#include "store/items/text.h"
#include "store/state/tables.h"

#include <cmath>
#include <limits>

namespace velmora::battle {

namespace {

constexpr double living_hp = 1.0;

enum result_code : std::int32_t { escaped = 1, left = 2, lost = 3, next_floor = 4 };

bool living_key_unit(const unit::object_map_t& units) {
    for (const auto& [id, object] : units) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit != nullptr && (unit->type & unit::type_bit::boss) != 0 && unit->hp() >= living_hp) {
            return true;
        }
    }
    return false;
}

struct unit_sort_key_t {
    std::int32_t position = 0;
    bool tie = false;
};

unit_sort_key_t unit_sort_key(const unit::unit_t& unit) {
    if ((unit.type & unit::type_bit::player) != 0) {
        return {-1, false};
    }
    if ((unit.type & unit::type_bit::field_companion) != 0) {
        if (const auto* valet = dynamic_cast<const unit::valet_unit_t*>(&unit)) {
            return {static_cast<std::int32_t>(valet->order_key.position), valet->order_key.tie};
        }
    }
    return {std::numeric_limits<std::int32_t>::max(), false};
}

std::int32_t record_id(const unit::object_t& object) {
    return object.record() != nullptr ? object.record()->id : 0;
}

/// a before b, with NaN after every number.
bool float_less(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) {
        return !std::isnan(a) && std::isnan(b);
    }
    return a < b;
}

/// -1, 0 or 1 as a comes before, with or after b.
int compare_items(const data::item_record_t& a, const data::item_record_t& b) {
    if (a.id != b.id) {
        return a.id < b.id ? -1 : 1;
    }
    if (a.flags != b.flags) {
        return a.flags < b.flags ? -1 : 1;
    }
    if (a.is_equipment()) {
        if (a.level != b.level) {
            return a.level < b.level ? -1 : 1;
        }
    } else {
        if (a.stack != b.stack) {
            return a.stack < b.stack ? -1 : 1;
        }
        if (float_less(a.rot, b.rot)) {
            return -1;
        }
        if (float_less(b.rot, a.rot)) {
            return 1;
        }
    }
    const std::u16string text_a = data::item_view_text(a, data::item_text::long_name);
    const std::u16string text_b = data::item_view_text(b, data::item_text::long_name);
    return text_a == text_b ? 0 : text_a < text_b ? -1 : 1;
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
        if (debug_output_flag()) {
            WriteLogLine(text_, false);
        }
        flushed_ += text_.size();
        text_.clear();
    }
    return *this;
}

bool unit_dump_less(const unit::unit_t& a, const unit::unit_t& b) {
    const unit_sort_key_t ka = unit_sort_key(a);
    const unit_sort_key_t kb = unit_sort_key(b);
    if (ka.tie != kb.tie) {
        return !ka.tie;
    }
    if (ka.position != kb.position) {
        return ka.position < kb.position;
    }
    return record_id(a) < record_id(b);
}

bool lower_dump_less(const unit::lower_t& a, const unit::lower_t& b) {
    const std::int32_t ra = record_id(a);
    const std::int32_t rb = record_id(b);
    if (ra != rb) {
        return ra < rb;
    }
    const auto* item_a = dynamic_cast<const unit::litem_t*>(&a);
    const auto* item_b = dynamic_cast<const unit::litem_t*>(&b);
    if (item_a != nullptr && item_b != nullptr) {
        if (const int order = compare_items(item_a->item, item_b->item); order != 0) {
            return order < 0;
        }
    }
    return a.id() < b.id();
}

} // namespace velmora::battle
