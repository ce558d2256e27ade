/*
 * Sends whole skill uses through resolve_skill and reads back what they leave: the subjects and
 * suborders of the order, hit points, TP, random state and the calls made to hooks. OneUse
 * prepares tables, costs and a fixed random word. Tests that need targets build a unit_scene_t
 * from their units and point the collect_area hook at it, which is how the resolver finds whom it
 * reaches. ProbedUse adds an effect kind whose steps a test supplies, to step in before or during
 * the computing of a use. Hooks and kind registries are shared by the process, so the fixtures
 * restore them.
 */
#include "battle/act/action.h"
#include "battle/act/records.h"
#include "battle/logic/attack.h"
#include "battle/logic/use_request.h"
#include "battle/resolve/area.h"
#include "battle/resolve/factory.h"
#include "battle/resolve/range_table.h"
#include "battle/resolve/resolve.h"
#include "battle/resolve/unit_scene.h"
#include "battle/support/floor_picture.h"
#include "battle/turn/unit_answers.h"
#include "battle/unit/kinds.h"
#include "battle/unit/saved.h"
#include "battle/unit/unit_hooks.h"
#include "data/random/draws.h"
#include "data/tables/condition.h"
#include "data/tables/master.h"
#include "data/tables/passive.h"
#include "data/tables/skill.h"
#include "data/tables/unit.h"
#include "store/state/tables.h"
#include "store/support/store_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace velmora::battle::logic {
namespace {

// Fox and slime are 0x100 and 0x101, the 256 and 257 under which the text table of ProbedUse files
// their names.
enum : std::int32_t { hero = 0x100 - 1, fox = 0x100, slime };
constexpr gameid::SKILL_ID strike = 0x10000101;
/// Three cells to the right of the user, whichever way it faces.
constexpr std::int32_t row_right = 103;
constexpr std::int32_t counter_passive = 90;

/// A physical attack on the row to the right, for foes, at 5 TP.
info::skillinf_t strike_record() {
    // With scale and ratio at 1 and no element, the damage stays plain arithmetic: attack 10 less
    // half of defence 8 is 6.
    info::skillinf_t skill{.id = strike,
                           .tp_cost = 5,
                           .range_id = row_right,
                           .kind = 2,
                           .scale = 1,
                           .ratio = 1,
                           .element = info::skillinf_t::no_element};
    skill.params[0] = info::attack_flag::physical;
    // Byte 8 of the flags aims the skill at foes. Foes are judged from the user's side, so the
    // same record serves a companion against a slime and a slime against a companion.
    skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
    return skill;
}

class OneUse : public testing::Test {
protected:
    OneUse() {
        store.data.put_table(
            info::unit_table,
            {{.id = hero, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = fox, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}},
             {.id = slime, .kind = info::unit_kind_t::unit, .size = 1, .unit = {.growth_base = {100, 10, 8, 20}}}});
        store.data.put_table(info::skill_table, {strike_record()});
        // The offsets are x, y pairs: (1, 0), (2, 0) and (3, 0). From (1, 2) the row covers (2, 2)
        // to (4, 2).
        store.data.put_document(u"btRange", R"({"103": {"1": [0, [1, 0, 2, 0, 3, 0]]}})");
        store.data.put_config({{3, std::int32_t{100}}, {4, std::int32_t{100}}});
        // Drops the ranges held so far, so that the document just put is the one read.
        reset_range_table();
        unit::unit_hooks() = {};
        strike_hooks() = {};
        use_hooks() = {};
        // Comes after the hook resets, so that none of them can wipe what it connects.
        connect_damage_kinds();
        // TP belongs to the party and not to a unit, so it is set here once, whoever the user will
        // be.
        unit::player_set_tp(25);
        // A fixed state makes each roll on this word repeatable, and lets a test work out
        // beforehand where the word should end.
        data::dungeon_word(data::dungeon_word_t::reaction) = Xorshift::xorshift_t<32>{0x1234567u};
    }
    // The hooks hold lambdas that refer to a test's locals, and the range table holds this
    // fixture's ranges; neither may reach the next test.
    ~OneUse() override {
        use_hooks() = {};
        strike_hooks() = {};
        unit::unit_hooks() = {};
        reset_range_table();
    }

