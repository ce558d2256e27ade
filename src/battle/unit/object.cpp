/*
 * Gives floor objects their shared behaviour: saving identity, handing an attachment to the stage,
 * and answering for names and speech. The log and display names both start from the virtual name,
 * so overriding that one changes all three.
 */
#include "battle/unit/object.h"

#include "battle/unit/unit_hooks.h"
#include "core/driver/container.h"
#include "data/tables/unit.h"
#include "data/text/text_table.h"
#include "interface/interface.h"
#include "klib/kdl_writer.h"

#include <string>

namespace velmora::battle::unit {

object_t::object_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, std::shared_ptr<void> attachment)
    : main_(main), id_(id), attachment_(std::move(attachment)), origin_record_(race), record_(race) {}

object_t::~object_t() = default;

void object_t::save(kdl_writer_t& writer) const {
    writer.key("unit").put_int(id_);
    // The origin record is saved, not the current one, which set_record may have replaced; 0
    // stands for no record.
    writer.key("race").put_int(origin_record_ ? origin_record_->id : 0);
}

void object_t::attach_to_actor() {
    if (!attachment_ || !main_ || !unit_hooks().facade) {
        return;
    }
    // The hook may be set and still return no facade, so the pointer is tested as well.
    if (Interface::interface_t* facade = unit_hooks().facade(*main_)) {
        facade->driver()->push(facade->keep_with_actor(id_, attachment_));
    }
}

bool object_t::relink(const object_map_t& /*restored*/) {
    return false;
}

void object_t::name(std::u16string& out) const {
    // The name follows the current record, so it changes with set_record, and it is empty without
    // a record.
    out = record_ ? bt_text_wide(bt_text_find(text_group::names, record_->id)) : std::u16string();
}

void object_t::log_name(std::u16string& out) const {
    name(out);
}

void object_t::display_name(std::u16string& out) const {
    name(out);
    if (out.empty()) {
        // The fallback uses the origin race: id 120 gives "R(120)", and no record gives "R(0)".
        // The text is plain ASCII, so widening it char by char is exact.
        const std::string fallback = "R(" + std::to_string(origin_record_ ? origin_record_->id : 0) + ")";
        out.assign(fallback.begin(), fallback.end());
    }
}

std::vector<speech_entry_t> object_t::speech(std::int32_t kind, std::int32_t arg) const {
    std::vector<speech_entry_t> list;
    append_speech(list, kind, arg);
    return list;
}

void object_t::append_speech(std::vector<speech_entry_t>& list, std::int32_t kind, std::int32_t /*arg*/) const {
    // The entry carries the current race, and can_speak lets a subclass refuse a kind.
    if (record_ && record_->has(info::unit_flag_t::speaks) && can_speak(kind)) {
        list.push_back({record_->id, 0, kind});
    }
}

bool object_t::can_speak(std::int32_t /*kind*/) const {
    return true;
}

} // namespace velmora::battle::unit
