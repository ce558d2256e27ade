#pragma once

#include "camp/menu/item_list.h"
#include "store/records/item_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The rows over saved items, the text row, and the plugins over one of the store's item lists.
namespace velmora::camp {

/// A caption row of plain text.
class itemlike_example_data_t final : public itemlike_data_t {
public:
    itemlike_example_data_t(std::int32_t number, std::u16string label) : number_(number), label_(std::move(label)) {}

    [[nodiscard]] key_t shortcut_key() const override { return {0, 0}; }
    [[nodiscard]] std::u16string text() const override { return label_; }
    [[nodiscard]] std::u16string right_text() const override { return {}; }
    [[nodiscard]] bool enabled() const override { return false; }
    [[nodiscard]] bool heading() const override { return true; }
    void describe(tokens_t& /*tokens*/, std::int32_t /*mode*/) const override {}
    void on_entry(tokens_t& /*tokens*/) const override {}
    result_id decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/, const inputter::state_t& /*state*/,
                     bool /*by_mouse*/) const override {
        return io_t::result_stay;
    }
    [[nodiscard]] std::unique_ptr<itemlike_data_t> clone() const override {
        return std::make_unique<itemlike_example_data_t>(*this);
    }
    [[nodiscard]] std::int32_t number() const { return number_; }

private:
    std::int32_t number_;
    std::u16string label_;
};

/// The describe modes of an item row.
namespace describe_mode {
inline constexpr std::int32_t equip = 1;
inline constexpr std::int32_t unequip = 2;
/// Equip, or unequip what the member wears already.
inline constexpr std::int32_t automatic = 3;
} // namespace describe_mode

/// A row for one saved item.
class item_data_t : public itemlike_data_t {
public:
    /// Where a listed item lies: in which of the store's lists, at which index.
    struct holding_t {
        std::optional<data::item_container_t> container;
        std::int32_t index = -1;
    };

    item_data_t(system_t& scene, const data::item_record_t& item) : scene_(&scene), item_(item) {}

    [[nodiscard]] key_t shortcut_key() const override;
    /// The owner's icon, then the item's name.
    [[nodiscard]] std::u16string text() const override;
    /// The size of a stack that can hold more than one.
    [[nodiscard]] std::u16string right_text() const override;
    [[nodiscard]] bool registrable() const override;
    void describe(tokens_t& tokens, std::int32_t mode) const override;

    [[nodiscard]] const data::item_record_t& item() const { return item_; }
    [[nodiscard]] system_t& scene() const { return *scene_; }
    /// Where the item lies, for an item of a list; none for an item that lies elsewhere.
    [[nodiscard]] virtual holding_t holding() const { return {}; }

    /// The item's description with the viewers of the scene, for the unit filter (0 for both members).
    void describe_item(tokens_t& tokens, std::int32_t mode, std::int32_t unit_filter) const;

private:
    system_t* scene_;
    data::item_record_t item_;
};

/// An item of one of the store's lists.
class packed_items_item_data_t : public item_data_t {
public:
    packed_items_item_data_t(system_t& scene, const data::item_record_t& item, data::item_container_t container,
                             std::int32_t index)
        : item_data_t(scene, item), holding_{container, index} {}

    [[nodiscard]] holding_t holding() const override { return holding_; }

private:
    holding_t holding_;
};

/// An item of the party's belongings.
class belongings_item_data_t : public packed_items_item_data_t {
public:
    belongings_item_data_t(system_t& scene, const data::item_record_t& item, std::int32_t index)
        : packed_items_item_data_t(scene, item, data::item_container_t::items, index) {}
};

/// What the unit wears of the kind that the stack's refining skill raises, at the level it would have then (within
/// -cap and cap); none when nothing would change.
[[nodiscard]] std::optional<data::item_record_t> level_raise_preview(const data::item_record_t& stack,
                                                                     std::int32_t unit, std::int32_t cap);

/// The icon of a worn item's owner, as the texts of the icon sheet number it; 0 for none.
[[nodiscard]] std::int32_t owner_icon(const data::item_record_t& item);

/// A plugin over one of the store's item lists, ten records a page.
class packed_itemlike_plugin_t : public organizable_t, public paged_item_plugin_t, public virtual itemlike_plugin_t {
public:
    static constexpr std::int32_t single_page_title = 199;
    static constexpr std::int32_t paged_title = 200;

    packed_itemlike_plugin_t(system_t& scene, data::item_container_t items) : itemlike_plugin_t(scene), items_(items) {}

    /// The row for one record at its index in the list.
    virtual std::unique_ptr<itemlike_data_t> make_data(const data::item_record_t& record, std::int32_t index) = 0;

    [[nodiscard]] std::int32_t rows() const override;
    [[nodiscard]] std::u16string title_right() const override;
    [[nodiscard]] std::u16string command_prefix() const override { return u"{00}{00}"; }
    void fill(widget_t& widget, itemlike_menu_t& menu) override;
    [[nodiscard]] bool rebuild_on_switch(itemlike_menu_t& menu) const override;
    [[nodiscard]] bool paged() const override { return is_paged_; }
    [[nodiscard]] std::int32_t page() const override { return page_; }
    [[nodiscard]] std::int32_t pages() const override { return pages_; }
    bool turn_page(std::int32_t delta, bool repeat) override;
    void set_organize_row(bool shown) override { organize_row_shown_ = shown; }
    [[nodiscard]] std::int32_t locate_row(itemlike_menu_t& menu, bool last, std::int32_t index) override;

    bool& fixed(bool& out) const override {
        out = false;
        return out;
    }
    [[nodiscard]] std::vector<data::item_record_t>* container() override;
    void organize(std::int32_t argument) override;

    /// "name count/capacity" of the list, for a title.
    [[nodiscard]] std::u16string count_title(std::int32_t text_id) const;
    [[nodiscard]] data::item_container_t items() const { return items_; }
    void set_paged(bool paged) { is_paged_ = paged; }

private:
    data::item_container_t items_;
};

/// Over the belongings; the number keys register shortcuts.
class belongings_plugin_t : public packed_itemlike_plugin_t {
public:
    explicit belongings_plugin_t(system_t& scene)
        : itemlike_plugin_t(scene), packed_itemlike_plugin_t(scene, data::item_container_t::items) {}

    [[nodiscard]] bool number_keys_register() const override { return true; }
};

/// Where an item is in the belongings, starting the search at a hint. A detached item is found without an index.
struct found_item_t {
    bool found = false;
    std::int32_t index = -1;

    friend bool operator==(found_item_t, found_item_t) = default;
};
[[nodiscard]] found_item_t find_in_items(std::int32_t id, std::int32_t hint, bool detached);

/// The number of decimal digits of n; 1 for 0.
[[nodiscard]] std::int32_t digit_count(std::int32_t n);

} // namespace velmora::camp
