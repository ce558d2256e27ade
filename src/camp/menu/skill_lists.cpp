/*
 * Makes the rows of the skill, deviltry, placement and summoning lists and carries out what a
 * decided row asks for. The hook set at the end picks a plugin by command; the plugin's fill adds
 * row objects in display order, and each row then answers for its own text, state, balloon and
 * decision. Readiness and use go through the scene's io, while a summoning or food-to-sweets row
 * opens a child list instead. Rows and plugins hold plain pointers to skill records, and rows one
 * to the scene as well, so both must outlive them.
 */
#include "camp/menu/skill_lists.h"

#include "camp/menu/command_menu.h"
#include "camp/menu/item_list_rows.h"
#include "camp/menu/menu_callbacks.h"
#include "camp/menu/menu_hooks.h"
#include "camp/menu/target_menus.h"
#include "camp/scene/system.h"
#include "camp/text/description_skill.h"
#include "camp/text/description_valet.h"
#include "data/tables/difficulty.h"
#include "data/text/text_table.h"
#include "interface/hud/message_boxes.h"
#include "platform/os/format.h"
#include "script/variables.h"
#include "store/io/io.h"
#include "store/state/script_values.h"
#include "store/state/tables.h"
#include "ui/menu2/root/lock.h"
#include "ui/menu2/root/long_cancel.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace velmora::camp {
namespace {

// The two race numbers also serve as keys of the cached ability lists and as ids in the names text
// group.
constexpr std::int32_t first_player = 10;
constexpr std::int32_t second_player = 20;
constexpr std::int32_t most_rows = 15;
// The placement skill whose range its first parameter names.
constexpr std::int32_t placement_by_parameter = 55;
constexpr std::int32_t placement_selector = 0x220000F0;

std::u16string general(std::int32_t id) {
    return bt_text(text_group::general, id);
}

std::u16string name_of(std::uint32_t id) {
    return bt_text(text_group::names, static_cast<std::int32_t>(id));
}

// A record counts only when it carries the very id asked for; a lookup that answers with another
// record is treated as a miss. Rows keep the null and test for it later.
const info::skillinf_t* find_skill(std::uint32_t id) {
    const info::skillinf_t* skill = info::skillinf_lookup(static_cast<std::int32_t>(id));
    return skill && static_cast<std::uint32_t>(skill->id) == id ? skill : nullptr;
}

/// The skill's description and the floor's preview of it (of `described`, which may differ from the record).
void push_skill_balloon(system_t& scene, std::uint32_t id, itemlike_data_t::key_t key, const info::skillinf_t* skill,
                        const info::skillinf_t* described, itemlike_data_t::tokens_t& tokens,
                        std::shared_ptr<void>* kept) {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene.balloon_viewer()) {
        std::shared_ptr<void> description =
            skill_description(*viewer, static_cast<std::int32_t>(id),
                              {static_cast<std::int32_t>(key.first), static_cast<std::int32_t>(key.second)}, skill);
        // The copy must come before the move below, which leaves the local pointer empty.
        if (kept) {
            *kept = description;
        }
        if (description) {
            tokens.push_back(std::move(description));
        }
    }
    // The floor's own preview of where the skill would reach.
    if (described) {
        // A null `described` leaves out only the floor marks; the text balloon does not depend on
        // it.
        if (auto marks = scene.io().aim(described).marks) {
            tokens.push_back(std::move(marks));
        }
    }
}

} // namespace

bool skill_costs_waived() {
    const std::int32_t difficulty = get_named_int("Difficulty");
    // Difficulty 0 means no waiver and skips the table. Otherwise the found record must also carry
    // the same id before its flag is believed.
    if (difficulty == 0) {
        return false;
    }
    const info::difficultyinf_t* record = info::difficulty_table.find(difficulty);
    return record && record->id == difficulty && record->has(info::difficulty_flag_t::mp_free);
}

std::int32_t current_race() {
    return data::ivalue_at(data::ivalue::player_id);
}

// 10 gives 20 and 20 gives 10; anything else gives 0, so a caller can tell that there is no
// partner.
std::int32_t partner_race(std::int32_t race) {
    return race == first_player ? second_player : race == second_player ? first_player : 0;
}

// The skills of the character in play.

skill_menu_t::data_t::data_t(system_t& scene, std::uint32_t skill_id)
    : scene_(&scene), skill_id_(skill_id), skill_(find_skill(skill_id)), cost_waived_(skill_costs_waived()),
      is_summon_(skill_ && static_cast<std::uint32_t>(skill_->id) == skill_id::summon),
      is_placeholder_(skill_group(skill_id) == skill_id::placeholder_group) {}

