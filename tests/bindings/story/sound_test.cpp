/*
 * Plays music, sounds, voices and background voices through the script functions and compares what
 * the sound buffers are doing. The fixture writes short sound files; a test then runs Lua code,
 * lets frames pass and reads one line of text from heard(). Settings, flags and the fast forward
 * state are shared with the code under test, so the steps within a test build on each other. Music
 * is checked apart from the rest, through its own window.
 */
#include "bindings/families.h"
#include "device/sound/direct_sound.h"
#include "device/sound/music.h"
#include "foundation/system/registry.h"
#include "platform/os/code_page.h"
#include "scenario/message/back_log.h"
#include "scenario/sound/scene_sound.h"
#include "scenario/sound/speakers.h"
#include "scenario/sound/voices.h"
#include "scenario/state/flags.h"
#include "scenario/state/progress.h"
#include "scenario/state/waits.h"
#include "scenario/support/message_fixture.h"
#include "script/support/script_fixture.h"
#include "script/variables.h"
#include "settings/settings.h"
#include "settings/speakers.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

namespace scenario {
namespace {

class StorySound : public test::message_fixture_t {
protected:
    StorySound() : message_fixture_t({64, 64}) {
        for (const char* name : {"Ms001", "Ms002", "Me001", "La001", "_bell", "other"}) {
            put_voice(name, 2);
        }
        put_voice("rain", 2, "sound");
        put_voice("bgm01a", 1, "music");
    }

    /// Name and attenuation, to a tenth of a decibel, of what is sounding, oldest first; "~" marks a loop.
    static std::string heard() {
        // Volumes are in hundredths of a decibel, so dividing by 10, rounding and multiplying
        // again hides small differences: -1004 becomes -1000. A sound played without a name shows
        // as ":0".
        std::string all;
        for (const auto& buffer : DirectSound::GetBufferList()) {
            if (buffer->IsPlaying() && buffer->channel != sound_channel_t::none) {
                all += os::to_utf8(buffer->GetName()) + (buffer->GetStatus() & DSBSTATUS_LOOPING ? "~" : ":") +
                       std::to_string(std::lround(buffer->GetVolume() / 10.0) * 10) + ' ';
            }
        }
        return all;
    }

    std::string after(std::string_view code, int frame_count = 0) {
        EXPECT_THAT(scripts.eval(code), testing::Not(testing::StartsWith("error")));
        frames(frame_count);
        return heard();
    }

    static MusicWindow& music() { return *MusicWindow::Get(); }

