#include "battle/turn/npc_order.h"
#include "battle/turn/phase_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle::turn {
namespace {

using testing::ElementsAre;
using actor_t = std::weak_ptr<unit::unit_t>;

class NpcOrder : public testing::Test {
protected:
    NpcOrder() {
        engagement_rule() = {};
        // The room of the floor is the left part, x up to 4; the right part is a corridor.
        host.rooms = [](math::point_t cell) { return cell.x <= 4 ? 0 : -1; };
    }
    ~NpcOrder() override { engagement_rule() = {}; }

    template <class Unit>
    std::shared_ptr<Unit> place(std::shared_ptr<Unit> unit, const std::string& shown) {
        names[unit->id()] = shown;
        host.add(unit);
        return unit;
    }

    std::vector<std::string> shown(const std::vector<actor_t>& actors) const {
        std::vector<std::string> out;
        for (const actor_t& actor : actors) {
            const auto unit = actor.lock();
            out.push_back(unit ? test::name_of(names, unit->id()) : "gone");
        }
        return out;
    }

    test::phase_cast_t cast;
    test::phase_host_t host;
    std::map<gameid::UNIT_ID, std::string> names;
};

// The player stands at (2, 2) in the room. Worked by hand through the insertion:
// - A is big (order class 2): every small unit comes before it.
// - C at (6, 1) and D at (7, 1) touch in the corridor, both facing 2: the one further along x, D, is in front.
// - E at (3, 3) and F at (4, 3) touch in the player's room, and F is engaged: F before E, although E is nearer.
// - Units that do not touch go by their squared distance from the player: E (2) and F (5) before D (26) and C (17).
// - B has the priority mark of the second side byte, which beats every unit without it.
TEST_F(NpcOrder, ACrowdedFloorActsByMarkClassEngagementFacingAndDistance) {
    host.hero = place(cast.player({2, 2}), "P");
    const auto a = place(cast.enemy({0, 0}, 0, 0x200, test::phase_cast_t::big_slime), "A");
    const auto c = place(cast.enemy({6, 1}, 2), "C");
    const auto d = place(cast.enemy({7, 1}, 2), "D");
    const auto e = place(cast.enemy({3, 3}), "E");
    const auto f = place(cast.enemy({4, 3}), "F");
    const auto b = place(cast.enemy({4, 0}, 0, 0x100), "B");
    engagement_rule() = [&](unit::unit_t& unit, unit::unit_t&) { return unit.id() == f->id(); };

    std::vector<actor_t> actors{a, c, d, e, f, b};
    npc_orderer_t(host, *host.hero).sort_enemies(actors);

    EXPECT_THAT(shown(actors), ElementsAre("B", "F", "E", "D", "C", "A"));
}

// Apart from one another, the enemies go by their keys: the marked first, then the small ones by their squared
// distance from the player at (0, 0), a tie to the one whose neighbour is nearer; the big one last. The order is the
// same whatever order they come in.
TEST_F(NpcOrder, EnemiesApartGoByMarkSizeAndDistance) {
    host.hero = place(cast.player({0, 0}), "P");
    const auto big = place(cast.enemy({0, 3}, 0, 0x200, test::phase_cast_t::big_slime), "big");
    const auto far = place(cast.enemy({7, 0}), "far");
    const auto marked = place(cast.enemy({7, 4}, 0, 0x100), "marked");
    // Both at 25 from the player; paired's nearest neighbour, far, is 4 away, alone's, big, 10.
    const auto paired = place(cast.enemy({5, 0}), "paired");
    const auto alone = place(cast.enemy({3, 4}), "alone");
    std::vector<actor_t> forward{big, far, marked, paired, alone};
    std::vector<actor_t> backward{alone, paired, marked, far, big};
    for (std::vector<actor_t>* actors : {&forward, &backward}) {
        npc_orderer_t(host, *host.hero).sort_enemies(*actors);
        EXPECT_THAT(shown(*actors), ElementsAre("marked", "paired", "alone", "far", "big"));
    }
}

// Two engaged units are equals: they fall to the distance, and the nearer one acts first whichever came first.
TEST_F(NpcOrder, TwoEngagedEnemiesGoByDistance) {
    host.hero = place(cast.player({2, 2}), "P");
    const auto far = place(cast.enemy({4, 3}), "far");
    const auto near = place(cast.enemy({3, 3}), "near");
    engagement_rule() = [](unit::unit_t&, unit::unit_t&) { return true; };

    for (std::vector<actor_t> actors : {std::vector<actor_t>{far, near}, std::vector<actor_t>{near, far}}) {
        npc_orderer_t(host, *host.hero).sort_enemies(actors);
        EXPECT_THAT(shown(actors), ElementsAre("near", "far"));
    }
}

// In a corridor, units facing the same straight direction go from the front; a diagonal facing falls to the
// distance from the player at (0, 2).
TEST_F(NpcOrder, ACorridorQueueActsFromTheFront) {
    host.hero = place(cast.player({0, 2}), "P");
    const struct {
        std::int32_t dir;
        math::point_t first;
        math::point_t second;
        const char* front;
    } cases[] = {{2, {5, 2}, {6, 2}, "second"},
                 {6, {5, 2}, {6, 2}, "first"},
                 {0, {6, 2}, {6, 3}, "first"},
                 {4, {6, 2}, {6, 3}, "second"},
                 {1, {6, 2}, {7, 2}, "first"}};
    for (const auto& c : cases) {
        host.unit_map.clear();
        names.clear();
        host.add(host.hero);
        const auto first = place(cast.enemy(c.first, c.dir), "first");
        const auto second = place(cast.enemy(c.second, c.dir), "second");
        std::vector<actor_t> actors{first, second};
        npc_orderer_t(host, *host.hero).sort_enemies(actors);
        EXPECT_EQ(shown(actors).front(), c.front) << "facing " << c.dir;
    }
}

// Gone units go last; a unit without the companion bit is unordered against the others and keeps its place, so no
// comparison is ever asked to order what it cannot.
TEST_F(NpcOrder, ValetsInCompanyFirstThenByTheOrderTableAndAStrangerKeepsItsPlace) {
    host.hero = place(cast.player({1, 1}), "P");
    const auto late = place(cast.valet({5, 4}), "late");
    const auto second = place(cast.valet({6, 4}), "second");
    const auto company = place(cast.valet({1, 1}), "company");
    const auto stranger = place(cast.enemy({7, 0}), "stranger");
    auto gone = cast.valet({0, 4});
    host.keys[late->id()] = {0, true};
    host.keys[second->id()] = {2, false};
    host.keys[company->id()] = {9, false};

    std::vector<actor_t> actors{stranger, late, second, gone, company};
    gone.reset();
    npc_orderer_t(host, *host.hero).sort_valets(actors);

    // company stands on the player's cell; second's key {2} comes before late's {0, late}. The stranger is unordered
    // against every companion, so nobody passes it: it keeps the first place it came in.
    EXPECT_THAT(shown(actors), ElementsAre("stranger", "company", "second", "late", "gone"));
}

// The queue hands the enemies out in the order of the whole sort, on floors crowded enough that most of them touch:
// marks mixed, big slimes among them, facings of every kind, the player in the room or in the corridor, and a part
// of them engaged. Between two picks the units walk away and the engagement changes its mind; the picks that follow
// still come from the floor as it was when the queue started.
TEST_F(NpcOrder, TheQueueGivesTheOrderOfTheWholeSortOnCrowdedFloors) {
    std::uint32_t seed = 12345;
    const auto draw = [&seed](std::uint32_t below) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % below;
    };
    bool engaged_odd = true;
    engagement_rule() = [&](unit::unit_t& unit, unit::unit_t&) { return (unit.id() % 2 == 1) == engaged_odd; };
    for (int floor = 0; floor < 60; ++floor) {
        host.unit_map.clear();
        host.hero = cast.player({static_cast<std::int32_t>(draw(8)), static_cast<std::int32_t>(draw(5))});
        host.add(host.hero);
        std::vector<actor_t> actors;
        std::vector<unit::unit_t*> units;
        const std::uint32_t count = 2 + draw(24);
        for (std::uint32_t n = 0; n < count; ++n) {
            const std::uint32_t types[] = {0x000, 0x100, 0x200, 0x300};
            const auto enemy = cast.enemy({static_cast<std::int32_t>(draw(8)), static_cast<std::int32_t>(draw(5))},
                                          static_cast<std::int32_t>(draw(8)), types[draw(4)],
                                          draw(6) == 0 ? test::phase_cast_t::big_slime : test::phase_cast_t::slime);
            host.add(enemy);
            actors.push_back(enemy);
            units.push_back(enemy.get());
        }
        engaged_odd = true;
        std::vector<actor_t> sorted = actors;
        npc_orderer_t(host, *host.hero).sort_enemies(sorted);

        npc_orderer_t queue(host, *host.hero);
        std::vector<const actor_t*> slots;
        for (const actor_t& actor : actors) {
            slots.push_back(&actor);
        }
        queue.start_enemies(slots, units);
        std::vector<actor_t> picked;
        while (const actor_t* next = queue.next_enemy()) {
            picked.push_back(*next);
            // The floor changes under the queue.
            engaged_odd = !engaged_odd;
            for (unit::unit_t* unit : units) {
                unit->rect = {unit->rect.left + 9, unit->rect.top, unit->rect.right + 9, unit->rect.bottom};
            }
        }
        ASSERT_EQ(picked.size(), sorted.size());
        for (std::size_t i = 0; i < sorted.size(); ++i) {
            EXPECT_EQ(picked[i].lock(), sorted[i].lock()) << "floor " << floor << ", place " << i;
        }
    }
}

