/*
 * Ties each random word to its engine through one constant table, which lookup, naming and seeding
 * share. A word indexes the table, and the entry's member pointer then picks the engine out of
 * whichever record the caller passes.
 */
#include "store/records/dungeon_record.h"

#include <array>

namespace velmora::data {

namespace {

// One of the two pointers is set in each entry, and `side` counts only with `pair`: condition_foe
// is word 7, has no `engine`, and so resolves to condition[1].
struct word_entry_t {
    std::string_view name;
    dungeon_engines_t::engine_t dungeon_engines_t::*engine = nullptr;
    dungeon_engines_t::pair_t dungeon_engines_t::*pair = nullptr;
    std::size_t side = 0;
};

using e = dungeon_engines_t;

// In the order of dungeon_word_t.
constexpr std::array<word_entry_t, dungeon_word_count> words{{
    {"general", &e::general},
    {"floor_event", &e::floor_event},
    {"heavy_hit", &e::heavy_hit},
    {"critical", &e::critical},
    {"hit", &e::hit},
    {"drain", &e::drain},
    {"condition_friend", nullptr, &e::condition, 0},
    {"condition_foe", nullptr, &e::condition, 1},
    {"duration", &e::duration},
    {"facing", &e::facing},
    {"cure_friend", nullptr, &e::cure, 0},
    {"cure_foe", nullptr, &e::cure, 1},
    {"kotodama", &e::kotodama},
    {"youkon", &e::youkon},
    {"capture", &e::capture},
    {"chance_friend", nullptr, &e::chance, 0},
    {"chance_foe", nullptr, &e::chance, 1},
    {"item", &e::item},
    {"loot", &e::loot},
    {"warp", &e::warp},
    {"summon", &e::summon},
    {"wander", &e::wander},
    {"stray", &e::stray},
    {"reaction", &e::reaction},
    {"record", &e::record},
    {"placement", &e::placement},
    {"guard", &e::guard},
    {"roll", &e::roll},
    {"sweets", &e::sweets},
    {"cremation", &e::cremation},
}};

// The remainder keeps a value past the last word inside the table: 30 would give the entry of
// `general`.
const word_entry_t& entry_of(dungeon_word_t word) {
    return words[static_cast<std::size_t>(word) % dungeon_word_count];
}

} // namespace

dungeon_engines_t::engine_t& engine_of(dungeon_engines_t& engines, dungeon_word_t word) {
    const word_entry_t& entry = entry_of(word);
    return entry.engine ? engines.*entry.engine : (engines.*entry.pair)[entry.side];
}

// The cast only shares the lookup: the other overload writes nothing, and the result is const
// again.
const dungeon_engines_t::engine_t& engine_of(const dungeon_engines_t& engines, dungeon_word_t word) {
    return engine_of(const_cast<dungeon_engines_t&>(engines), word);
}

std::string_view dungeon_word_name(dungeon_word_t word) {
    return entry_of(word).name;
}

dungeon_data_t make_dungeon_data(Xorshift::seed_words_t seed) {
    dungeon_data_t data;
    for (std::size_t index = 0; index < dungeon_word_count; ++index) {
        // The loop order decides which seed a word gets, so moving or inserting words changes the
        // engines that a given seed yields.
        engine_of(data.engines, static_cast<dungeon_word_t>(index)) =
            dungeon_engines_t::engine_t(Xorshift::xorshift_seed_step(seed));
    }
    return data;
}

} // namespace velmora::data