    // Side 0x2, facing 2, which is to the right.
    std::shared_ptr<unit::valet_unit_t> companion(math::point_t at) {
        return unit::make_valet_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(fox), at, 2, 0x2, {1, 2, 3, 4}, nullptr),
            {0, false}, 0);
    }
    // Side 0x1. Uses that depend on the player also need the player_of hook to return this unit.
    std::shared_ptr<unit::player_unit_t> player(math::point_t at) {
        return unit::make_player_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(hero), at, 2, 0x1, {9, 10, 11, 12}, nullptr));
    }
    // Faces 0, up, so that a turn towards an attacker on its left shows as a change.
    std::shared_ptr<unit::enemy_unit_t> enemy(math::point_t at) {
        auto unit = unit::make_enemy_unit(
            unit::unit_params_t::make(nullptr, serial, info::find_unitinf(slime), at, 0, 0x100, {5, 6, 7, 8}, nullptr),
            true, 1);
        unit->type = 0x100;
        return unit;
    }

    /// Gives the unit the passive through a condition of its own.
    void give(unit::unit_t& unit, const info::passiveinf_t& record) {
        // The condition keeps the addresses of the record and of origin. Origin lives as long as
        // the fixture, and callers pass records that outlast the unit.
        unit.conditions_for_update().push_back({record.kind, {record.id, 1, &record}, &origin, 1.0});
        unit.clear_caches();
    }

    test::fresh_store_t store;
    std::int32_t serial = 1;
    info::conditioninf_t origin{.id = 0x24000100};
    /// One open room of 8 x 5 cells.
    plain_floor_t floor = test::floor_picture({"11111111", "11111111", "11111111", "11111111", "11111111"});
};

/// The suborders of one kind that a use recorded, in order.
template <typename T>
std::vector<const T*> recorded(const act::action_t& order) {
    // The pointers belong to the order, so the order must be kept alive while they are read.
    std::vector<const T*> found;
    for (const auto& suborder : order.suborders) {
        if (const auto* wanted = dynamic_cast<const T*>(suborder.get())) {
            found.push_back(wanted);
        }
    }
    return found;
}

// The deviltry maximum is read once in a process, from the costs that level 99 reaches: this is the first use here
// that reads it, and the skill of cost 30 decides it.
TEST_F(OneUse, ThePlayersDpCostSpendsWhatIsLeftBelowTheDeviltryMaximum) {
    info::skillinf_t big = strike_record();
    big.id = 0x10000110;
    big.dp_cost = 30;
    info::skillinf_t small = strike_record();
    small.id = 0x10000111;
    small.dp_cost = 4;
    store.data.put_table(info::skill_table, {big, small});
    // Only the big skill is listed here, so its cost of 30 makes the maximum while the use itself
    // pays for the small one.
    store.data.put_table(info::deviltry_table, {{.id = big.id}});
    const auto user = player({1, 2});
    use_hooks().player_of = [&](const unit::unit_t&) { return user; };
    // 25 lies below the maximum of 30, which tells the two possible sums apart: 25 - 4 gives the
    // expected 21, while paying from a full store would give 26.
    unit::player_set_deviltry(25);
    unit::player_set_tp(100);

    act::order_list_t orders;
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(small.id), 0, nullptr, 0);
    resolve_options_t options;
    options.forced = 1;
    ASSERT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);

    EXPECT_FLOAT_EQ(unit::player_deviltry(), 21);
    const auto shown = recorded<act::show_consumed_t>(*made.lock());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FLOAT_EQ(shown[0]->now.dp, 21);
    EXPECT_FLOAT_EQ(shown[0]->maximum.dp, 30);
    // The small skill is a copy of the strike and so also costs 5 TP, out of the 100 set above.
    EXPECT_EQ(shown[0]->now.tp, 95);
}