// The placeholder test comes first, so such a row has the empty key whatever its record says. All
// normal-attack skills share one key, {0x10000001, 0}, so registering any of them fills a slot
// with the same thing; any other skill gives {its id, 0}.
itemlike_data_t::key_t skill_menu_t::data_t::shortcut_key() const {
    if (is_placeholder_) {
        return {0, 0};
    }
    if (skill_ && skill_->has(info::skill_flag_t::normal_attack)) {
        return {skill_id::normal_attack_key, 0};
    }
    return {skill_id_, 0};
}

std::u16string skill_menu_t::data_t::text() const {
    return general(skill_text::row_prefix) + name_of(skill_id_);
}

std::u16string skill_menu_t::data_t::right_text() const {
    if (is_placeholder_) {
        return {};
    }
    // The waiver is tested before the cost, so even a skill that takes all MP shows 0 while it
    // holds. It was read when the row was built; a later change of difficulty shows only in new
    // rows.
    if (!skill_ || cost_waived_) {
        return u"   0";
    }
    // A negative cost is a marker and not an amount, so it is replaced by a text. A cost of 12
    // would print as three spaces and 12.
    if (skill_->mp_cost < 0) {
        return general(skill_text::cost_of_all);
    }
    return os::format(u"   %d", std::int32_t{skill_->mp_cost});
}

// Placeholder and summon rows can be chosen without asking io, because deciding them spends
// nothing: one shows a notice, the other opens a list whose rows make their own checks.
bool skill_menu_t::data_t::enabled() const {
    return is_placeholder_ || is_summon_ || scene_->io().skill_ready(skill_);
}

// The row holds the description beside the token list, so it lives on when the tokens are dropped.
// Each entry with a balloon viewer replaces the held one.
void skill_menu_t::data_t::on_entry(tokens_t& tokens) const {
    push_skill_balloon(*scene_, skill_id_, shortcut_key(), skill_, skill_, tokens, &description_);
}

// Tests the special rows in order and falls through to using the skill. The special cases return
// result_stay, while an ordinary skill returns whatever io answers. The input state is copied
// because the caller's is const.
result_id skill_menu_t::data_t::decide(itemlike_menu_t& menu, menu2::CMenu2Item& /*cell*/,
                                       const inputter::state_t& state, bool /*by_mouse*/) const {
    inputter::state_t local = state;
    if (is_placeholder_) {
        // The notice is a further text of the lent heading's entry: index 3, counted from 0, is
        // the fourth.
        Interface::make_notice_msgbox(
            *scene_, bt_text(text_group::general, skill_text::lent_heading, skill_text::placeholder_notice),
            cursor_reannounce(menu.self(), nullptr));
        play_menu_sound(menu_sound::decide);
        return io_t::result_stay;
    }
    // The skill itself is not used here. It goes to io together with a companion when a row of the
    // child list is decided.
    if (is_summon_) {
        open_itemlist(menu, local, std::make_unique<summon2_menu_t::plugin_t>(*scene_, skill_id_));
        return io_t::result_stay;
    }
    if (skill_ && static_cast<std::uint32_t>(skill_->id) == skill_id::food_to_sweets) {
        target_source_t source;
        source.skill = skill_;
        open_itemlist(menu, local, std::make_unique<target_plugin_t>(*scene_, target_kind_t::food2sweets, source));
        return io_t::result_stay;
    }
    return scene_->io().use_skill(skill_, local);
}

// The copy drops the description, so a cloned row does not keep the original's balloon alive; it
// gets its own when the cursor enters it.
std::unique_ptr<itemlike_data_t> skill_menu_t::data_t::clone() const {
    auto copy = std::make_unique<data_t>(*this);
    copy->description_.reset();
    return copy;
}

// Io is asked without a race, so what it returns is filed under the race in play at that moment.
// Each race is read once in the plugin's life, and abilities gained later do not appear in it. The
// returned reference stays good when the other race is added, since map nodes do not move.
const data::ability_list_t& skill_menu_t::plugin_t::own_list() const {
    const std::int32_t race = current_race();
    auto found = own_.find(race);
    if (found == own_.end()) {
        found = own_.emplace(race, scene().io().ability_entries()).first;
    }
    return found->second;
}

