#include "battle/act/appearance_orders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/order.h"
#include "battle/kinds/state_fixture.h"
#include "battle/kinds/summon_kinds.h"
#include "data/dungeon_selectors.h"
#include "data/parameters.h"
#include "data/tables/passive.h"
#include "store/valets/valets.h"

namespace velmora::battle::kinds {
namespace {

using logic::unit_snapshot_t;

/// The battle's companions are the list `field`; the maker puts a new one on the preferred cell, else at (5, 5).
class SummonKinds : public test::state_kinds_t {
protected:
    SummonKinds() {
        texts(
            R"({"93": "<unit> came", "238": "<unit> left", "241": "nobody comes for <unit>",
                  "243": "<unit> came for <str>", "248": "<unit> took over from <str>", "239": "<unit> vanished"})",
            R"({"256": "Hero", "257": "Fox", "258": "Slime", "261": "Mole", "262": "Imp", "272": "Twin", "273": "Twin"})");
        store.data.put_document(u"btParam", R"({"2048": {"deliverable": [{"1": 257}]},
                                               "2049": {"deliverable": [{"1": 261, "3": 262}]}})");
        reset_bt_param();
        // After the documents: units point into the tables.
        hero_unit = player();
        kind_services().party_members = [this] {
            std::vector<std::shared_ptr<unit::unit_t>> out{hero_unit};
            for (const auto& member : field) {
                if (member->hp() >= 0) {
                    out.push_back(member);
                }
            }
            return out;
        };
        kind_services().can_make_valet = [](std::int32_t race) { return race == fox || race == mole || race == imp; };
        kind_services().make_valet_unit = [this](const kind_services_t::valet_request_t& request) {
            requests.push_back(request);
            auto made = companion(request.race);
            const math::point_t at = request.preferred.value_or(math::point_t{5, 5});
            made->rect = {at.x, at.y, at.x + 1, at.y + 1};
            field.push_back(made);
            return std::shared_ptr<unit::unit_t>(made);
        };
        kind_services().remove_floor_unit = [this](gameid::UNIT_ID id) { removed.push_back(id); };
    }
    ~SummonKinds() override {
        reset_bt_param();
        clear_dungeon_selectors();
    }

    bool before(use_t& made) {
        return dynamic_cast<logic::has_global_before_compute_t&>(*made.action).before_compute({});
    }
    template <class Kind>
    Kind& kind(use_t& made) {
        return dynamic_cast<Kind&>(*made.action);
    }

    std::shared_ptr<unit::unit_t> hero_unit;
    std::vector<std::shared_ptr<unit::unit_t>> field;
    std::vector<kind_services_t::valet_request_t> requests;
    std::vector<gameid::UNIT_ID> removed;
};

TEST_F(SummonKinds, TheJoinMessageNamesWhomTheCompanionReplaces) {
    const auto fox_unit = companion();
    EXPECT_EQ(join_log_text(*fox_unit, 1, 1), u"[80ffff]Fox[] came");
    EXPECT_EQ(join_log_text(*fox_unit, 0, 261), u"[80ffff]Fox[] came");
    EXPECT_EQ(join_log_text(*fox_unit, 1, 261), u"[80ffff]Fox[] came for Mole");
    EXPECT_EQ(join_log_text(*fox_unit, 2, 262), u"[80ffff]Fox[] took over from Imp");
    // Race 0 makes nothing, and the leading companion is the anchor without one.
    EXPECT_EQ(make_valet_on_floor(0, 0, std::nullopt, std::nullopt, 0), nullptr);
    EXPECT_TRUE(requests.empty());
    const auto first = make_valet_on_floor(fox, 7, std::nullopt, std::nullopt, 1);
    ASSERT_TRUE(first);
    EXPECT_TRUE(requests.back().named);
    EXPECT_FALSE(requests.back().anchor);
    (void)make_valet_on_floor(mole, 7, std::nullopt, std::nullopt, 0);
    ASSERT_TRUE(requests.back().anchor);
    EXPECT_EQ(*requests.back().anchor, first->rect);
}

