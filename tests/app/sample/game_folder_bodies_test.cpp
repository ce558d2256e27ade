// Two runs in one process on two game folders: the second finds the bodies of its own folder. The proving ground's
// masked rat is a body that the sample does not have.

#include "app/support/game_fixture.h"
#include "app/support/sample_game.h"
#include "puppet/catalogue.h"

#include <gtest/gtest.h>

namespace test {
namespace {

using namespace velmora;
using GameFolderBodies = game_fixture_t;

constexpr std::u16string_view masked_rat = u"ENEMY\\MASKED_RAT", rat = u"ENEMY\\RAT";

TEST_F(GameFolderBodies, ARunOnAnotherGameFolderReadsItsOwnBodies) {
    install_sample_game();
    start().frames(2);
    ASSERT_TRUE(puppet::catalogue().find(rat));
    EXPECT_FALSE(puppet::catalogue().find(masked_rat));

    install_proving_game();
    start().frames(2);
    EXPECT_TRUE(puppet::catalogue().find(masked_rat)) << "the proving ground's own body";
    EXPECT_TRUE(puppet::catalogue().find(rat));
}

} // namespace
} // namespace test