// Sorts the passive entries for both characters in one pass, so a switch needs no new reading. The
// two tests are independent: an entry may land in both lists, in one or in neither.
const data::ability_list_t& skill_menu_t::plugin_t::shared_list() const {
    if (shared_.empty()) {
        const data::ability_map_t owners = scene().io().passive_ability_map();
        // Naming both keys here creates them even if nothing is lent, so the map is no longer
        // empty and the work is not repeated.
        data::ability_list_t& first = shared_[first_player];
        data::ability_list_t& second = shared_[second_player];
        for (const info::entry_ref_t& entry : scene().io().passive_ability_entries()) {
            // Null entries and ids without a skill record are dropped here, which lets fill read
            // the shared entries without testing them.
            if (!entry.entry || !find_skill(static_cast<std::uint32_t>(entry.entry->id))) {
                continue;
            }
            if (data::has_not_in_set(owners, entry.entry->id, first_player)) {
                first.push_back(entry);
            }
            if (data::has_not_in_set(owners, entry.entry->id, second_player)) {
                second.push_back(entry);
            }
        }
    }
    // A race other than 10 or 20 has no list, and the method returns a reference, so an empty list
    // that outlives the call stands in.
    static const data::ability_list_t none;
    const auto found = shared_.find(current_race());
    return found != shared_.end() ? found->second : none;
}

// Adds one row outside battle and one for the lent heading when anything is lent. With 8 own and 3
// lent skills outside battle that is 8 + 3 + 1 + 1 = 13; with 12 and 3 in battle it is 16, cut to
// 15.
std::int32_t skill_menu_t::plugin_t::rows() const {
    const auto shared = static_cast<std::int32_t>(shared_list().size());
    const std::int32_t wanted = static_cast<std::int32_t>(own_list().size()) + shared +
                                (scene().io().in_battle() ? 0 : 1) + (shared > 0 ? 1 : 0);
    return std::min(most_rows, wanted);
}

std::u16string skill_menu_t::plugin_t::title() const {
    return general(skill_text::skills_title);
}

std::u16string skill_menu_t::plugin_t::title_right() const {
    return general(skill_text::skills_page);
}

// Own skills are walked twice, so those of the second group come after the rest while both parts
// keep the order io gave. The lent skills follow last.
void skill_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& /*menu*/) {
    initial_index_ = -1;
    const data::ability_list_t& own = own_list();
    // Reads through the entry pointer, so callers must test it for null first, as both loops below
    // do.
    const auto second = [](const info::entry_ref_t& entry) {
        return skill_group(static_cast<std::uint32_t>(entry.entry->id)) == skill_id::second_group;
    };
    bool put_aside = false;
    for (const info::entry_ref_t& entry : own) {
        if (!entry.entry) {
            continue;
        }
        if (second(entry)) {
            put_aside = true;
        } else {
            add_data_row(widget, std::make_unique<data_t>(scene(), static_cast<std::uint32_t>(entry.entry->id)));
        }
    }
    // The heading is added only when the first pass met a skill of that group, so it never stands
    // over nothing.
    if (put_aside) {
        add_data_row(widget, std::make_unique<itemlike_example_data_t>(skill_text::second_group_heading,
                                                                       general(skill_text::second_group_heading)));
        for (const info::entry_ref_t& entry : own) {
            if (entry.entry && second(entry)) {
                add_data_row(widget, std::make_unique<data_t>(scene(), static_cast<std::uint32_t>(entry.entry->id)));
            }
        }
    }
    const data::ability_list_t& shared = shared_list();
    if (!shared.empty()) {
        // The heading's text is a format filled with the partner's name: with race 10 in play, the
        // name is looked up under 20.
        const std::u16string heading = os::format(general(skill_text::lent_heading),
                                                  name_of(static_cast<std::uint32_t>(partner_race(current_race()))));
        add_data_row(widget, std::make_unique<itemlike_example_data_t>(skill_text::lent_heading, heading));
        for (const info::entry_ref_t& entry : shared) {
            add_data_row(widget, std::make_unique<data_t>(scene(), static_cast<std::uint32_t>(entry.entry->id)));
        }
    }
}

// The deviltry skills.

devil_menu_t::data_t::data_t(system_t& scene, std::uint32_t skill_id, bool usable)
    : scene_(&scene), skill_id_(skill_id), skill_(find_skill(skill_id)), usable_(usable) {}

std::u16string devil_menu_t::data_t::text() const {
    return name_of(skill_id_);
}

std::u16string devil_menu_t::data_t::right_text() const {
    if (!skill_) {
        return {};
    }
    // The flag wins over the number, so a flagged skill shows the free text even if its record has
    // a cost. Without the flag, a cost of 0 shows nothing.
    if (skill_->has(info::skill_flag_t::no_dp_cost)) {
        return general(skill_text::devil_free);
    }
    if (skill_->dp_cost == 0) {
        return {};
    }
    // The percent sign comes in as an argument, so it is not read as the start of a conversion.
    // The number is padded to three places, which lines up 5, 50 and 100.
    return os::format(u"   %3d%s", std::int32_t{skill_->dp_cost}, u"%");
}

