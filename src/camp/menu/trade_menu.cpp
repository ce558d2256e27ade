/*
 * Builds the shop's goods list and sale list, and the menu that asks how many units of a decided
 * row to trade. The list plugins make rows whose price is the signed change in currency per unit,
 * below zero for a purchase and above zero for a sale. Deciding a row opens a trade_menu_t, which
 * calls the row's offer for the largest quantity or a refusal text and later its trade for the
 * chosen units. Both take the amount held from the facility's dynamic money viewer, and trade
 * writes the new amount back there. The trade_rows_built flag tells the opener whether quantities
 * were listed, and a shared remembered_item_t carries the cursor's item across a rebuild of the
 * sale list.
 */
#include "camp/menu/trade_menu.h"

#include "camp/facility/facilities.h"
#include "camp/menu/menu_callbacks.h"
#include "camp/menu/menu_hooks.h"
#include "camp/scene/balloon_viewer.h"
#include "camp/scene/layout.h"
#include "camp/text/description_text.h"
#include "camp/viewer/money_viewer.h"
#include "camp/viewer/status_viewer.h"
#include "core/node/state.h"
#include "data/config.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "device/input/di_application.h"
#include "interface/hud/message_boxes.h"
#include "platform/math/convert.h"
#include "platform/os/format.h"
#include "settings/settings.h"
#include "store/items/item.h"
#include "store/items/prices.h"
#include "store/items/storage.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/menu2/grid/menu.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

namespace velmora::camp {
namespace {

constexpr std::int32_t currency_ceiling_cell = 9;
constexpr std::size_t left_control = 0xA2;
constexpr std::size_t right_control = 0xA3;
constexpr std::int32_t quantity_rows = 10;
// The bits of script value 17 that count bought storage expansions.
constexpr std::uint32_t expansion_bits = 0x7FFFF000;
constexpr std::int32_t sort_by_list = 3;
constexpr std::u16string_view trade_sound = u"se087";

std::u16string general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

// Read anew on each call, so a caller that has just set a bit through set_ivalue sees it here. The
// unsigned type lets the value be masked and counted as plain bits.
std::uint32_t purchase_flags() {
    return static_cast<std::uint32_t>(data::ivalue_at(data::ivalue::storage_expansions));
}

// The sub-kind field is compared for these three kinds alone. On another kind the same number must
// not turn an item into an unlock or an expansion.
bool has_sub_kind(const info::unitinf_t& info) {
    return info.kind == info::unit_kind_t::consumable || info.kind == info::unit_kind_t::material ||
           info.kind == info::unit_kind_t::valuable;
}

// Null info gives false, so a row without item data is handled as an ordinary good.
bool bought_once_kind(const info::unitinf_t* info) {
    return info && has_sub_kind(*info) &&
           (info->item.sub_kind == unlock_sub_kind || info->item.sub_kind == data::storage_expansion_sub_kind);
}

std::int32_t currency_ceiling() {
    return config_int_or(currency_ceiling_cell, currency_ceiling_default);
}

// `page` counts from zero: page 0 of 3 is formatted with 1 and 3. An unpaged list leaves `out` as
// it was, so the caller's empty string stays empty.
std::int32_t page_text_of(bool paged, std::int32_t page, std::int32_t pages, std::u16string& out) {
    if (paged) {
        const std::int32_t id =
            pages == 1 ? packed_itemlike_plugin_t::single_page_title : packed_itemlike_plugin_t::paged_title;
        out = os::format(general_text(id), page + 1, pages);
    }
    return 0;
}

// Centres a list on a width of 1280 and moves it 50 to the left. A width of 462 gives (1280 - 462)
// / 2 - 50 = 359.
menu_point_t shop_list_place(std::int32_t width) {
    const float x = round_half_even(static_cast<float>(1280 - width) * 0.5F - 50);
    return {math::to_int(x), 133};
}

// A paged list has ten rows, plus one for the organize row and one more outside battle: 12 with
// both, 10 with neither.
std::int32_t trade_rows(bool paged, bool organize_row, bool in_battle) {
    if (!paged) {
        return 15;
    }
    return 10 + (organize_row ? 1 : 0) + (in_battle ? 0 : 1);
}

/// Opens the quantity menu for a row beside the list's cursor; "se001" when it offers quantities, "se003" when it
/// only says why not.
result_id open_quantity_menu(itemlike_menu_t& menu, const trade_row_t& row, const inputter::state_t& state,
                             menu2::CMenu2Item& cell) {
    system_t& scene = menu.scene();
    bool offered = false;
    // The child is opened with a copy, because the caller's state is const.
    inputter::state_t local = state;
    const widget::menu::menu_t* parent = menu.widget();
    const bool opened = menu.open_child(local, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        auto quantity = pre_shared::make<trade_menu_t>(scene, chain, row, parent);
        if (!quantity->widget()) {
            return nullptr;
        }
        // The constructor of trade_menu_t has already run build, which sets this flag. It is read
        // at once, before another quantity menu can change it.
        offered = trade_rows_built();
        return quantity;
    });
    if (!opened) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    // Reached only when the child did open, so a refused row is left unmarked.
    cell.SetMarkColor();
    play_menu_sound(offered ? menu_sound::decide : menu_sound::refuse);
    return io_t::result_stay;
}

} // namespace