// A companion at (1, 2) strikes the row to its right: the slime at (3, 2) is struck, the one at (6, 2) stands
// beyond the row and the one at (2, 0) beside it.
TEST_F(OneUse, ACompanionsAttackStrikesTheSlimeOnItsRowPaysItsTpAndMeetsACounterRoll) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    const auto beyond = enemy({6, 2});
    const auto beside = enemy({2, 0});
    static const info::passiveinf_t counter{.id = 0x24000190, .kind = counter_passive, .values = {0.5f, 0, 0}};
    give(*struck, counter);
    unit_scene_t scene(floor, {beside, struck, user, beyond});
    // The hook refers to the local scene, which must therefore stand until resolve_skill returns.
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };

    // The counter's chance of 0.5 is decided by one draw in [0, 1) of the reaction word.
    auto word = data::dungeon_word(data::dungeon_word_t::reaction);
    (void)uniform_real_53(word);

    act::order_list_t orders;
    // A weak handle: the order list owns the action, so orders has to stay in scope while the
    // result is examined.
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(strike), 0, nullptr, 0);
    resolve_options_t options;
    EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);

    ASSERT_EQ(orders.size(), 1u);
    const auto order = made.lock();
    ASSERT_EQ(orders.front(), order);
    ASSERT_EQ(order->subjects.size(), 1u);
    const act::subject_t& subject = order->subjects.front();
    EXPECT_EQ(subject.id, struck->id());
    // Grade 2 marks a target that was struck. A target that is reached but missed has grade 1, as
    // the filter passives show further down.
    EXPECT_EQ(subject.hit_grade, 2);
    // Attack 10 against half of the defence 8: 6 of the slime's 100 hit points.
    EXPECT_DOUBLE_EQ(struck->hp(), 94);
    EXPECT_DOUBLE_EQ(beyond->hp(), 100);
    EXPECT_DOUBLE_EQ(beside->hp(), 100);
    // Struck from the west, it turns west.
    EXPECT_EQ(subject.facing, 6);
    // The turn is made twice over, in the subject for the presentation and on the unit itself,
    // which began facing 0.
    EXPECT_EQ(struck->dir, 6);
    // The party's TP is one: 25 less the 5 of the skill, out of 100.
    EXPECT_EQ(unit::player_tp(), 20);
    const act::show_consumed_t* shown = nullptr;
    // The last match is kept, so the amounts compared are those shown after the final payment.
    for (const auto& suborder : order->suborders) {
        if (const auto* consumed = dynamic_cast<const act::show_consumed_t*>(suborder.get())) {
            shown = consumed;
        }
    }
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->unit, user->id());
    EXPECT_EQ(shown->now.tp, 20);
    EXPECT_EQ(shown->maximum.tp, 100);
    // The struck slime stood still and holds a counter: its one draw was made, and nothing else drew on that word.
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::reaction), word);
}

// A line of kind 24 changes nothing in its target, but takes part in the hit decision: a use made of that line alone
// strikes the slime on the row and is shown.
TEST_F(OneUse, AUseWhoseOnlyLineIsKind24StrikesItsTargetAndIsShown) {
    constexpr gameid::SKILL_ID mark = 0x10000102;
    info::skillinf_t line = strike_record();
    line.id = mark;
    // With no cost and no damage, the hit grade is what shows that the use reached the slime.
    line.tp_cost = 0;
    line.kind = 24;
    store.data.put_table(info::skill_table, {strike_record(), line});
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    unit_scene_t scene(floor, {struck, user});
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };

    act::order_list_t orders;
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(mark), 0, nullptr, 0);
    resolve_options_t options;
    EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);
    ASSERT_EQ(orders.size(), 1u);
    ASSERT_EQ(made.lock()->subjects.size(), 1u);
    EXPECT_EQ(made.lock()->subjects.front().id, struck->id());
    EXPECT_EQ(made.lock()->subjects.front().hit_grade, 2);
    EXPECT_DOUBLE_EQ(struck->hp(), 100);
}

