#pragma once

#include "camp/menu/menu_node.h"
#include "core/node/inputter.h"
#include "store/io/io.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

/// The one list menu of the camp: the bag, the storage, the shops, skills, companions, records and shortcuts are
/// each this menu with a plugin that answers what the list holds and what its rows do.
namespace velmora::camp {

class itemlike_menu_t;
using result_id = io_t::result_id;

/// The object behind one data row: its texts and state, what choosing it does, what the viewers show for it.
class itemlike_data_t {
public:
    using tokens_t = menu_node_t::tokens_t;
    /// What a shortcut remembers of the row; a first word of 0 means there is nothing to register.
    using key_t = std::pair<std::uint32_t, std::uint32_t>;

    virtual ~itemlike_data_t() = default;

    [[nodiscard]] virtual key_t shortcut_key() const = 0;
    [[nodiscard]] virtual std::u16string text() const = 0;
    [[nodiscard]] virtual std::u16string right_text() const = 0;
    /// A disabled row refuses to be chosen.
    [[nodiscard]] virtual bool enabled() const = 0;
    /// Both cells of a heading are drawn as captions.
    [[nodiscard]] virtual bool heading() const { return false; }
    /// The number keys may register it as a shortcut.
    [[nodiscard]] virtual bool registrable() const { return false; }
    [[nodiscard]] virtual std::uint32_t colour(bool enabled) const;
    virtual void describe(tokens_t& tokens, std::int32_t mode) const = 0;
    /// What the viewers show while the cursor rests on the row.
    virtual void on_entry(tokens_t& tokens) const = 0;
    /// Lets a row choose another describe mode.
    virtual void adjust_mode(std::int32_t& /*mode*/) const {}
    virtual result_id decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                             bool by_mouse) const = 0;
    [[nodiscard]] virtual std::unique_ptr<itemlike_data_t> clone() const = 0;
};

/// What a data row carries in its cell: the row, and whether it is enabled.
using row_payload_t = std::pair<std::shared_ptr<const itemlike_data_t>, bool>;
/// A command row that the plugin answers: its text id, and whether it is enabled.
using command_payload_t = std::pair<std::int32_t, bool>;

/// The list's own command rows.
namespace list_row {
inline constexpr std::int32_t organize = 51;
inline constexpr std::int32_t close = 43;
inline constexpr std::int32_t empty = 131;
} // namespace list_row

/// Adds one data row to the widget; the widget's payloads own it from then on.
void add_data_row(widget::menu::menu_t& widget, std::unique_ptr<itemlike_data_t> row);

/// A list whose records can be organized.
class organizable_t {
public:
    virtual ~organizable_t() = default;
    /// Writes whether the list keeps its order.
    virtual bool& fixed(bool& out) const = 0;
    /// The records to sort, or null.
    [[nodiscard]] virtual std::vector<data::item_record_t>* container() = 0;
    virtual void organize(std::int32_t argument) = 0;
};

/// What makes an item list the list it is. Each answer has the default of a plain list.
class itemlike_plugin_t {
public:
    using tokens_t = menu_node_t::tokens_t;
    using widget_t = widget::menu::menu_t;

    explicit itemlike_plugin_t(system_t& scene) : scene_(&scene) {}
    itemlike_plugin_t(const itemlike_plugin_t&) = delete;
    itemlike_plugin_t& operator=(const itemlike_plugin_t&) = delete;
    virtual ~itemlike_plugin_t() = default;

