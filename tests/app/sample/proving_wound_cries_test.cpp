// A foe's wound at its own turn on the proving ground: the whining rat, whose race loses a hit point a turn to its
// wound, cries out each time the wound smarts, unless it is silenced.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/conditions.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "data/tables/condition.h"
#include "device/sound/voices.h"
#include "interface/actor/speaker.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t whining_rat = 601;
constexpr gameid::CONDITION_ID wound = 0x24000007, silenced = 0x24000005;
/// The voice event of a unit that its wound hurts.
constexpr std::int32_t hurt_event = 12;

/// The lines that the stage's speaker plays, one by one or one of a choice, as (speaker, kind).
class heard_lines_t {
public:
    heard_lines_t() : saved_(Interface::speaker_hooks()) {
        Interface::speaker_hooks().play_one = [this](const sound::voice_t& line) {
            std::shared_ptr<sound::buffer_t> buffer = sound::play_voice_key(line, 1, 0);
            if (buffer) {
                lines.emplace_back(line.id, line.category);
            }
            return buffer;
        };
        // A cry of pain is played at once, from among its candidates.
        Interface::speaker_hooks().play_any = [this](std::span<const sound::voice_t> candidates) {
            sound::played_voice_t played = sound::play_voice(candidates, 1, 0);
            if (played.buffer) {
                lines.emplace_back(played.voice.id, played.voice.category);
            }
            return played;
        };
    }
    ~heard_lines_t() { Interface::speaker_hooks() = saved_; }
    heard_lines_t(const heard_lines_t&) = delete;
    heard_lines_t& operator=(const heard_lines_t&) = delete;

    std::vector<std::pair<std::int32_t, std::int32_t>> lines;

private:
    Interface::speaker_hooks_t saved_;
};

class ProvingWoundCries : public cellars_fixture_t {
protected:
    ProvingWoundCries() : cellars_fixture_t("proving_wound_cries", ground_t::proving) {}
};

// Mira waits a turn beside a wounded whining rat: at the rat's turn the wound takes its hit point and the rat cries
// out, once; silenced, it loses the hit point all the same and says nothing.
TEST_F(ProvingWoundCries, AWoundedFoeCriesOutAtItsTurnUnlessSilenced) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    clear_enemies();
    clear_companions();
    const info::conditioninf_t* wound_row = info::find_conditioninf(wound);
    const info::conditioninf_t* silence_row = info::find_conditioninf(silenced);
    ASSERT_TRUE(wound_row && silence_row);
    const math::point_t above{mira()->rect.left, mira()->rect.top - 1};
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "silenced" : "free to cry");
        clear_cell(above);
        const auto foe = add_unit_at(whining_rat, above);
        ASSERT_TRUE(foe);
        ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *wound_row, 5).changed);
        if (silent) {
            ASSERT_TRUE(battle::unit::apply_condition_rows(*foe, *silence_row, 5).changed);
        }
        (void)mira()->set_hp(mira()->max_hp(), true);
        const double hp = foe->hp();
        heard_lines_t heard;
        // Mira swings at the empty cell below her, away from the rat.
        mira()->dir = 4;
        clear_cell(south_of_mira());
        command("Return");
        game->frames(60);
        EXPECT_DOUBLE_EQ(foe->hp(), hp - 1) << log_text();
        int cries = 0;
        for (const auto& [race, kind] : heard.lines) {
            cries += race == whining_rat && kind == hurt_event;
        }
        EXPECT_EQ(cries, silent ? 0 : 1) << log_text();
        if (!silent) {
            shot("wound_cry");
        }
        scene().remove_unit(foe->id());
    }
}

} // namespace
} // namespace test
