/*
 * Drives the lists in which the player picks an item for another item or skill to act on, or moves
 * items between the belongings, the storage and the delivery box. The plugin settles the source
 * and its effect once, then hands both to each row it makes. A row decides from them whether it
 * can be chosen, what preview it shows and what happens when it is picked. Rows keep an index into
 * a live list, so an action checks that index and looks for its source again before it changes
 * anything. Taking all deliveries is a command row that asks first and moves items only in the
 * answer's callback.
 */
#include "camp/menu/target_menus.h"

#include "camp/menu/menu_hooks.h"
#include "camp/menu/trade_menu.h"
#include "camp/scene/balloon_viewer.h"
#include "data/config.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "store/items/item.h"
#include "store/items/seals.h"
#include "store/items/text.h"
#include "store/state/derived.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>

namespace velmora::camp {
namespace {

constexpr std::int32_t delivery_width = 374;
constexpr std::int32_t refine_cap_cell = 10;
// Codes that the transfer check hook returns, next to 0 for a transfer that may go ahead. This one
// lets the row be chosen, but picking it shows a notice and closes the menus without a transfer.
constexpr std::int32_t transfer_closes_check = 5;
constexpr std::int32_t transfer_refused_check = 9;
constexpr std::int32_t default_refine_cap = 99;

std::u16string general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::uint32_t state_of(const data::item_record_t& item) {
    return item.flags & (data::item_flag::unidentified | data::item_flag::identified);
}

// A record without item data counts as not known by default, so it stays unidentified until its
// own flags say otherwise.
bool known_by_default(const data::item_record_t& item) {
    return item.info && item.info->has(info::unit_flag_t::identified_by_default);
}

// Each list adds two values, its number of records and its capacity, in the order given. A storage
// with 12 of 50 and belongings with 8 of 20 give 12, 50, 8, 20. Pass one or two lists: any count
// but one takes the four-value format and reads values[3].
std::u16string count_of(std::int32_t text_id, std::initializer_list<data::item_container_t> lists) {
    std::vector<std::uint32_t> values;
    for (const data::item_container_t list : lists) {
        const data::item_list_t& items = data::item_list(list);
        values.push_back(static_cast<std::uint32_t>(items.records.size()));
        values.push_back(static_cast<std::uint32_t>(items.header));
    }
    const std::u16string& format = general_text(text_id);
    return values.size() == 2 ? os::format(format, values[0], values[1])
                              : os::format(format, values[0], values[1], values[2], values[3]);
}

// Both the plugin's constructor and make_data go through here, so the list that is shown and the
// container a row later acts on stay the same. Entrusting starts from the belongings, like every
// kind that isn't named here.
data::item_container_t list_of(target_kind_t kind) {
    switch (kind) {
    case target_kind_t::withdraw: return data::item_container_t::strage;
    case target_kind_t::delivery: return data::item_container_t::delivery;
    default: return data::item_container_t::items;
    }
}

/// Whether a delivered record can join a stack of the belongings.
bool joins_stack(const data::item_record_t& record, const data::item_list_t& bag) {
    if (record.is_equipment() || !record.info) {
        return false;
    }
    const std::int32_t limit = data::item_stack_limit(*record.info);
    return std::any_of(bag.records.begin(), bag.records.end(), [&](const data::item_record_t& held) {
        return held.id == record.id && !held.is_equipment() && held.stack + record.stack <= limit;
    });
}

} // namespace

// The first raise or seal among the id's effects wins, in table order. A raise reads its item kind
// from params[1] and its amount from params[0], while a seal carries only its amount, as its kind
// is fixed to weapons. An id with neither gives nothing, which leaves an extra list without a row
// that can be chosen.
std::optional<raise_effect_t> raise_effect_of(std::int32_t id) {
    for (const info::skillinf_t& effect : info::skill_table.equal_range(id)) {
        if (effect.kind == item_effect::raise) {
            return raise_effect_t{item_effect::raise, effect.params[1], effect.params[0]};
        }
        if (effect.kind == item_effect::seal) {
            return raise_effect_t{item_effect::seal, static_cast<std::int32_t>(info::unit_kind_t::weapon),
                                  effect.params[0]};
        }
    }
    return std::nullopt;
}

// Exactly one of this and target_identified holds for a record. A lone unidentified bit means
// unknown, an identified bit wins even when both are set, and with neither bit the item's default
// decides.
bool target_unidentified(const data::item_record_t& item) {
    const std::uint32_t state = state_of(item);
    return state == data::item_flag::unidentified || (state == 0 && !known_by_default(item));
}

bool target_identified(const data::item_record_t& item) {
    const std::uint32_t state = state_of(item);
    return (state & data::item_flag::identified) != 0 || (state == 0 && known_by_default(item));
}

// Only brackets that hold nothing but hexadecimal digits are changed, and each digit d becomes (d
// + 1) / 2: f gives 8, 8 gives 4, 1 stays 1. The text keeps its length, so positions in it remain
// valid while it is edited.
std::u16string dim_colour_tags(std::u16string_view text) {
    std::u16string out(text);
    for (std::size_t open = out.find(u'['); open != std::u16string::npos; open = out.find(u'[', open + 1)) {
        const std::size_t close = out.find(u']', open + 1);
        if (close == std::u16string::npos) {
            break;
        }
        // "[]" ends a colour; the tags after it dim as well.
        if (close == open + 1) {
            continue;
        }
        const auto digit = [](char16_t c) -> int {
            return c >= u'0' && c <= u'9'   ? c - u'0'
                   : c >= u'a' && c <= u'f' ? c - u'a' + 10
                   : c >= u'A' && c <= u'F' ? c - u'A' + 10
                                            : -1;
        };
        const bool tag =
            std::all_of(out.begin() + static_cast<std::ptrdiff_t>(open + 1),
                        out.begin() + static_cast<std::ptrdiff_t>(close), [&](char16_t c) { return digit(c) >= 0; });
        // The search goes on just behind this bracket, not behind its closing one, so a tag nested
        // after plain text is still found: in "[x[ff]" the first bracket is passed over and "[ff]"
        // becomes "[88]".
        if (!tag) {
            continue;
        }
        for (std::size_t at = open + 1; at < close; ++at) {
            out[at] = u"0123456789abcdef"[(digit(out[at]) + 1) / 2];
        }
        open = close;
    }
    return out;
}

// Rows.

std::u16string target_row_t::text() const {
    std::u16string shown = packed_items_item_data_t::text();
    return kind_ == target_kind_t::transfer && !enabled() ? dim_colour_tags(shown) : shown;
}

target_row_t::target_row_t(system_t& scene, const data::item_record_t& item, data::item_container_t list,
                           std::int32_t index, target_kind_t kind, target_source_t source,
                           std::shared_ptr<const data::item_record_t> floor_item)
    : packed_items_item_data_t(scene, item, list, index), kind_(kind), source_(source),
      floor_item_(std::move(floor_item)) {}

// Tells whether the row can be chosen, from the record and the game state at the moment of the
// call. The move kinds always say yes here and leave the refusal to act().
bool target_row_t::enabled() const {
    const data::item_record_t& target = item();
    switch (kind_) {
    case target_kind_t::appraise: return target.id != 0 && target_unidentified(target);
    case target_kind_t::extra: {
        if (!target_identified(target) || !target.info ||
            static_cast<std::int32_t>(target.info->kind) != source_.required_kind) {
            return false;
        }
        if (source_.effect == item_effect::seal) {
            return data::can_add_item_append(target, source_.amount);
        }
        // An effect that is neither seal nor raise ends up here as false, which covers a source
        // whose id has no such effect.
        return source_.effect == item_effect::raise &&
               scene().io().can_refine(data::item_container_t::items, static_cast<std::size_t>(holding().index),
                                       source_.amount);
    }
    case target_kind_t::transfer: {
        const std::int32_t at = holding().index;
        if (!scene().io().in_battle() || !menu_hooks().transfer_check || !target.info ||
            target.info->has(info::unit_flag_t::dungeon_only) || target.id == 0 || !target_identified(target)) {
            return false;
        }
        const found_item_t source = find_in_items(source_.item_id, source_.index_hint, source_.skill != nullptr);
        // An item can't be transferred into itself when only one unit is left, as nothing would
        // remain to be the target. With two or more units in the stack the row stays open. Skills
        // and items underfoot take up no place in the belongings, so the test passes them by.
        if (!source_.skill && !floor_item_ && source.found && source.index == at && data::item_units(target) <= 1) {
            return false;
        }
        const std::int32_t check = menu_hooks().transfer_check(static_cast<std::size_t>(at));
        // Code 5 counts as choosable too, so that the player can reach the notice act() gives for
        // it.
        return check == 0 || check == 5;
    }
    case target_kind_t::food2sweets:
        return target.info && target.info->kind >= info::unit_kind_t::consumable &&
               target.info->kind <= info::unit_kind_t::material && target.info->appearance_id == bakeable_supply;
    case target_kind_t::swap: return scene().io().item_swappable(static_cast<std::size_t>(holding().index));
    default: return true;
    }
}

void target_row_t::on_entry(tokens_t& tokens) const {
    const bool own_mode = kind_ == target_kind_t::swap || kind_ == target_kind_t::entrust;
    describe(tokens, own_mode ? describe_mode::automatic : describe_mode::equip);
    if (const std::int32_t raise = raise_shown(); raise > 0) {
        // The balloon shows the newest description: the piece as the raise would leave it.
        if (const std::shared_ptr<balloon_viewer_t>& balloon = scene().balloon_viewer()) {
            if (auto description = menu_hooks().item_description(*balloon, item(), raise)) {
                tokens.push_back(std::move(description));
            }
        }
    }
}

// The preview is passed on as a negative mode: a raise of 3 levels gives -3. Without a raise to
// show, the mode is left as it came.
void target_row_t::adjust_mode(std::int32_t& mode) const {
    if (const std::int32_t raise = raise_shown(); raise > 0) {
        mode = -raise;
    }
}

// The result is the gain after the cap, not the source's full amount. With a cap of 99, a piece at
// level 98 and an amount of 3, the sum 101 is cut to 99 and the result is 1; at level 99 it is 0.
// A piece already above the cap gives a negative number, which is why callers test for more than
// 0. The sum is formed in 64 bits so it can't overflow.
std::int32_t target_row_t::raise_shown() const {
    if (kind_ != target_kind_t::extra || source_.effect != item_effect::raise || !item().is_equipment() ||
        !target_identified(item())) {
        return 0;
    }
    const std::int64_t cap = config_int_or(refine_cap_cell, default_refine_cap);
    const std::int64_t level = item().level;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level + source_.amount, -cap, cap) - level);
}

