/*
 * Drives the acting order with a fake companion type whose key, kind and hit points the tests can
 * change at will. The tests own the companions through shared pointers and enter them one by one
 * or as a batch. They then read the order back as a list of ids from a walk, or by stepping from
 * one companion to the next. An entry keeps the key it was entered under, so a key edited directly
 * on a companion moves nothing until renumbering. The last test covers a separate cache of passive
 * flags, which is computed on demand.
 */
#include "battle/system/valet_order.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace velmora::battle {
namespace {

using testing::ElementsAre;
using key_t = unit::order_key_t;

struct fake_valet_t {
    fake_valet_t(gameid::UNIT_ID number, key_t key, std::int32_t kind = 0, double hit_points = 10)
        : number(number), order_key(key), kind(kind), hit_points(hit_points) {}
    [[nodiscard]] gameid::UNIT_ID id() const { return number; }
    [[nodiscard]] double hp() const { return hit_points; }

    gameid::UNIT_ID number;
    key_t order_key;
    std::int32_t kind;
    double hit_points;
};
using order_t = valet_order_t<fake_valet_t>;
using valet_ptr = std::shared_ptr<fake_valet_t>;

order_t make_order() {
    // The order learns a companion's kind only through this function, which is what later makes
    // the search by kind work.
    return order_t{[](const fake_valet_t& valet) { return valet.kind; }};
}

std::vector<gameid::UNIT_ID> walked(order_t& order) {
    std::vector<gameid::UNIT_ID> ids;
    order.for_each([&ids](fake_valet_t& valet) { ids.push_back(valet.id()); });
    return ids;
}

valet_ptr valet(gameid::UNIT_ID number, std::uint32_t position, bool tie = false, std::int32_t kind = 0) {
    // Hit points keep their default of 10, so a companion made here counts as living until a test
    // lowers them.
    return std::make_shared<fake_valet_t>(number, key_t{position, tie}, kind);
}

TEST(ActingOrder, ATakenKeyGoesAfterTheLastAndBatchesFollowTheLast) {
    auto order = make_order();
    auto a = valet(1, 4);
    auto b = valet(2, 7, true);
    auto c = valet(3, 4);
    order.register_valet(a);
    order.register_valet(b);
    order.register_valet(c);
    // c asks for position 4, which a holds. The last key is b's {7, true}, so c gets position 8
    // and also takes over the tie flag, and the new key is written back to the companion.
    EXPECT_EQ(c->order_key, (key_t{8, true}));
    EXPECT_EQ(order.key_of(3), (key_t{8, true}));
    EXPECT_THAT(walked(order), ElementsAre(1, 2, 3));

    // Entering an entered companion again only refreshes its indexes.
    order.register_valet(a);
    EXPECT_EQ(order.size(), 3u);

    auto empty = make_order();
    auto d = valet(4, 0);
    auto e = valet(5, 0);
    // The null entry is skipped and uses up no number: d gets 1 and e gets 2, whatever keys they
    // came with.
    std::vector<valet_ptr> batch{d, nullptr, e};
    empty.enlist(batch);
    EXPECT_EQ(d->order_key, (key_t{1, false}));
    EXPECT_EQ(e->order_key, (key_t{2, false}));
    EXPECT_THAT(walked(empty), ElementsAre(4, 5));
}

TEST(ActingOrder, FirstGroupByUnsignedPositionThenTheTiedGroup) {
    auto order = make_order();
    // 2147483648 is 2 to the power of 31 and would be negative as a signed number, ahead of 1.
    // Compared unsigned it follows 5, and the tied companion comes last although its position is
    // 1.
    std::vector<valet_ptr> batch{valet(1, 1, true), valet(2, 5), valet(3, 2147483648u), valet(4, 1)};
    for (const auto& v : batch) {
        order.register_valet(v);
    }
    EXPECT_THAT(walked(order), ElementsAre(4, 2, 3, 1));
}

TEST(ActingOrder, RenumberingMovesAChangedKeyAndMakesKeysIncrease) {
    auto order = make_order();
    auto a = valet(1, 1);
    auto b = valet(2, 2);
    auto c = valet(3, 3);
    for (const auto& v : {a, b, c}) {
        order.register_valet(v);
    }
    c->order_key = {1, false};
    order.renumber();
    // c and a share position 1; the stable sort keeps a's entry first, then c follows at 2 and b moves to 3.
    EXPECT_THAT(walked(order), ElementsAre(1, 3, 2));
    EXPECT_EQ(c->order_key, (key_t{2, false}));
    EXPECT_EQ(b->order_key, (key_t{3, false}));
    EXPECT_EQ(order.key_of(2), (key_t{3, false}));

    // Position 0 is free, so c keeps it; a stays at 1 behind it, and b comes last.
    c->order_key = {0, false};
    order.renumber();
    EXPECT_THAT(walked(order), ElementsAre(3, 1, 2));
    EXPECT_EQ(a->order_key, (key_t{1, false}));
}

TEST(ActingOrder, OnlyTheOutermostWalkErasesCompanionsThatAreGone) {
    auto order = make_order();
    auto a = valet(1, 1);
    auto b = valet(2, 2);
    auto c = valet(3, 3);
    for (const auto& v : {a, b, c}) {
        order.register_valet(v);
    }
    std::vector<gameid::UNIT_ID> inner;
    order.for_each([&](fake_valet_t& unit) {
        if (unit.id() == 1) {
            // This drops the only owner of b in the middle of the outer walk. The inner walk
            // passes over the dead entry but leaves it in place, so the size is still 3 until the
            // outer walk ends.
            b.reset();
            inner = walked(order);
            EXPECT_EQ(order.size(), 3u);
        }
    });
    EXPECT_THAT(inner, ElementsAre(1, 3));
    EXPECT_EQ(order.size(), 2u);
    EXPECT_EQ(order.depth(), 0);
}

TEST(ActingOrder, LooksUpByKindAndStepsThroughTheLivingInOrder) {
    auto order = make_order();
    auto a = valet(1, 1, false, 100);
    auto b = valet(2, 2, false, 200);
    auto c = valet(3, 3, false, 300);
    // Half a hit point does not count as living, so b is left out of the count and of the steps
    // that ask for the living.
    b->hit_points = 0.5;
    for (const auto& v : {a, b, c}) {
        order.register_valet(v);
    }
    EXPECT_EQ(order.count_living(), 2);
    EXPECT_EQ(order.of_kind(200, false), b);
    EXPECT_EQ(order.of_kind(200, true), nullptr);
    EXPECT_EQ(order.of_kind(0, false), nullptr);
    EXPECT_EQ(order.next(1, true), c);
    EXPECT_EQ(order.next(1, false), b);
    EXPECT_EQ(order.next(3, false), nullptr);
    EXPECT_EQ(order.previous(3, true), a);
    bool entered = false;
    EXPECT_EQ(order.previous(1, false, &entered), nullptr);
    EXPECT_TRUE(entered);
    // Id 9 was not entered, so the flag that the call before set to true must be written back to
    // false. The null result alone cannot tell this from having nobody in front.
    EXPECT_EQ(order.previous(9, false, &entered), nullptr);
    EXPECT_FALSE(entered);
    a->hit_points = 0;
    EXPECT_EQ(order.first(true), c);
    EXPECT_EQ(order.first(false), a);
    // The predicate names the companions to leave out, not those to keep.
    EXPECT_THAT(order.in_order(false, [](const fake_valet_t& v) { return v.id() == 2; }), ElementsAre(a, c));
    // A key changed elsewhere keeps the entry it was entered under until the order is renumbered.
    a->order_key = {50, false};
    EXPECT_EQ(order.next(1, false), b);
}

TEST(PlayerPassiveCache, AResetRecomputesEvenForALevelFieldOfZero) {
    player_passive_cache_t cache;
    std::int32_t computed = 0;
    const auto compute = [&computed] {
        ++computed;
        // The second flag is true only from the second computation on, so it shows whether an
        // answer is fresh or kept.
        return player_passive_cache_t::flags_t{true, computed > 1};
    };
    EXPECT_TRUE(cache.get(0, compute).passive_152);
    EXPECT_FALSE(cache.get(0, compute).passive_153);
    EXPECT_EQ(computed, 1);
    // A reset must forget the kept level as well as the flags: the next call asks for level 0
    // again and still has to compute.
    cache.reset();
    EXPECT_TRUE(cache.get(0, compute).passive_153);
    EXPECT_EQ(computed, 2);
    static_cast<void>(cache.get(3, compute));
    EXPECT_EQ(computed, 3);
}

} // namespace
} // namespace velmora::battle
