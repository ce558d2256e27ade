#pragma once

#include "data/game_id.h"
#include "interface/command.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class kdl_value_t;
class kdl_writer_t;
} // namespace velmora
namespace velmora::info {
struct unitinf_t;
}
namespace velmora::Interface {
struct unit_actor_init_t;
}
namespace velmora::battle::unit {
class object_t;
class unit_t;
class lower_t;
} // namespace velmora::battle::unit

/// The small values of a saved battle, the orders its maps and restored units keep, and the commands that give a
/// placed or restored unit its actor.
namespace velmora::battle {

class system_t;

/// The key's value as an integer, or `fallback` when the key is missing or holds no number.
[[nodiscard]] std::int32_t kdl_get_int(const kdl_value_t& object, std::string_view key, std::int32_t fallback);
/// The low 16 bits of the key's integer, or of the script variable that its text names; else `fallback`.
[[nodiscard]] std::int16_t kdl_get_short(const kdl_value_t& object, std::string_view key, std::int16_t fallback);
/// A number, or a text read as a decimal number; else `fallback`.
[[nodiscard]] float kdl_get_float(const kdl_value_t& value, float fallback);
/// A text; empty for any other value.
[[nodiscard]] std::u16string kdl_get_wstring(const kdl_value_t& value);
/// The key and the value in as few bytes as it needs: none for 0, one for a signed byte, else two.
void kdl_put_short(kdl_writer_t& writer, std::string_view key, std::int16_t value);

/// A key of the battle's (id, flag) maps: every key without the flag before every key with it, ids ascending.
struct id_flag_key_t {
    std::int32_t id = 0;
    bool flag = false;

    friend bool operator==(const id_flag_key_t&, const id_flag_key_t&) = default;
};

struct id_flag_less {
    bool operator()(const id_flag_key_t& a, const id_flag_key_t& b) const {
        return a.flag != b.flag ? !a.flag : a.id < b.id;
    }
};

/// Moves the entries that hold an object to the front in their order; answers the new end, after which all are empty.
template <class Iterator>
Iterator compact_held_entries(Iterator first, Iterator last) {
    Iterator out = first;
    for (; first != last; ++first) {
        if (*first) {
            if (out != first) {
                *out = std::move(*first);
                *first = {};
            }
            ++out;
        }
    }
    return out;
}

/// The first entry from `first` whose weak reference leads to `unit`, else `last`.
template <class Iterator, class Object>
Iterator find_unit_in_map(Iterator first, Iterator last, const Object* unit) {
    return std::find_if(first, last, [unit](const auto& entry) {
        const auto held = entry.second.lock();
        return held && held.get() == unit;
    });
}

/// From the second walk on, appends the records of the living units that hold passive 131.
void collect_passive_131_units(system_t& system, std::vector<const info::unitinf_t*>& list);

/// What a unit's or a floor object's actor starts with.
[[nodiscard]] std::shared_ptr<Interface::unit_actor_init_t> make_unit_actor_init(const unit::object_t& object);
/// Asks the stage for the actor and hands the object's set-up to it after `delay`; a wait of 0 s without an actor.
[[nodiscard]] Interface::node_ptr make_unit_actor_command(system_t& system, const unit::object_t& object, double delay);

} // namespace velmora::battle