    [[nodiscard]] virtual float child_x(float left, float width, float offset) const { return left + width + offset; }
    [[nodiscard]] virtual std::int32_t rows() const { return 15; }
    /// -1 follows the content.
    [[nodiscard]] virtual std::int32_t width() const { return 337; }
    virtual void place(menu_point_t& /*origin*/) {}
    virtual void after_fill(itemlike_menu_t& /*menu*/, widget_t& /*widget*/, menu_node_t::store_t& /*store*/) {}
    virtual void after_build(widget_t& /*widget*/) {}
    [[nodiscard]] virtual std::u16string title() const = 0;
    [[nodiscard]] virtual std::u16string title_right() const { return {}; }
    [[nodiscard]] virtual std::u16string header_left() const { return {}; }
    [[nodiscard]] virtual std::u16string header_right() const { return {}; }
    /// Put before the texts of the list's command rows.
    [[nodiscard]] virtual std::u16string command_prefix() const { return {}; }
    [[nodiscard]] virtual std::int32_t empty_text_id() const { return list_row::empty; }
    virtual void fill(widget_t& widget, itemlike_menu_t& menu) = 0;
    /// -1 lets the menu choose.
    [[nodiscard]] virtual std::int32_t initial_index() const { return -1; }
    [[nodiscard]] virtual bool has_close_row() const { return false; }
    /// Holding decide repeats it.
    [[nodiscard]] virtual bool holds_cursor() const { return false; }
    /// A number key chooses that row of the list.
    [[nodiscard]] virtual bool number_keys_decide() const { return false; }
    [[nodiscard]] virtual bool node_query() const { return true; }
    [[nodiscard]] virtual bool rebuild_on_switch(itemlike_menu_t& /*menu*/) const { return false; }
    /// A number key registers the row under the cursor as that shortcut.
    [[nodiscard]] virtual bool number_keys_register() const { return false; }
    [[nodiscard]] virtual bool shows_balloon() const { return true; }
    [[nodiscard]] virtual bool covers_scene() const;
    [[nodiscard]] virtual bool paged() const { return false; }
    [[nodiscard]] virtual std::int32_t page() const { return 0; }
    [[nodiscard]] virtual std::int32_t pages() const { return 1; }
    virtual bool turn_page(std::int32_t /*delta*/, bool /*repeat*/) { return false; }
    virtual void set_organize_row(bool /*shown*/) {}
    /// Where a row is after a rebuild: with `last` the last data row, else the row at `index`.
    [[nodiscard]] virtual std::int32_t locate_row(itemlike_menu_t& /*menu*/, bool /*last*/, std::int32_t index) {
        return index;
    }
    /// 0 organizes when the list may be, 2 always; anything else never on its own.
    [[nodiscard]] virtual std::int32_t auto_organize() const { return 0; }
    virtual result_id decide_command(std::int32_t id, bool enabled, const inputter::state_t& state,
                                     itemlike_menu_t& menu, tokens_t& tokens);
    /// What a close means for this list; -2 for an ordinary close.
    [[nodiscard]] virtual result_id close_result(const inputter::state_t& /*state*/) const {
        return io_t::result_no_opinion;
    }

    [[nodiscard]] system_t& scene() const { return *scene_; }

private:
    system_t* scene_;
};

/// A plugin whose list previews companions at another level: while its flag is set, their sheets show the level
/// before the change.
class previewing_plugin_t {
public:
    virtual ~previewing_plugin_t() = default;
    [[nodiscard]] virtual std::shared_ptr<bool> preview_flag() const = 0;
};

/// The page state of a paged plugin.
class paged_item_plugin_t {
public:
    virtual ~paged_item_plugin_t() = default;

protected:
    static constexpr std::int32_t page_rows = 10;

    /// Turns by `delta` and rebuilds the list when the page changed. False when the turn does not count.
    bool turn_by(std::int32_t delta, bool repeat);
    /// After a fill: the arrows beside the list that turn its pages, while it has more than one.
    void place_arrows(widget::menu::menu_t& widget, itemlike_menu_t& menu);

    std::int32_t page_ = 0;
    std::int32_t pages_ = 1;
    bool is_paged_ = true;
    bool organize_row_shown_ = true;
    std::shared_ptr<void> left_arrow_;
    std::shared_ptr<void> right_arrow_;
    std::weak_ptr<itemlike_menu_t> menu_;
};

/// Which records of `count` a page shows, after the page has been clamped to the list.
struct page_window_t {
    std::size_t first = 0;
    std::size_t end = 0;
};
[[nodiscard]] page_window_t page_records(bool paged, std::size_t count, std::int32_t& page, std::int32_t& pages);

/// `turn_page` as a rule: the page after a turn by `delta`, and whether the turn counts.
struct page_turn_t {
    std::int32_t page;
    bool turned;
};
[[nodiscard]] page_turn_t turned_page(std::int32_t page, std::int32_t pages, std::int32_t delta, bool repeat);

/// The list menu itself. Make it with pre_shared::make through open_itemlist().
class itemlike_menu_t final : public menu_node_t, public inputter::node_t, public organizable_t {
public:
    using decide_fn =
        std::function<result_id(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const itemlike_data_t& data,
                                const inputter::state_t& state, bool by_mouse)>;
    static constexpr std::int32_t input_order = static_cast<std::int32_t>(0x80000007);
    static constexpr std::int32_t font_size = 20;
    static constexpr std::uint32_t organized_colour = 0xFF40FF80;

    itemlike_menu_t(system_t& scene, const chain_t& parent_chain, std::unique_ptr<itemlike_plugin_t> plugin,
                    decide_fn on_decide);
    ~itemlike_menu_t() override;