// The facility's type is tested first because the static_cast below does not check the viewer's
// type. The result can be null, either for another kind of facility or when no viewer exists, and
// callers must test it.
dynamic_money_viewer_t* trade_money_viewer(system_t& scene) {
    facilitator_t& facility = scene.facility();
    if (!dynamic_cast<dynamic_money_facilitator_t*>(&facility) &&
        !dynamic_cast<dynamic_youkon_facilitator_t*>(&facility)) {
        return nullptr;
    }
    return static_cast<dynamic_money_viewer_t*>(scene.money_viewer().get());
}

bool ctrl_held() {
    const DIApplication* input = DIApplication::get();
    return input && (input->keys().down(left_control) || input->keys().down(right_control));
}

// Rows.

void trade_row_t::describe(tokens_t& tokens, std::int32_t mode) const {
    describe_quantity(tokens, 1, mode);
}

// The money preview goes in before the item's own tokens and is left out when the price is 0. The
// product is computed in 64 bits and then clamped: 99 units at -30000000 make -2970000000, which
// does not fit 32 bits and is passed on as INT32_MIN.
void trade_row_t::describe_quantity(tokens_t& tokens, std::int32_t units, std::int32_t mode) const {
    if (price_ != 0) {
        if (dynamic_money_viewer_t* viewer = trade_money_viewer(scene())) {
            tokens.push_back(viewer->preview_money(static_cast<std::int32_t>(
                std::clamp<std::int64_t>(std::int64_t{price_} * units, INT32_MIN, INT32_MAX))));
        }
    }
    item_data_t::describe(tokens, mode);
}

bool goods_row_t::bought_once() const {
    return bought_once_kind(item().info);
}

// The price is negated because a good's price is stored below zero: a row at -250 shows 250.
std::u16string goods_row_t::right_text() const {
    return os::format(u"    %u %6d", owned_, -price());
}

