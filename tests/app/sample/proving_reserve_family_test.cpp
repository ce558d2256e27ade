// A call into the reserve that finds a family there: the proving ground's dusk and dawn twins are one family of
// companions, and Mira's reserve call, which brings one companion, brings in the other twin beside the first and
// then one of the two, whichever the call's draw picks, and leaves the other in the reserve.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "store/state/tables.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t dusk_twin = 720, dawn_twin = 723;
constexpr std::int32_t reserve_call = 0x10000444;

class ProvingReserveFamily : public cellars_fixture_t {
protected:
    ProvingReserveFamily() : cellars_fixture_t("reserve_family", ground_t::proving) {}

    [[nodiscard]] static std::size_t on_floor(std::int32_t race) {
        std::size_t count = 0;
        for (const auto& [id, object] : scene().units()) {
            count += object->record() != nullptr && object->record()->id == race ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ProvingReserveFamily, AReserveCallBringsOneOfAFamily) {
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    // One twin joins the reserve; the call brings the other in beside it before it chooses.
    game->lua("BTL_AddValet(" + std::to_string(dusk_twin) + ")");
    ASSERT_TRUE(data::dvalet_table().contains(dusk_twin));
    ASSERT_EQ(on_floor(dusk_twin) + on_floor(dawn_twin), 0u);

    mira()->dir = 4;
    hand_over_use(reserve_call);
    shot("one_twin_called");
    EXPECT_EQ(on_floor(dusk_twin) + on_floor(dawn_twin), 1u) << log_text();
    EXPECT_TRUE(data::dvalet_table().contains(dusk_twin) && data::dvalet_table().contains(dawn_twin))
        << "both twins are in the reserve, and the one not called stays there";
}

} // namespace
} // namespace test
