// Hunger speaking up on the proving ground: Wren, a hero whose race speaks, says so when the turn's hunger takes her TP
// down to 20, to 10 and to nothing, and a rumble goes with each of those lines.

#include "app/sample/cellars_fixture.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "device/sound/game_sound.h"
#include "device/sound/voices.h"
#include "interface/actor/speaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t wren = 271;
constexpr std::int32_t hungry_line = 33, starving_line = 34;
constexpr std::u16string_view rumble = u"sc025";
/// The turn's hunger takes a point of TP once its count reaches 200, and it counts 20 a turn.
constexpr std::int32_t one_turn_short = 199;

/// The voice lines that the stage's speaker starts, and the sounds that go with them.
class heard_t {
public:
    heard_t() : saved_(Interface::speaker_hooks()) {
        Interface::speaker_hooks().play_any = [this](std::span<const sound::voice_t> candidates) {
            sound::played_voice_t played = sound::play_voice(candidates, 1, 0);
            if (played.buffer) {
                lines.push_back(played.voice);
            }
            return played;
        };
        Interface::speaker_hooks().play_sound = [this](std::u16string_view name) {
            if (sound::play(name, 1, 0)) {
                sounds.emplace_back(name);
            }
        };
    }
    ~heard_t() { Interface::speaker_hooks() = saved_; }
    heard_t(const heard_t&) = delete;
    heard_t& operator=(const heard_t&) = delete;

    std::vector<sound::voice_t> lines;
    std::vector<std::u16string> sounds;

private:
    Interface::speaker_hooks_t saved_;
};

class ProvingHungerVoices : public cellars_fixture_t {
protected:
    ProvingHungerVoices() : cellars_fixture_t("hunger_voices", ground_t::proving) {}
};

// Wren goes down alone. Turn by turn her TP stands a point above a mark and the hunger is a turn from taking one: the
// falls to 20 and to 10 bring her hungry line, the fall to nothing her starving line, each with the rumble, and a fall
// between the marks says nothing.
TEST_F(ProvingHungerVoices, AHeroWhoseRaceSpeaksSaysSoWhenHungerTakesHerTPPastAMark) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(1001, "BTL_EnterPlayer(271)\n    _BTL_SetActivePlayer(271)"));
    ASSERT_EQ(scene().player()->record()->id, wren);
    clear_enemies();
    const struct {
        std::int32_t before;
        std::int32_t line;
    } falls[] = {{21, hungry_line}, {15, 0}, {11, hungry_line}, {1, starving_line}};
    for (const auto& [before, line] : falls) {
        SCOPED_TRACE(before);
        // Each fall starts below the last, so the turn takes it for hunger and not for a meal.
        battle::unit::player_set_tp(before);
        battle::scene_views(scene()).tp_counter = one_turn_short;
        const heard_t heard;
        command("Return");
        game->frames(30);
        ASSERT_EQ(battle::unit::player_tp(), before - 1) << log_text();
        if (line == 0) {
            EXPECT_TRUE(heard.lines.empty());
            EXPECT_TRUE(heard.sounds.empty());
            continue;
        }
        ASSERT_EQ(heard.lines.size(), 1u);
        EXPECT_EQ(heard.lines[0].id, wren);
        EXPECT_EQ(heard.lines[0].category, line);
        EXPECT_EQ(heard.sounds, std::vector<std::u16string>{std::u16string(rumble)});
    }
    shot("starving");
}

} // namespace
} // namespace test