// Two conditions of different age: `usable_` was fixed when the list was filled, while io is asked
// anew on each call.
bool devil_menu_t::data_t::enabled() const {
    return usable_ && scene_->io().deviltry_ready(skill_);
}

void devil_menu_t::data_t::on_entry(tokens_t& tokens) const {
    push_skill_balloon(*scene_, skill_id_, shortcut_key(), skill_, skill_, tokens, nullptr);
}

result_id devil_menu_t::data_t::decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/,
                                       const inputter::state_t& state, bool /*by_mouse*/) const {
    inputter::state_t local = state;
    return scene_->io().use_deviltry(skill_, local);
}

std::u16string devil_menu_t::plugin_t::title() const {
    return general(skill_text::devil_title);
}

std::u16string devil_menu_t::plugin_t::title_right() const {
    return general(skill_text::skills_page);
}

// The entries are read from io at each fill and not cached, so a rebuilt list shows the abilities
// and their enabled marks as they are then.
void devil_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& /*menu*/) {
    initial_index_ = -1;
    for (const info::entry_ref_t& entry : scene().io().live_ability_entries()) {
        if (entry.entry) {
            add_data_row(widget,
                         std::make_unique<data_t>(scene(), static_cast<std::uint32_t>(entry.entry->id), entry.enabled));
        }
    }
}

// The placement skills.

repos_menu_t::data_t::data_t(system_t& scene, std::uint32_t skill_id)
    : scene_(&scene), skill_id_(skill_id), skill_(find_skill(skill_id)) {}

std::u16string repos_menu_t::data_t::text() const {
    return name_of(skill_id_);
}

// With no companions in the table every row is disabled, and io is not asked.
bool repos_menu_t::data_t::enabled() const {
    return !data::avalet_table().empty() && scene_->io().skill_ready(skill_);
}

// The text balloon takes the table's record, but the floor marks take the adjusted copy. That copy
// ends with this block, so its address is good only during the call. A disabled row shows its text
// without marks.
void repos_menu_t::data_t::on_entry(tokens_t& tokens) const {
    if (skill_ && enabled()) {
        const info::skillinf_t shown = described(*skill_);
        push_skill_balloon(*scene_, skill_id_, shortcut_key(), skill_, &shown, tokens, nullptr);
    } else {
        push_skill_balloon(*scene_, skill_id_, shortcut_key(), skill_, nullptr, tokens, nullptr);
    }
}

result_id repos_menu_t::data_t::decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/,
                                       const inputter::state_t& state, bool /*by_mouse*/) const {
    inputter::state_t local = state;
    return scene_->io().use_skill(skill_, local);
}

// Works on a copy, so the shared table keeps its values. For kind 55 the range comes from the
// first parameter, so a params[0] of 7 gives range_id 7, and the selector is replaced to match;
// other kinds come back unchanged.
info::skillinf_t repos_menu_t::described(const info::skillinf_t& skill) {
    info::skillinf_t copy = skill;
    if (copy.kind == placement_by_parameter) {
        copy.range_id = copy.params[0];
        copy.selector_id = placement_selector;
    }
    return copy;
}

std::u16string repos_menu_t::plugin_t::title() const {
    return general(skill_text::repos_title);
}

// Rows come from the whole skill table by flag, in table order, and not from the character's own
// abilities.
void repos_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& /*menu*/) {
    initial_index_ = -1;
    for (const info::skillinf_t& skill : info::skill_table.records()) {
        if (skill.has(info::skill_flag_t::places_companions)) {
            add_data_row(widget, std::make_unique<data_t>(scene(), static_cast<std::uint32_t>(skill.id)));
        }
    }
}

// The companions to summon.

summon2_menu_t::data_t::data_t(system_t& scene, std::int32_t unit_id, const info::skillinf_t* skill)
    : scene_(&scene), unit_id_(unit_id), skill_(skill) {}

// The key pairs the skill with the companion, so the same skill gives a different key for each
// one. Without a usable skill it is the empty key.
itemlike_data_t::key_t summon2_menu_t::data_t::shortcut_key() const {
    if (!skill_) {
        return {0, 0};
    }
    return {static_cast<std::uint32_t>(skill_->id), static_cast<std::uint32_t>(unit_id_)};
}

std::u16string summon2_menu_t::data_t::text() const {
    return name_of(static_cast<std::uint32_t>(unit_id_));
}

