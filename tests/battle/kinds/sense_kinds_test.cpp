/*
 * Tests the kinds that switch the floor's senses on and off, ask for a retreat, and queue or hand
 * over a further skill. Each test builds a use with the fixture, runs the action's before or after
 * step directly, then compares the floor state, the log lines and the records of the act order.
 * Senses are bits: flag_words[permanent_senses] holds those that stay for good, condition_pairs
 * the timed ones, and flag_words[0] the union of both. State carries over between the steps of one
 * test, so their order matters.
 */
#include "battle/act/actor_suborders.h"
#include "battle/act/hud_suborders.h"
#include "battle/act/marker_suborders.h"
#include "battle/kinds/follow_up_kinds.h"
#include "battle/kinds/sense_kinds.h"
#include "battle/kinds/state_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/lower.h"
#include "data/tables/skill.h"
#include "store/state/tables.h"

#include <limits>

namespace velmora::battle::kinds {
namespace {

// As the turn count of a sensing line, this value means for good: the bits go to the permanent
// word and no timed entry is added.
constexpr std::int32_t forever = std::numeric_limits<std::int32_t>::max();
// As the third parameter of a sensing line, this value leaves the floor's turn allowance alone.
constexpr std::int32_t unchanged = std::numeric_limits<std::int32_t>::min();

class SenseKinds : public test::state_kinds_t {
protected:
    SenseKinds() {
        texts(R"({"7": "all is known", "292": "sensed <str>"})", "{}",
              R"({"297": ", ", "298": "foes", "299": "items", "300": "traps", "301": "stairs", "302": "walls",
                  "303": "gold"})");
        // The pointer leads to the fixture's own floor, so the tests read the kinds' changes
        // straight from it.
        kind_services().floor_setting = [this] { return &floor; };
        kind_services().floor_turn_allowance = [this] { return allowance; };
        kind_services().set_floor_turn_allowance = [this](std::int32_t value) { allowance = value; };
        // The raw pointers are made anew for each call; traps keeps the ownership.
        kind_services().floor_traps = [this] {
            std::vector<unit::ltrap_t*> out;
            for (const auto& trap : traps) {
                out.push_back(trap.get());
            }
            return out;
        };
    }

    bool before(const std::shared_ptr<unit::unit_t>& user, const info::skillinf_t& definition,
                std::vector<std::u16string>* lines = nullptr) {
        // Runs only the before step, with no targets. The cast to a reference throws for a kind
        // that has no such step, which fails the test.
        auto made = use(user, definition);
        const bool answer = dynamic_cast<logic::has_global_before_compute_t&>(*made.action).before_compute({});
        if (lines) {
            *lines = made.lines();
        }
        // The lines are read before this move, which takes the order out of made. Keeping the use
        // in last lets the test look at its records afterwards and decide when the use is
        // destroyed.
        last = std::move(made);
        return answer;
    }