// Works out the room first and the currency second, so a full bag is reported as no room even when
// the player is also short of currency. Everything but the price is read from the live bag and
// flags, so the answer can differ from the count shown in the list.
trade_offer_t goods_row_t::offer(std::int32_t held) const {
    const dynamic_money_viewer_t* viewer = trade_money_viewer(scene());
    // Without a viewer the money wording is used, the same default as in trade_menu_t::fill.
    const bool money = !viewer || viewer->kind() == amount_kind::money;
    const std::int32_t shortage = money ? trade_text::short_of_money : trade_text::short_of_other;

    std::int64_t fits = 0;
    if (bought_once()) {
        // The room for such a good is a single unit, and none once its bit is set; the bag's slots
        // play no part.
        fits = (purchase_flags() & mask_) == 0 ? 1 : 0;
    } else {
        const data::item_list_t& bag = data::item_list(data::item_container_t::items);
        const auto capacity = static_cast<std::uint32_t>(bag.header);
        const auto used = static_cast<std::uint32_t>(bag.records.size());
        // The comparison comes before the subtraction because both values are unsigned, and a bag
        // holding more than its capacity would wrap to a huge number.
        fits = used < capacity ? capacity - used : 0;
        // Each free slot takes a full stack, and part-filled stacks of the same item take the
        // rest. With 2 free slots, a limit of 99 and one stack of 95, the room is 2 * 99 + 4 =
        // 202. Items without a sub-kind keep one unit per slot.
        if (item().info && has_sub_kind(*item().info)) {
            const std::int32_t limit = data::item_stack_limit(*item().info);
            fits *= limit;
            for (const data::item_record_t& record : bag.records) {
                if (record.id == item().id && !record.is_equipment() && record.stack < limit) {
                    fits += limit - record.stack;
                }
            }
        }
    }
    if (fits <= 0) {
        return {0, trade_text::no_room, false};
    }
    if (price() < 0) {
        // The price is widened before it is negated, since -INT32_MIN does not fit 32 bits.
        // Holding 1000 at a price of -300 allows 1000 / 300 = 3 units, cut down further if the bag
        // has less room. A negative amount held counts as 0.
        const std::int64_t quantity = std::min<std::int64_t>(std::max(held, 0) / -std::int64_t{price()}, fits);
        if (quantity == 0) {
            return {0, shortage, false};
        }
        return {static_cast<std::int32_t>(std::min<std::int64_t>(quantity, INT32_MAX)), 0, false};
    }
    return {1, 0, false};
}

// Spends on a local copy of the amount and writes it to the viewer once at the end. A purchase
// that stops early keeps, and charges for, the units already taken.
result_id goods_row_t::trade(std::int32_t units, dynamic_money_viewer_t& viewer) const {
    std::int64_t held = viewer.amount();
    // Never above zero, so a purchase cannot add currency. The checks below compare the amount
    // held with -cost, the positive price of one unit.
    const std::int64_t cost = std::min(price(), 0);
    const std::int64_t before = held;
    result_id outcome = io_t::result_refused;
    if (bought_once()) {
        if (held >= -cost) {
            // The new bit must be stored before the expansion is applied, because
            // apply_storage_expansion is passed the flags as they are read again afterwards.
            // `units` is not used for these goods.
            data::set_ivalue(data::ivalue::storage_expansions, static_cast<std::int32_t>(purchase_flags() | mask_));
            held += cost;
            outcome = io_t::result_close;
            if (item().info && item().info->item.sub_kind == data::storage_expansion_sub_kind) {
                static_cast<void>(
                    data::apply_storage_expansion(static_cast<std::int32_t>(purchase_flags() & expansion_bits)));
                // Read after the expansion was applied, so the notice shows the new capacity.
                const auto capacity =
                    static_cast<std::uint32_t>(data::item_list(data::item_container_t::strage).header);
                Interface::make_notice_msgbox(scene(), os::format(general_text(trade_text::storage_grown), capacity),
                                              {});
            }
        }
    } else {
        io_t& io = scene().io();
        // Units are taken one at a time, with the currency and the bag's room checked before each.
        // Holding 1000 at a cost of -300, a request for 5 stops after 3 with 100 left.
        for (std::int32_t taken = 0; held >= -cost && taken < units;) {
            if (!io.can_take_item(item())) {
                break;
            }
            const result_id result = io.take_item(item());
            // The highest result so far is kept, so a refusal on a later unit does not hide that
            // earlier units went through. This needs result_refused to compare lowest among the
            // results.
            outcome = std::max(outcome, result);
            if (result == io_t::result_refused) {
                break;
            }
            held += cost;
            ++taken;
        }
    }
    // The amount stands in for success here: the viewer is updated and the shop marked when
    // currency was actually spent.
    if (held != before) {
        viewer.set_amount(static_cast<std::int32_t>(held));
        viewer.refresh();
        if (auto* shop = dynamic_cast<shop_t*>(&scene().facility())) {
            shop->mark_bought();
        }
    }
    play_menu_sound(outcome != io_t::result_refused ? trade_sound : menu_sound::refuse);
    return outcome;
}

result_id goods_row_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                              bool /*by_mouse*/) const {
    return open_quantity_menu(menu, *this, state, cell);
}

// An item without info gets price 0, which leaves the row disabled and makes both offer and trade
// refuse it.
sale_row_t::sale_row_t(system_t& scene, const data::item_record_t& item, std::int32_t index,
                       std::shared_ptr<remembered_item_t> remembered)
    : trade_row_t(scene, item, item.info ? data::item_scaled_price(*item.info, &item) : 0), index_(index),
      remembered_(std::move(remembered)) {}

