#include "store/save/save_game.h"

#include "foundation/system/elapsed.h"
#include "foundation/system/log.h"
#include "foundation/system/product.h"
#include "script/host.h"
#include "script/variables.h"
#include "store/save/global_data.h"
#include "store/save/hooks.h"
#include "store/save/session.h"
#include "store/save/slot_list.h"
#include "store/save/thumbnail.h"
#include "store/state/chunk.h"

#include <chrono>

namespace velmora::data {
namespace {

std::uint32_t packed_version() {
    const product_version_t version = ProductVersion();
    return std::uint32_t{version.major} << 24 | std::uint32_t{version.minor} << 16 | version.revision;
}

void fill_header(save_header_t& header, std::u16string_view title, std::string_view label, std::string_view script) {
    header.filled = true;
    header.version = packed_version();
    header.product_id = os::to_utf8(product_id);
    if (!title.empty() && !title.starts_with(u'*')) {
        header.title = cut_title(title, save_header_t::max_title_length);
    }
    header.script = script.empty() ? os::to_utf8(GetFrameScriptName().value_or(u"")) : std::string(script);
    header.label = label.empty() ? GetFrameLabel().value_or("") : label;
}

void fill_chunks(prepared_image_t& prepared) {
    os::bytes_t& chunks = prepared.image.chunks;
    if (prepared.variables_size) {
        chunks.resize(*prepared.variables_size);
    } else {
        chunks = WriteNamedValueBlock(ScriptVarTable());
        prepared.variables_size = chunks.size();
    }
    write_store_state(chunks);
}

/// A save that could not be loaded must not take the place of one that can.
bool can_resume(const save_image_t& image, const char* operation) {
    if (image.chunks.empty()) {
        DebugPrint("%s:%s: error. There is no save point.", "saveload", operation);
        return false;
    }
    if (!image.header.names_fit()) {
        DebugPrintUtf8("%s:%s: error. The script name or the label is longer than %zu bytes. \"%s\" [%s]", "saveload",
                       operation, save_header_t::max_name_length, image.header.script, image.header.label);
        return false;
    }
    return true;
}

void report_write_failure(slot_t slot) {
    const char* const slot_class = is_auto_slot(slot) ? "Auto" : slot == interrupt_slot ? "Interrupt" : "Normal";
    DebugPrint("%s:%s: error. %s game data(%zu) save error.", "saveload", "SaveGameData", slot_class,
               static_cast<std::size_t>(slot_file_number(slot)));
}

os::file_time_t time_now() {
    const std::chrono::nanoseconds since_1970 = os::wall_time().time_since_epoch();
    return os::file_time_t::from_unix(0, since_1970.count());
}

/// Whether the image holds a battle saved in the middle of a floor.
bool holds_battle(const prepared_image_t& prepared) {
    std::optional<std::size_t> variables_size = prepared.variables_size;
    if (!variables_size) {
        script::variable_table_t scratch;
        variables_size = ReadNamedValueBlock(scratch, prepared.image.chunks);
    }
    return variables_size && *variables_size <= prepared.image.chunks.size() &&
           saved_battle_in(os::byte_view_t(prepared.image.chunks).subspan(*variables_size)).has_value();
}

save_result_t write_slot(slot_t slot) {
    const prepared_image_t& prepared = save_session().image_for(slot);
    save_image_t& image = save_session().image_for(slot).image;
    save_point_t point = save_hooks().save_point();
    // A save that holds a battle, as an interrupt save always does, goes back into it from the start of the label:
    // the pages that led to the battle were read before, and the way back into the battle may well pass them by.
    // Replaying them would wait for pages that never come while the battle takes the screen.
    if (slot == interrupt_slot || holds_battle(prepared)) {
        point = {};
    }
    image.tail = encode_save_point(point);
    const std::u16string path = slot_path(slot);
    // The old picture goes first: a save stopped on the way is to show no picture rather than that of another game.
    if (!can_resume(image, "SaveGameData") || !delete_thumbnail(slot) || !write_save_file(path, image)) {
        report_write_failure(slot);
        return save_result_t::write_failed;
    }
    if (is_auto_slot(slot)) {
        replace_global_game_data(path, image);
    }
    set_slot_entry(slot, {image.header, time_now(), true});
    (is_auto_slot(slot) ? save_hooks().auto_saved : save_hooks().write_snapshot)(slot);
    return save_result_t::ok;
}

save_result_t write_next_auto_slot() {
    auto_slot_ring_t& ring = save_session().auto_slots;
    const slot_t slot = ring.next(ElapsedSeconds());
    const save_result_t result = write_slot(slot);
    if (result == save_result_t::ok) {
        ring.note_saved(slot);
    }
    return result;
}

} // namespace

save_result_t build_save_image(const save_request_t& request) {
    const bool interrupt = request.kind == image_kind_t::interrupt;
    prepared_image_t& prepared = interrupt ? save_session().interrupt : save_session().main;
    // Before the first save point there is no header to keep, and the slot list would not show a save without one.
    if (request.title || !prepared.image.header.filled) {
        fill_header(prepared.image.header, request.title.value_or(u""), request.label, request.script);
        prepared.variables_size.reset();
    }
    fill_chunks(prepared);
    if (!can_resume(prepared.image, "build_save_image")) {
        return save_result_t::build_failed;
    }
    if (!request.save) {
        return save_result_t::ok;
    }
    return interrupt ? write_slot(interrupt_slot) : write_next_auto_slot();
}

save_result_t SaveGameData(int command_id, bool overwrite) {
    const std::optional<slot_t> slot = slot_of_save_command(command_id);
    if (!slot) {
        return save_result_t::no_slot;
    }
    if (!overwrite && is_user_slot(*slot) && slot_entry(*slot).taken()) {
        return save_result_t::exists;
    }
    return write_slot(*slot);
}

const save_header_t& current_save_header() {
    return save_session().main.image.header;
}

const std::u16string& loaded_save_text() {
    return save_session().main.shown_text;
}

slot_t current_auto_slot() {
    return save_session().auto_slots.current();
}

void reset_saves() {
    save_session() = {};
    reset_slot_table();
}

} // namespace velmora::data
