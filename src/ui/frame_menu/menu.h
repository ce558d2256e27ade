#pragma once

#include "platform/font/log_font.h"
#include "platform/graphics/color.h"
#include "platform/math/geometry.h"
#include "ui/frame_menu/frame_images.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class D3DFont;

namespace menu2 {
class bokeh_t;
}

/// A frame menu: rows of text in a picture frame, for the choices and notices of story scenes. Positions are pixels
/// of the screen. Main thread only.
///
/// The list of live menus owns each one from Create() to Destroy(), so nobody else has to; keep a weak pointer, or
/// ask is_alive(). Any callback may destroy any menu. At most one menu is active, and gets the keyboard and the pad.
///
///     const auto menu = CMenu::Create();
///     menu->Open(std::nullopt, 30, on_event);
///     menu->AddTextItem({.text = u"Yes"});
///     menu->Activate();
class CMenu : public std::enable_shared_from_this<CMenu> {
public:
    enum flag_t : std::uint32_t {
        /// In this frame.
        drawn = 0x1,
        /// Has no cursor and no scroll pieces. Every click is an outside click.
        display_only = 0x2,
        /// Set aside: not drawn, and not waiting for input.
        passive = 0x4,
        /// Scrolls by pixels rather than by rows.
        smooth_scroll = 0x8,
        no_arrows = 0x10,
        no_thumb = 0x20,
        wrap_around = 0x40,
        /// While it is active other menus ignore the pointer, and outside clicks are reported.
        modal = 0x80,
        no_edges = 0x100,
        no_background = 0x200,
        /// The next draw brings the pointer to the cursor row.
        placement_pending = 0x400,
        /// A key that is held while it opens counts at once.
        no_input_lock = 0x800,
        /// The pointer always jumps to the cursor row, rather than gliding there.
        pointer_jumps = 0x1000,
        /// It does so once, because a key moved the cursor.
        pointer_jumps_once = 0x2000,
        /// Up and Down go to the row just outside the view.
        page_wise = 0x4000,
        /// Not drawn and deaf, but still waiting for input.
        hidden = 0x8000,
        blurred_backdrop = 0x20000,
        backdrop_live = 0x40000,
    };

    struct SItem {
        enum flag_t : std::uint32_t {
            no_cursor_bar = 0x2,
            centred = 0x4,
            /// The cursor passes over it.
            unselectable = 0x8,
            /// The cursor may rest on it, but it cannot be chosen.
            undecidable = 0x10,
            right_aligned = 0x20,
        };

        std::uint32_t flags = 0;
        std::u16string text{};
        gfx::color_t color = 0xffffffff;
        /// Shown when the cursor has rested on the row; empty for none.
        std::u16string balloon{};
        /// For the owner.
        std::int32_t code = 0;
        /// The text's width and the row's height. AddTextItem() fills it in.
        math::extent_t extent{};
    };

    struct SItemDrawParam {
        std::int32_t index;
        /// As wide as the text, and not cut to the view.
        math::rect_t rect;
        const SItem& item;
    };

    /// What the callback is told. Where nothing else is said, the value is the cursor row and the answer is ignored.
    enum class code_t : std::int32_t {
        opening = 0, ///< True destroys the menu.
        decide = 1,  ///< The value is no_row for an outside click; true then ends this frame's input.
        cancel = 2,
        pointer_over_frame = 3,
        pointer_over_piece = 4, ///< A scroll piece outside the frame.
        page_up = 5,            ///< From here to wheel, true keeps the menu from moving.
        page_down = 6,
        left = 7,
        right = 8,
        up = 9,
        down = 10,
        up_arrow_pressed = 11,   ///< Before up, which true leaves out.
        down_arrow_pressed = 12, ///< Before down, likewise.
        wheel = 13,              ///< The value is the steps, negative upward.
        cursor_changed = 14,     ///< The value is no_row when the menu stops being active.
        before_draw = 15,        ///< True leaves the menu undrawn.
        draw_item = 16,          ///< True says that the callback has drawn the row's text.
        frame = 17,              ///< For the active menu, after its input. True keeps frame_time().
        after_draw = 18,
        overlay = 19, ///< After every menu is drawn.
        destroyed = 20,
        handing_over = 21, ///< True leaves out the cursor_changed that follows.
        activated = 22,    ///< Likewise.
    };

