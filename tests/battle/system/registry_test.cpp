#include "battle/system/registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace velmora::battle {
namespace {

using testing::ElementsAre;

/// What the walks ask of a unit.
struct fake_unit_t : std::enable_shared_from_this<fake_unit_t> {
    fake_unit_t(gameid::UNIT_ID unit_id, math::rect_t rect, double hit_points = 10)
        : unit_id(unit_id), rect(rect), hit_points(hit_points) {}
    [[nodiscard]] gameid::UNIT_ID id() const { return unit_id; }
    [[nodiscard]] const math::rect_t& area() const { return rect; }
    [[nodiscard]] double hp() const { return hit_points; }

    gameid::UNIT_ID unit_id;
    math::rect_t rect;
    double hit_points;
};
using registry_t = basic_unit_registry_t<fake_unit_t>;

std::vector<gameid::UNIT_ID> visited(registry_t& registry) {
    std::vector<gameid::UNIT_ID> ids;
    registry.for_each_unit([&ids](fake_unit_t& unit) { ids.push_back(unit.id()); });
    return ids;
}

TEST(Registry, WalksInIdOrderAndStopsAtTheFirstAnswer) {
    registry_t registry;
    EXPECT_TRUE(visited(registry).empty());
    auto c = std::make_shared<fake_unit_t>(30, math::rect_t{0, 0, 1, 1});
    auto a = std::make_shared<fake_unit_t>(10, math::rect_t{1, 0, 2, 1});
    auto b = std::make_shared<fake_unit_t>(20, math::rect_t{2, 0, 3, 1});
    registry.add(c);
    registry.add(a);
    registry.add(b);
    EXPECT_THAT(visited(registry), ElementsAre(10, 20, 30));
    EXPECT_EQ(registry.find(20), b);

    std::vector<gameid::UNIT_ID> asked;
    EXPECT_TRUE(registry.any_unit([&asked](fake_unit_t& unit) {
        asked.push_back(unit.id());
        return unit.id() == 20;
    }));
    EXPECT_THAT(asked, ElementsAre(10, 20));
    EXPECT_FALSE(registry.any_unit([](fake_unit_t&) { return false; }));
    EXPECT_EQ(registry.visit_depth(), 0);
}

TEST(Registry, OnlyTheOutermostWalkDropsUnitsThatAreGone) {
    registry_t registry;
    auto a = std::make_shared<fake_unit_t>(1, math::rect_t{});
    auto b = std::make_shared<fake_unit_t>(2, math::rect_t{});
    auto c = std::make_shared<fake_unit_t>(3, math::rect_t{});
    registry.add(a);
    registry.add(b);
    registry.add(c);
    b.reset();

    // A nested walk steps over the gone unit and keeps its entry; the outer walk removes a unit while it walks.
    std::vector<gameid::UNIT_ID> inner;
    registry.for_each_unit([&](fake_unit_t& unit) {
        if (unit.id() == 1) {
            inner = visited(registry);
            EXPECT_EQ(registry.size(), 3u);
            registry.remove(3);
            EXPECT_EQ(registry.size(), 3u);
        }
    });
    EXPECT_THAT(inner, ElementsAre(1, 3));
    // The outer walk dropped both: the gone unit and the removed one.
    EXPECT_EQ(registry.size(), 1u);
    EXPECT_FALSE(registry.find(3));
    registry.remove(1);
    EXPECT_EQ(registry.size(), 0u);
}

TEST(Registry, LiveIdsAreThoseOfUnitsStandingWithAHitPoint) {
    registry_t registry;
    auto first = std::make_shared<fake_unit_t>(1, math::rect_t{4, 4, 5, 5});
    auto down = std::make_shared<fake_unit_t>(2, math::rect_t{4, 4, 6, 6}, 0.5);
    auto asker = std::make_shared<fake_unit_t>(3, math::rect_t{4, 4, 5, 5});
    for (const auto& unit : {first, down, asker}) {
        registry.add(unit);
    }
    std::vector<gameid::UNIT_ID> live;
    collect_live_unit_ids(registry, live);
    EXPECT_THAT(live, ElementsAre(1, 3));
}

TEST(TurnTp, FoldsEachRecordHeldNTimesAboveItsFloor) {
    struct case_t {
        std::int32_t increment, floor, step, count, result;
    };
    for (const auto& [increment, floor, step, count, result] : {
             case_t{20, 0, 5, 2, 30},
             case_t{20, 40, 5, 2, 40},
             case_t{20, 15, -10, 1, 15},
             case_t{20, 5, -10, 1, 10},
             case_t{INT_MAX, 0, INT_MAX, 2, INT_MAX},
             case_t{0, INT_MIN, INT_MIN, 3, INT_MIN},
         }) {
        EXPECT_EQ(fold_tp_increment(increment, floor, step, count), result);
    }
}

} // namespace
} // namespace velmora::battle
