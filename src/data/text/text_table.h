#pragma once

#include "foundation/strings/counted_string.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>

/// btText, the game's texts by group and id. It loads on the first lookup, and what the lookups return stays valid
/// until reset_bt_text(). Only the main thread may ask for the converted forms of a text.
namespace velmora {

namespace text_group {
inline constexpr std::int32_t general = 0;
inline constexpr std::int32_t names = 1;    ///< By game id. The further entries of a list are descriptions and notes.
inline constexpr std::int32_t messages = 2; ///< With markup; see message.h.
} // namespace text_group

/// One text. Names are drawn every frame, so each converted form is made once and kept.
class bt_text_t {
public:
    bt_text_t() = default;
    explicit bt_text_t(u8string_t text) : text_(std::move(text)) {}

    [[nodiscard]] const u8string_t& utf8() const { return text_; }
    [[nodiscard]] const std::u16string& wide() const;
    /// In the thread's code page.
    [[nodiscard]] const std::string& ansi() const;

private:
    u8string_t text_;
    mutable std::optional<std::u16string> wide_;
    mutable std::optional<std::string> ansi_;
};

/// The text of an id, which for a list is its first entry; or null.
[[nodiscard]] const bt_text_t* bt_text_find(std::int32_t group, std::int32_t id);
/// The same for index 0, else that entry of the id's list.
[[nodiscard]] const bt_text_t* bt_text_find_indexed(std::int32_t group, std::int32_t id, std::size_t index);
/// All entries of an id that has two or more.
[[nodiscard]] std::span<const bt_text_t> bt_text_list(std::int32_t group, std::int32_t id);

// Null gives the empty text.
[[nodiscard]] const std::u16string& bt_text_wide(const bt_text_t* text);
[[nodiscard]] const std::string& bt_text_ansi(const bt_text_t* text);

/// A text, or the empty text when there is none.
[[nodiscard]] inline const std::u16string& bt_text(std::int32_t group, std::int32_t id, std::size_t index = 0) {
    return bt_text_wide(bt_text_find_indexed(group, id, index));
}

/// Makes the next lookup load the file again.
void reset_bt_text();

} // namespace velmora
