/*
 * Checks the kinds that write a text line and the kinds that keep a reservation until it is
 * released. Message lines draw item names from a memory shared by the whole process, so the
 * fixture empties it around each test. Reservations are kept in the dungeon record: a first use
 * stores one with a timer, and a later use with a duration of -1 and the same id takes it out and
 * carries out its effect.
 */
#include "battle/kinds/kind_floor_fixture.h"
#include "battle/kinds/kind_lines.h"
#include "battle/kinds/message_kinds.h"
#include "foundation/system/elapsed.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

namespace velmora::battle::logic {
namespace {

using math::point_t;

constexpr std::uint32_t potion = 0x02000010;
constexpr gameid::SKILL_ID speech = 0x10000201;

class Messages : public test::kinds_test_t {
protected:
    Messages() : kinds_test_t({"#####", "#111#", "#####"}) {
        store.data.put_document(u"btText", R"({"1": {"256": "Hero"},
            "2": {"40": "<unit> shows <item> and <item2>", "41": "<unit> speaks"}})");
        // The memory is global. Entries left by another test would fill placeholders here and
        // upset the size check.
        message_memory().clear();
    }
    ~Messages() override { message_memory().clear(); }

    // The text number goes to params[0] and the log style to params[2]. Text 0 means there is
    // nothing to write.
    info::skillinf_t line(std::int32_t text, std::int32_t style) {
        info::skillinf_t made{.id = speech, .kind = 69};
        made.params[0] = text;
        made.params[2] = style;
        return made;
    }
    // The item id is the same potion for each entry, so a line can show Herb only by taking the
    // remembered text and not by looking up the id.
    static message_memory_t::entry_t entry(double time, std::uint32_t owner, std::u16string text) {
        return {time, owner, potion, placeholder_t::item, u"[ffff40]", std::move(text)};
    }
};

TEST_F(Messages, ALineTakesTheRememberedItemsOfItsOwnerInOrderAndForgetsThem) {
    const auto hero = player({1, 1}, 0);
    // Read once, so the hero's two entries carry exactly the same time. The ages of 29 and 31
    // seconds leave a second of slack on each side of the limit for the time the test itself
    // takes.
    const double now = ElapsedSeconds();
    // Two entries of the same instant are two entries.
    message_memory().remember(entry(now, test::hero, u"Potion"));
    message_memory().remember(entry(now, test::hero, u"Herb"));
    message_memory().remember(entry(now - 31, 0x100000, u"old"));
    message_memory().remember(entry(now - 29, 0x100000, u"recent"));
    use_t use(hero, line(40, 3));
    use.request.item_id = potion;
    EXPECT_TRUE(use.make<message_t>()->before_compute(use.targets));
    EXPECT_EQ(use.lines(), std::vector<std::u16string>{u"[80ffff]Hero[] shows [ffff40]Potion[] and [ffff40]Herb[]"});
    const auto logged = test::records_of<act::log_line_t>(*use.order);
    ASSERT_EQ(logged.size(), 1u);
    // The style of 3 is passed on unchanged as the kind of the log line.
    EXPECT_EQ(logged[0]->kind, 3);
    // The other owner's entry of 31 seconds ago is gone, the one of 29 seconds stays.
    EXPECT_EQ(message_memory().size(), 1u);
}

TEST_F(Messages, AStyleOutsideTheLogsKindsWritesAPlainLogLineAndNoTextWritesNothing) {
    const auto hero = player({1, 1}, 0);
    use_t styled(hero, line(41, 9));
    EXPECT_TRUE(styled.make<message_t>()->before_compute(styled.targets));
    const auto logged = test::records_of<act::log_line_t>(*styled.order);
    ASSERT_EQ(logged.size(), 1u);
    // Style 9 is replaced by kind 5 and the line is still written.
    EXPECT_EQ(logged[0]->kind, 5);
    use_t silent(hero, line(0, 3));
    EXPECT_TRUE(silent.make<message_t>()->before_compute(silent.targets));
    // The call succeeds without a text, but nothing is added to the order.
    EXPECT_TRUE(silent.order->suborders.empty());
}

class Reservations : public test::kinds_test_t {
protected:
    Reservations() : kinds_test_t({"#####", "#111#", "#111#", "#####"}) {}