// The phase's queue over its roster reads the neighbours' cells and hit points anew at every start, although the
// unit map stays as it is. The floor is the one of EnemiesApartGoByMarkSizeAndDistance: paired is before alone
// because far is its neighbour 4 away. With far moved off or down, paired's nearest is 20 away and alone's, big, 10.
TEST_F(NpcOrder, TheQueueReadsCellsAndHitPointsAnewWhileTheUnitMapStays) {
    host.hero = place(cast.player({0, 0}), "P");
    const auto big = place(cast.enemy({0, 3}, 0, 0x200, test::phase_cast_t::big_slime), "big");
    const auto far = place(cast.enemy({7, 0}), "far");
    const auto marked = place(cast.enemy({7, 4}, 0, 0x100), "marked");
    const auto paired = place(cast.enemy({5, 0}), "paired");
    const auto alone = place(cast.enemy({3, 4}), "alone");
    unit_roster_t roster;
    const auto queued = [&] {
        std::vector<const actor_t*> actors;
        std::vector<unit::unit_t*> units;
        roster.visit(host.units(), [&](const std::shared_ptr<unit::object_t>&, const roster_entry_t& entry) {
            if (entry.kind == roster_kind_t::enemy) {
                actors.push_back(entry.weak);
                units.push_back(entry.unit);
            }
        });
        npc_orderer_t queue(host, *host.hero, &roster);
        queue.start_enemies(actors, units);
        std::vector<actor_t> picked;
        while (const actor_t* next = queue.next_enemy()) {
            picked.push_back(*next);
        }
        return shown(picked);
    };
    const std::uint64_t stamp = host.units().stamp();
    EXPECT_THAT(queued(), ElementsAre("marked", "paired", "alone", "far", "big"));

    far->rect = {7, 7, 8, 8};
    EXPECT_THAT(queued(), ElementsAre("marked", "alone", "paired", "far", "big"));

    far->rect = {7, 0, 8, 1};
    (void)far->set_hp(0.0, false);
    ASSERT_LT(far->hp(), 1.0);
    EXPECT_THAT(queued(), ElementsAre("marked", "alone", "paired", "far", "big"));
    EXPECT_EQ(host.units().stamp(), stamp);
}

