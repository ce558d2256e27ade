// A trap trodden on while a charm calls Mira's partner, on the proving ground: with the fox charm, which also holds
// her in her stance, Pip steps in at the charm's call, and the log says so; the loose charm calls him only to one who
// keeps her stance, so without it nobody is called. Pip greets as he steps in.

#include "app/sample/cellars_fixture.h"
#include "app/sample/heard_lines.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr std::int32_t plain_floor = 9030;
/// The warding passive and the stance that it asks of a call of the partner.
constexpr std::int32_t warding = 70, stance = 40;
/// Both ward with a call of the partner; only the first holds Mira in her stance.
constexpr std::int32_t fox_charm = 0x05000BE0, loose_fox_charm = 0x05000BE1;
/// Pip, and the voice line with which a character comes in.
constexpr std::int32_t pip = 20, greeting_line = 1;

class ProvingPartnerWarding : public cellars_fixture_t {
protected:
    ProvingPartnerWarding() : cellars_fixture_t("partner_warding", ground_t::proving) {}

    /// Mira on the plain floor wearing the charm, alone.
    void wear(std::int32_t charm) {
        ASSERT_NO_FATAL_FAILURE(enter_floor(plain_floor, "_DAT_MakeItem(" + std::to_string(charm) +
                                                             ", 1, 0, 16)\n    assert(DAT_AddItem())\n    "
                                                             "assert(DAT_Equip(10))"));
        ASSERT_TRUE(mira()->has_passive(warding)) << "the charm is worn";
        clear_enemies();
        clear_companions();
    }
};

TEST_F(ProvingPartnerWarding, PipStepsInAtTheCharmsCallWhileMiraKeepsHerStance) {
    ASSERT_NO_FATAL_FAILURE(wear(fox_charm));
    ASSERT_TRUE(mira()->has_passive(stance));
    const heard_lines_t heard;
    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    game->frames(30);
    shot("pip_steps_in");
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("[80ffff]Pip[] steps in at the call of [ff80ff]Fox Charm[]!\n")) << log;
    EXPECT_THAT(heard.lines, Contains(std::pair{pip, greeting_line}));
}

TEST_F(ProvingPartnerWarding, WithoutHerStanceTheLooseCharmCallsNobody) {
    ASSERT_NO_FATAL_FAILURE(wear(loose_fox_charm));
    ASSERT_FALSE(mira()->has_passive(stance));
    const heard_lines_t heard;
    ASSERT_NO_FATAL_FAILURE(step_onto_slab_south());
    game->frames(30);
    const std::string log = log_text();
    EXPECT_THAT(log, HasSubstr("Loose Slab")) << log;
    EXPECT_THAT(log, Not(HasSubstr("steps in"))) << log;
    EXPECT_THAT(heard.lines, Not(Contains(std::pair{pip, greeting_line})));
}

} // namespace
} // namespace test