TEST_F(SummonKinds, ASummonCallsTheNamedCompanionInPlaceOfTheField) {
    const auto old = companion(mole);
    // Companions keep their conditions in the store by race: the one apart is of another race.
    const auto outside = companion(imp);
    static const info::passiveinf_t apart{.id = 0x24000140, .kind = 131};
    info::conditioninf_t origin{.id = 0x24000140};
    outside->conditions_for_update().push_back({apart.kind, {apart.id, 1, &apart}, &origin, 1.0});
    outside->clear_caches();
    field = {old, outside};
    auto made = use(hero_unit, line(12));
    made.request->caller_value = fox;
    ASSERT_TRUE(before(made));
    EXPECT_EQ(old->hp(), 2.2250738585072014e-308);
    EXPECT_GE(outside->hp(), 1);
    EXPECT_EQ(removed, (std::vector<gameid::UNIT_ID>{old->id(), old->id()}));
    ASSERT_EQ(kind<summon_t>(made).joined.targets.size(), 1u);
    // The use goes on with the called companion alone.
    EXPECT_EQ(kind<summon_t>(made).changed_targets(), &kind<summon_t>(made).joined.targets);
    EXPECT_EQ(kind<summon_t>(made).joined.targets[0]->raw->record()->id, fox);
    EXPECT_EQ(made.lines(), (std::vector<std::u16string>{u"[80ffff]Mole[] left", u"[80ffff]Fox[] came"}));
    EXPECT_EQ(made.records<act::add_valet_cockpit_so>().size(), 1u);

    // Calling is forbidden: one line, nobody leaves.
    set_dungeon_mode(dungeon_mode::normal, 0, 0, true);
    removed.clear();
    auto refused = use(hero_unit, line(12));
    refused.request->caller_value = fox;
    EXPECT_FALSE(before(refused));
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(refused.lines(), (std::vector<std::u16string>{u"nobody comes for [ff8000]Fox[]"}));
}

TEST_F(SummonKinds, TheToggleSendsTheSummonedAwayOrCallsOneInPlaceOfTheFirst) {
    // A living imp (the summoned kind) on the field: only it goes, and nobody comes.
    const auto imp_unit = companion(imp);
    const auto mole_unit = companion(mole);
    field = {mole_unit, imp_unit};
    auto away = use(hero_unit, line(75, {fox}));
    ASSERT_TRUE(before(away));
    EXPECT_LT(imp_unit->hp(), 1);
    EXPECT_GE(mole_unit->hp(), 1);
    EXPECT_TRUE(kind<s_summon_t>(away).joined.targets.empty());

    // Without one: the mole hands its place and name to the fox, quietly.
    field = {mole_unit};
    mole_unit->rect = {3, 2, 4, 3};
    auto call = use(hero_unit, line(75, {fox}));
    ASSERT_TRUE(before(call));
    EXPECT_LT(mole_unit->hp(), 1);
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().preferred, (math::point_t{3, 2}));
    EXPECT_EQ(call.lines(), (std::vector<std::u16string>{u"[80ffff]Fox[] came for Mole"}));

    // From the skill's list: 2049 lists a mole and an imp; with id -1 one of them comes.
    field.clear();
    auto drawn = use(hero_unit, line(75, {-1}));
    drawn.definition->id = 0x801;
    drawn.order->skill.id = 0x801;
    const auto word = data::dungeon_word(data::dungeon_word_t::summon);
    ASSERT_TRUE(dynamic_cast<logic::has_global_before_compute_t&>(*drawn.action).before_compute({}));
    auto stepped = word;
    (void)stepped.next();
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::summon), stepped);
    const std::int32_t race = requests.back().race;
    EXPECT_TRUE(race == mole || race == imp);

    // An empty list calls nobody.
    field.clear();
    auto none = use(hero_unit, line(75, {-1}));
    none.definition->id = 0x999;
    EXPECT_FALSE(before(none));
}

