#pragma once

#include "platform/font/log_font.h"
#include "platform/math/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

namespace dialog {

/// For a control that nobody operates or looks up.
inline constexpr int no_id = -1;

enum class kind_t {
    label,     ///< Its text wraps.
    group,     ///< A frame with a caption.
    separator, ///< A line along its top.
    button,    ///< With `items`, a split button whose arrow offers them.
    check_box,
    toggle_button, ///< A check box that looks like a button.
    radio_button,  ///< Radio buttons that were added one after the other exclude each other.
    link,
    edit,
    text_view, ///< Read-only text of any length, wrapped and scrolled.
    slider,
    progress,
    combo_box, ///< Always one line high.
    list_box,
    tabs, ///< A row of `items` above a frame; see dialog_t::open_page.
    picture,
    icon, ///< A message box's sign; `value` is an icon_t.
};

enum class align_t { left, centre, right };
enum class icon_t { none, error, question, warning, information };

/// In dialog units: 4 across and 8 down are one average character.
struct place_t {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct item_t {
    std::u16string text;
    std::int64_t data = 0;

    friend bool operator==(const item_t&, const item_t&) = default;
};

/// Rows of 0xAARRGGBB pixels, from the top.
struct image_t {
    math::extent_t size;
    std::vector<std::uint32_t> pixels;
};

/// One control of a dialog. The game changes its fields whenever it likes, and the dialog follows; only what the user
/// does calls the handlers. Each kind heeds the fields that make sense for it.
struct control_t {
    using handler_t = std::function<void()>;

    kind_t kind = kind_t::label;
    int id = no_id;
    place_t place;
    std::u16string text;
    std::u16string tooltip;
    bool enabled = true;
    bool visible = true;

    bool checked = false;
    /// The button that Enter presses.
    bool is_default = false;

    std::vector<item_t> items;
    /// Index into `items`, or -1.
    int selection = -1;

    int value = 0;
    int minimum = 0;
    int maximum = 100;
    /// The distance between a slider's marks; 0 for none.
    int tick = 0;

    /// In UTF-16 units; 0 for no limit.
    int max_length = 0;
    bool digits_only = false;
    bool password = false;
    bool read_only = false;
    bool multiline = false;

    align_t align = align_t::left;
    /// In place of the dialog's font. Its height is that of a line, in pixels.
    std::optional<font::log_font_t> font;
    // 0xRRGGBB, for labels and text views. A picture without an image shows its background.
    std::optional<std::uint32_t> text_colour;
    std::optional<std::uint32_t> background;
    /// Stretched over the control.
    std::shared_ptr<const image_t> image;

    /// A button without this handler ends the dialog with its id.
    handler_t on_click;
    /// The text, the value or the selection changed, or a split button's item was chosen.
    handler_t on_change;
    // The user takes a slider's thumb or moves it, and lets it go.
    handler_t on_drag;
    handler_t on_release;
    /// It lost the focus, also because its page or dialog closes.
    handler_t on_leave;

    /// Null when nothing is selected.
    [[nodiscard]] const item_t* selected() const;
    /// Selects the first item with this data, or nothing.
    void select_data(std::int64_t data);

    /// The text as a whole number that is not negative; too large a number gives the largest int.
    [[nodiscard]] std::optional<int> number() const;
    void set_number(int number);

    /// Whether the user can operate it now.
    [[nodiscard]] bool takes_focus() const;
};

} // namespace dialog
