// Who speaks when: lines of immediate kinds play at once, the others wait their speaker's turn of 0.25 s.

#include "core/scene/core.h"
#include "interface/actor/speaker.h"
#include "puppet/support/stage_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace velmora;
using namespace velmora::Interface;
using sound::voice_t;

class Speaker : public test::puppet_stage_t {
protected:
    Speaker() {
        speaker_busy_until().clear();
        speaker_hooks() = {
            .play_any =
                [this](std::span<const voice_t> candidates) {
                    played.push_back(candidates.front());
                    return sound::played_voice_t{buffer, candidates.front()};
                },
            .play_one =
                [this](const voice_t& voice) {
                    played.push_back(voice);
                    return buffer;
                },
            .play_sound = [this](std::u16string_view name) { sounds.emplace_back(name); },
            .now = [this] { return now; },
        };
    }
    ~Speaker() override {
        speaker_hooks() = {};
        speaker_busy_until().clear();
    }

    /// Advances the scene with the clock.
    void tick(double seconds) {
        now += seconds;
        frame(seconds);
    }

    core::core_t& core() { return layer().core; }

    double now = 100;
    std::shared_ptr<sound::buffer_t> buffer =
        std::make_shared<sound::buffer_t>(sound::kind_t::voice, u"V", false, audio::pcm_t{});
    std::vector<voice_t> played;
    std::vector<std::u16string> sounds;
};

TEST_F(Speaker, QueuedLinesOfOneSpeakerPlayAQuarterSecondApart) {
    speak_voice(core(), {7, 1, 20}, {});
    speak_voice(core(), {7, 2, 20}, {});
    EXPECT_THAT(played, testing::ElementsAre(voice_t{7, 1, 20}));
    tick(0.125);
    EXPECT_EQ(played.size(), 1u);
    tick(0.125);
    EXPECT_THAT(played, testing::ElementsAre(voice_t{7, 1, 20}, voice_t{7, 2, 20}));
    EXPECT_DOUBLE_EQ(speaker_busy_until()[7], 100.5);
}

TEST_F(Speaker, ImmediateLinesPlayWhileTheSpeakerIsBusyAndKeepItBusy) {
    speaker_busy_until()[7] = 100.1;
    speak_voice(core(), {7, 1, 3}, {});
    EXPECT_THAT(played, testing::ElementsAre(voice_t{7, 1, 3}));
    EXPECT_DOUBLE_EQ(speaker_busy_until()[7], 100.25);
    // Kinds 0 and speakers 0 name no line.
    speak_voice(core(), {0, 1, 3}, {});
    speak_voice(core(), {7, 1, 0}, {});
    EXPECT_EQ(played.size(), 1u);
}

TEST_F(Speaker, KindsThirtyThreeAndFourAreAccompaniedAndReactionsFollow) {
    const voice_reactions_t reactions{{33, {9, 20}}, {34, {8, 5}}};
    speak_voice(core(), {7, 1, 33}, reactions);
    EXPECT_THAT(sounds, testing::ElementsAre(u"sc025"));
    // The answer of a queued kind waits for the busy time that the line gave its responder.
    EXPECT_THAT(played, testing::ElementsAre(voice_t{7, 1, 33}));
    tick(0.25);
    EXPECT_THAT(played, testing::ElementsAre(voice_t{7, 1, 33}, voice_t{9, 0, 20}));
    // An answer of an immediate kind comes at once.
    speak_voice(core(), {6, 1, 34}, reactions);
    EXPECT_THAT(played,
                testing::ElementsAre(voice_t{7, 1, 33}, voice_t{9, 0, 20}, voice_t{6, 1, 34}, voice_t{8, 0, 5}));
}

TEST_F(Speaker, CandidateListsPlayOneImmediateAndQueueTheRestBySpeaker) {
    speaker_busy_until()[4] = 100.2;
    std::vector<voice_t> lines{{3, 1, 20}, {5, 1, 3}, {4, 1, 20}, {5, 2, 4}};
    speak_voices(core(), lines, {});
    // One of the immediate pair, then speaker 3's line, free; speaker 4 is busy and waits.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_TRUE(played[0] == (voice_t{5, 1, 3}) || played[0] == (voice_t{5, 2, 4}));
    EXPECT_EQ(played[1], (voice_t{3, 1, 20}));
    tick(0.25);
    EXPECT_EQ(played.back(), (voice_t{4, 1, 20}));
    // The emptied speaker leaves the scene, and the next queued line makes another.
    tick(0.25);
    EXPECT_FALSE(speak_t::instance(core())->queues_for(4));
}

} // namespace