TEST_F(NpcOrder, EligibilityRefusesTheInanimateTheDoneTheSlowAndTheActed) {
    host.hero = place(cast.player({0, 0}), "P");
    const auto enemy = place(cast.enemy({3, 3}), "E");
    acted_ids_t acted;
    EXPECT_TRUE(npc_eligible(*enemy, false, acted.contains(enemy->id())));

    logic::ai_of(*enemy).acted = true;
    EXPECT_TRUE(npc_eligible(*enemy, false, acted.contains(enemy->id())));
    EXPECT_FALSE(npc_eligible(*enemy, true, acted.contains(enemy->id())));
    logic::ai_of(*enemy).acted = false;

    logic::ai_of(*enemy).phase_done = true;
    EXPECT_FALSE(npc_eligible(*enemy, false, acted.contains(enemy->id())));
    logic::ai_of(*enemy).phase_done = false;

    // The slow counter only counts while the unit holds passive 28: reading it without the passive clears it.
    logic::ai_of(*enemy).passive28_state = -1;
    EXPECT_TRUE(npc_eligible(*enemy, false, acted.contains(enemy->id())));
    EXPECT_EQ(logic::ai_of(*enemy).passive28_state, 0);

    acted.insert(enemy->id());
    EXPECT_FALSE(npc_eligible(*enemy, false, acted.contains(enemy->id())));

    // The player's mark skips the controller's flags.
    EXPECT_TRUE(npc_eligible(*host.hero, true, false));
}

TEST(StableInsertionSort, KeepsEqualsInOrderAndNeverLeavesTheList) {
    std::vector<std::pair<int, char>> items{{2, 'a'}, {1, 'b'}, {2, 'c'}, {1, 'd'}, {0, 'e'}};
    stable_insertion_sort(items, [](const auto& x, const auto& y) { return x.first < y.first; });
    std::string order;
    for (const auto& [key, tag] : items) {
        order += tag;
    }
    EXPECT_EQ(order, "ebdac");
    // A rule that answers true both ways still ends, and within the list.
    std::vector<int> loose{3, 1, 2};
    stable_insertion_sort(loose, [](int, int) { return true; });
    EXPECT_EQ(loose.size(), 3u);
}

} // namespace
} // namespace velmora::battle::turn