result_id target_row_t::decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/, const inputter::state_t& state,
                               bool /*by_mouse*/) const {
    // act() needs a state it may change, while the menu hands over a constant one, so it works on
    // a copy and changes to it are dropped afterwards.
    inputter::state_t local = state;
    const result_id result = act(local);
    // A swap makes its own sound when it went through.
    if (kind_ != target_kind_t::swap || result == io_t::result_refused) {
        play_menu_sound(result != io_t::result_refused ? menu_sound::decide : menu_sound::refuse);
    }
    return result;
}

// Refusals come before the source is used: each early return leaves use_item, use_floor_skill and
// use_skill uncalled. Once the target is changed, the source is used as a skill if there is one,
// else as the item underfoot, else from its place in the belongings.
result_id target_row_t::act(inputter::state_t& state) const {
    io_t& io = scene().io();
    const data::item_container_t list = holding().container.value_or(data::item_container_t::items);
    const std::vector<data::item_record_t>& records = data::item_list(list).records;
    const std::int32_t index = holding().index;
    // The row may be older than the list's present contents, so its index is checked against the
    // live records before it is used.
    if (index < 0 || static_cast<std::size_t>(index) >= records.size()) {
        return io_t::result_refused;
    }
    const auto at = static_cast<std::size_t>(index);
    switch (kind_) {
    case target_kind_t::appraise:
    case target_kind_t::extra:
    case target_kind_t::transfer: {
        // The item being used may have moved since the list opened; one that lies underfoot stays there.
        const found_item_t source = find_in_items(source_.item_id, source_.index_hint, source_.skill != nullptr);
        if (!source.found && !floor_item_) {
            return io_t::result_refused;
        }
        // A skill that cannot be used now must not change the target before it is refused.
        if (source_.skill && !io.skill_ready(source_.skill)) {
            return io_t::result_refused;
        }
        // The game-state interface is told the target as it was and as it is now.
        const data::item_record_t before = records[at];
        if (kind_ == target_kind_t::transfer) {
            const std::int32_t check =
                menu_hooks().transfer_check ? menu_hooks().transfer_check(at) : transfer_refused_check;
            if (check == transfer_closes_check) {
                io.notice(general_text(target_text::transfer_takes_over));
                return io_t::result_close_tree;
            }
            if (check != 0) {
                if (check == transfer_refused_check) {
                    io.notice(general_text(target_text::transfer_refused));
                }
                return io_t::result_refused;
            }
            // The target changes: the list is written anew at the next save.
            static_cast<void>(data::edit_item_list(list));
            if (!io.in_battle()) {
                io.push_presentation(os::format(general_text(target_text::transfer_target),
                                                data::item_view_text(before, data::item_text::long_label)));
            }
        } else if (kind_ == target_kind_t::appraise) {
            data::item_record_t& target = data::edit_item_list(list).records[at];
            if (io.in_battle()) {
                io.identify_item(target);
            }
        } else if (source_.effect == item_effect::seal) {
            if (!data::add_item_append(data::edit_item_list(list).records[at], source_.amount)) {
                return io_t::result_refused;
            }
            data::store_changed();
        } else {
            const io_t::count_result_t raised = io.refine(list, at, source_.amount);
            // A raise that moved no level is treated like a refusal, so the stone isn't used for
            // nothing.
            if (raised.result == io_t::result_refused || raised.count <= 0) {
                return io_t::result_refused;
            }
            data::store_changed();
        }
        const data::item_record_t after = data::item_list(list).records[at];
        if (source_.skill) {
            return io.use_skill(source_.skill, state);
        }
        if (floor_item_) {
            return io.use_floor_skill(*floor_item_, state, &before, &after);
        }
        return io.use_item(static_cast<std::size_t>(source.index), state, &before, &after);
    }
    case target_kind_t::food2sweets: return io.use_food(source_.skill, at, state);
    case target_kind_t::swap: {
        // The flag goes to the swap by reference and starts as true. decide() plays no sound for a
        // swap that wasn't refused, so the case where the flag is still set is given its sound
        // here.
        bool failed = true;
        const result_id result = floor_item_ ? io.swap_with_floor(*floor_item_, failed, at) : io_t::result_refused;
        if (failed && result != io_t::result_refused) {
            play_menu_sound(menu_sound::decide);
        }
        return result;
    }
    case target_kind_t::entrust:
    case target_kind_t::withdraw:
    case target_kind_t::delivery: {
        // Only entrusting moves into the storage; withdrawing and taking a delivery both end in
        // the belongings, each from the row's own container.
        const data::item_container_t target =
            kind_ == target_kind_t::entrust ? data::item_container_t::strage : data::item_container_t::items;
        if (!io.can_move_item(target, list, at)) {
            return io_t::result_refused;
        }
        return io.move_item(target, list, at, ctrl_held());
    }
    }
    return io_t::result_refused;
}