TEST_F(OneUse, TheRandomCellSelectorsDrawAFreshSeedFromTheUsersControllerEngine) {
    const auto user = companion({1, 2});
    std::vector<std::uint64_t> seeds;
    use_hooks().collect_area = [&](const area_request_t& request) {
        seeds.push_back(request.seed);
        // No entries are needed, since the test looks only at the seed in the request; the result
        // of the use is ignored for the same reason.
        return std::vector<area_entry_t>{};
    };
    // The controller's engine is the unit's own, four steps on; each draw is two of its outputs.
    Xorshift::xorshift_t<64> engine(user->seeds.state());
    engine.discard(4);
    // Both expected seeds are drawn from a copy of the engine before any use runs. The second case
    // passes only if the first use moved the real engine on by exactly one draw.
    const std::uint64_t first = turn::uniform_nonzero_64(engine);
    const std::uint64_t second = turn::uniform_nonzero_64(engine);
    // Were the two equal, the second case could not tell an engine that moved on from one that
    // started again.
    ASSERT_NE(first, second);

    struct case_t {
        std::int32_t selector;
        std::uint64_t seed;
    };
    // Only the first two selectors expect a seed from the engine; 0x220000f2 expects a constant,
    // and 0 expects zero. The order of the first two cases matters, as each takes the next draw.
    for (const auto& [selector, seed] : {case_t{0x220000f6, first}, case_t{0x220000f7, second},
                                         case_t{0x220000f2, 0x0139408dcbbf7a44ull}, case_t{0, 0}}) {
        info::skillinf_t skill = strike_record();
        skill.selector_id = selector;
        act::order_list_t orders;
        std::weak_ptr<act::action_t> made;
        // The request points at the local record, which need not be in the skill table but must
        // outlive the call.
        level_result_ctx_t request(&skill, 0, nullptr, 0);
        resolve_options_t options;
        (void)resolve_skill(orders, made, *user, request, options);
        ASSERT_FALSE(seeds.empty());
        EXPECT_EQ(seeds.back(), seed) << std::hex << selector;
    }
}

TEST_F(OneUse, ThePlayersAttackItemDecidesHowItsAttackStrikes) {
    const auto user = player({1, 2});
    use_hooks().player_of = [&](const unit::unit_t&) { return user; };
    std::vector<std::int32_t> selectors;
    use_hooks().collect_area = [&](const area_request_t& request) {
        selectors.push_back(request.selector);
        return std::vector<area_entry_t>{};
    };
    info::skillinf_t attack = strike_record();
    attack.selector_id = 0x220000f2;
    // The item decides for the normal attack, so the copied strike has to be marked as one.
    attack.flags.set(info::skill_flag_t::normal_attack);
    // Without an attack item the skill's own selector holds; with one the attack strikes everything it reaches.
    for (const auto& [kept, selector] : {std::pair{0x22ffffff, 0x220000f2}, std::pair{0x22000005, 0x220000f0}}) {
        // 0x22ffffff stands for no item, and the skill's 0x220000f2 is kept. With 0x22000005 the
        // request carries 0x220000f0 instead, although the skill record is the same.
        data::edit_status_data().pending.attack_item_id = kept;
        act::order_list_t orders;
        std::weak_ptr<act::action_t> made;
        level_result_ctx_t request(&attack, 0, nullptr, 0);
        resolve_options_t options;
        (void)resolve_skill(orders, made, *user, request, options);
        ASSERT_FALSE(selectors.empty());
        EXPECT_EQ(selectors.back(), selector) << std::hex << kept;
    }
}

/// An effect line whose steps a test decides.
class probe_t final : public action_t, public has_global_before_compute_t, public has_global_after_compute_t {
public:
    using action_t::action_t;
    // The resolver builds the probe itself through make_probe, so a test never holds the object
    // beforehand. The steps are static for that reason, and ~ProbedUse clears them.
    static inline std::function<void(unit_snapshot_t&)> before;
    static inline std::function<void(probe_t&, act::subject_t&, unit_snapshot_t&)> on_compute;

    // Gets all targets in one call, ahead of compute. Marks such as avoided or shield_mark are set
    // here so that they already stand when the hits are settled.
    bool before_compute(const snapshots_t& targets) override {
        for (auto* target : targets) {
            if (before) {
                before(*target);
            }
        }
        return false;
    }
    // The line does not count as a use by itself, yet ProbedUse::use() expects the whole use to
    // come back as used.
    [[nodiscard]] bool counts_as_use() const override { return false; }
    // Runs for one target at a time and hands a test the probe too, through which it reaches the
    // user and the order.
    bool compute(act::subject_t& subject, unit_snapshot_t& target, const snapshots_t&) override {
        if (on_compute) {
            on_compute(*this, subject, target);
        }
        return true;
    }
    bool after_compute(const snapshots_t&, std::int32_t) override { return false; }
};

