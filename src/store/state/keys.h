/*
 * Gives the writing and the reading of saves one set of names. A changed string would leave that
 * member of existing saves unfound, and is_whole_store_state would refuse them for an unknown
 * name.
 */
#pragma once

#include <string_view>

/// The names of the members of the store chunk. Saves hold them, spelling and all.
namespace velmora::data::key {

// An array of five dungeon selectors, not a blob.
inline constexpr std::string_view inf = "inf";
// Also read on its own by saved_battle_in, without installing the chunk.
inline constexpr std::string_view ivalue = "ivalue";
inline constexpr std::string_view fvalue = "fvalue";
inline constexpr std::string_view svalue = "svalue";
inline constexpr std::string_view pc = "pc";
inline constexpr std::string_view exist = "exist";
inline constexpr std::string_view dvalet = "dvalet";
inline constexpr std::string_view avalet = "avalet";
inline constexpr std::string_view cvalet = "cvalet";
inline constexpr std::string_view vyriki = "vyriki";
inline constexpr std::string_view ryriki = "ryriki";
inline constexpr std::string_view rdrp = "rdrp";
inline constexpr std::string_view items = "items";
inline constexpr std::string_view strage = "strage";
inline constexpr std::string_view delivery = "delivery";
inline constexpr std::string_view notimport = "notimport";
inline constexpr std::string_view build = "build";
inline constexpr std::string_view shortcut = "shortcut";
inline constexpr std::string_view kill = "kill";
inline constexpr std::string_view bexp = "bexp";
// Left out when the store has no status; an empty blob is ignored on loading.
inline constexpr std::string_view status = "status";
inline constexpr std::string_view dungeon = "dungeon";
// An array like inf, and left out when the store has none.
inline constexpr std::string_view dung2 = "dung2";
inline constexpr std::string_view result = "result";
// Present only while a battle runs, and never empty: an empty blob here fails the check for a
// whole chunk.
inline constexpr std::string_view battle = "battle";

} // namespace velmora::data::key

/// The names of the fields of a unit in the battle's own document.
namespace velmora::data::unit_key {

// These lie one level deeper, inside the battle's blob, so the chunk's check of member names does
// not see them.
inline constexpr std::string_view unit = "unit";
inline constexpr std::string_view race = "race";
inline constexpr std::string_view type = "type";
inline constexpr std::string_view x = "x";
inline constexpr std::string_view z = "z";
inline constexpr std::string_view dir = "dir";
inline constexpr std::string_view seeds = "seeds";
inline constexpr std::string_view m_base = "m_base";
inline constexpr std::string_view no = "no";
inline constexpr std::string_view ext = "ext";
inline constexpr std::string_view item = "item";
inline constexpr std::string_view npc = "npc";
inline constexpr std::string_view rem = "rem";
inline constexpr std::string_view general = "general";
inline constexpr std::string_view valet = "valet";
inline constexpr std::string_view hug2 = "hug2";

} // namespace velmora::data::unit_key
