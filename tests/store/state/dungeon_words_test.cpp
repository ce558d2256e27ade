/*
 * Checks that the dungeon words map one to one onto the random engines and names, in the order in
 * which the engines are seeded.
 */
#include "store/records/dungeon_record.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora::data {
namespace {

TEST(DungeonWords, EachNamesItsOwnEngineInTheOrderOfTheSeedDraws) {
    Xorshift::seed_words_t seed{1, 2, 3, 4};
    const dungeon_data_t data = make_dungeon_data(seed);
    // A second copy of the seed is stepped along with the loop, so a word out of order meets the
    // wrong state.
    Xorshift::seed_words_t again{1, 2, 3, 4};
    std::set<const void*> engines;
    std::set<std::string> names;
    for (std::size_t index = 0; index < dungeon_word_count; ++index) {
        const auto word = static_cast<dungeon_word_t>(index);
        const auto& engine = engine_of(data.engines, word);
        EXPECT_EQ(engine.state(), Xorshift::xorshift_seed_step(again)) << dungeon_word_name(word);
        // The sets drop duplicates, so two words sharing an engine or a name would make the count
        // too small.
        engines.insert(&engine);
        names.insert(std::string(dungeon_word_name(word)));
    }
    EXPECT_EQ(engines.size(), dungeon_word_count);
    EXPECT_EQ(names.size(), dungeon_word_count);
    EXPECT_EQ(&engine_of(data.engines, dungeon_word_t::chance_foe), &data.engines.chance[1]);
    EXPECT_EQ(&engine_of(data.engines, dungeon_word_t::kotodama), &data.engines.kotodama);
    EXPECT_EQ(&engine_of(data.engines, dungeon_word_t::cremation), &data.engines.cremation);
}

} // namespace
} // namespace velmora::data
