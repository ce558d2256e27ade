/*
 * Builds the ten shortcut rows of the front character and carries out the chosen item's action.
 * plugin_t::fill() asks make_shortcut_row() for each slot, which picks a carried item, a skill, an
 * item no longer carried or an empty slot from the saved entry. A carried item works out its use
 * once, and on_entry() and decide() both act on that result. A skill row wraps a row of the list
 * the skill belongs to and passes the entry event on to it while the skill is available.
 */
#include "camp/menu/shortcut_list.h"

#include "camp/menu/belongings_menu.h"
#include "camp/menu/command_menu.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/shortcut_keys.h"
#include "camp/menu/skill_lists.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/balloon_viewer.h"
#include "data/game_id.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"
#include "store/items/item.h"
#include "store/items/text.h"
#include "store/party/players.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/widget/menu/menu.h"

#include <algorithm>
#include <utility>

namespace velmora::camp {
namespace {

constexpr std::int32_t empty_slot_text = 106;
/// Stands for the player character's own attack, whatever its record.
constexpr std::int32_t own_attack = 0x10000001;
// The skills that switch to another member: usable when the party has more than one, or has that member.
constexpr std::int32_t switch_to_next = 0x10000090;
constexpr std::int32_t switch_to_first = 0x10000091;
// Together with the two values around it this gives the member a skill switches to: 0x10000091 is
// member 10, 0x10000092 is 20 and 0x10000093 is 30.
constexpr std::int32_t switch_to_third = 0x10000093;
constexpr std::int32_t first_switch_member = 10;
// The action skills behind the three throws.
constexpr std::int32_t throw_skills[] = {0x10000020, 0x10000029, 0x1000002A};

std::u16string general_text(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::u16string name_of(std::int32_t id) {
    return bt_text(text_group::names, id);
}

// The tag {00} stands where a carried item's row puts its owner icon.
std::u16string numbered(std::int32_t number, const std::u16string& text) {
    return os::format(u"%d {00}%s", number, text);
}

// The shortcut table has rows for these two ids only, and only they are offered equip and unequip.
bool is_player_race(std::int32_t race) {
    return race == data::first_player_id || race == data::second_player_id;
}

bool is_hex_digit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

/// Icon tags stand in braces; the slot puts its own icon first.
std::u16string strip_icon_tags(const std::u16string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A tag is a brace, hex digits and a closing brace; "{}" counts as one too. Other text in
        // braces is kept, so "{0a}Sword {x}" becomes "Sword {x}".
        if (text[i] == u'{') {
            std::size_t end = i + 1;
            while (end < text.size() && is_hex_digit(text[end])) {
                ++end;
            }
            if (end < text.size() && text[end] == u'}') {
                // Moves to the closing brace; the loop's own increment then steps past it.
                i = end;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// Only for these kinds does work_out_use() read sub_kind as a choice of target list.
bool target_kind_item(const info::unitinf_t& info) {
    using info::unit_kind_t;
    return info.kind == unit_kind_t::consumable || info.kind == unit_kind_t::material ||
           info.kind == unit_kind_t::valuable;
}

// Null tokens are dropped here, so callers can pass a lookup or aim result on unchecked.
void push(itemlike_data_t::tokens_t& tokens, std::shared_ptr<void> token) {
    if (token) {
        tokens.push_back(std::move(token));
    }
}

bool has_entry(const data::ability_list_t& entries, std::int32_t id) {
    // References without an entry are skipped before their id is read.
    return std::ranges::any_of(entries,
                               [id](const info::entry_ref_t& ref) { return ref.entry && ref.entry->id == id; });
}

} // namespace

shortcut_holds_t shortcut_holds(std::int32_t id) {
    switch (id_class_of(id)) {
    case id_class::skill:
    case id_class::partner_skill: return shortcut_holds_t::skill;
    case id_class::deviltry_skill: return shortcut_holds_t::deviltry;
    // Every other class counts as an item, so make_shortcut_row() goes on to look for a carried
    // one and falls back to an empty row if there is no such unit.
    default: return shortcut_holds_t::item;
    }
}

// Null for a character other than the two players; make_shortcut_row() then shows the slot as
// empty.
const data::shortcut_row_t* shortcut_row_of(std::int32_t race) {
    const data::shortcut_rows_t& table = data::shortcut_table();
    if (race == data::first_player_id) {
        return &table[0];
    }
    return race == data::second_player_id ? &table[1] : nullptr;
}

// Finds the carried record a saved entry means, as a position in the item list, or -1 when there
// is none. The entry holds no position, so the match is made anew from id and value.
std::int32_t shortcut_item_index(const data::shortcut_entry_t& entry, std::int32_t race) {
    const std::vector<data::item_record_t>& records = data::item_list(data::item_container_t::items).records;
    const info::unitinf_t* info = info::find_unitinf(entry.id);
    if (info && info::is_equipment(info->kind)) {
        std::int32_t any = -1;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const data::item_record_t& record = records[i];
            // For equipment the entry's value is a level, and it must match exactly: a saved +2
            // does not find the same item at +3.
            if (record.id == entry.id && record.is_equipment() && record.level == entry.value) {
                // A piece owned by this character wins at once; otherwise the first match in list
                // order is taken.
                if (record.owner == race) {
                    return static_cast<std::int32_t>(i);
                }
                if (any < 0) {
                    any = static_cast<std::int32_t>(i);
                }
            }
        }
        return any;
    }
    std::int32_t best = -1;
    std::int32_t best_units = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const data::item_record_t& record = records[i];
        // Unidentified records are passed over, so a slot does not lead to an item whose identity
        // is still hidden from the player.
        if (record.id != entry.id || !data::item_is_identified(record)) {
            continue;
        }
        const std::int32_t units = data::item_units(record);
        // The record with the fewest units wins, and the earlier one on a tie: units 5, 3, 3 at
        // positions 0 to 2 give position 1.
        if (best < 0 || units < best_units) {
            best = static_cast<std::int32_t>(i);
            best_units = units;
        }
    }
    return best;
}

// A carried item.

std::u16string shortcuts_menu_t::have_data_t::text() const {
    // The label's own tags are taken out because the format below adds the owner icon as two hex
    // digits.
    const std::u16string name = strip_icon_tags(data::item_view_text(item(), data::item_text::long_label));
    return os::format(u"%d {%02x}%s", number_, owner_icon(item()), name);
}

shortcuts_menu_t::use_t shortcuts_menu_t::have_data_t::use() const {
    // The tests run on first need and the result is kept, so what was marked on entry is what
    // decide() then does.
    if (use_ == use_t::unknown) {
        use_ = work_out_use();
    }
    return use_;
}

// Tries the uses in order of preference: change of equipment, use on a target or directly, and
// last a throw. The first that fits is returned, so moving a test changes what a slot does.
shortcuts_menu_t::use_t shortcuts_menu_t::have_data_t::work_out_use() const {
    io_t& io = scene().io();
    const std::int32_t at = index();
    if (at < 0) {
        // A record without a position cannot be used, and the cast below needs a position that is
        // not negative.
        return use_t::refused;
    }
    const auto slot = static_cast<std::size_t>(at);
    // The floor's tests see the units that are out of play while this is held.
    const handle_t paths = io.treatment_paths();
    const data::item_record_t& record = item();
    const std::int32_t race = data::save_list_front();
    // Equipment that can be neither put on nor taken off is not refused here; it goes on to the
    // tests for use and throwing.
    if (record.is_equipment() && is_player_race(race)) {
        if (record.owner == race && io.can_unequip({race, slot}, false)) {
            return use_t::unequip;
        }
        if (record.owner != race && io.can_equip({race, slot}, false)) {
            return use_t::equip;
        }
    }
    const usability_t usable = io.usable(slot);
    // Only not_now ends the search. A usability other than now or not_now skips the direct uses
    // and may still end in a throw.
    if (usable == usability_t::not_now) {
        return use_t::refused;
    }
    if (usable == usability_t::now && record.info) {
        const info::unitinf_t& info = *record.info;
        if (target_kind_item(info)) {
            switch (info.item.sub_kind) {
            case target_use::appraise: return use_t::appraise;
            // This use gets a description on entry, but decide() has no action for it and so
            // refuses.
            case 2: return use_t::unusable_target;
            case target_use::extra: return use_t::extra;
            case target_use::transfer: return use_t::transfer;
            default: break;
            }
        }
        // Items with the thrown-at-friends flag are left to the throw tests, even though they are
        // usable now.
        if (!info.has(info::unit_flag_t::thrown_at_friends)) {
            return use_t::direct;
        }
    }
    if (!io.item_placeable(slot, false)) {
        return use_t::refused;
    }
    // The throw modes are tried as first, third, second, third. The earlier test of the third uses
    // item_has_target and the later one item_has_target_now, so they are separate questions and
    // not a repeat.
    if (io.item_has_target_now(slot, throw_mode_t::first)) {
        return use_t::throw_first;
    }
    if (io.item_has_target(slot, throw_mode_t::third)) {
        return use_t::throw_third;
    }
    if (io.item_has_target_now(slot, throw_mode_t::second)) {
        return use_t::throw_second;
    }
    if (io.item_has_target_now(slot, throw_mode_t::third)) {
        return use_t::throw_third;
    }
    // With no target found the item is still thrown, in the second mode.
    return use_t::throw_second;
}

void shortcuts_menu_t::have_data_t::on_entry(tokens_t& tokens) const {
    io_t& io = scene().io();
    switch (use()) {
    case use_t::appraise:
    case use_t::unusable_target:
    case use_t::extra:
    case use_t::transfer: describe(tokens, describe_mode::automatic); return;
    case use_t::direct:
        // An item's skill is looked up under the item's own id; without one nothing is marked.
        if (const info::skillinf_t* skill = info::skillinf_lookup(item().id)) {
            push(tokens, io.aim(skill).marks);
        }
        return;
    case use_t::throw_first:
    case use_t::throw_second:
    case use_t::throw_third: {
        // The distance from throw_first is the index into throw_skills, so throw_third gives 2.
        // The three enum values must stay consecutive and in the order of that array.
        const auto mode =
            static_cast<std::size_t>(static_cast<std::int32_t>(use()) - static_cast<std::int32_t>(use_t::throw_first));
        const info::skillinf_t* action = info::skillinf_lookup(throw_skills[mode]);
        // Equipment and unidentified items are aimed with the throw's action alone, without the
        // item's own skill.
        const bool own_skill = !item().is_equipment() && data::item_is_identified(item());
        if (action) {
            push(tokens, io.aim_with(action, own_skill ? info::skillinf_lookup(item().id) : nullptr).marks);
        }
        return;
    }
    default: return;
    }
}

result_id shortcuts_menu_t::have_data_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& /*cell*/,
                                                const inputter::state_t& state, bool /*by_mouse*/) const {
    io_t& io = scene().io();
    // The clamp only keeps the cast valid: use() gives refused for a negative index, so position 0
    // is not used in its place.
    const auto slot = static_cast<std::size_t>(std::max(index(), 0));
    const std::int32_t race = data::save_list_front();
    // The caller's state is const; whatever the calls below change in it stays in this copy.
    inputter::state_t local = state;
    const auto open_targets = [&](target_kind_t kind) {
        // The target list gets the id along with the position, which it takes as a hint.
        const target_source_t source{.item_id = item().id, .index_hint = index()};
        // The list plays its own sound; what is chosen in it ends the screen.
        return open_shortcut_itemlist(menu, local, std::make_unique<target_plugin_t>(scene(), kind, source))
                   ? io_t::result_stay
                   : io_t::result_refused;
    };
    // Uses without a case of their own, such as refused and unusable_target, keep this value and
    // end in the refusal below.
    result_id result = io_t::result_refused;
    switch (use()) {
    // The target uses return directly, past the sounds and the closing below.
    case use_t::appraise: return open_targets(target_kind_t::appraise);
    case use_t::extra: return open_targets(target_kind_t::extra);
    case use_t::transfer: return open_targets(target_kind_t::transfer);
    case use_t::direct: result = io.use_item(slot, local, nullptr, nullptr); break;
    case use_t::equip: result = io.equip({race, slot}, local); break;
    case use_t::unequip: result = io.unequip({race, slot}); break;
    case use_t::throw_first: result = io.use_item_on(slot, local, throw_mode_t::first); break;
    case use_t::throw_second: result = io.use_item_on(slot, local, throw_mode_t::second); break;
    case use_t::throw_third: result = io.use_item_on(slot, local, throw_mode_t::third); break;
    default: break;
    }
    if (result == io_t::result_refused) {
        play_menu_sound(menu_sound::refuse);
        return io_t::result_refused;
    }
    play_menu_sound(menu_sound::decide);
    // The action's own result is replaced: anything but a refusal closes the whole menu tree.
    return io_t::result_close_tree;
}

// An item that is no longer carried.

std::u16string shortcuts_menu_t::devoid_data_t::text() const {
    std::u16string text = numbered(number_, name_of(item().id));
    // The level is shown with its sign, as in " +2" or " -1", and left out at 0.
    if (item().is_equipment() && item().level != 0) {
        text += os::format(u" %+d", item().level);
    }
    return text;
}

void shortcuts_menu_t::devoid_data_t::on_entry(tokens_t& tokens) const {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene().balloon_viewer()) {
        push(tokens, menu_hooks().item_description(*viewer, item(), 0));
    }
}

result_id shortcuts_menu_t::devoid_data_t::decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/,
                                                  const inputter::state_t& /*state*/, bool /*by_mouse*/) const {
    // The item is gone, so there is nothing to carry out; the row only describes it.
    return io_t::result_refused;
}

