// The dump that the typed "log" word writes, with Pip at Mira's side: Pip's line gives the share of the stats that
// the weapon Pip wears lends it, and Mira's line, who wears none, gives no share.

#include "app/sample/cellars_fixture.h"
#include "app/sample/typed_words.h"
#include "battle/system/main.h"
#include "battle/system/scene_hooks.h"
#include "battle/system/scene_views.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "core/node/inputter.h"
#include "interface/stage_facade.h"

#include <gmock/gmock.h>

#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::int32_t cellar_floor = 1001;
constexpr std::int32_t pip_race = 20;
/// A skill of the party's second kind that leaves Pip at Mira's side.
constexpr std::int32_t shared_skill = 0x14000001;
/// A weapon: worn, it lends its wearer strength.
constexpr std::int32_t snuffer = 0x03000001;

class ProvingPipDump : public cellars_fixture_t {
protected:
    ProvingPipDump() : cellars_fixture_t("pip_dump", ground_t::proving) {}

    std::string typed_with_key(std::string_view word) { return type_with_key(*game, log, word); }
};

TEST_F(ProvingPipDump, PipsLineGivesWhatItsWornWeaponLendsIt) {
    ASSERT_NO_FATAL_FAILURE(enter_floor(cellar_floor,
                                        "    _DAT_MakeItem(" + std::to_string(snuffer) +
                                            ", 1, 0, 16)\n    assert(DAT_AddItem())\n    assert(DAT_Equip(" +
                                            std::to_string(pip_race) + "))",
                                        typed_words_on));
    wait_for_turn();
    game->lua("assert(BTL_EnterPlayer(" + std::to_string(pip_race) + "))");
    inputter::state_t state;
    ASSERT_NE(battle::scene_hooks().use_skill(*scene().run(), state, shared_skill), -1) << log.take();
    wait_for_turn();
    game->frames(60);
    ASSERT_TRUE(scene().bogey()) << "Pip is at Mira's side";
    static_cast<void>(log.take());
    const std::string dump = typed_with_key("log");
    const auto line_of = [&](std::string_view name) {
        const std::size_t at = dump.find(std::string(name) + " Pos:");
        return at == std::string::npos ? std::string{} : dump.substr(at, dump.find('\n', at) - at);
    };
    // The share of the stats: what follows the hit points, up to Mira's own MP.
    const auto share_of = [](const std::string& line) {
        const std::size_t hp = line.find(" HP:");
        const std::size_t from = hp == std::string::npos ? std::string::npos : line.find(' ', hp + 1);
        return from == std::string::npos ? std::string{} : line.substr(from, line.find(" MP:") - from);
    };
    const std::string mira_line = line_of("Mira");
    const std::string pip_line = line_of("Pip");
    ASSERT_THAT(pip_line, testing::Not(testing::IsEmpty())) << dump;
    EXPECT_EQ(share_of(pip_line), " A:+4+0") << pip_line;
    EXPECT_THAT(share_of(mira_line), testing::IsEmpty()) << mira_line;
}

} // namespace
} // namespace test
