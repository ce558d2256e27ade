// The sample's dungeon tables, as its built game folder holds them, read through the game's own readers: each row
// says what the sources say, and every id that one table gives another names a row that is there.

#include "app/support/sample_game.h"
#include "battle/act/effect_part.h"
#include "battle/act/motion.h"
#include "battle/act/part_kinds.h"
#include "battle/ai/companion_lookups.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/targets.h"
#include "camp/menu/belongings_menu.h"
#include "content/sources/sources.h"
#include "data/config.h"
#include "data/game_data.h"
#include "data/game_id.h"
#include "data/tables/companion.h"
#include "data/tables/condition.h"
#include "data/tables/difficulty.h"
#include "data/tables/drops.h"
#include "data/tables/field.h"
#include "data/tables/floor.h"
#include "data/tables/image.h"
#include "data/tables/level.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/presentation.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "data/tables/voice.h"
#include "data/text/text_table.h"
#include "device/support/device_fixture.h"
#include "effect/engine/factory.h"
#include "foundation/files/file_kinds.h"
#include "foundation/files/file_lookup.h"
#include "foundation/support/log_capture.h"
#include "interface/actor/footer.h"
#include "interface/hud/popups.h"
#include "klib/fld_file.h"
#include "klib/kdl_reader.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "store/rules/chances.h"
#include "store/valets/growth.h"
#include "stratum/layout.h"
#include "support/damage.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>
#include <utility>

namespace test {
namespace {

using namespace velmora;
using testing::ContainsRegex;
using testing::ElementsAre;
using testing::Not;

constexpr std::int32_t mira = 10;
constexpr std::int32_t pip = 20;
constexpr std::int32_t wisp = 40;
constexpr std::int32_t tib = 41;
/// The ember newt that Mira blows out of her lantern.
constexpr std::int32_t cinder = 42;
constexpr std::int32_t rat = 101;
constexpr std::int32_t crab = 102;
constexpr std::int32_t old_crab = 103;
constexpr std::int32_t moth = 104;
/// The moth whose hum rouses the floor: it wears the moth's body.
constexpr std::int32_t bell_moth = 105;
constexpr std::int32_t stairs = 0x01000001;
constexpr std::int32_t loose_slab = 0x01000002;
constexpr std::int32_t bun = 0x02000001;
constexpr std::int32_t lamp_oil = 0x02000002;
constexpr std::int32_t salve = 0x02000003;
/// What a bun comes out of the lantern's oven as: the one item that may come out of it.
constexpr std::int32_t honey_cake = 0x02000004;
/// The oil that tempers the weapon that its user wears.
constexpr std::int32_t tempering_oil = 0x02000005;
/// Mira's support skill, a heal that she uses by herself in a pinch.
constexpr std::int32_t second_wind = 0x13000001;
/// Mira's call of a companion of the party to her side.
constexpr std::int32_t lantern_call = 0x1000002C;
/// Mira's call of the ember newt, whose place the wisp takes when it falls.
constexpr std::int32_t ember_call = 0x1000002D;
/// Mira's oven, which bakes a food of her belongings into sweets.
constexpr std::int32_t lantern_oven = 0x10050008;
/// The bell moth's hum, which raises the floor's alarm and strikes nobody.
constexpr std::int32_t humming_wings = 0x10000008;
constexpr std::int32_t snuffer = 0x03000001;
constexpr std::int32_t fox_bell = 0x05000001;
// The store room's pot that starts unknown, and the page that tells what it is.
constexpr std::int32_t unlabelled_pot = 0x02000006;
constexpr std::int32_t stock_list = 0x02000007;
constexpr std::int32_t attack = 0x10000001;
constexpr std::int32_t cellars = 0x25000001;
// The first word of the cellars' creatures, who are all of one family.
constexpr std::int32_t cellar_word = 0x08100064;
constexpr std::int32_t next_floor = static_cast<std::int32_t>(0x80000001u);

class SampleBattleTables : public device_fixture_t {
protected:
    SampleBattleTables() {
        install_sample_game();
        EXPECT_TRUE(files.mount());
        unload_game_data();
        battle::logic::reset_range_table();
        battle::act::reset_motion_table();
        battle::act::connect_motion_parts();
        log.take();
    }
    ~SampleBattleTables() override {
        unload_game_data();
        battle::logic::reset_range_table();
        battle::act::reset_motion_table();
    }

    void TearDown() override { EXPECT_THAT(log.take(), Not(ContainsRegex("[Ee]rror|not found|[Ww]arning|mismatch"))); }