    test::scripts_t scripts{files, {bindings::bind_story_sound}};
};

TEST_F(StorySound, StartsAPieceOnceAndFadesIt) {
    settings::sound_levels().music = 8000;
    after("_playmusic(1, 1, 50)", 6);
    EXPECT_EQ(get_named_int("MusicNo"), 1);
    // The piece is already playing, so the call changes nothing: the volume stays at 50 percent of
    // 8000.
    after("_playmusic(1, 1, 100)");
    EXPECT_EQ(music().GetVolume(), 4000);
    // After the mark the same call does start the piece again, at 8000. Half of the fade to 0
    // leaves about 4000; without a restart it would be about 2000.
    mark_music_for_restart();
    after("_playmusic(1, 1, 100) _volume(0, 1)", 30);
    EXPECT_NEAR(music().GetVolume(), 4000, 400);

    // While skipping, the nine-second fade is not waited for: 25 percent of 8000 is there at once.
    store_flag(flag_t::skip_active, true);
    after("_volume(25, 9)");
    EXPECT_EQ(music().GetVolume(), 2000);
    EXPECT_TRUE(music().IsRunning());
    after("_playmusic(0, 1, 100)");
    EXPECT_FALSE(music().IsRunning());

    after("_playmusic(1, 1, 100)", 6);
    ASSERT_TRUE(music().IsRunning());
    after("_stopmusic()");
    EXPECT_EQ(get_named_int("MusicNo"), 0);
    EXPECT_FALSE(music().IsRunning());
}

TEST_F(StorySound, LoopsReplacesFadesAndStopsSoundsByName) {
    // Every percent below 100 takes off 100 units, so 90 gives -1000. With -1 a named sound loops
    // and an unnamed one does not.
    EXPECT_EQ(after("_playsound('rain', '', 100, -1) _playsound('rain', 'a', 90, -1) _playsound('rain', 'b', 80, 2)"),
              ":0 a~-1000 b:-2000 ");
    // The same name replaces the sound, and 500 is held to full volume.
    EXPECT_EQ(after("_playsound('rain', 'b', 70, 0) _playsound('rain', 'b', 500, 1)"), ":0 a~-1000 b~0 ");
    // A fade or a stop finds named sounds only, so the unnamed one plays on at 0.
    EXPECT_EQ(after("_fadesound('b', 50, 0) _fadesound('', 0, 0) _stopsound('a') _stopsound('none')", 110),
              ":0 b~-5000 ");

    // With the level at 0 nothing new starts, and the old b is not replaced either.
    settings::sound_levels().sound = 0;
    EXPECT_EQ(after("_playsound('rain', 'b', 100, 0)"), ":0 b~-5000 ");
    EXPECT_EQ(after("_stopsound('')"), ":0 ");
}

TEST_F(StorySound, OnlyRecordsWhileFastForwardingAndResumesWhatLasts) {
    // While skipping, only the loop sounds, still without its fade. The music is kept as a record
    // whose volume is the last one asked for, 30.
    fast_forward().begin_skip();
    after("_playmusic(1, 2, 60) _volume(30, 5) _playsound('rain', '', 100, 0) _playsound('rain', 'a', 90, 1) "
          "_fadesound('a', 40, 5) assert(_playvoice('Ms001', false)) "
          "_backvoice(1, true, true, 'La001', 100, unpack{'',0,'',0,'',0,'',0,'',0,'',0,'',0,'',0,'',0})");
    StepBackVoices(1);
    EXPECT_EQ(heard(), "a~-1000 ");
    EXPECT_FALSE(music().IsRunning());
    const music_record_t record = fast_forward().music();
    EXPECT_EQ(std::tuple(record.number, record.mode, record.volume), std::tuple(1, 2u, 30));

    fast_forward().end();
    // Afterwards the loop has its faded volume, 40 percent or -6000, and the back voice begins;
    // the unnamed sound and the page's voice are not made up for.
    resume_scene_sounds();
    StepBackVoices(1);
    EXPECT_EQ(heard(), "a~-6000 La001:0 ");
    reset_scene_sound();
    EXPECT_EQ(heard(), "");
}

TEST_F(StorySound, GivesEachVoiceItsSpeakersVolume) {
    // The values must be in the registry before they are loaded.
    RegistryWriteDword(50, u"voice", u"MENS");
    RegistryWriteDword(0, u"voice", u"female");
    RegistryWriteText(u"voice", u"S_LADIES", u"La009");
    settings::load_speaker_volumes();
    EXPECT_EQ(scripts.eval("local v = _getvoicevolume return v('mE1'), v('Ms1'), v('La1'), v('x'), v('*'), v('')"),
              "50, 0, 0, 100, 0, 0");
    EXPECT_EQ(RegistryReadDword(u"voice", u"LADIES"), 0x20000 + 100);
    // Ms001 belongs to a speaker set to 0 and does not sound; Me001, at 50, comes out as -1000.
    EXPECT_EQ(after("_playvoice('Ms001', false) _playvoice('Me001', false) _playvoice('_bell', false)"),
              "Me001:-1000 _bell:0 ");

    // The note for group 0 comes from this call, that for group 3 from the text in the registry.
    speaker_voice_volume(u"Me007", true);
    EXPECT_THAT(LastSpeakerVoices(), testing::ElementsAre(std::pair(0, u"Me007"), std::pair(3, u"La009")));
}

TEST_F(StorySound, PlaysTimesAndStopsVoices) {
    page_wait().set_countdown(9000);
    EXPECT_EQ(
        scripts.eval("_getvoicetime('*'), _getvoicetime('Ms001'), _playvoice('Ms001', false), _playvoice('no', nil)"),
        "0, 2, true, false");
    // Playing a voice has ended the countdown.
    EXPECT_EQ(page_wait().countdown_ms(), 0);
    clock.advance(0.5);
    EXPECT_NEAR(std::stod(scripts.eval("_getvoicetime(nil)")), 1.5, 0.01);

    store_flag(flag_t::skip_active, true);
    // During a skip a voice sounds only if its second argument is true.
    EXPECT_EQ(after("_playvoice('La001', false) _playvoice('Me001', true) _playvoice('other', true)"),
              "Ms001:0 Me001:0 other:0 ");
    EXPECT_TRUE(skipping());
    store_flag(flag_t::skip_active, false);
    // The speaker is matched by the letters, whatever their case, so MS999 stops Ms001; other has
    // no speaker and plays on.
    StopSpeakerVoices(u"MS999");
    StopSpeakerVoices(u"other");
    EXPECT_EQ(after("_fadevoice(80, 0)", 110), "Me001:-2000 other:-2000 ");

    clock.advance(1);
    after("_playvoice('Ms002', false)");
    EXPECT_EQ(playing_voices().size(), 1) << "those that have ended are let go";
    EXPECT_EQ(after("_stopvoice()"), "");
    msgwin_state().Commit();
    // All six names asked for are recorded, even the missing one and the one that the skip kept
    // silent.
    EXPECT_EQ(msgwin_state().entries().back().voices.size(), 6);
}

TEST_F(StorySound, LetsABackVoiceGiveWayToItsSpeakerAndPlayAllOfItsVoices) {
    scripts.eval("function murmur(a, b, c) _backvoice(7, nil, nil, a, 50, b, 50, c, 50, "
                 "unpack{'',0,'',0,'',0,'',0,'',0,'',0,'',0}) end");
    EXPECT_EQ(after("murmur('Ms002')", 1), "Ms002:-1000 ");
    EXPECT_EQ(after("_playvoice('Me001', false)", 1), "Ms002:-1000 Me001:0 ");
    // Ms001 has the same speaker, so the back voice fades out and returns once Ms001 has ended;
    // Me001 did not disturb it.
    EXPECT_EQ(after("_stopvoice() _playvoice('Ms001', false)", 16), "Ms002:-2000 Ms001:0 ");
    EXPECT_EQ(after("", 60), "Ms001:0 ");
    EXPECT_EQ(after("", 80), "Ms002:-1000 ");
    EXPECT_EQ(after("_stopbackvoice(0)", 32), "");

    log.take();
    after("murmur('Ms002', 'La001', 'missing')");
    std::map<std::string, int> turns;
    for (int turn = 0; turn < 8; ++turn) {
        StepBackVoices(3);
        ++turns[heard()];
        // Three seconds outlast the two-second voices, so each turn starts in silence.
        clock.advance(3);
    }
    EXPECT_THAT(turns, testing::ElementsAre(std::pair("La001:-1000 ", 4), std::pair("Ms002:-1000 ", 4)));
    EXPECT_THAT(log.take(), testing::HasSubstr("missing"));
    // A missing voice is not reported again on later frames.
    after("murmur('missing')", 32);
    log.take();
    frames(60);
    EXPECT_EQ(log.take(), "");
}

} // namespace
} // namespace scenario