std::u16string shortcuts_menu_t::empty_data_t::text() const {
    return numbered(number_, general_text(empty_slot_text));
}

// A skill.

namespace {

// Makes the row that the skill would have in its own list, so that a shortcut marks the same
// things on entry.
std::unique_ptr<itemlike_data_t> skill_list_row(system_t& scene, const shortcuts_menu_t::skill_data_t::setup_t& setup) {
    const auto id = static_cast<std::uint32_t>(setup.skill_id);
    switch (setup.list) {
    case shortcuts_menu_t::skill_list_t::deviltry:
        return std::make_unique<devil_menu_t::data_t>(scene, id, setup.usable);
    case shortcuts_menu_t::skill_list_t::placement: return std::make_unique<repos_menu_t::data_t>(scene, id);
    case shortcuts_menu_t::skill_list_t::summon:
        return std::make_unique<summon2_menu_t::data_t>(scene, setup.unit_id, setup.record);
    case shortcuts_menu_t::skill_list_t::skills: break;
    }
    // Stands after the switch, so a list value without a case also gets a plain skill row.
    return std::make_unique<skill_menu_t::data_t>(scene, id);
}

} // namespace

shortcuts_menu_t::skill_data_t::skill_data_t(system_t& scene, std::int32_t number, const setup_t& setup)
    : number_(number), setup_(setup), row_(skill_list_row(scene, setup)) {}