// A plain function, because the registry of effect kinds takes a builder by address.
std::unique_ptr<action_t> make_probe(act::action_t& order, unit_snapshot_t& user, footer_ids_t& footer_ids,
                                     level_result_ctx_t& request, const info::skillinf_t& definition,
                                     const info::skillinf_t* header) {
    return std::make_unique<probe_t>(order, user, footer_ids, request, definition, header);
}

// -1 means that the builder below was not called; the values a test expects are 0 and 1.
std::int32_t capture_flag = -1;

// Notes the first parameter of the record it is handed and builds nothing: returning null leaves
// the use without an action for this step.
std::unique_ptr<action_t> note_capture_flag(act::action_t&, unit_snapshot_t&, footer_ids_t&, level_result_ctx_t&,
                                            const info::skillinf_t& definition, const info::skillinf_t*) {
    capture_flag = definition.params[0];
    return nullptr;
}

// The three skills below share this kind and differ only in the presentation they name.
constexpr std::int32_t probe_kind = 91;
constexpr gameid::SKILL_ID probe = 0x10000103;
constexpr gameid::SKILL_ID probe_as_itself = 0x10000104;
constexpr gameid::SKILL_ID probe_shown = 0x10000105;

/// A use whose one effect line is a probe, against the slime on the companion's row, with the names in the text table.
class ProbedUse : public OneUse {
protected:
    // Takes the builder registered for the kind before the body replaces it, so that the
    // destructor can put it back.
    ProbedUse() : saved(effect_kind_builder(probe_record())) {
        (void)set_effect_kind(probe_kind, &make_probe);
        info::skillinf_t as_itself = probe_record();
        as_itself.id = probe_as_itself;
        // The marker for a presentation of its own, so the motion is expected to be the skill's
        // id, 0x10000104; the next record names 0x23000004 instead.
        as_itself.singly_id = info::skillinf_t::own_presentation;
        info::skillinf_t shown = probe_record();
        shown.id = probe_shown;
        shown.singly_id = 0x23000004;
        store.data.put_table(info::skill_table, {strike_record(), probe_record(), as_itself, shown});
        store.data.put_document(u"btText", R"({"1": {"256": "Fox", "257": "Slime"}, "2": {"209": "<unit> dodged"}})");
        // The units read the tables as they stand now.
        user = companion({1, 2});
        struck = enemy({3, 2});
        // Stands off the row, so the probe never targets it. It serves as the unit that another
        // one is blown into.
        other = enemy({6, 4});
        units = {user, struck, other};
        scene = std::make_unique<unit_scene_t>(floor, units);
        use_hooks().collect_area = [this](const area_request_t& request) {
            return collect_area_entries(*scene, request);
        };
        // Unlike the area, this list also holds the unit that the range does not reach.
        use_hooks().battle_units = [this](const unit::unit_t&) { return units; };
    }
    ~ProbedUse() override {
        (void)set_effect_kind(probe_kind, saved);
        (void)set_resolution_kind(74, nullptr);
        // The steps capture a test's locals or the fixture, so they must not remain for the next
        // probe.
        probe_t::before = nullptr;
        probe_t::on_compute = nullptr;
    }

    static info::skillinf_t probe_record() {
        info::skillinf_t skill{.id = probe, .range_id = row_right, .kind = probe_kind};
        // For foes, as the strike.
        skill.flags.bytes[0x54 - 0x4c] = 2 << 4;
        return skill;
    }
    // Returns an owning pointer: the local order list dies at the end of the call, and the order
    // would go with it.
    std::shared_ptr<act::action_t> use(gameid::SKILL_ID id) {
        act::order_list_t orders;
        std::weak_ptr<act::action_t> made;
        level_result_ctx_t request(info::skill_table.find(id), 0, nullptr, 0);
        resolve_options_t options;
        EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);
        return made.lock();
    }

    effect_kind_builder_t saved;
    std::shared_ptr<unit::valet_unit_t> user;
    std::shared_ptr<unit::enemy_unit_t> struck;
    std::shared_ptr<unit::enemy_unit_t> other;
    std::vector<std::shared_ptr<unit::unit_t>> units;
    std::unique_ptr<unit_scene_t> scene;
};