TEST_F(SummonKinds, TheReserveCallsAtMostOneOfAFamily) {
    ASSERT_TRUE(data::add_valet(twin_a).record);
    ASSERT_TRUE(data::add_valet(twin_b).record);
    kind_services().can_make_valet = [](std::int32_t) { return true; };
    auto made = use(hero_unit, line(71, {5}));
    ASSERT_TRUE(before(made));
    EXPECT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].race == twin_a || requests[0].race == twin_b);
    EXPECT_TRUE(requests[0].named);
    EXPECT_TRUE(data::dungeon_data().reserve_called);

    // A count of 0 still marks the call; no candidate marks nothing.
    data::edit_dungeon_data().reserve_called = false;
    auto zero = use(hero_unit, line(71, {0}));
    EXPECT_FALSE(before(zero));
    EXPECT_TRUE(data::dungeon_data().reserve_called);
    data::erase_valet(twin_a);
    data::erase_valet(twin_b);
    data::edit_dungeon_data().reserve_called = false;
    auto empty = use(hero_unit, line(71, {3}));
    EXPECT_FALSE(before(empty));
    EXPECT_FALSE(data::dungeon_data().reserve_called);
}

TEST_F(SummonKinds, TheReserveBringsInTheFamilyOfALoneMemberFirst) {
    // Only one twin has a record: the table is brought up to date before the reserve is read, so the head of its
    // family joins the table, and the family still gives one companion.
    ASSERT_TRUE(data::add_valet(twin_b).record);
    kind_services().can_make_valet = [](std::int32_t) { return true; };
    auto made = use(hero_unit, line(71, {5}));
    ASSERT_TRUE(before(made));
    EXPECT_NE(data::find_valet(twin_head), nullptr);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].race == twin_head || requests[0].race == twin_b);
}

TEST_F(SummonKinds, AReplacementIsNeverOfTheFallenRace) {
    // The only race that skill 0x800 lists is the fallen fox's: nothing, no draw, no order.
    const auto word = data::dungeon_word(data::dungeon_word_t::summon);
    act::order_list_t orders;
    const data::replacement_request_t request{.x = 4, .z = 2, .race_id = fox, .serial = 0x800};
    EXPECT_EQ(join_replacement_companion(orders, request), nullptr);
    EXPECT_TRUE(orders.empty());
    EXPECT_EQ(data::dungeon_word(data::dungeon_word_t::summon), word);

    // Skill 0x801 lists a mole and an imp; the imp, of the summoned kind, keeps the fallen one's level.
    const data::replacement_request_t second{
        .x = 4, .z = 2, .level = {.level = 6, .max_level = 6, .experience = 0}, .race_id = fox, .serial = 0x801};
    auto* joined = join_replacement_companion(orders, second);
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(requests.back().preferred, (math::point_t{4, 2}));
    ASSERT_EQ(orders.size(), 1u);
    // The order that keeps the new companion alive while its entrance plays is about that companion.
    const auto* keeper = dynamic_cast<const act::discard_t*>(orders.front().get());
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->target, joined->id());
    EXPECT_TRUE(keeper->gated);
    ASSERT_EQ(keeper->objects.size(), 1u);
    EXPECT_EQ(keeper->objects[0].get(), static_cast<const void*>(joined));
    EXPECT_EQ(store_valet_level(mole, {.level = 3, .max_level = 3}), -1);
    EXPECT_EQ(store_valet_level(imp, {.level = 6, .max_level = 6}), 1);
    EXPECT_EQ(data::find_valet(imp)->level.level, 6);
    EXPECT_EQ(store_valet_level(0, {}), 0);
}

