// What a hurt unit says on the proving ground's running floor: the chatter wisp, whose race speaks, cries out when a
// blow takes it into its pinch and when a blow fells it, and keeps quiet at a blow that does neither.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "device/sound/voices.h"
#include "interface/actor/speaker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t first_floor = 1001;
constexpr std::int32_t chatter_wisp = 220;
/// The pinch: 3 damage, whatever the defence.
constexpr gameid::SKILL_ID pinch = 0x10000B44;
constexpr double pinch_damage = 3;
/// The wisp's cries: taken into its pinch, and felled by a foe.
constexpr std::int32_t pinch_cry = 15, felled_cry = 17;

/// The kinds of the lines that the stage's speaker starts for the speaker.
class heard_lines_t {
public:
    explicit heard_lines_t(std::int32_t speaker) : saved_(Interface::speaker_hooks()) {
        Interface::speaker_hooks().play_any = [this, speaker](std::span<const sound::voice_t> candidates) {
            sound::played_voice_t played = sound::play_voice(candidates, 1, 0);
            if (played.buffer && played.voice.id == speaker) {
                kinds.push_back(played.voice.category);
            }
            return played;
        };
    }
    ~heard_lines_t() { Interface::speaker_hooks() = saved_; }
    heard_lines_t(const heard_lines_t&) = delete;
    heard_lines_t& operator=(const heard_lines_t&) = delete;

    std::vector<std::int32_t> kinds;

private:
    Interface::speaker_hooks_t saved_;
};

class ProvingResolutionSpeech : public cellars_fixture_t {
protected:
    ProvingResolutionSpeech() : cellars_fixture_t("proving_resolution_speech", ground_t::proving) {}
};

// The pinch is a fifth of the wisp's hit points: a blow from above it to within it draws the pinch cry, a blow that
// leaves it above draws nothing, and a blow from within it to nothing draws the cry of a fall to a foe.
TEST_F(ProvingResolutionSpeech, AHurtCompanionCriesOutAtItsPinchAndAtItsFall) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(first_floor, "    BTL_AddValet(220)\n    BTL_SetValetActive(220, true)\n"));
    clear_enemies();
    const auto companion = find_race(chatter_wisp);
    ASSERT_TRUE(companion) << log_text();
    const double full = companion->max_hp();
    // Hit points that are at least 21 per cent of the full ones, and 20 per cent or less once the pinch has struck.
    const double above_pinch = std::ceil(full * 0.21);
    ASSERT_GE(above_pinch - pinch_damage, 1);
    ASSERT_LE(std::trunc(100 * (above_pinch - pinch_damage) / full), 20) << full << " hit points";
    const struct {
        double hp;
        std::vector<std::int32_t> cries;
        const char* what;
    } cases[] = {
        {full, {}, "a blow that leaves it well"},
        {above_pinch, {pinch_cry}, "a blow into its pinch"},
        {pinch_damage, {felled_cry}, "a blow that fells it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clear_enemies();
        const auto cell = free_cell_beside(companion->position());
        ASSERT_TRUE(cell);
        const auto foe = add_unit_at(rat, *cell);
        ASSERT_TRUE(foe);
        for (std::int32_t dir = 0; dir < 8; ++dir) {
            if (*cell + battle::unit::direction_offset(dir) == companion->position()) {
                foe->dir = dir;
            }
        }
        companion->set_hp(c.hp, false);
        const heard_lines_t heard(chatter_wisp);

        ASSERT_TRUE(resolve_use(*foe, pinch));
        game->frames(180);
        EXPECT_NEAR(companion->hp(), c.hp - pinch_damage, 1e-9);
        EXPECT_EQ(heard.kinds, c.cries);
    }
    shot("fallen_chatter_wisp");
}

} // namespace
} // namespace test
