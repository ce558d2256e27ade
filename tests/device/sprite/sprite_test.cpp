/*
 * Plays patterns on sprites without looking at the picture: tests write a sheet, create a sprite,
 * advance it by seconds and check its cell, its position and the callbacks it made. Most go
 * through play, which gives each sprite a sheet of its own. The patterns "other" and "empty" are
 * there for tests that switch patterns from a callback.
 */
#include "device/sprite/sprite.h"

#include "content/sprite_writer.h"
#include "device/support/device_fixture.h"
#include "device/support/sound_fixture.h"
#include "settings/settings.h"

#include <gmock/gmock.h>

#include <limits>

namespace {

using namespace sprite_flags;
using sprite_ptr = std::unique_ptr<ISprite>;

class Sprite : public test::device_fixture_t {
protected:
    void write_sheet(const std::string& name, const sprite_file_t& sheet) {
        files.write("sprite/" + name + ".spr", content::write_sprite_sheet(sheet));
    }

    /// A sprite of a new sheet, playing its one pattern.
    sprite_ptr play(const std::string& script, std::uint32_t flags = playing,
                    sprite_family_t family = sprite_family_t::spa) {
        // Sheets are shared by name while they live, so a repeated name could bring back an
        // earlier script.
        const std::string name = std::to_string(++sheets_);
        write_sheet(name, {.family = family, .patterns = {{"main", script}, {"other", "p9"}, {"empty", ""}}});
        sprite_ptr sprite = ISprite::Create(std::u16string(name.begin(), name.end()));
        EXPECT_TRUE(sprite->SetPatternByName("main", flags));
        return sprite;
    }

private:
    int sheets_ = 0;
};

TEST_F(Sprite, SheetsAreSharedByNameWhileTheyLive) {
    write_sheet("a", {.point_lists = {{}, {{3, 4}}}, .patterns = {{"Walk", "p1"}, {"WALK", "p2"}, {"Run", "p1-3"}}});
    sprite_ptr first = ISprite::Create(u"a");
    // The file is now an empty sheet, but while the first sprite lives the name, in either case,
    // still leads to the old one.
    write_sheet("a", {});
    EXPECT_EQ(ISprite::Create(u"A")->sheet(), first->sheet());

    EXPECT_EQ(first->FindPattern("walk"), 0);
    EXPECT_EQ(first->GetPatternLength("RUN"), 60U);
    EXPECT_TRUE(first->SetPatternByName("walk", playing));
    // An unknown name leaves the current pattern as it was.
    EXPECT_FALSE(first->SetPatternByName("fly", loop));
    EXPECT_EQ(first->pattern_name(), "Walk");
    // Point lists go by cell: the pattern shows cell 1, whose list is the second.
    EXPECT_THAT(first->attachment_points(), testing::ElementsAre(math::point_t{3, 4}));

    // With its last sprite gone the sheet is dropped, and the next Create reads the empty file.
    first = nullptr;
    EXPECT_EQ(ISprite::Create(u"a")->FindPattern("walk"), -1);
}

TEST_F(Sprite, WithoutAWholeSheetThereIsNone) {
    write_sheet("textureless", {.textures = {{"missing.png"}}});
    write_sheet("script", {.patterns = {{"a", "p(open"}}});
    files.write("sprite/cut.spr", "SPA5");
    for (const std::u16string_view name : {u"absent", u"textureless", u"script", u"cut"}) {
        EXPECT_FALSE(ISprite::Create(name));
        // Taking the log also empties it, so each name has to leave a message of its own.
        EXPECT_NE(log.take(), "");
    }

    ISprite bare;
    bare.Draw();
    bare.DrawTransformed();
    EXPECT_FALSE(bare.Advance(1));
    EXPECT_FALSE(bare.SetPatternByName("a", playing));
    EXPECT_EQ(bare.GetBounds(), (math::rect_t{0, 0, -1, -1}));
}

TEST_F(Sprite, ShowsACellForEachWaitAndStopsOnTheLast) {
    const sprite_ptr sprite = play("p1,2,3s100p4,5");
    std::vector<double> ends;
    sprite->on_end = [&](ISprite&, double left) {
        ends.push_back(left);
        return true;
    };
    EXPECT_EQ(sprite->cell, 1);
    // Cells 1 to 3 last 20 ms each, 4 and 5 last 100 ms, 260 ms in all. The steps add up to 19,
    // 50, 61, 161 and 265 ms, so the fifth passes the end with 5 ms left over, which on_end
    // receives once.
    for (const auto& [seconds, cell] : {std::pair{0.019, 1}, {0.031, 3}, {0.011, 4}, {0.1, 5}, {0.104, 5}, {9.0, 5}}) {
        EXPECT_TRUE(sprite->Advance(seconds));
        EXPECT_EQ(sprite->cell, cell) << seconds;
    }
    EXPECT_EQ(sprite->flags, 0U);
    EXPECT_THAT(ends, testing::ElementsAre(testing::DoubleNear(0.005, 1e-9)));
}

TEST_F(Sprite, LoopsCarryTheTimeLeftOver) {
    const sprite_ptr sprite = play("p1,2,3", playing | loop);
    sprite->rate = 2;
    double advanced = 0;
    sprite->on_advance = [&](ISprite&, double seconds) { return (advanced += seconds) > 0; };
    // At double rate this is 0.15 s, two rounds of 0.06 s and 0.03 s into the third, which is cell
    // 2. The callback gets the scaled time.
    sprite->Advance(0.075);
    EXPECT_EQ(sprite->cell, 2);
    EXPECT_NEAR(sprite->pattern_time(), 0.03, 1e-9);
    EXPECT_DOUBLE_EQ(advanced, 0.15);

    ISprite copy;
    sprite->CopyTo(copy);
    // The copy goes on from 0.03 s to 0.042 s, into cell 3, and the original stays where it was.
    copy.Advance(0.006);
    EXPECT_EQ(std::pair(copy.cell, sprite->cell), std::pair(3, 2));
    EXPECT_NE(copy.serial(), sprite->serial());

    sprite->SetPatternByName("main", playing, 0.045);
    EXPECT_EQ(sprite->cell, 3);
    sprite->SetPatternByName("main", 0);
    EXPECT_EQ(sprite->cell, -1);
}

TEST_F(Sprite, MovesAreSpreadOverTheCells) {
    const sprite_ptr mirrored = play("p1-4m8,7", playing | mirror_x);
    // The first step is taken as the pattern starts. In spa steps are whole: 8 / 4 = 2, mirrored
    // to -2, and 7 / 4 = 1, so four cells move it 4 down and not 7.
    EXPECT_EQ(mirrored->position, (math::vec3_t{-2, 1, 0}));
    mirrored->Advance(1);
    EXPECT_EQ(mirrored->position, (math::vec3_t{-8, 4, 0}));

    // The second list goes on with the step of the first.
    const sprite_ptr in_space = play("p1,2m1,2,-3p3", playing, sprite_family_t::spx);
    in_space->Advance(1);
    // The step is {0.5, 1, -1.5}, taken three times. An spx pattern moves the offset and leaves
    // the position alone.
    EXPECT_EQ(in_space->offset, (math::vec3_t{1.5f, 3, -4.5f}));
    EXPECT_EQ(in_space->position, math::vec3_t{});

    // A move before any cells has nothing to be spread over and is lost.
    const sprite_ptr over_no_cells = play("m5,5p1,2");
    over_no_cells->Advance(1);
    EXPECT_EQ(over_no_cells->position, math::vec3_t{});
    EXPECT_EQ(over_no_cells->cell, 2);
}

TEST_F(Sprite, LoopsThatTakeNoTimeDoNotSpin) {
    // None of these takes any time, so each Advance ends the pattern once and returns instead of
    // looping for ever.
    for (const auto& [script, cell] : {std::pair{"s0p1,2", 2}, {"", -1}, {"s5", -1}, {"pa", -1}, {"m1,1", -1}}) {
        const sprite_ptr sprite = play(script, playing | loop);
        int ends = 0;
        sprite->on_end = [&](ISprite&, double) { return ++ends > 0; };
        sprite->Advance(0.1);
        sprite->Advance(0.1);
        EXPECT_EQ(std::pair(sprite->cell, ends), std::pair(cell, 2)) << script;
    }

    const sprite_ptr sprite = play("p1", playing | loop);
    // Played round by round this would be 5e13 rounds of 20 ms.
    EXPECT_TRUE(sprite->Advance(1e12));
    EXPECT_TRUE(sprite->Advance(std::numeric_limits<double>::infinity()));
    sprite->on_end = [](ISprite& self, double) { return self.SetPatternByName("empty", playing | loop); };
    EXPECT_TRUE(sprite->Advance(1));
}

TEST_F(Sprite, ASkippedListFiresItsEventsButNotItsSounds) {
    test::sound_device_t sound;
    test::put_wave("sound/step.wav", test::steady_sound(10000));
    settings::sound_levels().sound = 8000;
    const std::string script = "p1b(step)2(missing)z";

    const sprite_ptr skipped = play(script);
    std::vector<int> letters;
    skipped->on_event = [&](ISprite&, int letter) {
        letters.push_back(letter);
        return true;
    };
    // One second passes the whole list at once. The sound that cannot be loaded does not keep the
    // event after it from firing.
    skipped->Advance(1);
    EXPECT_THAT(letters, testing::ElementsAre(1, 25));
    EXPECT_EQ(sound.mix(16).back(), 0);

    const sprite_ptr heard = play(script);
    heard->Advance(0.03);
    // At 30 ms the list is still the current one, so its sound plays: 10000 becomes a tenth of
    // that.
    EXPECT_NEAR(sound.mix(16).back(), 1000, 2) << "20 dB down";

    std::string many = "p";
    for (int i = 0; i < 65; ++i) {
        many += "(step)";
    }
    // Each mention takes a slot, even of the same sound, and a sheet keeps 64.
    EXPECT_EQ(play(many)->sheet()->sounds().size(), 64U);
}

TEST_F(Sprite, CallbacksMayEndAnySprite) {
    std::array<sprite_ptr, 6> sprites;
    std::ranges::generate(sprites, [&] { return play("p1a2"); });
    sprites[0]->on_event = [&](ISprite&, int) {
        sprites[0] = nullptr;
        sprites[1] = nullptr;
        return true;
    };
    sprites[2]->on_event = [](ISprite&, int) { return false; };
    sprites[3]->on_end = [&](ISprite&, double) { return (sprites[3] = nullptr) == nullptr; };
    sprites[4]->paused = true;
    sprites[5]->on_end = [](ISprite& self, double) {
        self.on_end = {};
        return self.SetPatternByName("other", playing | loop);
    };

    // One second passes every event and end. Sprites 0 and 3 delete themselves while they are
    // being advanced, and 0 also takes 1 with it. Returning false from on_event makes sprite 2
    // lose its sheet, though the object remains.
    ISprite::AdvanceAll(1);
    EXPECT_FALSE(sprites[1] || sprites[2]->sheet() || sprites[3]);
    EXPECT_EQ(sprites[4]->cell, 1);
    EXPECT_EQ(sprites[5]->cell, 9);
}

} // namespace
