/*
 * Builds the unit table and the item records that item tests start from. put_table has to run
 * first, because pile and gear look their id up with info::find_unitinf and keep the result in the
 * record. Both return identified records, and unknown turns such a record into its unidentified
 * counterpart. PrintTo gives failed comparisons a readable form.
 */
#include "store/support/item_fixture.h"

#include "platform/os/format.h"
#include "store/items/item.h"

using namespace velmora;
using namespace velmora::data;

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// item_record_t.
void velmora::data::PrintTo(const item_record_t& item, std::ostream* out) {
    *out << os::format("{%d flags %x, stack %d rot %g, owner %d level %d seals %d %d}", item.id, item.flags, item.stack,
                       item.rot, item.owner, item.level, item.appends[0], item.appends[1]);
}

namespace test::goods {

void put_table(data_folder_t& data) {
    using kind = info::unit_kind_t;
    using enum info::unit_flag_t;
    // Prices are stored in tens: price_word 5 makes the herb cost 50, and 100 makes the sword cost
    // 1000. For weapons, stack_limit holds the wearer's mask instead of a count: 1 matches the
    // knight's equipment_mask and magical_weapon_bit the witch's.
    data.put_table(
        info::unit_table,
        {{.id = knight, .kind = kind::unit, .unit = {.equipment_mask = 1}},
         {.id = witch, .kind = kind::unit, .unit = {.equipment_mask = info::magical_weapon_bit}},
         {.id = herb,
          .kind = kind::consumable,
          .item = {.price_word = 5, .stack_limit = 3, .initial_stack = 2},
          .flags = {identified_by_default}},
         {.id = potion,
          .appearance_id = bottle_look,
          .kind = kind::consumable,
          .item = {.stack_limit = 3},
          .flags = {lost_on_defeat}},
         {.id = ore,
          .appearance_id = info::appearance::none,
          .kind = kind::material,
          .item = {.stack_limit = 5},
          .flags = {goes_to_storage, never_identified_by_chance}},
         {.id = key, .kind = kind::valuable, .item = {.stack_limit = 9}, .flags = {dungeon_only}},
         {.id = shelf, .kind = kind::valuable, .item = {.sub_kind = storage_expansion_sub_kind, .sub_kind_value = 8}},
         {.id = sword,
          .kind = kind::weapon,
          .item = {.price_word = 100, .stack_limit = 1, .level_base = 5},
          .flags = {two_seal_slots, lost_on_defeat}},
         {.id = staff,
          .kind = kind::weapon,
          .item = {.stack_limit = info::magical_weapon_bit, .level_base = 3},
          .flags = {generated_with_seal}},
         {.id = fang,
          .kind = kind::weapon,
          .item = {.price_word = 0x1fffff, .stack_limit = 1},
          .flags = {always_cursed}},
         {.id = mail, .kind = kind::protector, .flags = {two_seal_slots}},
         {.id = ring,
          .kind = kind::accessory,
          .item = {.price_word = 20,
                   .parameter_descriptor = 0x19e8,
                   .level_base = 9,
                   .parameter_values = {10, 0.5, 2, 7}}}});
}

item_record_t pile(std::int32_t id, std::int32_t stack) {
    return {.id = id, .info = info::find_unitinf(id), .flags = item_flag::identified, .stack = stack};
}

// state.flags is added to the two fixed flags and cannot take them away.
item_record_t gear(std::int32_t id, const gear_t& state) {
    return {.id = id,
            .info = info::find_unitinf(id),
            .flags = item_flag::equipment | item_flag::identified | state.flags,
            .owner = state.owner,
            .level = state.level,
            .appends = state.seals};
}

// The exclusive or swaps the two flags, which needs exactly one of them to be set, as in records
// from pile and gear. A second call gives the identified record back.
item_record_t unknown(item_record_t item) {
    item.flags ^= item_flag::identified | item_flag::unidentified;
    return item;
}

} // namespace test::goods