    // The camp node.
    void attach(bool first) override;
    [[nodiscard]] bool is_command_menu() const override { return false; }
    [[nodiscard]] float child_x(float left, float width, float offset) const override;
    [[nodiscard]] bool node_query() const override { return plugin_->node_query(); }
    void build() override;
    [[nodiscard]] menu2::Input_ID remap_input(menu2::Input_ID id, bool repeat, bool second) override;
    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void cancel(inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;
    void after_build(widget_t& widget) override;
    void on_switch(std::int32_t unit_id) override;
    using menu_node_t::input;
    /// The number keys, once a frame.
    void input(inputter::state_t& state) override;

    // Organizing.
    bool& fixed(bool& out) const override;
    [[nodiscard]] std::vector<data::item_record_t>* container() override;
    void organize(std::int32_t argument) override;

    [[nodiscard]] itemlike_plugin_t& plugin() const { return *plugin_; }
    /// The plugin has turned the page; the next build keeps the cursor's row.
    void mark_page_turned() { page_turned_ = true; }
    [[nodiscard]] menu_point_t origin() const { return origin_; }
    [[nodiscard]] bool fixed_order() const { return fixed_order_; }

protected:
    [[nodiscard]] std::pair<std::int32_t, std::int32_t> paging() const override;
    void restore(widget_t& widget, const store_t& store) override;

private:
    void fill(widget_t& widget, store_t& store, bool organize_flag, bool page_turned);
    [[nodiscard]] bool organize_flag();
    void add_header(widget_t& widget) const;
    void apply(result_id result, inputter::state_t& state);
    void set_hold(bool holding);

    std::unique_ptr<itemlike_plugin_t> plugin_;
    std::shared_ptr<void> balloon_link_;
    decide_fn on_decide_;
    menu_point_t origin_{};
    bool fixed_order_ = true;
    bool page_turned_ = false;
};

/// Opens an item list over the plugin from the node: "se001" when it opened, "se003" when not.
bool open_itemlist(menu_node_t& opener, inputter::state_t& state, std::unique_ptr<itemlike_plugin_t> plugin);
/// The same for a list that a row of the shortcut screen opens: a choice in it that did something closes the whole
/// screen.
bool open_shortcut_itemlist(menu_node_t& opener, inputter::state_t& state, std::unique_ptr<itemlike_plugin_t> plugin);
/// The root list of a facility without a command menu. Its rows answer for themselves.
std::shared_ptr<itemlike_menu_t> make_root_itemlist(system_t& scene, std::unique_ptr<itemlike_plugin_t> plugin);

/// A menu opened for one row, keeping a copy of it.
class itemlike_submenu_t : public menu_node_t {
public:
    itemlike_submenu_t(system_t& scene, const chain_t& parent_chain, const itemlike_data_t& row);

    [[nodiscard]] const itemlike_data_t& row_data() const { return *row_data_; }

protected:
    /// For the lists that pick an amount: left and right turn the pages, the rest as in any menu.
    [[nodiscard]] menu2::Input_ID remap_sides_to_pages(menu2::Input_ID id, bool repeat, bool second);

private:
    std::unique_ptr<itemlike_data_t> row_data_;
};

/// A command row of a sub-menu: the command's text id, and the unit it acts on (signed; 0 for none).
template <class T>
struct race_with {
    T id{};
    std::int32_t unit = 0;
};

/// A row sub-menu whose rows are commands.
class itemlike_submenu_ex2 : public itemlike_submenu_t {
public:
    using itemlike_submenu_t::itemlike_submenu_t;

    virtual result_id run_command(std::int32_t id, std::int32_t extra, inputter::state_t& state, bool by_mouse) = 0;
    virtual void describe_command(std::int32_t /*id*/, std::int32_t /*extra*/, tokens_t& /*tokens*/) {}

    void decide(menu2::CMenu2Item* cell, const any::CAny* payload, inputter::state_t& state, bool by_mouse) override;
    void on_entry(const any::CAny* entry, tokens_t& tokens) override;

    /// The refusal's text: the explanation of the command, with the unit's name where it has "%s".
    [[nodiscard]] static std::u16string refusal_text(std::int32_t id, std::int32_t extra);
};

/// The command and unit of a sub-menu row's payload: a race_with body, else an integer with no unit.
[[nodiscard]] std::pair<std::int32_t, std::int32_t> command_of(const any::CAny* payload);

} // namespace velmora::camp
