/*
 * Turns ids and equipment codes into text through the text table, and falls back to the
 * hexadecimal number when no text is found.
 */
#include "data/text/id_text.h"

#include "data/game_id.h"
#include "data/text/text_table.h"
#include "platform/os/format.h"

namespace velmora {
namespace {

constexpr std::int32_t protector_code_base = 20;
constexpr std::int32_t last_code = 41;
constexpr std::int32_t last_code_text_id = 277;
constexpr std::size_t weapon_entry = 5;
constexpr std::size_t protector_entry = 10;

/// The general text whose list names a kind of seal, or 0.
std::int32_t seal_text_id(std::int32_t kind) {
    if (kind >= 3 && kind <= 9) {
        return 267 + (kind - 3);
    }
    switch (kind) {
    case 1: return 265;
    case 19: return 266;
    default: return 0;
    }
}

const bt_text_t* find_code_text(std::int32_t code) {
    // Must precede the split by base: 41 would become kind 21, which has no text id.
    if (code == last_code) {
        return bt_text_find(text_group::general, last_code_text_id);
    }
    // Codes from 20 up repeat the weapon kinds for protectors: 3 and 23 both reach text 267, at
    // entry 5 and entry 10.
    const bool on_protector = code >= protector_code_base;
    const std::int32_t id = seal_text_id(on_protector ? code - protector_code_base : code);
    return id != 0 ? bt_text_find_indexed(text_group::general, id, on_protector ? protector_entry : weapon_entry)
                   : nullptr;
}

std::u16string text_or_number(const bt_text_t* text, std::int32_t id) {
    return text ? text->wide() : id_hex_text(id);
}

} // namespace

std::u16string id_text(std::int32_t id) {
    const std::uint8_t kind = id_class_of(id);
    const bool is_drop =
        kind == id_class::neutral_drop || kind == id_class::negative_drop || kind == id_class::positive_drop;
    // A drop is looked up without its class, but the fallback prints the full id.
    return text_or_number(bt_text_find(text_group::names, is_drop ? id_without_class(id) : id), id);
}

std::u16string id_hex_text(std::int32_t id) {
    return os::format(u"0x%08x", static_cast<std::uint32_t>(id));
}

std::u16string equip_code_text(std::int32_t code) {
    switch (code) {
    case -1: return u"seal";
    case 0: return u"none";
    case 2: return u"weapon_not_use";
    // This is code 22; as kind 2 has no text id, it and code 2 would otherwise come out as
    // numbers.
    case protector_code_base + 2: return u"protect_not_use";
    default: return text_or_number(find_code_text(code), code);
    }
}

} // namespace velmora