// The lists.

target_plugin_t::target_plugin_t(system_t& scene, target_kind_t kind, target_source_t source)
    : itemlike_plugin_t(scene), packed_itemlike_plugin_t(scene, list_of(kind)), kind_(kind), source_(source) {
    // An effect set by the caller is kept; only an effect of 0 is looked up, under the skill's id
    // when there is a skill and the item's id otherwise. Doing it here means the rows, which copy
    // the source, all get the finished values.
    if (kind_ == target_kind_t::extra && source_.effect == 0) {
        if (const std::optional<raise_effect_t> effect =
                raise_effect_of(source_.skill ? source_.skill->id : source_.item_id)) {
            source_.effect = effect->effect;
            source_.required_kind = effect->kind;
            source_.amount = effect->amount;
        }
    }
}

target_plugin_t::target_plugin_t(system_t& scene, const data::item_record_t& floor_item)
    : itemlike_plugin_t(scene), packed_itemlike_plugin_t(scene, data::item_container_t::items),
      kind_(target_kind_t::swap), floor_item_(std::make_shared<const data::item_record_t>(floor_item)) {}

// The delegated constructor runs first and already needs the item's id for its effect lookup. The
// floor record can only be set in the body, because a delegating constructor takes no other member
// initialisers.
target_plugin_t::target_plugin_t(system_t& scene, target_kind_t kind, const data::item_record_t& floor_item)
    : target_plugin_t(scene, kind, target_source_t{.item_id = floor_item.id}) {
    floor_item_ = std::make_shared<const data::item_record_t>(floor_item);
}