// The inner row is owned by one skill_data_t alone, so a copy needs its own clone.
shortcuts_menu_t::skill_data_t::skill_data_t(const skill_data_t& other)
    : itemlike_data_t(other), number_(other.number_), setup_(other.setup_), row_(other.row_->clone()) {}

shortcuts_menu_t::skill_data_t::~skill_data_t() = default;

std::u16string shortcuts_menu_t::skill_data_t::text() const {
    // A summon slot shows the companion's name in place of the skill's.
    return numbered(number_, name_of(setup_.list == skill_list_t::summon ? setup_.unit_id : setup_.skill_id));
}

void shortcuts_menu_t::skill_data_t::on_entry(tokens_t& tokens) const {
    // An unavailable skill keeps its name in the list but marks nothing on entry.
    if (setup_.available) {
        row_->on_entry(tokens);
    }
}

// The rows.

namespace {

std::unique_ptr<itemlike_data_t> make_skill_row(system_t& scene, const data::shortcut_entry_t& entry,
                                                std::int32_t number) {
    using setup_t = shortcuts_menu_t::skill_data_t::setup_t;
    using list_t = shortcuts_menu_t::skill_list_t;
    io_t& io = scene.io();
    // Starts from the saved id and its record. The branches below then settle the list and whether
    // the skill can be used now, the special ids before the general case.
    setup_t setup{.skill_id = entry.id, .record = info::skillinf_lookup(entry.id)};
    if (shortcut_holds(entry.id) == shortcut_holds_t::deviltry) {
        const data::ability_list_t offered = io.live_ability_entries();
        const auto found = std::ranges::find_if(
            offered, [&](const info::entry_ref_t& ref) { return ref.entry && ref.entry->id == entry.id; });
        setup.list = list_t::deviltry;
        setup.available = found != offered.end();
        // A deviltry skill that is not offered stays marked usable; it is available that is false
        // for it.
        setup.usable = found == offered.end() || found->enabled;
    } else if (entry.id == own_attack) {
        // The slot stands for whichever attack the character has now.
        const data::ability_list_t own = io.ability_entries();
        // The first ability flagged as a normal attack replaces the saved id, so the slot follows
        // the character when its attack changes.
        for (const info::entry_ref_t& ref : own) {
            const info::skillinf_t* record = ref.entry ? info::skillinf_lookup(ref.entry->id) : nullptr;
            if (record && record->has(info::skill_flag_t::normal_attack)) {
                setup.skill_id = ref.entry->id;
                setup.record = record;
                setup.available = true;
                break;
            }
        }
        if (!setup.available) {
            // Without a normal attack the record found for the placeholder id is dropped, so it is
            // not taken for a real skill.
            setup.record = nullptr;
        }
    } else if (setup.record && setup.record->has(info::skill_flag_t::places_companions)) {
        setup.list = list_t::placement;
        // Placing needs at least one entry in the companion table; the ability list is not asked.
        setup.available = !data::avalet_table().empty();
    } else if (entry.id >= switch_to_next && entry.id <= switch_to_third) {
        const data::id_set_t& members = data::exist_table();
        // Switching to the next member needs more than one present. The other ids need their own
        // member: 0x10000092 gives 10 * (1 + 1), so member 20 must be there.
        setup.available = entry.id == switch_to_next
                              ? members.size() > 1
                              : members.contains(first_switch_member * (entry.id - switch_to_first + 1));
    } else {
        setup.available = has_entry(io.ability_entries(), entry.id);
        // For a skill the entry's value may name a companion. If the table no longer has it, the
        // slot stays a plain skill row.
        if (entry.value != 0 && data::dvalet_table().contains(entry.value)) {
            setup.list = list_t::summon;
            setup.unit_id = entry.value;
        }
    }
    return std::make_unique<shortcuts_menu_t::skill_data_t>(scene, number, setup);
}

} // namespace

