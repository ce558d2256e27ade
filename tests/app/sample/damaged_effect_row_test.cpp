// The sample with a damaged row in its effect table: the row of Mira's Lantern Flare holds values that no integer
// holds, NaN and a travel time of 5e9 seconds. Mira still casts the flare at the rat ahead, and the floor goes on.
// FOLGRIN_SHOTS keeps a picture of the cast.

#include "app/sample/cellars_fixture.h"
#include "battle/system/system.h"
#include "battle/unit/kinds.h"
#include "battle/unit/unit.h"
#include "content/sources/json.h"
#include "content/sources/records.h"
#include "data/tables/presentation.h"
#include "support/sandbox.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace test {
namespace {

using namespace velmora;

constexpr std::size_t record_size = 92;
constexpr std::int32_t flare_effect = 2;

/// A field of a row of the table file, which ends with its records.
template <class T>
void put_field(os::bytes_t& table, std::size_t rows, std::size_t row, std::size_t offset, T value) {
    const std::size_t at = table.size() - (rows - row) * record_size + offset;
    std::memcpy(table.data() + at, &value, sizeof value);
}

/// The sample's effect table with the flare's row damaged, laid loose over the game folder.
void damage_the_flares_row() {
    std::ifstream file(std::filesystem::path(SAMPLE_SOURCE_FOLDER) / "data" / "btEffect.table.json");
    std::stringstream text;
    text << file.rdbuf();
    const content::json_t source = content::json_t::parse(text.str());
    const std::vector<content::json_t> rows = source["rows"].list();
    std::size_t row = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        row = rows[i]["id"].i32() == flare_effect ? i : row;
    }
    ASSERT_LT(row, rows.size()) << "the sample has the flare's row";
    os::bytes_t table = content::build_table(source);
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    // Per cell of the way, the first value taken as an integer.
    put_field(table, rows.size(), row, 8, std::uint8_t{0x01 | 0x40});
    put_field(table, rows.size(), row, 12, nan);   // the scale
    put_field(table, rows.size(), row, 24, 1e10f); // the source's distance
    put_field(table, rows.size(), row, 44, nan);   // the target's height
    put_field(table, rows.size(), row, 52, 3e9f);  // the first value
    put_field(table, rows.size(), row, 56, 1e10f); // the second value
    put_field(table, rows.size(), row, 60, 5e9);   // the travel time
    put_field(table, rows.size(), row, 76, std::numeric_limits<double>::quiet_NaN());
    std::filesystem::create_directories(game_folder() / "data");
    std::ofstream(game_folder() / "data" / "btEffect.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(table.data()), static_cast<std::streamsize>(table.size()));
}

class DamagedEffectRow : public cellars_fixture_t {
protected:
    DamagedEffectRow() : cellars_fixture_t("damaged_effect_row") {}
};

TEST_F(DamagedEffectRow, TheFlareStillHitsAndTheTurnComesBack) {
    ASSERT_NO_FATAL_FAILURE(damage_the_flares_row());
    go_straight_down();
    const Interface::effectinf_t* row = Interface::find_effectinf(flare_effect);
    ASSERT_TRUE(row);
    ASSERT_TRUE(std::isnan(row->scale)) << "the game reads the damaged row";
    ASSERT_EQ(row->travel, 5e9);
    const auto target = rat_ahead(2);
    ASSERT_TRUE(target);
    const double hp = target->hp();
    const std::int32_t mp = battle::unit::player_mp_capped();
    const std::int32_t turn = scene().turn().turn_number;

    static_cast<void>(most_effects_after("Insert", "flare"));
    wait_for_turn(1200);
    EXPECT_TRUE(turn_ready()) << "the turn comes back";
    EXPECT_GT(scene().turn().turn_number, turn);
    EXPECT_EQ(battle::unit::player_mp_capped(), mp - 1) << "the flare was cast";
    EXPECT_LT(target->hp(), hp) << "and reached the rat";
}

} // namespace
} // namespace test