    static constexpr std::int32_t no_row = -1;

    struct event_t {
        code_t code;
        std::int32_t value = 0;
        /// With the two pointer codes.
        math::point_t pointer{};
        /// With draw_item.
        const SItemDrawParam* row = nullptr;
        /// With handing_over: the menu that becomes active.
        CMenu* successor = nullptr;
    };

    using Callback = std::function<bool(CMenu& menu, const event_t& event)>;

    /// Use Create().
    CMenu();
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;
    virtual ~CMenu();

    /// A new, empty menu of this class or a derived one, at the end of the list.
    template <class Menu = CMenu, class... Arguments>
    static std::shared_ptr<Menu> Create(Arguments&&... arguments) {
        const auto menu = std::make_shared<Menu>(std::forward<Arguments>(arguments)...);
        menu->CMenu::enlist();
        return menu;
    }

    /// Leaves the list, tells the callback and drops it, and passes activity on. The rows can still be read.
    void Destroy();
    [[nodiscard]] bool is_alive() const { return alive_; }

    /// Gives the menu the default frame and font and an automatic size, centred across the screen and, without a y,
    /// down it too. A row height of 30 draws the frame at scale 1. False when the callback refused and the menu is
    /// gone.
    bool Open(std::optional<std::int32_t> y, std::int32_t row_height, Callback callback, std::uint32_t open_flags = 0);
    /// Returns the row's index.
    std::int32_t AddTextItem(SItem item);
    /// See frame_images_t.
    void SetFrame(std::u16string_view base_path);
    void SetFont(const font::description_t& description);
    /// Of the content's top left corner. Nothing centres it. The frame is kept on the screen.
    void SetPosition(std::optional<std::int32_t> x, std::optional<std::int32_t> y);
    /// Of the content. Nothing fits it to the rows; only a menu with a fixed height scrolls.
    void SetSize(std::optional<std::int32_t> width, std::optional<std::int32_t> height);
    /// The layout. Every operation that changes it ends with this.
    void ComputeMargins();

    void Activate();
    /// The newest other menu that waits for a choice takes over.
    void Deactivate();
    [[nodiscard]] bool is_active() const;

    /// By so many rows, passing over unselectable ones. False for a menu that is hidden or display-only.
    bool MoveCursor(std::int32_t delta);
    /// Forgets wheel movement that has not made a step yet.
    void ResetWheel();
    /// Calls the callback; false without one.
    bool Notify(const event_t& event);
    bool Notify(code_t code, std::int32_t value = 0) { return Notify({code, value}); }

    [[nodiscard]] std::int32_t item_count() const { return static_cast<std::int32_t>(rows_.size()); }
    /// A negative index means the cursor row. Throws std::out_of_range for a row that is not there.
    [[nodiscard]] SItem& GetItem(std::int32_t index = no_row);
    /// Cut to the view. Nothing for a row that is not there.
    [[nodiscard]] std::optional<math::rect_t> GetItemRect(std::int32_t index = no_row) const;

    [[nodiscard]] bool has(std::uint32_t any_of) const { return (flags & any_of) != 0; }
    [[nodiscard]] std::int32_t current() const { return current_; }
    [[nodiscard]] std::int32_t row_height() const { return row_height_; }
    /// In pixels.
    [[nodiscard]] std::int32_t scroll() const { return scroll_; }
    [[nodiscard]] const math::rect_t& content_rect() const { return content_rect_; }
    [[nodiscard]] const math::rect_t& frame_rect() const { return frame_rect_; }
    /// The frame's seconds, while the frame code is sent.
    [[nodiscard]] double frame_time() const { return frame_time_; }