TEST_F(ProbedUse, ATargetThatAvoidedIsNamedInTheColourOfItsSide) {
    // The avoided mark is enough to produce the line. Text 209 supplies the wording, text 257 the
    // name Slime, and the name is wrapped in the colour tag.
    probe_t::before = [](unit_snapshot_t& target) { target.avoided = true; };
    const auto order = use(probe);
    ASSERT_NE(order, nullptr);
    std::vector<std::u16string> lines;
    for (const auto* line : recorded<act::log_line_t>(*order)) {
        lines.push_back(line->text);
    }
    // Comparing the whole list also shows that nothing else was logged.
    EXPECT_EQ(lines, std::vector<std::u16string>{u"[ff8000]Slime[] dodged"});
}

TEST_F(ProbedUse, TheOrderPlaysTheMotionOfTheSkillsPresentation) {
    // The record's own id, or the presentation it names.
    for (const auto& [skill, motion] :
         {std::pair{probe_as_itself, probe_as_itself}, std::pair{probe_shown, 0x23000004}}) {
        const auto order = use(skill);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->motion, motion);
    }
}

TEST_F(ProbedUse, WhatTheEffectsGaveEachUnitToSayGoesWithThePresentation) {
    probe_t::on_compute = [](probe_t& effect, act::subject_t&, unit_snapshot_t& target) {
        target.strike.speech_events.push_back(15);
        target.strike.speech_events.push_back(17);
        // The user is not among the subjects, so its line has to come out under order->user. The
        // target's two lines go to its subject, in the order they were pushed.
        effect.user->strike.speech_events.push_back(33);
    };
    const auto order = use(probe);
    ASSERT_NE(order, nullptr);
    ASSERT_EQ(order->subjects.size(), 1u);
    EXPECT_EQ(order->subjects[0].id, struck->id());
    EXPECT_EQ(order->subjects[0].voice_lines, (std::vector<std::int32_t>{15, 17}));
    EXPECT_EQ(order->user.voice_lines, (std::vector<std::int32_t>{33}));
}

TEST_F(ProbedUse, AUnitThatATargetWasBlownIntoIsSettledAfterTheHooks) {
    std::vector<std::tuple<gameid::UNIT_ID, std::int32_t, bool>> settled;
    // Notes the unit, its mark and whether a removal came with it, then answers true for a mark
    // other than 0.
    use_hooks().settle_defeat = [&](const defeat_request_t& request) {
        settled.emplace_back(request.defeated->id(), *request.doa, request.removal_reference != nullptr);
        return *request.doa != 0;
    };
    probe_t::on_compute = [this](probe_t& probe, act::subject_t& subject, unit_snapshot_t&) {
        subject.link = std::make_unique<act::link_record_t>();
        // The link is what brings the other unit in: it is no target, so the record on the struck
        // slime's subject has to name it.
        subject.link->id = other->id();
        // Marks are kept per unit id for the whole use. The 7 only has to arrive in the hook
        // unchanged.
        probe.order->use.marks[other->id()].doa = 7;
    };
    (void)use(probe);
    // The struck slime's own marks are settled too; they hold no removal, and neither record names a special fall.
    EXPECT_THAT(settled, testing::Contains(std::tuple{other->id(), 7, false}));
}