std::u16string target_plugin_t::title() const {
    switch (kind_) {
    case target_kind_t::entrust: return general_text(target_text::entrust_title);
    case target_kind_t::withdraw: return general_text(target_text::withdraw_title);
    case target_kind_t::delivery: return general_text(target_text::delivery_title);
    case target_kind_t::swap: return floor_item_ ? bt_text(text_group::names, floor_item_->id) : std::u16string();
    default: return bt_text(text_group::names, source_.skill ? source_.skill->id : source_.item_id);
    }
}

// The counts are those of the place items go to, so entrusting shows the storage and withdrawing
// shows the belongings. The delivery list shows both, storage first, and its format therefore
// takes four values.
std::u16string target_plugin_t::header_left() const {
    using data::item_container_t;
    switch (kind_) {
    case target_kind_t::entrust: return count_of(target_text::entrust_header, {item_container_t::strage});
    case target_kind_t::withdraw: return count_of(target_text::withdraw_header, {item_container_t::items});
    case target_kind_t::delivery:
        return count_of(target_text::delivery_header, {item_container_t::strage, item_container_t::items});
    default: return {};
    }
}

std::int32_t target_plugin_t::width() const {
    return kind_ == target_kind_t::delivery ? delivery_width : packed_itemlike_plugin_t::width();
}

