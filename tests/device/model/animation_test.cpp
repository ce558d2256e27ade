/*
 * Plays the two animations of a small puppet model and checks where its head ends up and which
 * events are reported. Slide moves the head along x at 30 a second for one second, and Rise holds
 * it at a y of 8, so a blended position reveals time and fade weight at once. Update drives
 * everything: it advances the time, calls the event hook and poses the frames. Extra text passed
 * to load adds event records to the model file.
 */
#include "device/model/object.h"
#include "device/support/sound_fixture.h"
#include "device/support/x_models.h"
#include "foundation/support/log_capture.h"
#include "platform/support/near.h"

namespace {

using test::IsAt;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

struct Animation : testing::Test {
    void load(const std::string& more = {}) {
        ASSERT_EQ(D3DObject::Create(test::write_model("puppet.x", test::x_puppet() + more), puppet), S_OK);
        puppet->event_hook = [this](D3DObject&, std::string_view set, const animation_event_t* event) {
            heard.push_back(std::string(set) + ":" + (event ? std::to_string(event->parameter) : "end"));
        };
    }

    // Row 3 of the combined matrix is the translation, which gives the head's position after all
    // parent frames.
    math::vec3_t head_after(double seconds) {
        puppet->Update(seconds);
        return D3DFrame_Find(*puppet->root(), "Head")->combined.row(3);
    }

    std::vector<std::string> heard_in(double seconds) {
        heard.clear();
        puppet->Update(seconds);
        return heard;
    }

