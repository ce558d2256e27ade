/*
 * Game sounds and voice lines are played from tiny wave files and judged by the one frame that is
 * mixed. What is heard depends on the file, the level in the settings, the volume asked for, the
 * speaker's volume and an optional boost; a level is 10000 less hundredths of a decibel, so 8000
 * is a tenth. Names lead to buffers in a shared cache, and a caller's list can own the sounds
 * played from them. For voices, a table of records maps a key to a file, and play_voice chooses
 * among candidates by the priority of their category.
 */
#include "device/sound/game_sound.h"
#include "device/sound/voices.h"

#include "content/wave_writer.h"
#include "data/support/data_folder.h"
#include "device/support/sound_fixture.h"
#include "foundation/support/log_capture.h"
#include "foundation/system/seed_source.h"
#include "settings/settings.h"
#include "settings/sound_fades.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <thread>

namespace {

using namespace velmora::sound;
using test::put_wave;
using test::steady_sound;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

class GameSounds : public testing::Test {
protected:
    GameSounds() {
        put_wave("sound/se001.wav", steady_sound(10000, 1));
        put_wave("voice/ms001.wav", steady_sound(1000, 1));
    }

    /// The one frame that the sounds above last.
    test::samples_t heard() { return device.mix(1); }

    test::log_capture_t log;
    test::sound_device_t device;
};

TEST_F(GameSounds, LevelVolumeAndPanMakeWhatIsHeard) {
    struct case_t {
        int level;
        float volume, pan;
        int left, right;
    };
    // A gain of 0.5 is 9.99 dB down, a factor of 0.3166; one of 0.8 is 3.21 dB down, a factor of 0.6910.
    const case_t cases[] = {{10000, 1, 0, 10000, 10000},   {8000, 1, 0, 1000, 1000},       {10000, 0.5, 0, 3166, 3166},
                            {8000, 0.5, 0, 317, 317},      {10000, 1.6F, 0, 13821, 13821}, {10000, 1, 0.5, 3166, 10000},
                            {10000, 1, -0.5, 10000, 3166}, {10000, 1, -3, 10000, 0}};
    // Volume 1.6 is played as two sounds of 0.8, which together give 13821. Level and volume
    // multiply: 8000 and 0.5 leave 10000 * 0.1 * 0.3166 = 317. A positive pan lowers the left
    // side, and -3 acts as a full turn to the left.
    for (const auto& [level, volume, pan, left, right] : cases) {
        settings::sound_levels().sound = level;
        EXPECT_TRUE(play(u"se001", volume, pan));
        EXPECT_THAT(heard(), ElementsAre(left, right)) << level << ' ' << volume << ' ' << pan;
    }
}

TEST_F(GameSounds, AListOwnsItsInstances) {
    instance_list_t instances;
    EXPECT_TRUE(play(u"se001", 1.6F, 0, &instances));
    ASSERT_EQ(instances.size(), 2u);
    EXPECT_EQ(instances[1]->GetVolume(), -321);
    // Each live sound tells which file it plays.
    EXPECT_EQ(instances[0]->GetName(), u"SE001");
    EXPECT_EQ(instances[1]->GetName(), u"SE001");
    // The list holds what keeps the two sounds alive, so clearing it before they are mixed leaves
    // silence.
    instances.clear();
    EXPECT_THAT(heard(), Each(0));
}

TEST_F(GameSounds, WhatCannotBeHeardOrFoundIsQuietlyNotPlayed) {
    test::write_file(test::game_folder() / "sound/bad.ogg", "OggS, but no more");
    for (const char16_t* name : {u"", u"*", u"missing", u"bad"}) {
        EXPECT_FALSE(play(name));
    }
    EXPECT_FALSE(play(u"se001", 0));
    const sound_fade_id_t fade = AddSoundFade(0, {.sound = true});
    EXPECT_FALSE(play(u"se001"));
    EXPECT_FALSE(play_file(kind_t::voice, u"ms001", false, 1, 0));
    EXPECT_THAT(DirectSound::GetBufferList(), IsEmpty());
    EXPECT_EQ(log.take(), "");

    release_fade(fade);
    EXPECT_TRUE(play_file(kind_t::voice, u"ms001", false, 1, 0));
    // A failed name is not remembered as a failure: once the file is whole, the same name plays.
    test::write_file(test::game_folder() / "sound/bad.ogg", test::encode_vorbis(content::make_tone(440, 0.25)));
    EXPECT_EQ(play(u"bad")->duration(), 0.25);
}

TEST_F(GameSounds, VoiceFilesTakeTheirSpeakersVolumeAndTheBoost) {
    settings::volume().voice_power = true;
    settings::sound_levels().voice = 8000;
    // The hook gets the name in upper case. 50 percent takes 1000 to 316.6, and the boost doubles
    // it to 633. In the second call 2 * 50 percent is full volume, level 8000 leaves 100, and the
    // boost makes 200. The effect se001 gets neither the hook's 0 nor the boost.
    set_speaker_volume_hook([](std::u16string_view name, bool) { return name == u"MS001" ? 50 : 0; });
    EXPECT_TRUE(play(u"*ms001"));
    EXPECT_THAT(heard(), Each(633)) << "by name, at the sound-effect level";
    EXPECT_TRUE(play_file(kind_t::voice, u"ms001", false, 2, 0));
    EXPECT_THAT(heard(), Each(200));
    EXPECT_TRUE(play(u"se001"));
    EXPECT_THAT(heard(), Each(10000));
}

TEST_F(GameSounds, TheCacheKeepsThe128NamesLastUsed) {
    const auto get = [](int number) {
        const std::string name = std::to_string(number);
        put_wave("sound/" + name + ".wav", steady_sound(1, 1));
        return get_buffer(kind_t::sound, std::u16string(name.begin(), name.end()), false);
    };
    const auto first = get_buffer(kind_t::sound, u"se001", false);
    const auto oldest = get(1);
    const auto next_oldest = get(2);
    for (int number = 3; number < 128; ++number) {
        get(number);
    }
    // The cache now holds se001 and 1 to 127, which is 128 names. Asking for SE001, in another
    // case and as a voice, finds the same buffer and leaves 1 as the oldest. Adding 128 therefore
    // drops 1 and keeps 2.
    EXPECT_EQ(get_buffer(kind_t::voice, u"SE001", false), first);
    get(128);
    EXPECT_EQ(get(2), next_oldest);
    // The dropped buffer is still held by oldest, so a new one cannot have the same address, and
    // it can still be played.
    EXPECT_NE(get(1), oldest);
    EXPECT_TRUE(oldest->play(1, 0, 10000));
}

TEST_F(GameSounds, TwoThreadsThatAskForANameShareOneDecode) {
    constexpr int names = 20;
    for (int number = 0; number < names; ++number) {
        put_wave("sound/t" + std::to_string(number) + ".wav", steady_sound(1, 1));
    }
    std::array<std::array<std::shared_ptr<buffer_t>, names>, 2> got;
    {
        // The end of this block joins both threads, so got is complete before it is compared. Each
        // thread writes only its own row, which needs no lock.
        std::array<std::jthread, 2> threads;
        for (std::size_t t = 0; t < threads.size(); ++t) {
            threads[t] = std::jthread([&, t] {
                for (int number = 0; number < names; ++number) {
                    const std::string name = "t" + std::to_string(number);
                    got[t][number] = get_buffer(kind_t::sound, std::u16string(name.begin(), name.end()), false);
                }
            });
        }
    }
    EXPECT_EQ(got[0], got[1]);
    EXPECT_THAT(got[0], Each(testing::NotNull()));
}

TEST_F(GameSounds, AVolumeScopeLowersBothLevelsWhileItLasts) {
    settings::volume().sound.volume = 20;
    settings::sound_levels() = {.sound = 7000, .voice = 9999};
    const auto levels = [] { return std::pair(faded_sound_level(), faded_voice_level()); };
    // At 0.5 the levels are worked out from the volumes and not from the stored levels: 20 * 0.5 =
    // 10 percent is 33.2 dB down, and 10000 - 3320 = 6680. A factor of 1 gives back the stored
    // 7000 and 9999, and -1 counts as 0.
    const std::pair<double, std::pair<int, int>> cases[] = {{0.5, {6680, 9001}}, {-1, {0, 0}}, {1, {7000, 9999}}};
    for (const auto& [factor, expected] : cases) {
        const volume_scope_t scope(factor);
        EXPECT_EQ(levels(), expected);
    }
    EXPECT_EQ(levels(), std::pair(7000, 9999));
}

class Voices : public GameSounds {
protected:
    Voices() {
        // A fixed seed makes the random choices repeat from run to run, so the counts checked
        // below do not fail by chance now and then.
        reset_seed_source(1);
        put_wave("voice/alt1.wav", steady_sound(1, 1));
        put_wave("voice/alt2.wav", steady_sound(2, 1));
    }