std::int32_t target_plugin_t::auto_organize() const {
    const bool sorted =
        kind_ == target_kind_t::appraise || kind_ == target_kind_t::extra || kind_ == target_kind_t::food2sweets;
    return sorted ? 2 : 0;
}

void target_plugin_t::fill(widget_t& widget, itemlike_menu_t& menu) {
    packed_itemlike_plugin_t::fill(widget, menu);
    if (kind_ == target_kind_t::delivery) {
        const data::item_list_t& box = data::item_list(data::item_container_t::delivery);
        const data::item_list_t& bag = data::item_list(data::item_container_t::items);
        // One record that fits is enough to enable the command. A free place in the belongings
        // lets any record through; without one, a record needs a stack it can join.
        const bool any_fits = std::any_of(box.records.begin(), box.records.end(), [&](const auto& record) {
            return bag.has_free_record() || joins_stack(record, bag);
        });
        const bool enabled = !box.records.empty() && any_fits;
        // The row is added even when it can't be used, only in grey, and its payload carries the
        // same flag so that decide_command can tell the player why.
        widget.add_row_ex(widget::align_t::start, command_prefix() + general_text(target_text::take_all),
                          any::CAny::from_object(command_payload_t{target_text::take_all, enabled}),
                          enabled ? 0xFFFFFFFF : 0xFF808080);
    }
}