// Equipment is sold as a single piece, so it shows no stack count.
std::u16string sale_row_t::right_text() const {
    if (!item().is_equipment()) {
        return os::format(u"x%d %6d", item().stack, price());
    }
    return os::format(u"%6d", price());
}

// Counts the item over the whole bag, not just in this row's record: stacks of 99 and 40 offer up
// to 139. trade matches this by moving on from one record to the next.
trade_offer_t sale_row_t::offer(std::int32_t held) const {
    std::int64_t owned = 0;
    if (item().is_equipment()) {
        owned = 1;
    } else {
        for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
            if (record.id == item().id && !record.is_equipment()) {
                owned += std::max(record.stack, 0);
            }
        }
    }
    if (owned <= 0) {
        return {0, trade_text::nothing_owned, false};
    }
    if (price() <= 0) {
        return {0, trade_text::at_ceiling, false};
    }
    // The room left under the ceiling limits the quantity too. With a ceiling of 99999999,
    // 99999000 held and a price of 250, the room is 999 and 3 units fit. An amount already above
    // the ceiling makes the room negative and ends in the ceiling text.
    const std::int64_t room = std::int64_t{currency_ceiling()} - held;
    const std::int64_t quantity = std::min(room / price(), owned);
    if (quantity <= 0) {
        return {0, trade_text::at_ceiling, false};
    }
    // The special wording is for equipment alone; the last unit of a stackable item is still
    // listed as a quantity.
    return {static_cast<std::int32_t>(quantity), 0, quantity == 1 && item().is_equipment()};
}

// Sells from this row's record first, then from other records of the same item until the units,
// the records or the room under the ceiling run out. For 120 units, a first call that removes 99
// and empties its record leaves 21 for the next one.
result_id sale_row_t::trade(std::int32_t units, dynamic_money_viewer_t& viewer) const {
    // Besides refusing worthless items, this keeps the division by the price below away from zero.
    if (price() < 1) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    io_t& io = scene().io();
    const std::int64_t ceiling = currency_ceiling();
    std::int64_t held = viewer.amount();
    const std::int64_t before = held;
    std::int32_t remaining = units;
    std::int32_t sold = 0;
    std::int32_t index = index_;
    // A reference to the live list, not a copy: its size is compared before and after each removal
    // to see whether the record went away.
    const std::vector<data::item_record_t>& records = data::item_list(data::item_container_t::items).records;
    // The index dates from when the list was built, so it is checked against the bag as it is now.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    // Taken before the first removal, because afterwards the same index may hold a different item
    // or lie past the end.
    const std::int32_t id = records[static_cast<std::size_t>(index)].id;
    const bool stacks = !records[static_cast<std::size_t>(index)].is_equipment();
    // Checks that one more unit still fits under the ceiling, so the quotient passed to
    // remove_item is at least 1.
    while (ceiling >= held + price()) {
        const std::size_t count_before = records.size();
        const io_t::count_result_t removed =
            io.remove_item(io_t::list_t::items, static_cast<std::size_t>(index),
                           std::min<std::int64_t>(remaining, (ceiling - held) / price()));
        // A refused removal counts as nothing taken, whatever its count says, so no currency is
        // paid for it.
        const std::int32_t taken = removed.result == io_t::result_refused ? 0 : removed.count;
        if (taken <= 0) {
            break;
        }
        remaining -= taken;
        sold += taken;
        held += std::int64_t{taken} * price();
        // Stops when all units are sold, when the record is still there and so could not give
        // more, or when the item is equipment, whose other pieces are separate things the player
        // did not choose.
        if (remaining < 1 || records.size() == count_before || !stacks) {
            break;
        }
        // The record is gone: go on with the next record of the same item, forward and then from the end.
        std::int32_t next = -1;
        // Starts at the same index, since after an erase the record that followed has moved into
        // that place.
        for (std::size_t at = static_cast<std::size_t>(index); at < records.size(); ++at) {
            if (records[at].id == id && !records[at].is_equipment()) {
                next = static_cast<std::int32_t>(at);
                break;
            }
        }
        // Runs only if the forward search found nothing, and takes the last match in the list. The
        // test of `next` in the loop condition ends it at the first hit.
        for (std::size_t at = records.size(); next < 0 && at-- > 0;) {
            if (records[at].id == id && !records[at].is_equipment()) {
                next = static_cast<std::int32_t>(at);
            }
        }
        if (next < 0) {
            break;
        }
        index = next;
    }
    if (held != before) {
        viewer.set_amount(static_cast<std::int32_t>(held));
        viewer.refresh();
    }
    // Any unit sold closes the menu, even if fewer went than were asked for.
    if (sold > 0) {
        if (auto* shop = dynamic_cast<shop_t*>(&scene().facility())) {
            shop->mark_sold();
        }
        play_menu_sound(trade_sound);
        return io_t::result_close;
    }
    play_menu_sound(menu_sound::refuse);
    return io_t::result_refused;
}

