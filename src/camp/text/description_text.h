#pragma once

#include "camp/scene/balloon_viewer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

/// The pieces that every description in the help balloon is built from.
namespace velmora::camp {

/// An inline colour of the font text; "[]" ends it.
[[nodiscard]] std::u16string colour_tag(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
inline constexpr std::u16string_view colour_end = u"[]";

/// "+n" for 0 and more, else the number with its own "-".
[[nodiscard]] std::u16string signed_text(std::int64_t value);

/// Texts in the order they first came, each with how often it came. Empty texts are not counted.
class tally_text_t {
public:
    void add(std::u16string_view text);
    [[nodiscard]] const std::vector<std::pair<std::u16string, std::int32_t>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::u16string, std::int32_t>> entries_;
};

/// The shortcut keys of the leading member that hold (id, value), as a note; empty when none does.
[[nodiscard]] std::u16string shortcut_keys_text(std::pair<std::int32_t, std::int32_t> key);

/// The text with every match of the mark pattern replaced by a space. A missing or broken pattern leaves the text as
/// it is.
[[nodiscard]] std::u16string strip_marks(std::u16string_view text);
/// The mark pattern is read again at the next call (after the texts have been reloaded).
void reset_strip_marks();

/// A description's owner, which keeps it on screen; empty without a balloon.
using description_t = std::shared_ptr<void>;

[[nodiscard]] description_t plain_description(balloon_viewer_t& viewer, const std::u16string& title,
                                              const std::u16string& body, bool title_emphasis = false,
                                              bool body_emphasis = false);
[[nodiscard]] description_t title_description(balloon_viewer_t& viewer, const std::u16string& title);
/// A command's label, the general text of its id. A label that names whom the command is for ("Equip %s") takes the
/// name of the unit; without a unit it stays as it is.
[[nodiscard]] std::u16string command_title(std::int32_t text_id, std::int32_t unit = 0);
/// A general text as title and its second entry as body. The title is the command's label for the unit, as its row
/// shows it.
[[nodiscard]] description_t text_description(balloon_viewer_t& viewer, std::int32_t text_id, std::int32_t unit = 0);

} // namespace velmora::camp