    static voiceinf_t line(voice_t voice, std::u16string name, std::array<std::u16string, 2> alternatives = {}) {
        return {.key = voice_key(voice.id, voice.sub, voice.category),
                .name = name,
                .volume_percent = 100,
                .alternatives = alternatives};
    }

    static voiceinf_t category(int number, std::int16_t priority) {
        return {.key = voice_key(0, 0, number), .priority = priority};
    }

    test::data_folder_t data;
};

TEST_F(Voices, ALinePlaysAtItsOwnVolumeAndTheVoiceLevel) {
    voiceinf_t spoken = line({1, 0, 1}, u"ms001");
    spoken.volume_percent = 50;
    spoken.flags.set(voice_flag_t::speaker);
    data.put_table(voice_table, {spoken, line({2, 0, 1}, u"*se001"), line({3, 0, 0}, u"ms001")});
    // The speaker is silent unless play_voice asks with remember set. Then 1000 * 0.1 for the
    // level * 0.3166 for 50 percent gives 32.
    set_speaker_volume_hook([](std::u16string_view, bool remember) { return remember ? 100 : 0; });
    settings::sound_levels().voice = 8000;

    // The id is wider than its part of the key: 0x10001 finds the record of id 1, and the result
    // keeps the id as it was asked for.
    const voice_t wide_id{0x10001, 0, 1};
    EXPECT_EQ(play_voice({&wide_id, 1}).voice, wide_id);
    EXPECT_THAT(heard(), Each(32));
    // The star takes the file from the game sounds, yet it plays at the voice level: 10000 * 0.1.
    EXPECT_TRUE(play_voice_key({2, 0, 1}));
    EXPECT_THAT(heard(), Each(1000));
    EXPECT_FALSE(play_voice_key({3, 0, 0}));
    EXPECT_FALSE(play_voice_key({4, 0, 1}));
    EXPECT_FALSE(play_voice({}).buffer);
}

TEST_F(Voices, TheLowestPriorityThatCanPlayIsChosenAndEqualsTakeTurns) {
    data.put_table(voice_table, {category(1, 5), category(2, 2), category(3, 1), category(200, 9),
                                 line({1, 0, 1}, u"ms001"), line({1, 0, 2}, u"ms001"), line({2, 7, 2}, u"ms001"),
                                 line({1, 0, 3}, u"missing"), line({1, 0, 200}, u"ms001")});
    // Category 3 has the lowest priority number, but its file is missing, and {9, 9, 9} has no
    // record. That leaves the two lines of category 2 with even chances, so about 100 of 200 plays
    // go to either.
    const voice_t candidates[] = {{1, 0, 1}, {1, 0, 2}, {2, 7, 2}, {1, 0, 3}, {9, 9, 9}};
    int second_of_equals = 0;
    for (int i = 0; i < 200; ++i) {
        const voice_t chosen = play_voice(candidates).voice;
        ASSERT_EQ(chosen.category, 2);
        second_of_equals += chosen == voice_t{2, 7, 2};
    }
    EXPECT_NEAR(second_of_equals, 100, 25);

    // The category comes back as a signed byte, 200 - 256 = -56. It wins over category 1 although
    // its own record says 9 against 5.
    const voice_t out_of_range[] = {{1, 0, 1}, {1, 0, 200}};
    EXPECT_EQ(play_voice(out_of_range).voice, (voice_t{1, 0, -56}));
}

TEST_F(Voices, AlternativesComeUpByTheirOdds) {
    // How often in 900 plays each file should come up: alt1, alt2 and the main one.
    const std::pair<std::array<std::u16string, 2>, std::array<int, 3>> cases[] = {
        {{u"alt1", u"alt2"}, {200, 600, 100}},
        {{u"alt1", u""}, {450, 0, 450}},
        {{u"", u"alt2"}, {0, 600, 300}},
        {{u"", u"missing"}, {0, 0, 900}},
    };
    // With both alternatives the odds are 2 : 6 : 1. The first alone has an even chance, the
    // second alone comes up two times in three, and a missing file leaves its share to the main
    // one.
    for (const auto& [alternatives, expected] : cases) {
        DirectSound::Initialize(sound_output_t::by_hand);
        const voiceinf_t record = line({1, 0, 1}, u"ms001", alternatives);
        std::map<std::u16string, int> plays;
        for (int i = 0; i < 900; ++i) {
            ++plays[play(record, 1, 0)->name()];
        }
        EXPECT_NEAR(plays[u"ALT1"], expected[0], 45);
        EXPECT_NEAR(plays[u"ALT2"], expected[1], 45);
        EXPECT_NEAR(plays[u"MS001"], expected[2], 45);
    }
}

TEST_F(Voices, AMutedSpeakerSilencesTheAlternativesToo) {
    // The mute is decided by the record's main name, spelled as in the record. Asked by their own
    // names, the alternatives would get 100 and be heard. Ten tries make it very unlikely that
    // only the main file was picked.
    set_speaker_volume_hook([](std::u16string_view name, bool) { return name == u"ms001" ? 0 : 100; });
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(play(line({1, 0, 1}, u"ms001", {u"alt1", u"alt2"}), 1, 0));
    }
}

} // namespace
