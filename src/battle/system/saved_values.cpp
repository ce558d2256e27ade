/*
 * Reads and writes the small numbers and texts of a saved battle, and builds the command that
 * gives a unit or floor object its actor. The readers answer a fallback or an empty text for a
 * value they cannot use, so a damaged entry does not stop a restore by itself. What kdl_put_short
 * writes is what kdl_get_short takes back. The actor command is built from a start record, and the
 * object is attached only in a later step of that command.
 */
#include "battle/system/saved_values.h"

#include "battle/system/system.h"
#include "battle/unit/unit.h"
#include "data/tables/unit.h"
#include "interface/actor/actor.h"
#include "interface/interface.h"
#include "klib/kdl_value.h"
#include "klib/kdl_writer.h"
#include "script/variables.h"

#include <limits>

namespace velmora::battle {

namespace {

constexpr std::int32_t passive_131 = 131;

[[nodiscard]] bool is_text(const kdl_value_t& value) {
    const kdl_type_t type = value.type();
    return type == kdl_type_t::string || type == kdl_type_t::pooled_string;
}

[[nodiscard]] bool is_integer(const kdl_value_t& value) {
    const kdl_type_t type = value.type();
    return type == kdl_type_t::signed_int || type == kdl_type_t::unsigned_int;
}

} // namespace

std::int32_t kdl_get_int(const kdl_value_t& object, std::string_view key, std::int32_t fallback) {
    const kdl_value_t* value = object.find(key);
    return value != nullptr ? value->to_int(fallback) : fallback;
}

std::int16_t kdl_get_short(const kdl_value_t& object, std::string_view key, std::int16_t fallback) {
    const kdl_value_t* value = object.find(key);
    if (value == nullptr) {
        return fallback;
    }
    // Every integer that kdl_put_short writes reads back, 0 with no payload included.
    if (is_integer(*value)) {
        // The number is read at full width and then cut to its low 16 bits, so 65535 becomes -1
        // and 65536 becomes 0 instead of falling back.
        const auto number = value->read<std::int64_t>();
        return number.ok ? static_cast<std::int16_t>(number.value & 0xFFFF) : fallback;
    }
    if (is_text(*value)) {
        const std::string name = value->to_string();
        // The name is looked up first, so a text that names no script variable gives the fallback
        // and get_named_int is not asked.
        if (!ScriptVarTable().has(name)) {
            return fallback;
        }
        return static_cast<std::int16_t>(get_named_int(name) & 0xFFFF);
    }
    return fallback;
}

float kdl_get_float(const kdl_value_t& value, float fallback) {
    if (is_text(value)) {
        return static_cast<float>(kdl_text_to_double(value.to_string()));
    }
    if (is_integer(value) || value.type() == kdl_type_t::real) {
        return value.to_float(fallback);
    }
    return fallback;
}

std::u16string kdl_get_wstring(const kdl_value_t& value) {
    return is_text(value) ? value.to_wstring() : std::u16string{};
}

void kdl_put_short(kdl_writer_t& writer, std::string_view key, std::int16_t value) {
    writer.key(key);
    // A zero is told by its tag alone, with no payload bytes after it.
    if (value == 0) {
        writer.put_tag(kdl_type_t::signed_int, kdl_width_t::none);
    } else if (value >= std::numeric_limits<std::int8_t>::min() && value <= std::numeric_limits<std::int8_t>::max()) {
        // The cast keeps the bit pattern, so -1 is stored as 0xFF. A value of 200 needs two bytes,
        // since 0xC8 as a signed byte would mean -56.
        writer.put_raw(kdl_type_t::signed_int, kdl_width_t::one, static_cast<std::uint8_t>(value));
    } else {
        writer.put_raw(kdl_type_t::signed_int, kdl_width_t::two, static_cast<std::uint16_t>(value));
    }
}

void collect_passive_131_units(system_t& system, std::vector<const info::unitinf_t*>& list) {
    // The count rises on each call, also on the first, which leaves the list as it was.
    if (system.passive_131_visits++ == 0) {
        return;
    }
    for (const auto& [id, object] : system.units()) {
        const auto* unit = dynamic_cast<const unit::unit_t*>(object.get());
        if (unit != nullptr && unit->hp() >= 1.0 && unit->has_passive(passive_131)) {
            list.push_back(unit->record());
        }
    }
}

std::shared_ptr<Interface::unit_actor_init_t> make_unit_actor_init(const unit::object_t& object) {
    auto init = std::make_shared<Interface::unit_actor_init_t>();
    init->unit = object.id();
    if (const info::unitinf_t* record = object.record()) {
        init->record_id = record->id;
        init->kind = static_cast<std::int32_t>(record->kind);
    }
    init->cell_x = object.area().left;
    init->cell_y = object.area().top;
    // Only units have a facing; a floor object keeps the default direction.
    if (const auto* unit = dynamic_cast<const unit::unit_t*>(&object)) {
        init->direction = unit->dir;
    }
    return init;
}

Interface::node_ptr make_unit_actor_command(system_t& system, const unit::object_t& object, double delay) {
    Interface::interface_t& facade = system.facade();
    Interface::node_ptr command = facade.add_actor(make_unit_actor_init(object));
    if (!command) {
        return facade.wait_time(0);
    }
    // The object hands its attachment over once its actor has joined the stage.
    std::weak_ptr<const unit::object_t> weak = object.weak_from_this();
    // The command holds the object weakly: if it is gone when the delay ends, nothing is attached,
    // and a waiting command does not keep it alive.
    command->push(facade.wait_time(delay))->push(facade.call([weak] {
        if (const auto held = weak.lock()) {
            std::const_pointer_cast<unit::object_t>(held)->attach_to_actor();
        }
    }));
    return command;
}

} // namespace velmora::battle