    /// The units, traps and items of the sample, as the unit table gives them.
    static std::vector<const info::unitinf_t*> all_units() {
        std::vector<const info::unitinf_t*> units;
        for (const info::unitinf_t& unit : info::unit_table.records()) {
            units.push_back(&unit);
        }
        return units;
    }
};

TEST_F(SampleBattleTables, UnitsTrapsAndItemsAreWhatTheirKindsNeed) {
    struct expected_t {
        std::int32_t id;
        info::unit_kind_t kind;
    };
    const expected_t expected[] = {
        {mira, info::unit_kind_t::unit},
        {wisp, info::unit_kind_t::unit},
        {tib, info::unit_kind_t::unit},
        {cinder, info::unit_kind_t::unit},
        {rat, info::unit_kind_t::unit},
        {crab, info::unit_kind_t::unit},
        {old_crab, info::unit_kind_t::unit},
        {moth, info::unit_kind_t::unit},
        {bell_moth, info::unit_kind_t::unit},
        {stairs, info::unit_kind_t::stop},
        {loose_slab, info::unit_kind_t::trap},
        {bun, info::unit_kind_t::consumable},
        {lamp_oil, info::unit_kind_t::consumable},
        {salve, info::unit_kind_t::consumable},
        {honey_cake, info::unit_kind_t::consumable},
        {tempering_oil, info::unit_kind_t::consumable},
        {snuffer, info::unit_kind_t::weapon},
        // Mira's double, and the bell that brings her.
        {pip, info::unit_kind_t::unit},
        {fox_bell, info::unit_kind_t::accessory},
        {unlabelled_pot, info::unit_kind_t::consumable},
        {stock_list, info::unit_kind_t::consumable},
    };
    for (const auto& [id, kind] : expected) {
        const info::unitinf_t* unit = info::find_unitinf(id);
        ASSERT_TRUE(unit) << id;
        EXPECT_EQ(unit->kind, kind) << id;
    }
    EXPECT_EQ(info::unit_table.records().size(), std::size(expected));

    // The stairs lead off the floor to the next one, as the floor run reads an exit.
    EXPECT_EQ(info::find_unitinf(stairs)->trap.effect_class, 2);
    EXPECT_EQ(info::find_unitinf(stairs)->trap.default_power, next_floor);
    EXPECT_EQ(info::find_unitinf(loose_slab)->trap.effect_class, 1);
    EXPECT_TRUE(info::find_unitinf(loose_slab)->has(info::unit_flag_t::hidden_until_triggered));
    EXPECT_TRUE(info::find_unitinf(lamp_oil)->has(info::unit_flag_t::throwable));
    EXPECT_TRUE(info::find_unitinf(bun)->has(info::unit_flag_t::identified_by_default));
    EXPECT_EQ(info::find_unitinf(bun)->item.price(), 3);
    // The snuffer is a weapon of the first type, which Mira can wear, and it adds 4 to her attack.
    const info::unitinf_t& weapon = *info::find_unitinf(snuffer);
    EXPECT_EQ(info::entry_category(weapon), 1);
    EXPECT_NE(weapon.item.equipment_mask() & info::find_unitinf(mira)->unit.equipment_mask, 0U);
    EXPECT_FLOAT_EQ(weapon.item.level_base, 4);
    // What lies on a floor is shown by its look: food, supplies, a weapon, and the stairs and slab by their own ids.
    for (const std::int32_t id :
         {bun, lamp_oil, salve, honey_cake, tempering_oil, snuffer, fox_bell, unlabelled_pot, stock_list}) {
        EXPECT_TRUE(Interface::find_actorinf(info::find_unitinf(id)->appearance_id)) << std::hex << id;
    }
    // The pot is never known until it is appraised, and the stock list is used on another item to appraise it.
    const info::unitinf_t& pot = *info::find_unitinf(unlabelled_pot);
    EXPECT_FALSE(pot.has(info::unit_flag_t::identified_by_default));
    EXPECT_TRUE(pot.has(info::unit_flag_t::never_identified_by_chance));
    EXPECT_TRUE(info::find_unitinf(stock_list)->has(info::unit_flag_t::identified_by_default));
    EXPECT_EQ(info::find_unitinf(stock_list)->item.sub_kind, camp::target_use::appraise);
    // Carried, not worn, the bell brings Mira's double: Pip, the other of the two player kinds, who has a body.
    const info::unitinf_t& bell = *info::find_unitinf(fox_bell);
    EXPECT_TRUE(bell.has(info::unit_flag_t::passives_while_carried));
    const auto bell_passives = info::find_passives(fox_bell);
    ASSERT_EQ(bell_passives.size(), 1U);
    EXPECT_EQ(bell_passives.front().kind, 156);
    EXPECT_TRUE(std::ranges::none_of(info::find_passives(mira), [](const auto& p) { return p.kind == 156; }))
        << "only the bell brings Pip, so no other floor taken up again changes";
    EXPECT_TRUE(Interface::find_actorinf(info::find_unitinf(pip)->appearance_id));
    for (const std::int32_t id : {stairs, loose_slab}) {
        EXPECT_EQ(info::find_unitinf(id)->appearance_id, info::appearance::none);
        EXPECT_TRUE(Interface::find_actorinf(id)) << std::hex << id;
    }

    // The wisp is the game's first companion in the roster, and Tib the second.
    EXPECT_EQ(info::find_raceno(info::companion_race_category, wisp), 1);
    EXPECT_EQ(info::find_raceno(info::companion_race_category, tib), 2);

    // Every unit stands on the stage as an actor of its own, and every actor has a body.
    for (const info::unitinf_t* unit : all_units()) {
        if (unit->kind == info::unit_kind_t::unit) {
            const Interface::actorinf_t* actor = Interface::find_actorinf(unit->appearance_id);
            ASSERT_TRUE(actor) << unit->id;
            EXPECT_TRUE(actor->number != 0 || !actor->name.empty()) << unit->id;
        }
    }
}

TEST_F(SampleBattleTables, UnitsGrowFromTheirRowsAndLevels) {
    EXPECT_EQ(info::exp_for_level(1), 0);
    EXPECT_EQ(info::exp_for_level(2), 10);
    EXPECT_EQ(info::exp_for_level(10), 320);
    EXPECT_EQ(info::level_for_exp(30), 3);
    EXPECT_EQ(info::level_for_exp(5000), 34);
    // The levels run to the player's cap, so that every level a player or a companion may hold has a next one.
    const std::int32_t cap = info::level_cap_for_kind(info::level_cap_kind_t::player);
    EXPECT_EQ(info::level_for_exp(std::numeric_limits<std::int32_t>::max()), cap);
    EXPECT_LT(info::exp_for_level(cap), std::numeric_limits<std::int32_t>::max());

    const info::unitinf_t& player = *info::find_unitinf(mira);
    // Level 2 adds base x factor + 2 x step to the base of level 1: 30 + 3 + 1 hit points, 6 + 0.3 + 0.2 attack.
    const data::parameters_t second = data::unit_growth_values(player, 2, {});
    EXPECT_DOUBLE_EQ(second[0], 30 + 30 * 0.1 + 2 * 0.5);
    EXPECT_NEAR(second[1], 6 + 6 * 0.05 + 2 * 0.1, 1e-6);
    EXPECT_DOUBLE_EQ(data::unit_growth_at_level(player, 1), 30);

    for (const info::unitinf_t* unit : all_units()) {
        if (unit->kind == info::unit_kind_t::unit) {
            EXPECT_TRUE(info::find_growinf(unit->unit.growth_id)) << unit->id;
            EXPECT_GE(unit->unit.initial_level, 1) << unit->id;
        }
    }
}

TEST_F(SampleBattleTables, EverySkillIsKnownHasARangeAndIsPerformed) {
    const auto& ranges = battle::logic::load_range_table();
    std::set<std::int32_t> learned{attack};
    for (const info::masterinf_t& race : info::master_table.records()) {
        EXPECT_TRUE(info::find_unitinf(race.id)) << race.id;
        for (const info::ranged_entry_t& entry : race.entries) {
            if (entry.id != 0) {
                learned.insert(entry.id);
                // A youriki rank's entry opens with the rank's mark and names its rank in place of a last level.
                if (entry.from != info::ranged_entry_t::open) {
                    EXPECT_LT(entry.from, entry.to) << race.id;
                }
            }
        }
    }
    // The player's plain blow, her flare, her Second Wind, the lantern's call, its oven and the ember call are known
    // from level 1 on;
    // the old crab's splash waits for level 3.
    const auto at_level = [](std::int32_t race, std::int32_t level) {
        std::vector<std::int32_t> ids;
        for (const info::entry_ref_t& entry : info::master_entries_for_level(race, level, level)) {
            ids.push_back(entry.entry->id);
        }
        return ids;
    };
    EXPECT_THAT(at_level(mira, 1), ElementsAre(0x10000001, 0x10000050, 0x13000001, 0x1000002C, 0x10050008, 0x1000002D));
    EXPECT_THAT(at_level(old_crab, 2), ElementsAre(0x10000004));
    EXPECT_THAT(at_level(old_crab, 3), ElementsAre(0x10000004, 0x10000005));
    // A unit strikes with its first skill, which must be a normal attack for it to strike at all; were Mira's the
    // flare, each plain blow would spend the flare's MP, even with none left.
    for (const std::int32_t enemy : {mira, rat, crab, old_crab, moth}) {
        const std::vector<std::int32_t> known = at_level(enemy, 1);
        ASSERT_FALSE(known.empty()) << enemy;
        EXPECT_TRUE(info::skillinf_lookup(known.front())->has(info::skill_flag_t::normal_attack)) << enemy;
    }

    // The items and the slab are used as skills under their own ids.
    for (const std::int32_t used : {bun, lamp_oil, salve, honey_cake, tempering_oil, loose_slab}) {
        learned.insert(used);
    }
    for (const std::int32_t id : learned) {
        const info::skillinf_t* skill = info::skillinf_lookup(id);
        ASSERT_TRUE(skill) << std::hex << id;
        const battle::logic::rangeinf_t* range = ranges.find(skill->range_id, 1);
        ASSERT_TRUE(range) << std::hex << id;
        EXPECT_TRUE(range->has_offsets()) << std::hex << id;
        EXPECT_EQ(skill->singly_id, info::skillinf_t::own_presentation) << std::hex << id;
        const battle::act::motion_t* motion = battle::act::find_motion(id, mira);
        ASSERT_TRUE(motion) << std::hex << id;
        EXPECT_TRUE(motion->has_hits || id == bun || id == salve || id == second_wind || id == lantern_call ||
                    id == ember_call || id == lantern_oven || id == honey_cake || id == tempering_oil ||
                    id == humming_wings)
            << std::hex << id;
    }
    EXPECT_TRUE(info::skillinf_lookup(attack)->has(info::skill_flag_t::normal_attack));
    // A bun heals 20 hit points of its user alone.
    EXPECT_EQ(info::skillinf_lookup(bun)->kind, 3);
    EXPECT_FLOAT_EQ(info::skillinf_lookup(bun)->bias, 20);
    EXPECT_EQ(info::skillinf_lookup(salve)->kind, 3);
    EXPECT_FLOAT_EQ(info::skillinf_lookup(salve)->bias, 45);
    // The heals and the call take their user as a friend: without a target mode their area would hold nobody.
    for (const std::int32_t heal : {bun, salve, honey_cake, second_wind, lantern_call, ember_call, lantern_oven}) {
        EXPECT_EQ(battle::logic::skill_target_mode(*info::skillinf_lookup(heal)), battle::logic::target_mode::friends)
            << std::hex << heal;
    }
    // The call is the summoning that the floor's skill list opens its companions for.
    EXPECT_EQ(info::skillinf_lookup(lantern_call)->kind, 12);
    // The ember call brings Cinder herself; when she falls, her place goes to another race of the call's list: the
    // wisp.
    const info::skillinf_t& embers = *info::skillinf_lookup(ember_call);
    EXPECT_EQ(embers.kind, 75);
    EXPECT_EQ(embers.params[0], cinder);
    EXPECT_TRUE(std::ranges::any_of(info::find_passives(cinder), [](const auto& p) { return p.kind == 134; }));
    const auto heirs = battle::ai::ids_without(ember_call, cinder);
    ASSERT_EQ(heirs.entries.size(), 1U);
    EXPECT_EQ(heirs.entries.front().value->id, wisp);
    // The oven is the skill that the floor's skill list opens the foods for, and it bakes them into sweets; a bun is
    // such a food, and the honey cake the only thing that may come out.
    EXPECT_EQ(info::skillinf_lookup(lantern_oven)->kind, 78);
    EXPECT_EQ(info::find_unitinf(bun)->appearance_id, 0x21000060);
    for (const info::unitinf_t& item : info::unit_table.records()) {
        EXPECT_EQ(item.has(info::unit_flag_t::comes_from_sweets), item.id == honey_cake) << std::hex << item.id;
    }
    // The oil is used at once, with no list of targets, and tempers the weapon (kind 7) that its user wears by one.
    EXPECT_EQ(info::find_unitinf(tempering_oil)->item.sub_kind, 0);
    const info::skillinf_t& tempering = *info::skillinf_lookup(tempering_oil);
    EXPECT_EQ(tempering.kind, 14);
    EXPECT_EQ(tempering.params[0], 1);
    EXPECT_EQ(tempering.params[1], static_cast<std::int32_t>(info::unit_kind_t::weapon));
}

TEST_F(SampleBattleTables, TheEffectsThatTheMotionsStartAreBuilt) {
    // The lamp oil flies as a flame ball, a cell in 0.08 s; a blow leaves a ring on its target.
    const Interface::effectinf_t* flight = Interface::find_effectinf(1);
    ASSERT_TRUE(flight);
    EXPECT_TRUE(flight->has(Interface::effect_flag_t::travels));
    EXPECT_DOUBLE_EQ(flight->travel, 0.08);
    EXPECT_DOUBLE_EQ(flight->moments[2], 0.5);
    const Interface::singlyinf_t* mark = Interface::find_singlyinf(1);
    ASSERT_TRUE(mark);
    EXPECT_FLOAT_EQ(mark->height_factor, 0.5F);
    for (const std::int32_t number : {flight->effect_number, mark->effect_number}) {
        EXPECT_TRUE(effect_recipe_ready(number)) << number;
    }
    // Every effect that a motion starts is one of the table's, and one that the factory builds.
    for (const Interface::effectinf_t& row : Interface::effect_table.records()) {
        EXPECT_TRUE(effect_recipe_ready(row.effect_number)) << row.id;
    }
    // The flare gathers a charge that rides on Mira before its column strikes; every other skill starts one effect.
    constexpr std::pair<std::int32_t, std::size_t> effects_of_skills[] = {
        {0x10000050, 2}, {0x10000003, 1}, {0x10000004, 1}, {0x10000005, 1},
        {0x10000006, 1}, {0x10000007, 1}, {salve, 1},
    };
    for (const auto& [skill, started] : effects_of_skills) {
        const battle::act::motion_t* motion = battle::act::find_motion(skill, mira);
        ASSERT_TRUE(motion) << std::hex << skill;
        std::size_t effects = 0;
        for (const auto* events : {&motion->events, &motion->events_global, &motion->events_listed}) {
            for (const auto& [anchor, times] : *events) {
                for (const auto& [time, parts] : times) {
                    for (const auto& part : parts) {
                        if (const auto* effect = dynamic_cast<const battle::act::effect_t*>(part.get())) {
                            EXPECT_TRUE(Interface::find_effectinf(effect->effect)) << std::hex << skill;
                            ++effects;
                        }
                    }
                }
            }
        }
        EXPECT_EQ(effects, started) << std::hex << skill;
    }
    // The party shows its portraits in the HUD.
    for (const std::int32_t member : {mira, wisp, tib}) {
        const std::int32_t number = Interface::find_actorinf(info::find_unitinf(member)->appearance_id)->number;
        const std::u16string portrait = CreateFileName(FILE_KIND::image, os::format(u"battle\\ch%03d", number));
        EXPECT_TRUE(LoadFile(portrait)) << member;
    }
    // The actor rows of the units: the old crab is the tide crab's body, grown.
    EXPECT_EQ(Interface::find_actorinf(old_crab)->name, Interface::find_actorinf(crab)->name);
    EXPECT_GT(Interface::find_actorinf(old_crab)->scale, Interface::find_actorinf(crab)->scale);
}

TEST_F(SampleBattleTables, EveryFooterGaugeHasItsFrameAndBar) {
    // Under each kind of unit, in both colour sets: a frame and a bar of the sample's own pictures, centred under
    // the unit's feet, with the bar lying inside its frame.
    for (const std::int32_t kind : {0, 1, 2, 6, 7, 8, 9, 10, 11, 12, 13}) {
        for (const bool alternate : {false, true}) {
            const auto [frame_id, gauge_id] = Interface::footer_images(kind, alternate);
            const imageinf_t* frame = find_imageinf(frame_id);
            const imageinf_t* gauge = find_imageinf(gauge_id);
            ASSERT_TRUE(frame && gauge) << kind << " " << alternate;
            for (const imageinf_t* image : {frame, gauge}) {
                EXPECT_TRUE(LoadFile(CreateFileName(FILE_KIND::image, os::to_wide(image->file_name, CP_UTF8))))
                    << image->id;
                EXPECT_FLOAT_EQ(image->offset_x, -(image->right - image->left) / 2) << image->id;
            }
            EXPECT_GE(gauge->offset_y, frame->offset_y) << gauge_id;
            EXPECT_LE(gauge->offset_y + gauge->bottom - gauge->top, frame->offset_y + frame->bottom - frame->top)
                << gauge_id;
            EXPECT_LT(gauge->right - gauge->left, frame->right - frame->left) << gauge_id;
        }
    }
}

TEST_F(SampleBattleTables, TheExclamationMarkStandsOnItsPoint) {
    // The mark springs up from its foot, so its picture is centred across the point and ends on it.
    const imageinf_t* mark = find_imageinf(Interface::pop_exclamation_t::image_id);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(LoadFile(CreateFileName(FILE_KIND::image, os::to_wide(mark->file_name, CP_UTF8))));
    EXPECT_FLOAT_EQ(mark->offset_x, -(mark->right - mark->left) / 2);
    EXPECT_FLOAT_EQ(mark->offset_y, -(mark->bottom - mark->top));
}

TEST_F(SampleBattleTables, TheTablesThatTheSampleLeavesEmptyAreThere) {
    // No voices or captures: each table is read, and holds nothing.
    EXPECT_TRUE(info::remover_table.records().empty());
    EXPECT_TRUE(sound::voice_table.records().empty());
    EXPECT_TRUE(info::capture_table.records().empty());
    EXPECT_TRUE(info::normal_drops.records().empty());
}

TEST_F(SampleBattleTables, RangesPointWhereTheUserFaces) {
    const auto& ranges = battle::logic::load_range_table();
    EXPECT_EQ(ranges.size(), 6U);
    const battle::logic::rangeinf_t* ahead = ranges.find(0x22000001, 1);
    ASSERT_TRUE(ahead);
    ASSERT_TRUE(ahead->directional());
    const auto cells = [](const battle::logic::cell_list_t& list) {
        std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
        for (const auto& cell : list) {
            pairs.emplace_back(cell.x, cell.y);
        }
        return pairs;
    };
    using pair_t = std::pair<std::int32_t, std::int32_t>;
    // Direction 0 is up, 2 to the right, 4 down.
    EXPECT_THAT(cells(ahead->direction_list(0, 0)), ElementsAre(pair_t{0, -1}));
    EXPECT_THAT(cells(ahead->direction_list(0, 2)), ElementsAre(pair_t{1, 0}));
    EXPECT_THAT(cells(ahead->direction_list(0, 4)), ElementsAre(pair_t{0, 1}));
    EXPECT_EQ(ranges.find(0x22000003, 1)->all_directions(0).size(), 8U);
    // Every unit's own reach, which the floor run's aim and its outline of a strike ask: the cell ahead.
    const battle::logic::rangeinf_t* reach = ranges.find(0x220000f1, 1);
    ASSERT_TRUE(reach);
    EXPECT_THAT(cells(reach->direction_list(0, 4)), ElementsAre(pair_t{0, 1}));
    // A throw flies eight cells along the line ahead, the diagonals included.
    const battle::logic::rangeinf_t* flight = ranges.find(0x22000005, 1);
    ASSERT_TRUE(flight);
    EXPECT_THAT(cells(flight->direction_list(0, 4)),
                ElementsAre(pair_t{0, 1}, pair_t{0, 2}, pair_t{0, 3}, pair_t{0, 4}, pair_t{0, 5}, pair_t{0, 6},
                            pair_t{0, 7}, pair_t{0, 8}));
    EXPECT_EQ(cells(flight->direction_list(0, 3)).back(), (pair_t{8, 8}));
}

TEST_F(SampleBattleTables, TheCellarsAreThreeFloorsEndingWithTheBoss) {
    const std::span<const info::floorinf_t> floors = info::floor_table.records();
    ASSERT_EQ(floors.size(), 4U);
    const info::floorinf_t& header = floors.front();
    EXPECT_EQ(header.id, info::floorinf_t::race_header_id);
    EXPECT_FLOAT_EQ(header.race_weights[0], rat);
    EXPECT_FLOAT_EQ(header.race_weights[1], crab);
    EXPECT_FLOAT_EQ(header.race_weights[2], moth);

    struct expected_t {
        std::int32_t id;
        int number;
        int kind;
    };
    // A generated floor, a plain store room and the boss's cellar, which starts at the boss.
    const expected_t expected[] = {{1001, 1, 0}, {1002, 2, 1}, {1003, 3, info::floor_word::boss_kind}};
    for (std::size_t index = 0; index < std::size(expected); ++index) {
        const info::floorinf_t& floor = floors[index + 1];
        EXPECT_EQ(floor.id, expected[index].id);
        EXPECT_EQ(floor.stage_id, cellars);
        EXPECT_EQ(info::floor_word::number(floor.word), expected[index].number);
        EXPECT_EQ(info::floor_word::kind(floor.word), expected[index].kind);
        EXPECT_EQ(floor.level, expected[index].number);
        EXPECT_EQ(stratum::find_fieldinf(floor.field_name).id, 0x30000001u) << floor.id;
    }
    EXPECT_NE(floors[3].word & info::floor_word::starts_at_boss, 0U);
    EXPECT_EQ(info::find_floorinf(cellars)->id, 1001);
    // Every race column that a floor weighs names an enemy.
    for (const info::floorinf_t& floor : floors.subspan(1)) {
        for (std::size_t column = 0; column < floor.race_weights.size(); ++column) {
            if (floor.race_weights[column] > 0) {
                EXPECT_TRUE(info::find_unitinf(static_cast<std::int32_t>(header.race_weights[column])));
            }
        }
    }
}

TEST_F(SampleBattleTables, DropsGiveStairsAboveTheBossAndItemsByLevel) {
    EXPECT_EQ(info::drop_records_in_force(0).size(), 8U);
    for (const std::int32_t level : {1, 2}) {
        EXPECT_THAT(info::collect_drops(level, 0), ElementsAre(stairs)) << level;
    }
    // The old crab's cellar is the last: no stairs lead on from it.
    for (const std::int32_t level : {3, 4}) {
        EXPECT_THAT(info::collect_drops(level, 0), testing::IsEmpty()) << level;
    }
    // The bun's weight falls from 50% on the first floor to 40% on the third; the rat's from 60% to 30%.
    EXPECT_DOUBLE_EQ(info::interpolate_rate(*info::drop_table_find_by_mode(bun), 1), 0.5);
    EXPECT_DOUBLE_EQ(info::interpolate_rate(*info::drop_table_find_by_mode(bun), 3), 0.4);
    EXPECT_DOUBLE_EQ(info::interpolate_rate(*info::drop_table_find_by_mode(rat), 2), 0.45);
    for (const info::droppedinf_t* drop : info::drop_records_in_force(0)) {
        EXPECT_TRUE(info::find_unitinf(drop->id)) << std::hex << drop->id;
    }
}

TEST_F(SampleBattleTables, DifficultiesFallBackTowardTheNormalOne) {
    EXPECT_FLOAT_EQ(info::find_difficultyinf(0).experience_factor, 1);
    EXPECT_FLOAT_EQ(info::find_difficultyinf(-1).experience_factor, 1.5F);
    EXPECT_FLOAT_EQ(info::find_difficultyinf(-3).experience_factor, 1.5F);
    EXPECT_FLOAT_EQ(info::find_difficultyinf(2).experience_factor, 1);
    EXPECT_EQ(info::pick_step_value(3, info::find_difficultyinf(-1).enemy_level_offsets), -1);
}

TEST_F(SampleBattleTables, TuningValuesAreTheRulesOwnDefaultsWhereTheSampleKeepsThem) {
    // An npc's wish to repair: no wish above 90% of the stat, and 1 - r to the power 1.5 below it.
    EXPECT_FLOAT_EQ(config_float_or(34, 0), 0.9F);
    EXPECT_FLOAT_EQ(config_float_or(35, 0), 1.5F);
    EXPECT_FLOAT_EQ(config_float_or(36, -1), 0);
    EXPECT_FLOAT_EQ(config_float_or(37, 0), 1);
    EXPECT_EQ(config_int_or(6, 0), 100);
    // Companions grow to level 99, not 0.
    EXPECT_EQ(config_int_or(7, 0), 99);
    EXPECT_DOUBLE_EQ(config_double_or(66, 0), 0.01);
    EXPECT_EQ(config_int_or(115, 0), 10000);
    EXPECT_DOUBLE_EQ(config_double_or(107, 0), 0.05);
    for (const std::int32_t sentinel : config_sentinel_ids) {
        EXPECT_EQ(config_uint(*config_cell(sentinel)), config_sentinel);
    }
    // A new enemy carries a bun, a salve or a flask of oil three times in ten, and drops it when it falls.
    EXPECT_DOUBLE_EQ(config_double_or(127, 0), 0.3);
    const weighted_list_t<std::int32_t> carried = data::config_weighted_list(false);
    ASSERT_EQ(carried.entries.size(), 3U);
    EXPECT_EQ(carried.entries[0].value, bun);
    EXPECT_EQ(carried.entries[1].value, salve);
    EXPECT_EQ(carried.entries[2].value, lamp_oil);
    EXPECT_DOUBLE_EQ(carried.total, 6);
    // The plain store room is drawn between the sample's own bounds.
    EXPECT_EQ(config_int_or(87, 0), 11);
    EXPECT_EQ(config_int_or(90, 0), 11);
}

TEST_F(SampleBattleTables, EveryNameAndLineIsThereInBothLanguages) {
    std::vector<std::int32_t> named{cellars, attack, cellar_word};
    for (const info::unitinf_t* unit : all_units()) {
        named.push_back(unit->id);
    }
    for (const info::skillinf_t& skill : info::skill_table.records()) {
        // A skill's effect lines are described under the skill.
        if ((skill.id & info::effect_line_bit) == 0) {
            named.push_back(skill.id);
        }
    }
    for (const info::conditioninf_t& condition : info::condition_table.records()) {
        named.push_back(condition.id);
    }
    const std::pair<std::string, std::u16string> languages[] = {{"en-US", u"Mira"}, {"ja-JP", u"ミラ"}};
    for (const auto& [language, player_name] : languages) {
        use_sample_texts(language);
        EXPECT_EQ(bt_text(text_group::names, mira), player_name);
        for (const std::int32_t id : named) {
            EXPECT_TRUE(bt_text_find(text_group::names, id)) << language << " " << std::hex << id;
        }
        // The stairs' question and the loss box, and the lines of a blow, a fall, a find, a heard word, souls, a
        // deviltry skill that DP made callable, a long stay, a moth's step back, a companion's coming, going and
        // taking another's place, a critical hit, a heavy blow and a thing appraised.
        for (const std::int32_t id : {21, 22, 27, 28, 123}) {
            EXPECT_TRUE(bt_text_find(text_group::general, id)) << language << " " << id;
        }
        for (const std::int32_t id : {3,   9,   12,  13,  20,  93,  103, 110, 111, 120, 122, 124,
                                      145, 184, 185, 191, 211, 212, 213, 238, 243, 248, 276}) {
            EXPECT_TRUE(bt_text_find(text_group::messages, id)) << language << " " << id;
        }
    }
    reset_bt_text();
}

/// The sample's own source of a table, built as the content builder builds it.
os::bytes_t built_source(const std::string& source) {
    const std::vector<content::archive_file_t> files{
        {os::to_wide(source, CP_UTF8), read_file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / source), {}}};
    return content::build_sources(files).front().bytes;
}

template <class Record>
void feed_damaged_table(fld_t<Record>& table, const std::string& source) {
    const os::bytes_t valid = built_source(source);
    const std::size_t rows = fld_decode<Record>(fld_check_header(valid, table.name(), Record::fld_size)).size();
    EXPECT_GT(rows, 0U) << source;
    feed_damaged(
        valid,
        [&](os::byte_view_t file) {
            EXPECT_LE(fld_decode<Record>(fld_check_header(file, table.name(), Record::fld_size)).size(), rows);
        },
        100);
}

TEST(SampleBattleTableFiles, SurviveDamage) {
    log_capture_t log;
    feed_damaged_table(info::unit_table, "data/btUnit.table.json");
    feed_damaged_table(info::skill_table, "data/btSkill.table.json");
    feed_damaged_table(info::master_table, "data/btMaster.table.json");
    feed_damaged_table(info::level_table, "data/btLevel.table.json");
    feed_damaged_table(info::growth_table, "data/btGrow.table.json");
    feed_damaged_table(info::normal_dungeon_drops, "data/btDropped.table.json");
    feed_damaged_table(info::difficulty_table, "data/btDifficulty.table.json");
    feed_damaged_table(info::floor_table, "data/btFloorFolgrin.table.json");
    feed_damaged_table(info::race_number_table, "data/btRaceNo.table.json");
    feed_damaged_table(Interface::effect_table, "data/btEffect.table.json");
    feed_damaged_table(Interface::singly_table, "data/btSingly.table.json");
    feed_damaged_table(info::deviltry_table, "data/btDeviltry.table.json");
    feed_damaged(built_source("data/btRange.kdl.json"), [](os::byte_view_t file) {
        EXPECT_LE(battle::logic::range_table_t::read(kdl_deserialize(file)).size(), 6U);
    });
    battle::act::connect_motion_parts();
    const os::bytes_t motions = built_source("data/btMotion.kdl.json");
    const std::size_t motion_rows = battle::act::read_motion_table(kdl_deserialize(motions)).size();
    EXPECT_GT(motion_rows, 0U);
    feed_damaged(motions, [&](os::byte_view_t file) {
        EXPECT_LE(battle::act::read_motion_table(kdl_deserialize(file)).size(), motion_rows);
    });
    log.take();
}

} // namespace
} // namespace test