// The slot must be from 0 to 9, as it indexes the saved row unchecked. The row is chosen by what
// the entry still leads to: a skill, a carried item, a known but missing item, or nothing.
std::unique_ptr<itemlike_data_t> make_shortcut_row(system_t& scene, std::int32_t race, std::int32_t slot) {
    const std::int32_t number = shortcut_slot_number(slot);
    const data::shortcut_row_t* row = shortcut_row_of(race);
    if (!row) {
        return std::make_unique<shortcuts_menu_t::empty_data_t>(number);
    }
    const data::shortcut_entry_t& entry = (*row)[static_cast<std::size_t>(slot)];
    if (shortcut_holds(entry.id) != shortcut_holds_t::item) {
        return make_skill_row(scene, entry, number);
    }
    if (const std::int32_t index = shortcut_item_index(entry, race); index >= 0) {
        const data::item_record_t& record =
            data::item_list(data::item_container_t::items).records[static_cast<std::size_t>(index)];
        return std::make_unique<shortcuts_menu_t::have_data_t>(scene, record, index, number);
    }
    // Id 0 is an empty slot and is not looked up.
    if (const info::unitinf_t* info = entry.id != 0 ? info::find_unitinf(entry.id) : nullptr) {
        // There is no carried record to show, so one is made from the unit's table data as
        // identified, with equipment given the saved level.
        data::item_record_t view = data::make_item_view(*info, data::identification_t::identified);
        if (view.is_equipment()) {
            view.level = entry.value;
        }
        return std::make_unique<shortcuts_menu_t::devoid_data_t>(scene, view, number);
    }
    return std::make_unique<shortcuts_menu_t::empty_data_t>(number);
}

// The list.

std::u16string shortcuts_menu_t::plugin_t::title() const {
    return general_text(title_text);
}

std::int32_t shortcuts_menu_t::plugin_t::initial_index() const {
    // Hands the stored row out once; later calls get -1 until it is set again.
    return std::exchange(initial_row_, -1);
}

void shortcuts_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& /*menu*/) {
    // Read once, so the ten rows belong to the same character.
    const std::int32_t race = data::save_list_front();
    for (std::int32_t slot = 0; slot < shortcut_slot_count; ++slot) {
        add_data_row(widget, make_shortcut_row(scene(), race, slot));
    }
}

} // namespace velmora::camp