TEST_F(ProbedUse, AutomaticCaptureIsSureOnlyAfterAnAttackOfThePlayersSide) {
    (void)set_resolution_kind(74, &note_capture_flag);
    struct case_t {
        std::uint32_t side;
        gameid::SKILL_ID skill;
        std::int32_t flag;
    };
    // Each of the other two cases takes one condition away from the middle one: a companion's
    // strike gives 0, and so does a use from side 0x1 that is no attack. Both together give 1.
    for (const auto& [side, skill, flag] : {case_t{0x2, strike, 0}, case_t{0x1, strike, 1}, case_t{0x1, probe, 0}}) {
        // Changing the type moves the same companion to another side, so unit and position stay
        // equal across the cases.
        user->type = side;
        // Reset for each case, so that a step that is not reached cannot pass with the value of
        // the case before.
        capture_flag = -1;
        (void)use(skill);
        EXPECT_EQ(capture_flag, flag) << side << " " << std::hex << skill;
    }
}

TEST_F(ProbedUse, AShieldMarkSpendsOneChargeAndShowsThePassivesWhenTheLastGoes) {
    static const info::passiveinf_t shield{.id = 0x24000015, .kind = 48};
    std::vector<std::pair<gameid::UNIT_ID, std::int32_t>> shown;
    // Stands in for showing the passives and notes for which unit and which condition that was
    // asked.
    use_hooks().set_passive_orders = [&](act::action_t&, unit::unit_t& unit, std::int32_t id, std::int32_t) {
        shown.emplace_back(unit.id(), id);
    };
    // Marks the target before the computing, so the use itself spends the charge.
    probe_t::before = [](unit_snapshot_t& target) { target.shield_mark = true; };
    // Strength 1.5 lasts one more charge (0.5 left); at 0.5 the charge leaves -0.5, below the -0.1 that ends it.
    for (const auto& [strength, left, ends] : {std::tuple{1.5, 0.5, false}, std::tuple{0.5, -1.0, true}}) {
        // Each pass starts from a single condition of known strength, which also makes begin()
        // below the shield.
        struck->conditions_for_update().clear();
        struck->conditions_for_update().push_back({shield.kind, {shield.id, 1, &shield}, &origin, strength});
        struck->clear_caches();
        shown.clear();
        (void)use(probe);
        EXPECT_EQ(struck->has_condition(shield.id), !ends) << strength;
        // The strength can be read only while the condition is there, so the amount of the ending
        // case is not compared.
        if (!ends) {
            EXPECT_DOUBLE_EQ(struck->conditions().begin()->remaining, left);
        }
        using shown_t = std::vector<std::pair<gameid::UNIT_ID, std::int32_t>>;
        // One request for the struck unit when the shield ends, and none while a charge remains.
        const shown_t expected = ends ? shown_t{{struck->id(), shield.id}} : shown_t{};
        EXPECT_EQ(shown, expected) << strength;
    }
}

// Passive 116 lets the user reach only targets that hold every condition its entries name, passive 130 only those
// that hold at least one.
TEST_F(ProbedUse, TheUsersFilterPassivesMissTargetsWithoutTheirConditions) {
    static const info::passiveinf_t wet{.id = 0x24000123, .kind = 1};
    // The parameter is the id of the wet condition. As each filter names just one, both expect the
    // same grades: 1 without the condition, 2 with it.
    static const info::passiveinf_t every{.id = 0x24000191, .kind = 116, .params = {0x24000123}};
    static const info::passiveinf_t any{.id = 0x24000192, .kind = 130, .params = {0x24000123}};
    struct case_t {
        const info::passiveinf_t* filter;
        bool wet;
        std::int32_t hit_grade;
    };
    for (const auto& [filter, is_wet, hit_grade] :
         {case_t{&every, false, 1}, case_t{&every, true, 2}, case_t{&any, false, 1}, case_t{&any, true, 2}}) {
        // Removes the filter of the case before, which would otherwise still apply; give() then
        // clears the caches.
        user->conditions_for_update().clear();
        give(*user, *filter);
        struck->conditions_for_update().clear();
        if (is_wet) {
            give(*struck, wet);
        }
        // Needed for the dry cases, where give() is not called and the cleared condition could
        // still be cached.
        struck->clear_caches();
        const auto order = use(probe);
        ASSERT_NE(order, nullptr);
        // A missed target stays among the subjects, and only its grade tells the miss.
        ASSERT_EQ(order->subjects.size(), 1u);
        EXPECT_EQ(order->subjects.front().hit_grade, hit_grade) << filter->kind << " " << is_wet;
    }
}

