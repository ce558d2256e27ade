#pragma once

#include "data/random/xorshift.h"
#include "data/tables/level.h"

#include <array>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string_view>

namespace velmora::data {

/// What the player knows of an item id in this dungeon.
struct item_kind_state_t {
    enum class state_t : std::uint8_t { undecided = 0, unknown = 1, known = 2 };

    state_t state = state_t::undecided;
    bool revealed = false; ///< Learnt in play, not by the luck of the first roll.

    friend bool operator==(const item_kind_state_t&, const item_kind_state_t&) = default;
};

using item_kind_map_t = std::map<std::int32_t, item_kind_state_t>;

/// Where a unit stood and which way it faced.
struct placement_t {
    std::uint32_t cell = 0; ///< x + width * z.
    std::int32_t direction = 0;

    friend bool operator==(const placement_t&, const placement_t&) = default;
};

/// By the companion's id in the store.
using placement_map_t = std::map<std::int32_t, placement_t>;

/// Who gave the player a condition that hurts each turn.
struct condition_giver_t {
    std::int32_t race_id = 0;
    std::uint32_t type = 0; ///< The giver's side flags.

    friend bool operator==(const condition_giver_t&, const condition_giver_t&) = default;
};

inline constexpr std::int32_t no_value = std::numeric_limits<std::int32_t>::min();

/// Left by a fallen companion, so that another takes its place.
struct replacement_request_t {
    std::int32_t x = no_value;
    std::int32_t z = no_value;
    std::int32_t direction = -1;
    info::level_record_t level;
    std::int32_t race_id = 0;
    std::int32_t serial = 0;

    friend bool operator==(const replacement_request_t&, const replacement_request_t&) = default;
};

/// One engine for each purpose, so that one kind of roll does not shift the outcomes of another.
struct dungeon_engines_t {
    using engine_t = Xorshift::xorshift_t<32>;
    static constexpr engine_t unseeded{0};
    /// For the player's side, and for its foes.
    using pair_t = std::array<engine_t, 2>;

    engine_t general = unseeded; ///< Detours, reinforcements and every roll without an engine of its own.
    engine_t floor_event = unseeded;
    engine_t heavy_hit = unseeded;
    engine_t critical = unseeded; ///< A load advances this one and the next by the clock.
    engine_t hit = unseeded;
    engine_t drain = unseeded;
    pair_t condition{unseeded, unseeded};
    engine_t duration = unseeded;
    engine_t facing = unseeded;
    pair_t cure{unseeded, unseeded};
    engine_t kotodama = unseeded;
    engine_t youkon = unseeded;
    engine_t capture = unseeded;
    pair_t chance{unseeded, unseeded}; ///< Whether an effect with a chance of its own hits.
    engine_t item = unseeded;          ///< Which carried item is cursed, appraised or forgotten.
    engine_t loot = unseeded;          ///< What is stolen or dropped.
    engine_t warp = unseeded;
    engine_t summon = unseeded;
    engine_t wander = unseeded;   ///< Whether confusion or a stagger disturbs an action or a step.
    engine_t stray = unseeded;    ///< Where it goes instead.
    engine_t reaction = unseeded; ///< Counterattacks, and the choice among support skills.
    engine_t record = unseeded;   ///< Whether a defeated unit leaves its record.
    engine_t placement = unseeded;
    engine_t guard = unseeded;
    engine_t roll = unseeded; ///< How many carried items break.
    engine_t sweets = unseeded;
    engine_t cremation = unseeded;

    friend bool operator==(const dungeon_engines_t&, const dungeon_engines_t&) = default;
};

/// The random words of a dungeon, one for each purpose, in the order in which a fresh record draws their seeds. A
/// roll names its word, so that one kind of roll never shifts the outcomes of another; docs/save-format.md lists the
/// purposes and where each is saved.
enum class dungeon_word_t : std::uint8_t {
    general,
    floor_event,
    heavy_hit,
    critical,
    hit,
    drain,
    condition_friend,
    condition_foe,
    duration,
    facing,
    cure_friend,
    cure_foe,
    kotodama,
    youkon,
    capture,
    chance_friend,
    chance_foe,
    item,
    loot,
    warp,
    summon,
    wander,
    stray,
    reaction,
    record,
    placement,
    guard,
    roll,
    sweets,
    cremation,
};

inline constexpr std::size_t dungeon_word_count = 30;

/// The word's engine in the record.
[[nodiscard]] dungeon_engines_t::engine_t& engine_of(dungeon_engines_t& engines, dungeon_word_t word);
[[nodiscard]] const dungeon_engines_t::engine_t& engine_of(const dungeon_engines_t& engines, dungeon_word_t word);
/// The word's name, as docs/save-format.md and the debug dump give it.
[[nodiscard]] std::string_view dungeon_word_name(dungeon_word_t word);

/// What lasts for one expedition. docs/save-format.md has the place of each field in a save.
struct dungeon_data_t {
    /// Bits of floor_start_word: what the player sees of the whole floor.
    static constexpr std::uint32_t reveals_map = 0x100;
    static constexpr std::uint32_t reveals_enemies = 0x200;
    static constexpr std::uint32_t reveals_stops = 0x400;
    static constexpr std::uint32_t reveals_items = 0x800;

    dungeon_engines_t engines;
    item_kind_map_t item_kinds;

    double max_hp_bonus = 0;
    std::int32_t tp_bonus = 0;
    std::array<condition_giver_t, 2> givers{}; ///< Of the conditions 0x24000001 and 0x24000007.
    std::int32_t next_trap_turn = 0;           ///< 0: none is scheduled.

    placement_map_t formation;
    bool formation_changed = false;
    std::optional<replacement_request_t> replacement;
    std::int32_t rescue_count = 0;

    std::int32_t return_floor_id = no_value; ///< Where the current detour began.
    std::int32_t voiced_floor_id = no_value; ///< The last boss floor whose opening lines were spoken.
    bool entry_voice_pending = true;
    std::int32_t music_number = 0; ///< The music to resume after time has stood still, or 0.

    // Set anew on each floor.
    std::uint32_t floor_start_word = 0;
    bool reserve_called = false;
    std::int32_t y_summon_count = 0;

    // No rule reads these. They are carried from a load to the next save.
    std::uint32_t spare_word = 0;
    std::int32_t spare_value = 4;

    friend bool operator==(const dungeon_data_t&, const dungeon_data_t&) = default;
};

/// A fresh record, whose engines all follow from the seed.
[[nodiscard]] dungeon_data_t make_dungeon_data(Xorshift::seed_words_t seed);

} // namespace velmora::data