    global_state_t floor;
    std::int32_t allowance = 3;
    std::vector<std::shared_ptr<unit::ltrap_t>> traps;
    use_t last;
};

TEST_F(SenseKinds, SensesAreNamedInTheirOwnOrder) {
    EXPECT_EQ(sense_names(0b1111110), u"foes, items, traps, walls, gold");
    EXPECT_EQ(sense_names(1u << 4 | 1u << 1), u"foes, stairs");
    // Bit 0 has no name of its own; as the log shows further down, it gets a whole line instead.
    EXPECT_EQ(sense_names(1u << 0), u"");
}

TEST_F(SenseKinds, SensingTurnsSensesOnForSomeTurnsOrForGood) {
    std::vector<std::u16string> lines;
    // For three turns: a timed entry, and the combined word holds it.
    ASSERT_TRUE(before(player(), line(16, {1 << 1, 3, unchanged}), &lines));
    // The parameters of the line are the sense bits, the number of turns and the turn allowance:
    // here bit 1, 3 turns and no change.
    ASSERT_EQ(floor.condition_pairs.size(), 1u);
    EXPECT_EQ(floor.condition_pairs[0].turns, 3);
    EXPECT_EQ(floor.flag_words[0], 1u << 1);
    EXPECT_EQ(floor.flag_words[permanent_senses], 0u);
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"sensed foes"}));
    ASSERT_EQ(last.records<act::update_marker_t>().size(), 1u);
    EXPECT_EQ(last.records<act::update_marker_t>()[0]->detect, 1 << 1);

    // For good, with a new turn allowance, which the player's is worked out from afresh.
    data::edit_status_data().pending.turn_allowance = 3;
    ASSERT_TRUE(before(player(), line(16, {1 << 2, forever, 5}), &lines));
    EXPECT_EQ(floor.flag_words[permanent_senses], 1u << 2);
    // The timed bit from the first use is still there, so the union is 2 | 4 = 6, while the
    // permanent word holds just 4.
    EXPECT_EQ(floor.flag_words[0], 1u << 1 | 1u << 2);
    EXPECT_EQ(allowance, 5);
    // The pending value was set to 3 beforehand, so that its reset to 0 can be seen.
    EXPECT_EQ(data::status_data().pending.turn_allowance, 0);

    // Everything at once has a line of its own; bits without a name say nothing.
    ASSERT_TRUE(before(player(), line(16, {1, forever, unchanged}), &lines));
    EXPECT_EQ(lines, (std::vector<std::u16string>{u"all is known"}));
    ASSERT_TRUE(before(player(), line(16, {1 << 9, forever, unchanged}), &lines));
    // Each call of before overwrites lines, so an empty list means that this use logged nothing.
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(allowance, 5);

    // What holds for good already is no use to an npc.
    EXPECT_EQ(detector_usefulness(*enemy(), *player(), line(16, {1 << 2, forever})), logic::usefulness_t::useless);
    // Bit 3 is not in the permanent word yet, so the same kind of line is still worth using.
    EXPECT_EQ(detector_usefulness(*enemy(), *player(), line(16, {1 << 3, forever})), logic::usefulness_t::useful);
}

TEST_F(SenseKinds, SensingTrapsRevealsEveryHiddenTrapTheFirstOneFlagged) {
    std::int32_t next = 0x20000300;
    for (const bool hidden : {true, false, true}) {
        traps.push_back(std::make_shared<unit::ltrap_t>(nullptr, next++, nullptr, math::point_t{1, 1}));
        // ext is the hidden mark here: the traps 0x20000300 and 0x20000302 are hidden, the one
        // between them is in plain view and must give no record.
        traps.back()->ext = hidden;
    }
    ASSERT_TRUE(before(player(), line(16, {1 << 3, forever, unchanged})));
    const auto shown = last.records<act::ignite_actor_t>();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]->object, 0x20000300);
    EXPECT_TRUE(shown[0]->first);
    EXPECT_EQ(shown[1]->object, 0x20000302);
    EXPECT_FALSE(shown[1]->first);
    // Each comes to light with its name label.
    const auto labels = last.records<act::footer_so>();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->id, 0x20000300);
    EXPECT_EQ(labels[1]->id, 0x20000302);
    for (const auto& trap : traps) {
        EXPECT_FALSE(trap->ext);
    }
}

TEST_F(SenseKinds, JammingClearsSensesAndDropsTimedEntriesLeftEmpty) {
    floor.flag_words[permanent_senses] = 0b0110;
    // Clearing 0b0010 leaves the first entry with no bits, so it is dropped. The second goes from
    // 0b1010 to 0b1000 and keeps its 2 turns. With the permanent 0b0110 cut to 0b0100, the union
    // is 0b1100.
    floor.condition_pairs = {{4, 0b0010}, {2, 0b1010}};
    ASSERT_TRUE(before(enemy(), line(67, {0b0010})));
    EXPECT_EQ(floor.flag_words[permanent_senses], 0b0100u);
    ASSERT_EQ(floor.condition_pairs.size(), 1u);
    EXPECT_EQ(floor.condition_pairs[0].turns, 2);
    EXPECT_EQ(floor.condition_pairs[0].flags, 0b1000u);
    EXPECT_EQ(floor.flag_words[0], 0b1100u);
    EXPECT_TRUE(last.lines().empty());
    EXPECT_EQ(last.records<act::update_marker_t>().size(), 1u);
}