// A strike that takes the slime's last hit points fells it: it leaves the floor and goes to the defeat rules.
TEST_F(OneUse, AStrikeThatFellsAnEnemyTakesItOffTheFloor) {
    const auto user = companion({1, 2});
    const auto struck = enemy({3, 2});
    // Lowered before the scene is built, since the scene copies the hit points of its units.
    struck->set_hp(4, false);
    unit_scene_t scene(floor, {struck, user});
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };
    std::vector<gameid::UNIT_ID> removed;
    std::vector<std::pair<gameid::UNIT_ID, std::int32_t>> defeated;
    // Stands in for taking the unit off the floor: it only notes the id, so struck can still be
    // examined afterwards.
    use_hooks().remove_battle_unit = [&](const unit::unit_t&, gameid::UNIT_ID id) { removed.push_back(id); };
    use_hooks().on_unit_defeated = [&](act::action_t&, unit::unit_t*, unit::unit_t& unit, std::int32_t mark) {
        defeated.emplace_back(unit.id(), mark);
    };

    act::order_list_t orders;
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(strike), 0, nullptr, 0);
    resolve_options_t options;
    EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);
    // 6 damage against 4 hit points.
    EXPECT_LT(struck->hp(), 1);
    // Comparing the whole list shows that the slime was removed once and that no other unit went.
    EXPECT_EQ(removed, std::vector<gameid::UNIT_ID>{struck->id()});
    ASSERT_EQ(defeated.size(), 1u);
    EXPECT_EQ(defeated.front().first, struck->id());
    // The mark is compared with 0 only: a fall has to carry some positive mark, whichever it is.
    EXPECT_GT(defeated.front().second, 0);
    // Its body plays its death once the strike has settled and leaves the stage.
    const auto order = made.lock();
    ASSERT_NE(order, nullptr);
    // The order holds suborders of several types, so the search goes by type and by unit. A death
    // recorded for another unit would not satisfy it.
    const auto dying = std::find_if(order->suborders.begin(), order->suborders.end(), [&](const auto& suborder) {
        const auto* dead = dynamic_cast<const act::dead_to_hide_like_so*>(suborder.get());
        return dead != nullptr && dead->unit == struck->id();
    });
    EXPECT_NE(dying, order->suborders.end());
}

// A companion felled by a blow goes to the defeat rules too, so that one whose place is promised can hand it on.
TEST_F(OneUse, AStrikeThatFellsACompanionTakesItOffTheFloorAndReportsItsFall) {
    // The sides are swapped. The enemy faces 0, yet the row still runs to the right and reaches
    // the companion at (3, 2).
    const auto user = enemy({1, 2});
    const auto struck = companion({3, 2});
    struck->set_hp(4, false);
    unit_scene_t scene(floor, {struck, user});
    use_hooks().collect_area = [&](const area_request_t& request) { return collect_area_entries(scene, request); };
    std::vector<gameid::UNIT_ID> removed;
    std::vector<gameid::UNIT_ID> defeated;
    use_hooks().remove_battle_unit = [&](const unit::unit_t&, gameid::UNIT_ID id) { removed.push_back(id); };
    // The mark is ignored here; what counts is that a companion's fall is reported at all.
    use_hooks().on_unit_defeated = [&](act::action_t&, unit::unit_t*, unit::unit_t& unit, std::int32_t) {
        defeated.push_back(unit.id());
    };

    act::order_list_t orders;
    std::weak_ptr<act::action_t> made;
    level_result_ctx_t request(info::skill_table.find(strike), 0, nullptr, 0);
    resolve_options_t options;
    EXPECT_EQ(resolve_skill(orders, made, *user, request, options), resolve_result::used);
    EXPECT_LT(struck->hp(), 1);
    EXPECT_EQ(removed, std::vector<gameid::UNIT_ID>{struck->id()});
    // The companion appears once in each list, so it was taken off the floor and reported a single
    // time.
    EXPECT_EQ(defeated, std::vector<gameid::UNIT_ID>{struck->id()});
}

} // namespace
} // namespace velmora::battle::logic
