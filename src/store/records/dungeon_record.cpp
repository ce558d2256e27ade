#include "store/records/dungeon_record.h"

namespace velmora::data {

dungeon_data_t make_dungeon_data(Xorshift::seed_words_t seed) {
    dungeon_data_t data;
    dungeon_engines_t& e = data.engines;
    for (dungeon_engines_t::engine_t* engine :
         {&e.general,      &e.floor_event,  &e.heavy_hit, &e.critical,  &e.hit,       &e.drain,
          &e.condition[0], &e.condition[1], &e.duration,  &e.facing,    &e.cure[0],   &e.cure[1],
          &e.kotodama,     &e.youkon,       &e.capture,   &e.chance[0], &e.chance[1], &e.item,
          &e.loot,         &e.warp,         &e.summon,    &e.wander,    &e.stray,     &e.reaction,
          &e.record,       &e.placement,    &e.guard,     &e.roll,      &e.sweets,    &e.cremation}) {
        *engine = dungeon_engines_t::engine_t(Xorshift::xorshift_seed_step(seed));
    }
    return data;
}

} // namespace velmora::data