TEST_F(SenseKinds, ARetreatAsksOnceAndKeepsAResultAlreadySet) {
    // A weak pointer shows who owns the request: it lives while the use in last does and expires
    // once last is replaced.
    std::weak_ptr<const void> request;
    kind_services().retreat_request = [&](std::weak_ptr<const void> counter) { request = std::move(counter); };
    ASSERT_TRUE(before(player(), line(17)));
    EXPECT_EQ(data::result_table().result, 1);
    EXPECT_FALSE(request.expired());
    ASSERT_EQ(last.records<act::discard_object_t<7>>().size(), 1u);
    last = {};
    EXPECT_TRUE(request.expired());

    // The value 3 differs from the 1 that a retreat writes, so an overwrite would show.
    data::edit_result_table().result = 3;
    ASSERT_TRUE(before(player(), line(17)));
    EXPECT_EQ(data::result_table().result, 3);
}

TEST_F(SenseKinds, FollowUpsQueueForThePlayerAndHandOversForAnyone) {
    // The gap at 0x10000901 tells an exact lookup from one that takes the next row.
    store.data.put_table(info::skill_table, {{.id = 0x10000900, .kind = 1}, {.id = 0x10000902, .kind = 1}});
    follow_up_queues_t queues;
    kind_services().follow_up_queues = [&] { return &queues; };
    std::vector<handover_entry_t> handed;
    kind_services().hand_over = [&](handover_entry_t entry) {
        handed.push_back(entry);
        return true;
    };
    // The use is destroyed when this returns, so the skill pointers read from the queue and from
    // handed must not lead into it.
    const auto after = [&](const std::shared_ptr<unit::unit_t>& user, const info::skillinf_t& definition) {
        auto made = use(user, definition);
        return dynamic_cast<logic::has_global_after_compute_t&>(*made.action).after_compute({}, 2);
    };
    const auto hero_unit = player();
    EXPECT_TRUE(after(hero_unit, line(86, {0x10000900})));
    EXPECT_TRUE(after(hero_unit, line(86, {0x10000902})));
    // An id the table lacks (the next one up is not it), and a companion's use, queue nothing.
    EXPECT_FALSE(after(hero_unit, line(86, {0x10000901})));
    EXPECT_FALSE(after(companion(), line(86, {0x10000900})));
    ASSERT_EQ(queues.follow_ups.size(), 2u);
    EXPECT_EQ(queues.follow_ups[0].skill->id, 0x10000900);
    // Only the entry that was queued first carries the mark.
    EXPECT_TRUE(queues.follow_ups[0].first);
    EXPECT_FALSE(queues.follow_ups[1].first);

    EXPECT_TRUE(after(companion(), line(84, {0x10000900, 2})));
    // The parameters are the skill id and the key that is handed over with it; unlike the queue
    // above, this works for companions and enemies too.
    EXPECT_TRUE(after(enemy(), line(84, {0x10000902, 7})));
    EXPECT_FALSE(after(enemy(), line(84, {0x10000901, 9})));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].skill->id, 0x10000900);
    EXPECT_EQ(handed[0].key, 2);
    EXPECT_EQ(handed[1].skill->id, 0x10000902);
    EXPECT_EQ(handed[1].key, 7);
    // Without a scene to take it, nothing is handed over.
    kind_services().hand_over = nullptr;
    EXPECT_FALSE(after(enemy(), line(84, {0x10000900, 2})));
}

} // namespace
} // namespace velmora::battle::kinds