result_id sale_row_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& cell, const inputter::state_t& state,
                             bool /*by_mouse*/) const {
    const result_id result = open_quantity_menu(menu, *this, state, cell);
    // Written once the quantity menu has opened, whether or not a sale follows. Equipment is
    // stored by id, level, part and owner; any other item clears the memory, so the cursor does
    // not return to an older piece.
    if (result != io_t::result_refused && remembered_) {
        const std::int32_t part = equipment_class(item());
        *remembered_ = part == 3 ? remembered_item_t{} : remembered_item_t{item().id, item().level, part, item().owner};
    }
    return result;
}

// The goods list.

goods_plugin_t::goods_plugin_t(system_t& scene) : itemlike_plugin_t(scene) {
    // When the facility is no shop the mode stays 0, and fill then adds no rows.
    if (const auto* shop = dynamic_cast<const shop_t*>(&scene.facility())) {
        shop_kind_ = shop->mode();
    }
}

std::int32_t goods_plugin_t::rows() const {
    return trade_rows(is_paged_, organize_row_shown_, scene().io().in_battle());
}

void goods_plugin_t::place(menu_point_t& origin) {
    origin = shop_list_place(width());
}

std::u16string goods_plugin_t::title() const {
    const data::item_list_t& bag = data::item_list(data::item_container_t::items);
    // The title shows the bag's used and total slots, not the number of goods: 28 records in a bag
    // of 30 read 28/30.
    return os::format(u"%s %u/%u", general_text(shop_kind_ == 0 ? trade_text::goods_title : trade_text::exchange_title),
                      static_cast<std::uint32_t>(bag.records.size()), static_cast<std::uint32_t>(bag.header));
}

std::u16string goods_plugin_t::title_right() const {
    std::u16string text;
    page_text_of(is_paged_, page_, pages_, text);
    return text;
}

std::u16string goods_plugin_t::header_right() const {
    return general_text(shop_kind_ == 0 ? trade_text::goods_header : trade_text::exchange_header);
}

bool goods_plugin_t::turn_page(std::int32_t delta, bool repeat) {
    return turn_by(delta, repeat);
}

