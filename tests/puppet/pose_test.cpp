/*
 * Tests how one pose is chosen among several requests. The comparison ranks two priorities, and
 * the list applies it to the requests whose handles are still held, so releasing a handle is what
 * withdraws a request.
 */
#include "puppet/pose.h"

#include <gtest/gtest.h>

namespace {

using velmora::puppet::more_urgent;
using velmora::puppet::pose_list_t;

TEST(PosePriority, SmallerIsMoreUrgentAndNegativeIsWeakest) {
    struct case_t {
        int priority;
        int than;
        bool urgent;
    };
    // Damage 0, freeze 1, dead 2, cast 3, hug and run 5, stand 6, hungry 7; a fallback pose is -1.
    const case_t cases[] = {{0, 1, true},  {1, 6, true},  {2, 6, true},   {6, 2, false},  {6, 6, false},
                            {7, 6, false}, {6, -1, true}, {-1, 7, false}, {-1, -5, false}};
    for (const auto& [priority, than, urgent] : cases) {
        EXPECT_EQ(more_urgent(priority, than), urgent) << priority << " over " << than;
    }
}

TEST(PoseList, ShowsTheMostUrgentLiveRequestAndTheLatestOfEquals) {
    pose_list_t list;
    EXPECT_EQ(list.winner(), nullptr);
    auto fallback = list.push("IDLE", {}, 0x80007fff, true, false, -1, false);
    auto stand = list.push("STAND", {}, 1, true, false, 6, false);
    EXPECT_EQ(list.winner(), stand);
    auto dead = list.push("DEAD", {}, 7, false, true, 2, true);
    auto freeze = list.push("FREEZE", {}, 4, false, false, 1, false);
    EXPECT_EQ(list.winner(), freeze);
    // Dropping the last handle ends the request; the list itself does not keep it alive, and the
    // next most urgent one wins at once.
    freeze.reset();
    EXPECT_EQ(list.winner(), dead);
    dead.reset();
    auto second_stand = list.push("STAND", {}, 3, true, false, 6, false);
    EXPECT_EQ(list.winner(), second_stand) << "the latest of equally urgent requests";
    second_stand.reset();
    stand.reset();
    EXPECT_EQ(list.winner(), fallback);
    EXPECT_EQ(list.live_count(), 1u);
}

TEST(PoseList, RefusesDuplicatesOnlyWhenAsked) {
    pose_list_t list;
    const auto first = list.push("STAND", {}, 1, true, false, 6, false);
    // Same name, key and loop flag: the existing request is handed back instead of a second one.
    EXPECT_EQ(list.push("STAND", {}, 1, true, false, 6, false), first);
    // This handle is a temporary, so its request is gone again before the next push.
    EXPECT_NE(list.push("STAND", {}, 1, false, false, 6, false), first) << "another loop flag";
    EXPECT_NE(list.push("STAND", {}, 2, true, false, 6, false), first) << "another key";
    const auto allowed = list.push("STAND", {}, 1, true, true, 6, false);
    EXPECT_NE(allowed, first);
    EXPECT_EQ(list.winner(), allowed);
}

} // namespace