TEST_F(SummonKinds, ACalledCompanionsPanelTakesItsPlaceInTheActingOrder) {
    // A tied companion acts after every untied one, and its panel must sort the same way.
    kind_services().make_valet_unit = [this](const kind_services_t::valet_request_t& request) {
        auto made = companion(request.race);
        made->order_key = {3, true};
        field.push_back(made);
        return std::shared_ptr<unit::unit_t>(made);
    };
    auto made = use(hero_unit, line(12));
    joined_snapshots_t joined;
    ASSERT_NE(join_called_companion(*made.order, joined, fox, 7, std::nullopt, std::nullopt, 0, 0), nullptr);
    const auto panels = made.records<act::add_valet_cockpit_so>();
    ASSERT_EQ(panels.size(), 1u);
    EXPECT_EQ(panels[0]->entry.order, 3);
    EXPECT_TRUE(panels[0]->entry.tie);
}

TEST_F(SummonKinds, AnEnemysLevelIsKeptWithTheExperienceThatTheLevelTakes) {
    // Level 4 starts at 60 experience in the fixture's table: kept at 0, the first gain would drop it to level 2.
    EXPECT_EQ(level_of_user(line(75), *enemy(slime, 0x100, 4)),
              (info::level_record_t{.level = 4, .max_level = 4, .experience = 60}));
}

TEST_F(SummonKinds, ACompanionDepartsAndAnEnemyVanishesOutsideAUse) {
    struct recording_floor_t final : departure_floor_t {
        std::vector<std::u16string> logged;
        std::vector<std::pair<std::int32_t, gameid::UNIT_ID>> singly;
        std::vector<std::string> steps;

        void hide_dead_unit(act::order_list_t&, unit::unit_t&) override { steps.push_back("hide"); }
        void log_order(act::order_list_t&, std::u16string line) override { logged.push_back(std::move(line)); }
        void singly_order(act::order_list_t&, std::int32_t code, const unit::unit_t& unit) override {
            singly.push_back({code, unit.id()});
        }
        void kill_and_hide(act::order_list_t&, unit::unit_t&) override { steps.push_back("kill"); }
        void kill_unit_growth(act::order_list_t&, unit::unit_t&, std::int32_t a, std::int32_t b,
                              std::int32_t c) override {
            steps.push_back("growth " + std::to_string(a) + std::to_string(b) + std::to_string(c));
        }
        void show_dark(act::order_list_t&) override { steps.push_back("dark"); }
    } floor;
    auto& [logged, singly, steps] = floor;
    act::order_list_t orders;
    const auto fox_unit = companion();
    const auto slime_unit = enemy();
    EXPECT_TRUE(depart_unit(floor, orders, *fox_unit));
    EXPECT_TRUE(depart_unit(floor, orders, *slime_unit));
    EXPECT_FALSE(depart_unit(floor, orders, *player()));
    EXPECT_LT(fox_unit->hp(), 1);
    EXPECT_LT(slime_unit->hp(), 1);
    EXPECT_EQ(removed, (std::vector<gameid::UNIT_ID>{fox_unit->id(), slime_unit->id()}));
    EXPECT_EQ(logged, (std::vector<std::u16string>{u"[80ffff]Fox[] left", u"[ff8000]Slime[] vanished"}));
    EXPECT_EQ(singly,
              (std::vector<std::pair<std::int32_t, gameid::UNIT_ID>>{{31, fox_unit->id()}, {31, slime_unit->id()}}));
    EXPECT_EQ(steps, (std::vector<std::string>{"hide", "kill", "dark", "hide", "growth 331", "dark"}));
    // The vanished enemy's actor leaves the stage; the companion's goes with its own defeat order.
    std::vector<gameid::UNIT_ID> leaving;
    for (const auto& order : orders) {
        if (const auto* gone = dynamic_cast<const act::dead_to_hide_like_t*>(order.get())) {
            leaving.push_back(gone->unit);
        }
    }
    EXPECT_EQ(leaving, std::vector<gameid::UNIT_ID>{slime_unit->id()});
}

} // namespace
} // namespace velmora::battle::kinds