void goods_plugin_t::fill(widget_t& widget, itemlike_menu_t& menu) {
    // The node's own shared pointer is cast rather than a new one made from `menu`, which would
    // start a second owner of the same object.
    menu_ = std::static_pointer_cast<itemlike_menu_t>(menu.self());
    const auto* shop = dynamic_cast<const shop_t*>(&scene().facility());
    if (!shop) {
        return;
    }
    // Sums units by item id over all records of the bag, so an item split over several stacks
    // shows one total.
    std::map<std::int32_t, std::uint32_t> owned;
    for (const data::item_record_t& record : data::item_list(data::item_container_t::items).records) {
        owned[record.id] += static_cast<std::uint32_t>(std::max(data::item_units(record), 0));
    }
    struct good_t {
        const info::unitinf_t* info;
        std::int32_t price;
        std::uint32_t mask;
    };
    std::vector<good_t> goods;
    const std::uint32_t flags = purchase_flags();
    if (shop_kind_ == 0) {
        // Only a shop that sells storage expansions needs to know which one is next.
        const auto& items = shop->catalogue().items;
        const bool sells_expansions = std::any_of(items.begin(), items.end(), [](const info::unitinf_t* good) {
            return good && data::is_storage_expansion(*good);
        });
        // -1 stands for no expansion on sale. It has to be ruled out before the shift below, where
        // a negative count would be undefined.
        const std::int32_t expansion = sells_expansions ? data::storage_expansion_index() : -1;
        const std::uint32_t expansion_mask =
            expansion < 0 ? 0 : 1U << static_cast<std::uint32_t>(expansion + data::first_expansion_bit);
        for (const info::unitinf_t* good : shop->catalogue().items) {
            const bool is_expansion = good && data::is_storage_expansion(*good);
            // Empty catalogue entries are skipped, and an expansion is left out once the next
            // index reaches the catalogue's limit: with a limit of 3, indexes 0 to 2 are sold.
            if (!good || (is_expansion && expansion >= static_cast<std::int32_t>(shop->catalogue().limit))) {
                continue;
            }
            // An expansion's bit depends on how many were bought, while any other good brings its
            // own value. goods_row_t tests the mask only for goods that are bought once.
            const std::uint32_t mask =
                is_expansion ? expansion_mask : static_cast<std::uint32_t>(good->item.sub_kind_value);
            goods.push_back({good, -data::item_base_price(*good), mask});
        }
    } else if (shop_kind_ == 1 || shop_kind_ == 2) {
        for (const info::unitinf_t* good : shop->catalogue().items) {
            if (good) {
                // The cost in these modes is the top 11 bits of the word, so at most 2047. The
                // unsigned cast keeps the shift from copying the sign bit. A word of 10485760
                // gives 5, stored as -5.
                const auto high = static_cast<std::int32_t>(static_cast<std::uint32_t>(good->item.price_word) >> 21);
                goods.push_back({good, -high, static_cast<std::uint32_t>(good->item.sub_kind_value)});
            }
        }
    }
    // The goods are collected in full before paging, so skipped entries leave no gaps in a page
    // and do not add to the page count.
    const page_window_t window = page_records(is_paged_, goods.size(), page_, pages_);
    for (std::size_t at = window.first; at < window.end; ++at) {
        const good_t& good = goods[at];
        const data::item_record_t record = data::make_item_view(*good.info);
        std::uint32_t count = 0;
        // The count comes from a different place for each sort of good: an unlock shows 0 or 1
        // from its flag, an expansion the number of expansion bits set (flags of 0x7000 give 3),
        // and the rest the bag's total.
        if (good.info->item.sub_kind == unlock_sub_kind && has_sub_kind(*good.info)) {
            count = (flags & good.mask) != 0 ? 1 : 0;
        } else if (data::is_storage_expansion(*good.info)) {
            count = static_cast<std::uint32_t>(std::popcount(flags & expansion_bits));
        } else if (const auto found = owned.find(record.id); found != owned.end()) {
            count = found->second;
        }
        add_data_row(widget, std::make_unique<goods_row_t>(scene(), record, good.price, good.mask, count));
    }
    place_arrows(widget, menu);
}

// The sale list.

sale_plugin_t::sale_plugin_t(system_t& scene)
    : itemlike_plugin_t(scene), packed_itemlike_plugin_t(scene, data::item_container_t::items) {}

std::int32_t sale_plugin_t::rows() const {
    return trade_rows(paged(), organize_row_shown_, scene().io().in_battle());
}

void sale_plugin_t::place(menu_point_t& origin) {
    origin = shop_list_place(width());
}

std::u16string sale_plugin_t::header_right() const {
    return general_text(trade_text::sale_header);
}

std::unique_ptr<itemlike_data_t> sale_plugin_t::make_data(const data::item_record_t& record, std::int32_t index) {
    // Every row shares the plugin's remembered item, so what a decided row writes is there for
    // after_build when the list is built again.
    return std::make_unique<sale_row_t>(scene(), record, index, remembered_);
}

void sale_plugin_t::after_build(widget_t& widget) {
    return_to_remembered(widget, *remembered_, remembered_match_t::by_id);
}

// Without a widget the index is handed back unchanged.
std::int32_t sale_plugin_t::locate_row(itemlike_menu_t& menu, bool last, std::int32_t index) {
    widget_t* widget = menu.widget();
    return widget ? locate_sale_row(*widget, last, index) : index;
}

