// How the foes of the proving ground choose among their skills in the npc phase
// that follows each of Mira's turns, and the line that tells of a foe that
// flutters off by itself.

#include "app/sample/cellars_fixture.h"
#include "battle/logic/controller.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr std::int32_t flicker_moth = 195;
constexpr std::int32_t flutter_off = 0x10000740;

using uses_t = std::vector<std::vector<std::int32_t>>;

class ProvingFoeChoice : public cellars_fixture_t {
protected:
  ProvingFoeChoice() : cellars_fixture_t("foe_choice", ground_t::proving) {}

  /// A unit of the race `offset` from Mira, on a cell cleared first; if it is a
  /// foe, its controller remembers the skills it uses from now on.
  std::shared_ptr<battle::unit::unit_t> unit_beside(std::int32_t race,
                                                    math::point_t offset) {
    const math::point_t cell{mira()->rect.left + offset.x,
                             mira()->rect.top + offset.y};
    clear_cell(cell);
    auto unit = add_unit_at(race, cell);
    if (unit) {
      battle::logic::ai_of(*unit).ids_enabled = true;
    }
    return unit;
  }

  /// One turn of Mira's, who swings at the empty cell below her, at full
  /// health; gives what each foe used in the npc phase after it, and empties
  /// their memories of their uses again.
  uses_t turn(const std::vector<std::shared_ptr<battle::unit::unit_t>> &foes) {
    mira()->set_hp(mira()->max_hp(), true);
    mira()->dir = 4;
    command("Return");
    uses_t uses;
    for (const auto &foe : foes) {
      std::set<std::int32_t> &used = battle::logic::ai_of(*foe).ids;
      uses.emplace_back(used.begin(), used.end());
      used.clear();
    }
    return uses;
  }
};

// The flicker moth's skill of its own warps itself by the plain message
// selector and to no place in particular: it leaves the cell beside Mira for a
// free one nearby, and the log says so by the line of any warped unit, with its
// name in a foe's colour.
TEST_F(ProvingFoeChoice, AFoeThatFluttersOffByItselfIsToldOfByTheWarpsLine) {
  ASSERT_NO_FATAL_FAILURE(go_straight_down());
  clear_enemies();
  const auto moth = unit_beside(flicker_moth, {0, -1});
  ASSERT_TRUE(moth);
  const math::point_t from = moth->position();

  const auto uses = turn({moth});
  shot("fluttered_off");
  EXPECT_THAT(uses[0], ElementsAre(flutter_off)) << log_text();
  EXPECT_NE(moth->position(), from);
  EXPECT_THAT(log_text(), HasSubstr("[ff8000]Flicker Moth[] is whisked away."));
  EXPECT_THAT(log_text(), Not(HasSubstr("falls")));
}

} // namespace
} // namespace test