    std::shared_ptr<D3DObject> puppet;
    std::vector<std::string> heard;
    test::log_capture_t log;
};

TEST_F(Animation, FindsSetsAndRefusesUnknownOnes) {
    load();
    EXPECT_EQ(puppet->FindAnimation("rISE"), 1);
    EXPECT_EQ(puppet->FindAnimation("Fall"), -1);
    // No animation is set yet, which gives 0, whereas an unknown index gives -1.
    EXPECT_EQ(puppet->GetAnimationPeriod(), 0);
    EXPECT_EQ(puppet->GetAnimationPeriod(1), 1);
    EXPECT_EQ(puppet->GetAnimationPeriod(2), -1);

    EXPECT_TRUE(FAILED(puppet->SetAnimation(2)));
    EXPECT_THAT(log.take(), HasSubstr("\"puppet.x:2:(no anime)\""));
    EXPECT_EQ(puppet->SetAnimation("Fall"), E_FAIL);
    EXPECT_THAT(log.take(), HasSubstr("\"puppet.x:Fall\""));
    EXPECT_EQ(puppet->current_animation(), -1);
}

TEST_F(Animation, CrossFadesFromTheFrozenPose) {
    load();
    puppet->SetAnimation("Slide", 0.5);
    EXPECT_THAT(head_after(0.4), IsAt(12, 0, 0)) << "the first animation does not fade in";

    puppet->SetAnimation("Rise", 5);
    EXPECT_THAT(head_after(0), IsAt(12, 0, 0));
    // Rise lasts one second, so the fade of 5 is cut to 1. After 0.25 a quarter of the way is
    // done: x is 12 * 0.75 and y is 8 * 0.25.
    EXPECT_THAT(head_after(0.25), IsAt(9, 2, 0)) << "the fade is cut to the new set's second";
    EXPECT_THAT(head_after(0.8), IsAt(0, 8, 0));

    puppet->SetAnimation("Slide");
    EXPECT_THAT(head_after(1.1), IsAt(3, 0, 0));
    puppet->SetAnimation("Rise", 1);
    // Slide has looped and stands at 3, yet the fade starts from 30, its last frame, and is half
    // done here.
    EXPECT_THAT(head_after(0.5), IsAt(15, 4, 0)) << "a set that has run past its end fades from its last frame";
}

TEST_F(Animation, ReportsEventsOnEveryPassButNotWhileFadingOut) {
    // The events are listed out of order and come sorted by time, with ties in file order. The
    // second record asks Slide to stop at its end, but the set still loops, so the first record
    // counts.
    load(R"(Events { "Slide"; 0; 3; 15,7,1; 15,7,2; 0,7,3; }  Events { "Slide"; 1; 0; })");
    puppet->SetAnimation("Slide");
    EXPECT_THAT(heard_in(0.95), ElementsAre("Slide:3", "Slide:1", "Slide:2"));
    EXPECT_THAT(heard_in(1.1), ElementsAre("Slide:end", "Slide:3", "Slide:1", "Slide:2", "Slide:end", "Slide:3"));
    puppet->SetAnimation("Rise", 1);
    EXPECT_THAT(heard_in(0.9), IsEmpty());
}

TEST_F(Animation, StopsOnItsLastFrameWhenTheFileOrTheHolderSaysSo) {
    // With no event records, play_once stops Slide. With a record for Rise alone, Slide loops even
    // though play_once is set.
    const std::tuple<const char*, bool, bool> cases[] = {
        {R"(Events { "Slide"; 1; 0; })", false, true},
        {"", true, true},
        {R"(Events { "Rise"; 1; 0; })", true, false},
    };
    for (const auto& [events, play_once, stops] : cases) {
        load(events);
        puppet->play_once = play_once;
        puppet->SetAnimation("Rise");
        puppet->SetAnimation("Slide", 1);
        EXPECT_EQ(heard_in(2.5).size(), stops ? 1 : 2) << events;
        // In all 2.6 seconds have passed: a stopped set stays at 30, and a looping one is at 0.6 *
        // 30.
        EXPECT_THAT(head_after(0.1), IsAt(stops ? 30 : 18, 0, 0)) << events;
    }
}

TEST_F(Animation, HookMaySwitchTheAnimationOrDropTheObject) {
    load();
    puppet->event_hook = [](D3DObject& object, std::string_view, auto) { object.SetAnimation("Rise"); };
    puppet->SetAnimation("Slide");
    EXPECT_THAT(head_after(1.2), IsAt(0, 8, 0));

    // The hook drops the test's pointer to the object while its Update is still running.
    puppet->event_hook = [this](auto&&...) { puppet.reset(); };
    puppet->Update(3);
    EXPECT_EQ(puppet, nullptr);
}

TEST_F(Animation, DuplicateStandsStillUntilItIsGivenItsOwnAnimation) {
    load();
    puppet->SetAnimation("Slide");
    puppet->Update(0.2);
    // From here puppet is the copy and first the original, so head_after reads the copy.
    const std::shared_ptr<D3DObject> first = std::exchange(puppet, puppet->Duplicate());
    EXPECT_THAT(head_after(0.5), IsAt(6, 0, 0));
    puppet->SetAnimation("Rise");
    EXPECT_THAT(head_after(0), IsAt(0, 8, 0));
    puppet = first;
    // The original goes on from 0.2 to 0.3 seconds, untouched by what the copy did.
    EXPECT_THAT(head_after(0.1), IsAt(9, 0, 0));
}

TEST_F(Animation, SoundEventPlaysOrElseGoesToTheHook) {
    const test::sound_device_t sound_device;
    // The wave has to exist before load, because the event's sound is looked up there. Number 13
    // has no file, so that event goes to the hook.
    test::put_wave("sound/se012.wav", test::steady_sound(1000));
    load(R"(Events { "Slide"; 0; 2; 3,0,12; 4,0,13; })");
    const std::shared_ptr<DSSound> sound = puppet->event_records.at("Slide").events.at(0).sound;
    ASSERT_NE(sound, nullptr);

    puppet->SetAnimation("Slide");
    puppet->Update(0.05);
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_THAT(heard_in(0.5), ElementsAre("Slide:13"));
    EXPECT_TRUE(sound->IsPlaying());
}

} // namespace