void return_to_remembered(widget::menu::menu_t& widget, remembered_item_t& remembered, remembered_match_t match) {
    // Emptied before any test, so a memory that cannot be used now does not move the cursor at
    // some later rebuild.
    const remembered_item_t wanted = std::exchange(remembered, {});
    const bool by_class = match == remembered_match_t::by_wearer;
    // The belongings remember only what a unit wears; the sale list any piece of equipment.
    const bool remembers = by_class ? wanted.owner != 0 && (wanted.id != 0 || wanted.part != 3) : wanted.part != 3;
    // In any other sort mode the cursor is left alone.
    if (settings::battle().sort_mode != sort_by_list || !remembers) {
        return;
    }
    item_row_locate_t locate{.lookup = item_of_row,
                             .by_class = by_class,
                             .owner = wanted.owner,
                             .id = wanted.id,
                             .wanted_class = wanted.part};
    // Passed by reference because the walk's result is read from `locate` afterwards; a copied
    // functor would keep found_index to itself.
    walk_rows(widget, std::ref(locate));
    if (locate.found_index > 0) {
        widget.set_pending_line(locate.found_index - 1);
    }
}

// `make` must not return null, since its result is asked for its widget straight away. A child
// without a widget is dropped and the row is refused, with the memory untouched.
result_id open_remembering_worn(itemlike_menu_t& menu, const inputter::state_t& state, const data::item_record_t& item,
                                remembered_item_t* remembered,
                                const std::function<std::shared_ptr<menu_node_t>(const node_t::chain_t&)>& make) {
    inputter::state_t local = state;
    const bool opened = menu.open_child(local, [&](const node_t::chain_t& chain) -> std::shared_ptr<node_t> {
        std::shared_ptr<menu_node_t> child = make(chain);
        return child->widget() ? child : nullptr;
    });
    if (!opened) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    if (remembered) {
        const std::int32_t part = equipment_class(item);
        *remembered = part == 3 || !item.is_worn() ? remembered_item_t{}
                                                   : remembered_item_t{item.id, item.level, part, item.owner};
    }
    play_menu_sound(menu_sound::decide);
    return io_t::result_stay;
}

// The quantity menu.

trade_menu_t::trade_menu_t(system_t& scene, const chain_t& parent_chain, const trade_row_t& row,
                           const widget::menu::menu_t* parent)
    : itemlike_submenu_t(scene, parent_chain, row) {
    // Without a parent the anchor stays at its default.
    if (parent) {
        const float left = parent->setup().x.value_or(0);
        const float top = parent->setup().y.value_or(0);
        // Its frame overlaps the list's, clear of the list's last column.
        const frame_reach_t reach = frame_reach(*parent);
        anchor_.x = math::to_int(
            round_half_even(child_x(left, parent->menu_width() + reach.left + reach.right, beside_offset(reach))));
        // Places the menu one line below the cursor's row. With a top of 133, a line height of 32
        // and the cursor on screen row 4, that is 133 + 5 * 32 = 293.
        anchor_.y = math::to_int(
            round_half_even(top + static_cast<float>((parent->cursor_screen_row() + 1) * parent->line_height())));
    }
    // Has to come last, because build opens the menu at the anchor worked out above.
    build();
}

// Asks the row for a fresh offer each time, so a rebuild after a trade reflects the new amount and
// the new bag. Without a viewer the amount counts as 0.
void trade_menu_t::build() {
    const dynamic_money_viewer_t* viewer = trade_money_viewer(scene());
    offer_ = this->row().offer(viewer ? viewer->amount() : 0);
    // Cleared before the menu is filled, so a value left by an earlier quantity menu is not taken
    // for this one's when it is copied to offered_ below.
    trade_rows_built() = false;
    const bool reason = offer_.reason != 0;
    // A single piece needs two rows: the piece itself and cancel.
    const std::int32_t rows = offer_.single_piece ? 2 : 1;
    // A menu that shows a reason opens at the default place instead of beside the cursor.
    const menu_point_t place = reason ? menu_point_t{} : anchor_;
    // Goods are counted out in the small size, the player's own things in the large one.
    open_menu(row().is_goods() ? small_font_size : default_font_size, place, rows, automatic, false,
              [this](widget_t& widget, store_t& /*store*/) {
                  trade_fill(
                      *this, widget, offer_.reason,
                      [this](widget_t& rows_widget, std::int32_t format) { fill(rows_widget, format); },
                      row().is_goods() ? sell_rows_value : buy_rows_value);
              });
    offered_ = trade_rows_built();
}