std::unique_ptr<itemlike_data_t> target_plugin_t::make_data(const data::item_record_t& record, std::int32_t index) {
    // Each row shares ownership of the one floor record, so rows and their clones can use it even
    // after the plugin is gone.
    return std::make_unique<target_row_t>(scene(), record, list_of(kind_), index, kind_, source_, floor_item_);
}

result_id target_plugin_t::decide_command(std::int32_t id, bool enabled, const inputter::state_t& state,
                                          itemlike_menu_t& menu, tokens_t& tokens) {
    if (kind_ != target_kind_t::delivery || id != target_text::take_all) {
        return packed_itemlike_plugin_t::decide_command(id, enabled, state, menu, tokens);
    }
    system_t& scene = this->scene();
    if (!enabled) {
        play_menu_sound(menu_sound::refuse);
        // The box is looked at again to choose the message: nothing to take, or no room for what
        // is there.
        const bool empty = data::item_list(data::item_container_t::delivery).records.empty();
        Interface::make_notice_msgbox_by_id(scene, empty ? target_text::box_empty : target_text::no_room, {});
        return io_t::result_stay;
    }
    // Worked out once, before the question, and captured by the callback. After the move the box
    // has changed, so asking again there could give a closing notice that doesn't match the
    // question.
    const bool all_fit = deliveries_all_fit();
    play_menu_sound(menu_sound::decide);
    // The menu may be closed while the question is open. A weak pointer doesn't keep it alive, and
    // the callback then ends without moving anything.
    std::weak_ptr<menu_node_t> weak = menu.self();
    Interface::make_query_msgbox(
        scene, general_text(all_fit ? target_text::all_fit_question : target_text::some_fit_question),
        [weak, all_fit](bool yes) {
            const std::shared_ptr<menu_node_t> list = weak.lock();
            if (!yes || !list) {
                return;
            }
            // The move comes before the rebuild, so the new rows carry indices that match what is
            // left in the box.
            take_all_deliveries(list->io());
            menu_hooks().mark_snapshot_stale(false);
            list->rebuild();
            Interface::make_notice_msgbox(
                list->scene(), general_text(all_fit ? target_text::all_fit_done : target_text::some_fit_done), {});
        },
        true);
    return io_t::result_stay;
}

// Counts the records that need a place of their own and compares them with the free places. With a
// capacity of 20, 18 records held and three deliveries of which one joins a stack, 2 are needed
// and 2 are free, so the answer is yes. An empty box needs 0. Nothing is moved.
bool deliveries_all_fit() {
    const data::item_list_t& box = data::item_list(data::item_container_t::delivery);
    const data::item_list_t& bag = data::item_list(data::item_container_t::items);
    std::int64_t needed = 0;
    for (const data::item_record_t& record : box.records) {
        needed += joins_stack(record, bag) ? 0 : 1;
    }
    // The header is read as unsigned before it is widened, so a value with the top bit set counts
    // as a large capacity and not as a negative one.
    const auto capacity = static_cast<std::int64_t>(static_cast<std::uint32_t>(bag.header));
    return needed <= capacity - static_cast<std::int64_t>(bag.records.size());
}

void take_all_deliveries(io_t& io) {
    using data::item_container_t;
    // Goes from the last record to the first, so that removing one doesn't shift those still to
    // come: taking index 2 leaves 0 and 1 where they were. The test and decrement in one condition
    // also keep the unsigned index from running below 0 inside the body, and an empty box skips
    // the loop.
    for (std::size_t index = data::item_list(item_container_t::delivery).records.size(); index-- > 0;) {
        // A record that can't be moved is passed over, not a reason to stop, since a later one may
        // still fit on a stack.
        if (io.can_move_item(item_container_t::items, item_container_t::delivery, index)) {
            static_cast<void>(io.move_item(item_container_t::items, item_container_t::delivery, index, true));
        }
    }
}

} // namespace velmora::camp
