// A game folder whose catalogue of bodies was damaged in Mira's entry, laid loose over the proving ground: the log
// names each fault with her body and what is wrong with it, her entry keeps what is sound, and her floor plays on.

#include "app/sample/cellars_fixture.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "content/kdl_json.h"
#include "interface/stage_facade.h"
#include "puppet/catalogue.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test {
namespace {

using namespace velmora;
using testing::HasSubstr;

/// The proving ground's catalogue with `from`, the first time it stands there, written `to`.
void lay_catalogue_with(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::ifstream file(std::filesystem::path(PROVING_SOURCE_FOLDER) / "data" / "btPuppet.kdl.json");
    std::stringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    for (const auto& [from, to] : changes) {
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    }
    const os::bytes_t document = content::kdl_from_json(text);
    std::filesystem::create_directories(game_folder() / "data");
    std::ofstream(game_folder() / "data" / "btPuppet.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(document.data()), static_cast<std::streamsize>(document.size()));
}

/// The game reads its catalogue once a run: this one is read anew before the game starts and let go once it has
/// shut down, so that the tests before and after read the sound one.
struct catalogue_read_anew_t {
    catalogue_read_anew_t() { puppet::reset_catalogue(); }
    ~catalogue_read_anew_t() { puppet::reset_catalogue(); }
    catalogue_read_anew_t(const catalogue_read_anew_t&) = delete;
    catalogue_read_anew_t& operator=(const catalogue_read_anew_t&) = delete;
};

// The catalogue's reset comes first among the bases, so that it is let go after the game.
class ProvingDamagedBodies : private catalogue_read_anew_t, public cellars_fixture_t {
protected:
    ProvingDamagedBodies() : cellars_fixture_t("damaged_bodies", ground_t::proving) {}
};

// Mira's swing is timed all at 0, and her second run has a timing below 0. The swing is timed by its length, its last
// key at 0.9 s; the second run is left out of her entry.
TEST_F(ProvingDamagedBodies, EachFaultOfABodyIsToldAndTheRestOfItServes) {
    ASSERT_NO_FATAL_FAILURE(lay_catalogue_with({
        {R"("timing": [0.2, 0.35, 0.4, 0.7, 0.9])", R"("timing": [0, 0, 0, 0, 0])"},
        {R"("RUN2": {"keys": {"0": "begin", "0.2": "step", "0.4": "end"}, "timing": [0, 0.1, 0.2, 0.4, 0.4]})",
         R"("RUN2": {"keys": {"0": "begin", "0.2": "step", "0.4": "end"}, "timing": [0, -0.1, 0.2, 0.4, 0.4]})"},
    }));
    ASSERT_NO_FATAL_FAILURE(go_straight_down());
    const std::string said = log.take();
    EXPECT_THAT(said, HasSubstr(R"(btPuppet: body "PARTY\MIRA": the animation "ATTACK0" is timed all at 0; it is )"
                                R"(timed by its length)"));
    EXPECT_THAT(said, HasSubstr(R"(btPuppet: body "PARTY\MIRA": the animation "RUN2" has no timing of five numbers )"
                                R"(of 0 or more)"));
    EXPECT_TRUE(turn_ready()) << "Mira's floor plays on";

    EXPECT_EQ(stage().animation_timing(mira()->id(), "ATTACK0"), puppet::timing_t::from_length(0.9));
    const puppet::body_entry_t* entry = puppet::catalogue().find(u"PARTY\\MIRA");
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->animations.contains("RUN2")) << "the run is left out of her entry";
    EXPECT_TRUE(entry->animations.contains("RUN")) << "her first run serves";
    EXPECT_EQ(stage().animation_timing(mira()->id(), "DAMAGE"), (puppet::timing_t{0, 0.1, 0.1, 0.4, 0.5}))
        << "the sound animations of her entry serve as they stand";
    // The run left out of the entry is still in her model: it is timed by its length there, as any animation of the
    // file that the catalogue does not list. Only a name that her body lacks altogether is timed all at 0.
    EXPECT_EQ(stage().animation_timing(mira()->id(), "RUN2"), puppet::timing_t::from_length(0.4));
    EXPECT_EQ(stage().animation_timing(mira()->id(), "NO SUCH MOTION"), puppet::timing_t{});
}

} // namespace
} // namespace test