    // A duration of -1 releases what an earlier use kept. An id of 0 means the reservation has
    // none of its own.
    info::skillinf_t line(std::int32_t id, std::int32_t duration, std::int32_t objects = 0) {
        info::skillinf_t made{.id = static_cast<std::int32_t>(0x10800301u)};
        made.params[0] = id;
        made.params[1] = duration;
        made.params[2] = objects;
        return made;
    }
    // N picks the kind of reservation: 1 is kept as plain, 2 as floor_objects, and 3 takes the
    // user itself off the floor. The order handed out points into a use owned by the list below,
    // so it stays valid through later runs.
    template <std::int32_t N>
    void run(const std::shared_ptr<unit::unit_t>& by, const info::skillinf_t& made, act::action_t** order = nullptr) {
        uses.push_back(std::make_unique<use_t>(by, made));
        EXPECT_TRUE(uses.back()->template make<reserve_t<N>>()->before_compute(uses.back()->targets));
        if (order) {
            *order = uses.back()->order.get();
        }
    }
    std::vector<std::unique_ptr<use_t>> uses;
};

TEST_F(Reservations, AReservationKeepsItsTimerItsIdOrTheSkillsAndItsValues) {
    const auto slime = enemy({2, 1});
    run<2>(slime, line(0, 3, test::statue));
    run<1>(slime, line(77, 2000000000));
    // A reference to the live record, so the size checks further down see the effect of each
    // release.
    const auto& kept = data::dung2_record().reservations;
    ASSERT_EQ(kept.size(), 2u);
    const auto& floor_objects = kept.find(data::reserve_t::kind_t::floor_objects)->second;
    // A duration of 3 is kept as a timer of 7. The huge duration below ends at the largest int
    // instead of wrapping to a negative timer.
    EXPECT_EQ(floor_objects.timer, 7);
    // No id of its own: the skill's, without bit 23.
    EXPECT_EQ(floor_objects.action_id, 0x10000301);
    EXPECT_EQ(floor_objects.owner_id, static_cast<std::int32_t>(slime->id()));
    EXPECT_EQ(floor_objects.parameters[0], test::statue);
    EXPECT_EQ(kept.find(data::reserve_t::kind_t::plain)->second.timer, 2147483647);

    // A release without an id finds nothing kept under the skill's id.
    run<2>(slime, line(0, -1));
    EXPECT_EQ(kept.size(), 2u);
    run<1>(slime, line(77, -1));
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(Reservations, ReleasingTakesTheNamedObjectsAwayAndBringsTheAbsentOwnerBack) {
    const auto slime = enemy({2, 1}, 3);
    // A floor object of the statue's race, the one the reservation names. It lies on the floor
    // with an id that the erase record must repeat.
    world.lowers.push_back(unit::make_ltrap(nullptr, 0x02000100, info::find_unitinf(test::statue), {1, 2}, false,
                                            unit::ltrap_t::no_remaining, 0));
    run<2>(slime, line(5, 3, test::statue));
    act::action_t* release = nullptr;
    run<2>(slime, line(5, -1), &release);
    EXPECT_TRUE(world.lowers.empty());
    const auto erased = test::records_of<act::erase_actors_t>(*release);
    ASSERT_EQ(erased.size(), 1u);
    EXPECT_EQ(erased[0]->ids, std::vector<gameid::UNIT_ID>{0x02000100});

    act::action_t* hidden = nullptr;
    run<3>(slime, line(6, 2), &hidden);
    // While reserved, the owner waits on a cell outside the floor, and the order shows it there
    // too.
    EXPECT_EQ(slime->rect, (cell_rect_t{-100, -100, -99, -99}));
    EXPECT_EQ(hidden->user.shown_area, slime->rect);
    // Another unit took the saved cell: the owner comes back on the first free cell around it.
    const auto other = enemy({2, 1});
    act::action_t* returned = nullptr;
    run<3>(slime, line(6, -1), &returned);
    EXPECT_EQ(returned->user.shown_area, slime->rect);
    EXPECT_NE(slime->rect.origin(), (point_t{2, 1}));
    EXPECT_NE(slime->rect.origin(), (point_t{-100, -100}));
    EXPECT_TRUE(rects_adjacent(slime->rect, other->rect));
    EXPECT_TRUE(data::dung2_record().reservations.empty());

    // Back already: a release leaves it where it stands.
    run<3>(slime, line(8, 2));
    // Moves the owner back by hand while its reservation is still running, so the release finds it
    // on the floor.
    place_unit(*slime, {3, 2});
    run<3>(slime, line(8, -1));
    EXPECT_EQ(slime->rect.origin(), (point_t{3, 2}));
}

} // namespace
} // namespace velmora::battle::logic