void trade_menu_t::fill(widget_t& widget, std::int32_t format_id) {
    if (offer_.single_piece) {
        widget.add_row_ex(widget::align_t::start, general_text(trade_text::single_piece),
                          any::CAny::from_object(quantity_t{1}));
    } else {
        if (format_id == 0) {
            const dynamic_money_viewer_t* viewer = trade_money_viewer(scene());
            const bool money = !viewer || viewer->kind() == amount_kind::money;
            format_id = money ? trade_text::money_quantity : trade_text::other_quantity;
        }
        const std::u16string& format = general_text(format_id);
        for (std::int32_t units = offer_.quantity; units >= 1; --units) {
            widget.add_row_ex(widget::align_t::start, os::format(format, units),
                              any::CAny::from_object(quantity_t{units}));
        }
    }
    widget.add_row_ex(widget::align_t::start, general_text(trade_text::cancel), any::CAny::from_object(cancel_t{true}));
    // Ten at a time; fewer rows take only their own room, not a tall box over the help.
    widget.set_visible_lines(std::min(quantity_rows, widget.line_count()));
    widget.set_pending_line(ctrl_held() || offer_.single_piece ? 0 : offer_.quantity - 1);
}

menu2::Input_ID trade_menu_t::remap_input(menu2::Input_ID id, bool repeat, bool second) {
    return remap_sides_to_pages(id, repeat, second);
}

void trade_menu_t::decide(menu2::CMenu2Item* /*cell*/, const any::CAny* payload, inputter::state_t& state,
                          bool /*by_mouse*/) {
    // Holds a reference to this node until the method returns, since applying a result can close
    // the menu while its code is still running.
    const std::shared_ptr<menu_node_t> keep = self();
    if (const auto* cancel_row = payload_as<cancel_t>(payload)) {
        if (cancel_row->sound) {
            play_menu_sound(menu_sound::cancel);
            apply_result(io_t::result_close, state);
        }
        return;
    }
    const auto* quantity = payload_as<quantity_t>(payload);
    // A row that carries neither payload, such as one that only shows a reason, closes the menu
    // without trading.
    if (!quantity || quantity->units < 1) {
        apply_result(io_t::result_close, state);
        return;
    }
    dynamic_money_viewer_t* viewer = trade_money_viewer(scene());
    if (!viewer) {
        play_menu_sound(menu_sound::refuse);
        return;
    }
    // The row decides what happens to the menu through its result. A refusal leaves the snapshot
    // mark alone, as nothing was traded.
    const result_id result = row().trade(quantity->units, *viewer);
    if (result != io_t::result_refused) {
        menu_hooks().mark_snapshot_stale(false);
    }
    apply_result(result, state);
}

// A quantity row previews the currency and the item for its units and returns early, because
// describe_quantity already adds both. Cancel previews a change of 0 and, like a row of no known
// payload, goes on to the plain equipment preview.
void trade_menu_t::on_entry(const any::CAny* entry, tokens_t& tokens) {
    if (const auto* cancel_row = payload_as<cancel_t>(entry)) {
        if (dynamic_money_viewer_t* viewer = trade_money_viewer(scene())) {
            tokens.push_back(viewer->preview_money(0));
        }
        if (cancel_row->sound) {
            if (const std::shared_ptr<balloon_viewer_t>& balloon = scene().balloon_viewer()) {
                if (auto description = text_description(*balloon, trade_text::cancel)) {
                    tokens.push_back(std::move(description));
                }
            }
        }
    } else if (const auto* quantity = payload_as<quantity_t>(entry)) {
        row().on_entry_quantity(tokens, std::max(quantity->units, 1));
        return;
    }
    if (status_viewer_t* status = scene().status_viewer().get()) {
        tokens.push_back(status->preview_equipment(make_equipment_preview(row().item())));
    }
}

} // namespace velmora::camp