std::u16string summon2_menu_t::data_t::right_text() const {
    const data::valet_map_t& valets = data::dvalet_table();
    const auto found = valets.find(unit_id_);
    // A companion without a record in the table is shown at level 1.
    const std::int32_t level = found != valets.end() ? found->second.level.level : 1;
    return os::format(general(skill_text::companion_level), level);
}

// The skill is null for the whole list when it was not ready at fill time, so then every row is
// disabled.
bool summon2_menu_t::data_t::enabled() const {
    return skill_ && scene_->io().can_summon(unit_id_);
}

// Presence is tested first, so a companion on the floor is yellow whether or not its row is
// enabled.
std::uint32_t summon2_menu_t::data_t::colour(bool enabled) const {
    if (scene_->io().valet_present(unit_id_)) {
        return 0xFFFFFF00;
    }
    return itemlike_data_t::colour(enabled);
}

void summon2_menu_t::data_t::on_entry(tokens_t& tokens) const {
    if (const std::shared_ptr<balloon_viewer_t>& viewer = scene_->balloon_viewer()) {
        // A companion row is never registered, so its sheet shows no key.
        if (auto description = describe_valet(*viewer, unit_id_)) {
            tokens.push_back(std::move(description));
        }
    }
}

result_id summon2_menu_t::data_t::decide(itemlike_menu_t& /*menu*/, menu2::CMenu2Item& /*cell*/,
                                         const inputter::state_t& state, bool /*by_mouse*/) const {
    inputter::state_t local = state;
    // Without a skill io is not called and the result is a refusal, so the sound below has a
    // result to go by in either case.
    const result_id result = skill_ ? scene_->io().use_summon(skill_, unit_id_, local) : io_t::result_refused;
    play_menu_sound(result == io_t::result_refused ? menu_sound::refuse : menu_sound::decide);
    return result;
}

summon2_menu_t::plugin_t::plugin_t(system_t& scene, std::uint32_t skill_id)
    : itemlike_plugin_t(scene), skill_id_(skill_id), skill_(find_skill(skill_id)), handle_(scene.io().empty_handle()) {}

void summon2_menu_t::plugin_t::after_build(widget_t& /*widget*/) {
    // A long press of cancel that closed the skill list must not close this one too.
    const menu2::menu2_guard_t guard(menu2::menu2_lock());
    if (menu2::CLongCancel::current()) {
        menu2::CLongCancel::Consume();
    }
}

std::u16string summon2_menu_t::plugin_t::title() const {
    return name_of(skill_id_);
}

std::u16string summon2_menu_t::plugin_t::title_right() const {
    return general(skill_text::summon_page);
}

void summon2_menu_t::plugin_t::fill(widget_t& widget, itemlike_menu_t& /*menu*/) {
    if (scene().io().in_battle()) {
        // The list may change the companions' records on the floor: they are written again at the next save.
        static_cast<void>(data::edit_dvalet_table());
    }
    // Asked once for the whole list: each row gets the same pointer, or null if the skill is not
    // ready. A change in readiness shows only after the next fill.
    const info::skillinf_t* usable = scene().io().skill_ready(skill_) ? skill_ : nullptr;
    for (const auto& [unit_id, valet] : data::dvalet_table()) {
        // Temporary companions get no row.
        if (!valet.temporary) {
            add_data_row(widget, std::make_unique<data_t>(scene(), unit_id, usable));
        }
    }
}

// The commands.

void connect_skill_lists() {
    // The earlier answer must be copied out before the hook is overwritten, or the default case
    // would have nothing to hand on to.
    auto before = static_cast<std::function<std::unique_ptr<itemlike_plugin_t>(system_t&, std::int32_t, std::int32_t)>>(
        menu_hooks().make_command_plugin);
    menu_hooks().make_command_plugin =
        [before = std::move(before)](system_t& scene, std::int32_t command,
                                     std::int32_t count) -> std::unique_ptr<itemlike_plugin_t> {
        switch (command) {
        case command::skills: return std::make_unique<skill_menu_t::plugin_t>(scene);
        case command::devil: return std::make_unique<devil_menu_t::plugin_t>(scene);
        case command::repos: return std::make_unique<repos_menu_t::plugin_t>(scene);
        case command::summon: return std::make_unique<summon2_menu_t::plugin_t>(scene, skill_id::summon);
        // Other commands go on to the earlier hook with their arguments unchanged. If none was
        // set, the answer is null. Calling this function again only wraps the hook once more, and
        // the four commands are still answered here.
        default: return before ? before(scene, command, count) : nullptr;
        }
    };
}

} // namespace velmora::camp
