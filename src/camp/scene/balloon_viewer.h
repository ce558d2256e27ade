#pragma once

#include "camp/viewer/base_viewer.h"
#include "core/node/advancer.h"
#include "device/text/icon_sheet.h"
#include "foundation/strings/counted_string.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace velmora::widget {
class balloon_box_t;
}

namespace velmora::camp {

class system_t;
class balloon_viewer_t;

/// One thing that the balloon draws for a description.
class balloon_part_t {
public:
    virtual ~balloon_part_t() = default;
    /// Makes the drawables below the root and appends them to the tokens.
    virtual void build(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& tokens,
                       const balloon_viewer_t& viewer) const = 0;
};

/// A text at a column (half characters) and a line (quarter lines).
class balloon_text_part_t final : public balloon_part_t {
public:
    double column = 0;
    std::int32_t line = 0;
    std::int32_t align = -1; ///< -1 starts at the column, 1 ends there.
    wstring_t text;
    std::int32_t advance = 4;
    std::uint32_t colour = 0xFF000000;
    bool emphasis = false;
    user_icons_ptr icons;

    void build(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& tokens,
               const balloon_viewer_t& viewer) const override;
};

/// A line under text, from one column to another.
class balloon_under_line_part_t final : public balloon_part_t {
public:
    double from = 0;
    double to = 0;
    std::int32_t line = 0;
    float width = 1; ///< Logical pixels.
    std::uint32_t colour = 0xFF4937EC;

    void build(draw::has_children_t& root, std::vector<std::shared_ptr<draw::node_t>>& tokens,
               const balloon_viewer_t& viewer) const override;
};

using balloon_parts_t = std::vector<std::shared_ptr<balloon_part_t>>;

/// An open description: the balloon shows it while the owner lives. Parts is null for a handle without an entry.
struct entry_handle_t {
    std::shared_ptr<int> owner;
    balloon_parts_t* parts = nullptr;
};

/// A piece of balloon text and the quarter lines that come after it.
struct balloon_piece_t {
    wstring_t text;
    std::int32_t advance = 4;

    friend bool operator==(const balloon_piece_t&, const balloon_piece_t&) = default;
};

/// Cuts at CR LF, a lone CR, a lone LF and "/". A piece that a lone LF ends advances one quarter line, others a whole
/// line. No empty piece comes after a final separator.
[[nodiscard]] std::vector<balloon_piece_t> split_balloon_text(const wstring_t& text);

/// The camp's help balloon across the bottom of the screen. It shows the newest description whose owner is held,
/// rebuilt on the second advance after it changes, while someone holds its show token. Covers blur what lies behind
/// it and make it see-through. Make it with pre_shared::make.
class balloon_viewer_t final : public base_viewer_t, public advancer::node_t {
public:
    /// While it is the newest live sheer of its viewer, the balloon heads for its opacity. It never keeps the viewer
    /// alive.
    class sheer_t {
    public:
        sheer_t(const std::shared_ptr<balloon_viewer_t>& viewer, const double& alpha);
        sheer_t(const sheer_t&) = delete;
        sheer_t& operator=(const sheer_t&) = delete;
        virtual ~sheer_t();

        [[nodiscard]] double alpha() const { return alpha_; }

    private:
        std::weak_ptr<balloon_viewer_t> viewer_;
        double alpha_;
    };

    /// Keeps the box's blurred backdrop on while it lives.
    class bokeh_t {
    public:
        explicit bokeh_t(const std::shared_ptr<widget::balloon_box_t>& box);
        bokeh_t(const bokeh_t&) = delete;
        bokeh_t& operator=(const bokeh_t&) = delete;
        ~bokeh_t();

    private:
        std::weak_ptr<widget::balloon_box_t> box_;
    };

    using cover_t = std::pair<std::shared_ptr<sheer_t>, std::shared_ptr<bokeh_t>>;

    static constexpr std::int32_t draw_order = 0x7FFF8010;
    static constexpr std::int32_t advance_order = 0x7FFFFFFB;

    explicit balloon_viewer_t(system_t& scene);
    ~balloon_viewer_t() override;

    /// All holders share one token; the balloon hides as soon as the last lets go.
    [[nodiscard]] std::shared_ptr<void> show();
    /// The scene covers with 1, menus with 0: the see-through level is btConfig cell 225 + k.
    [[nodiscard]] std::shared_ptr<cover_t> cover(std::uint8_t k);
    /// The caller holds the sheer for as long as the balloon is to be that clear; 1 is opaque.
    [[nodiscard]] std::shared_ptr<sheer_t> make_sheer(double alpha);
    /// The opacity the balloon heads for: that of the newest live sheer, else opaque.
    [[nodiscard]] double target_alpha() const { return target_; }

    /// A new description; the balloon shows the newest live one.
    [[nodiscard]] entry_handle_t open_entry();
    /// Text starting at the column; split cuts it into lines. Returns the line below it.
    std::int32_t add_text(double column, const entry_handle_t& handle, std::int32_t line, const wstring_t& text,
                          bool split = false, bool emphasis = false);
    /// Text ending at the column.
    std::int32_t add_text_right(double column, const entry_handle_t& handle, std::int32_t line, const wstring_t& text,
                                bool split = false);
    void add_under_line(const entry_handle_t& handle, std::int32_t line, float width, double from, double to);

    /// New text parts take the icons on top of this stack.
    void push_icons(user_icons_ptr icons) { icon_stack_.push_back(std::move(icons)); }
    void pop_icons() {
        if (!icon_stack_.empty()) {
            icon_stack_.pop_back();
        }
    }

    void advance(const inputter::state_t& state) override;

    [[nodiscard]] bool in_battle() const { return in_battle_; }
    [[nodiscard]] const user_icons_ptr& default_icons() const { return default_icons_; }
    [[nodiscard]] double box_alpha() const;
    [[nodiscard]] bool showing() const { return !show_.expired(); }
    /// The drawables built from the shown description.
    [[nodiscard]] const std::vector<std::shared_ptr<draw::node_t>>& built() const { return part_tokens_; }
    [[nodiscard]] std::int32_t shown_serial() const { return shown_serial_; }

private:
    struct entry_t {
        balloon_parts_t parts;
        std::weak_ptr<int> owner;
        std::int32_t serial = 0;
    };
    class show_t;

    std::int32_t add_parts(double column, const entry_handle_t& handle, std::int32_t line, const wstring_t& text,
                           bool split, bool emphasis, std::int32_t align);
    void recompute_target();
    void rebuild();

    std::weak_ptr<show_t> show_;
    std::weak_ptr<bokeh_t> bokeh_;
    std::vector<std::weak_ptr<sheer_t>> sheers_;
    double target_ = 1;
    bool just_shown_ = true;
    user_icons_ptr default_icons_;
    std::int32_t serial_counter_ = -1;
    std::map<std::int32_t, entry_t> entries_;
    std::int32_t shown_serial_ = 0;
    std::vector<std::shared_ptr<draw::node_t>> part_tokens_;
    std::int32_t countdown_ = 0;
    std::shared_ptr<widget::balloon_box_t> box_;
    bool in_battle_ = false;
    std::vector<std::weak_ptr<int>> owners_;
    std::vector<user_icons_ptr> icon_stack_;
};

} // namespace velmora::camp
