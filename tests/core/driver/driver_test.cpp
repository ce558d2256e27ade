/*
 * Tests the order in which chained jobs start and finish on a stage. Jobs write letters to a
 * shared log, so one string shows the whole schedule. A job pushed onto the stage starts at once,
 * one pushed onto another job follows it, and barriers and joins wait for several chains. The
 * stage is moved on either through the advancers, as in a scene, or directly by play().
 */
#include "core/driver/container.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velmora;

/// Logs its start in upper case and its finish in lower case.
struct job_t final : driver::node_t, driver::has_on_drive_t {
    // The name must be a capital letter, since on_finish() derives the small one from it. With
    // drives at 1 the job finishes the first time it is driven.
    job_t(std::string& log, char name, int drives) : log(log), name(name), drives_left(drives) {}

    void on_start() override { log += name; }
    void on_finish() override { log += static_cast<char>(name - 'A' + 'a'); }
    bool on_drive() override {
        if (--drives_left == 0) {
            finish();
        }
        return finished();
    }

    std::string& log;
    char name;
    int drives_left;
};

class Driver : public testing::Test {
protected:
    std::shared_ptr<job_t> job(char name, int drives = 1) { return std::make_shared<job_t>(log, name, drives); }

    static driver::predicate_t named(char name) {
        return [name](const driver::node_t& node) {
            const auto* job = dynamic_cast<const job_t*>(&node);
            return job && job->name == name;
        };
    }

    /// What happens until the stage is empty or stuck.
    std::string play() {
        // The limit of 50 steps ends the loop when a stopper never lets go; the longest jobs here
        // need 20 drives.
        for (int step = 0; step < 50 && stage->advance(0.5); ++step) {
        }
        return std::exchange(log, {});
    }

    std::string log;
    advancer::container_t advancers;
    // Must stay below the advancers, which its initializer uses; it is also destroyed before them
    // and before the log its jobs refer to.
    std::shared_ptr<driver::container_t> stage = std::make_shared<driver::container_t>(advancers, 0);
};

TEST_F(Driver, RunsAChainInOrderWithTheScenesSteps) {
    stage->set_on_empty([&] { log += '.'; });
    const auto first = stage->push(job('A', 2));
    // Pushing null adds nothing but still returns a place to push onto, so D follows B. C hangs on
    // A as well and runs beside B and D.
    first->push(job('B'))->push(nullptr)->push(job('D'));
    first->push(job('C', 5));
    for (int step = 0; step < 8; ++step) {
        advancers.advance({});
    }
    EXPECT_EQ(log, "AaBCbDdc.");

    first->push(job('E'));
    EXPECT_EQ(log.back(), 'E') << "what is pushed onto a finished node starts at once";
}

TEST_F(Driver, ABarrierWaitsForTheEndsOfAllChainsThatExistAtTheTime) {
    stage->push(job('A'))->push(job('B'));
    stage->push(job('C', 6));
    stage->barrier()->push(job('D'));
    stage->push(job('E', 20));
    // D waits for the chain from A to B and for C, which ends on its sixth drive, but not for E,
    // which came after the barrier.
    EXPECT_EQ(play(), "ACEaBbcDde");

    stage->barrier()->push(job('F'));
    // Even with nothing left to wait for, a barrier lets its follower start only when the stage
    // advances.
    EXPECT_EQ(log, "");
    EXPECT_EQ(play(), "Ff");
}

TEST_F(Driver, APredicateChoosesWholeChains) {
    stage->push(job('A'))->push(job('B'))->push(job('C', 3));
    stage->push(job('X', 20));
    stage->barrier_if(named('B'))->push(job('D'));
    stage->barrier_if(named('Q'))->push(job('E'));
    // Matching B selects the chain it belongs to, up to its end, so D waits for C too. No chain
    // matches Q, so that barrier opens on the first advance and E starts long before X is done.
    EXPECT_EQ(play(), "AXaBEebCcDdx");
}

TEST_F(Driver, JoinsGatherSeveralPlacesIntoOneStopper) {
    // Starts out null and is filled in by the joins, which then share the one stopper.
    std::shared_ptr<driver::stopper_t> stopper;
    stage->push(job('A', 2))->join(stopper);
    stage->push(job('B', 6));
    stage->push(job('X', 20));
    stage->join_if(stopper, named('B'));
    stage->join_if(stopper, named('Q'));
    std::exchange(stopper, nullptr)->push(job('C'));
    // C needs both A and B to end. X was not joined and outlasts it.
    EXPECT_EQ(play(), "ABXabCcx");
}

TEST_F(Driver, AStopperDoesNotWaitForItself) {
    std::shared_ptr<driver::stopper_t> stopper;
    stage->push(job('A', 3));
    stage->join(stopper);
    // By now the stopper is itself on the stage. If the second join made it wait for itself, B
    // would not start and play() would return only "Aa".
    stage->join(stopper);
    stopper.reset();
    stage->barrier()->push(job('B'));
    EXPECT_EQ(play(), "AaBb");
}

TEST_F(Driver, AStopperWaitsUntilWhatItWatchesIsDestroyed) {
    // Holding the finished job keeps the barrier shut, because a stopper watches for destruction
    // and not for the finish. B starts only after held is reset.
    auto held = stage->push(job('A'));
    stage->barrier()->push(job('B'));
    auto token = std::make_shared<int>();
    stage->push(driver::make_driver_stopper(token))->push(job('C'));
    EXPECT_EQ(play(), "Aa");
    EXPECT_FALSE(stage->empty());
    held.reset();
    EXPECT_EQ(play(), "Bb");
    token.reset();
    EXPECT_EQ(play(), "Cc");
    EXPECT_TRUE(stage->empty());
}

TEST_F(Driver, ANodeFinishedBeforeItsTurnIsPassedOver) {
    const auto cancelled = stage->push(job('A'))->push(job('B'));
    cancelled->finish();
    // B is finished but its turn has not come, so C does not start at once; it waits for A as B
    // would have.
    cancelled->push(job('C'));
    EXPECT_EQ(play(), "AbaCc");
    EXPECT_TRUE(stage->empty());
}

TEST_F(Driver, ANodePushedBeforeAWaitingFollowerStartsAheadOfIt) {
    const auto first = stage->push(job('A'));
    const auto later = first->push(job('C'));
    first->push_before(job('B'), later);
    // One that does not wait here: the node goes to the end.
    first->push_before(job('D'), job('X'));
    // B and C start together once A ends, and the letters show their order in the list: B was put
    // ahead of C, and D went to the end.
    EXPECT_EQ(play(), "AaBCDbcd");

    first->push_before(job('E'), later);
    EXPECT_EQ(log, "E") << "what is pushed onto a finished node starts at once";
}

TEST_F(Driver, NothingStartsOnceTheContainerIsGone) {
    const auto survivor = stage->push(job('A'));
    survivor->push(job('B'));
    const std::weak_ptr<driver::node_t> follower = stage->push(job('C'))->push(job('D'));
    stage.reset();
    advancers.advance({});
    survivor->finish();
    // A push onto a survivor still returns the node, but leaves it unattached and unstarted. The
    // log shows that B did not start either, although A finished.
    EXPECT_FALSE(survivor->push(job('E'))->attached());
    EXPECT_TRUE(follower.expired());
    EXPECT_EQ(log, "ACa");
}

} // namespace