    /// Where the scroll pieces were last drawn, and take clicks. Empty for those that were not.
    struct scroll_pieces_t {
        math::rect_t up_arrow;
        math::rect_t down_arrow;
        math::rect_t thumb;
    };
    [[nodiscard]] const scroll_pieces_t& scroll_pieces() const { return pieces_; }

    /// False when the font cannot be made. DrawAll() calls it.
    bool Draw();

    std::uint32_t flags = 0;
    /// Tints the frame. Its alpha is the backdrop's too.
    gfx::color_t color = 0xffffffff;
    /// A text that does not fit its row gets a smaller font.
    bool shrink_rows = false;
    /// A menu of lower priority than the active one ignores the pointer.
    std::int32_t priority = 0;
    /// Consecutive menus of one positive layer are drawn at one depth.
    std::int32_t layer = 0;
    math::point_t up_arrow_offset;
    math::point_t down_arrow_offset;

    // All menus

    /// Oldest first.
    [[nodiscard]] static std::vector<std::shared_ptr<CMenu>> All();
    /// Null when there is none.
    [[nodiscard]] static std::shared_ptr<CMenu> Active();
    /// Whether no menu waits for input.
    [[nodiscard]] static bool IsAllPassive();
    /// The pictures of the menus that are opened from now on.
    static void SetDefaultFrame(std::u16string_view base_path);
    /// Oldest first.
    static void DestroyAll();
    /// For shut-down: destroys them, and forgets the default frame and all that was read or remembered.
    static void ReleaseAll();

    // For the frame and the main window
    static void UpdateAll(double seconds);
    static void DrawAll();
    static void OnWindowMessage(std::uint32_t message);
    static void OnMouseMove();

private:
    class painter_t;
    class input_step_t;

    struct row_t {
        SItem item;
        std::shared_ptr<D3DFont> shrunk_font;
    };

    /// Such a menu has no cursor.
    static constexpr std::uint32_t cursorless = hidden | display_only;
    /// Such a menu offers no choice.
    static constexpr std::uint32_t idle = cursorless | passive;

    void enlist();
    bool ensure_font();
    void measure(SItem& item);
    [[nodiscard]] const SItem& item_at(std::int32_t index) const { return rows_[static_cast<std::size_t>(index)].item; }
    /// The row height, for dividing by.
    [[nodiscard]] std::int32_t row_pitch() const { return row_height_ > 0 ? row_height_ : 1; }
    [[nodiscard]] std::int32_t scroll_range() const;
    void scroll_to(std::int64_t offset);
    [[nodiscard]] std::int32_t selectable_row_at(std::int32_t delta) const;
    void scroll_to_cursor();
    void follow_pointer(math::point_t pointer);

    bool alive_ = false;
    /// Shared, so that it outlives a call in which the menu is destroyed.
    std::shared_ptr<const Callback> callback_;

    frame_images_t images_;
    std::shared_ptr<menu2::bokeh_t> backdrop_;
    font::description_t font_description_;
    std::shared_ptr<D3DFont> font_;

    std::deque<row_t> rows_;
    std::int32_t row_height_ = 0;
    std::int32_t max_lines_ = 1;
    /// The widest text, and the sum of the rows' heights.
    math::extent_t rows_size_;

    std::optional<std::int32_t> x_ = 0;
    std::optional<std::int32_t> y_ = 0;
    std::optional<std::int32_t> width_ = 0;
    std::optional<std::int32_t> height_ = 0;
    frame_thickness_t thickness_;
    math::rect_t content_rect_;
    math::rect_t frame_rect_;
    scroll_pieces_t pieces_;

    std::int32_t current_ = 0;
    std::int32_t scroll_ = 0;
    std::int32_t wheel_ = 0;
    double frame_time_ = 0;
};
