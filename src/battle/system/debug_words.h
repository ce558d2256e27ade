#pragma once

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "battle/unit/object.h"

namespace velmora::battle {

class system_t;

/// The result that a typed debug word sets.
struct debug_result_t {
    std::int32_t code = 0;
    std::int32_t value = 0;
};

/// Looks for the word at the end of the typed keys, ignoring case; without a word, empties them. A match empties
/// them, plays "se001", clears `input_pending` and writes the result: codes 1 and 2 as they are, 3 with the flag of a
/// living key unit, 4 with its value; another code writes nothing. True on a match.
bool match_debug_word(bool& input_pending, const unit::object_map_t& units, const char* word, debug_result_t result);

/// Collects a dump of the battle into lines of at most about 150 characters and writes them to the log in pieces.
class dump_stream_t {
public:
    static constexpr std::size_t line_limit = 150;
    static constexpr std::size_t flush_limit = 16383;

    /// " " and the word; a line that grows beyond the limit ends.
    void add_word(const char16_t* word);
    dump_stream_t& end_line();
    /// Writes what is held as one log entry and starts afresh.
    dump_stream_t& flush();

    [[nodiscard]] const std::u16string& text() const { return text_; }

private:
    std::u16string text_;
    std::size_t line_start_ = 0;
    /// Characters written before the last flush, so that line lengths go on across it.
    std::size_t flushed_ = 0;
};

/// The dump lists units by `unit::companion_order_less` and floor objects by `unit::floor_object_less`.

} // namespace velmora::battle
