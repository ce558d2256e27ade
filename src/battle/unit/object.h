#pragma once

#include "data/game_id.h"
#include "platform/math/geometry.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace velmora {
class kdl_writer_t;
}
namespace velmora::info {
struct unitinf_t;
}
namespace velmora::battle {
class system_t;
}

/// Everything that stands or lies on a battle floor. Objects never draw: what they change reaches the screen through
/// presentation orders built elsewhere. The battle system owns them; every other holder keeps weak references.
namespace velmora::battle::unit {

using cell_rect_t = math::rect_t;

/// One line that a speaking order plays.
struct speech_entry_t {
    gameid::RACE_ID race = 0;
    std::int32_t reserved = 0;
    std::int32_t kind = 0;

    friend bool operator==(const speech_entry_t&, const speech_entry_t&) = default;
};

class object_t;
using object_map_t = std::map<gameid::UNIT_ID, std::shared_ptr<object_t>>;

class object_t : public std::enable_shared_from_this<object_t> {
public:
    object_t(const object_t&) = delete;
    object_t& operator=(const object_t&) = delete;
    virtual ~object_t();

    /// Writes the object's state as keyed values of an open object.
    virtual void save(kdl_writer_t& writer) const;
    /// After a restore, makes the links to other objects again from the restored ones; true when one was made.
    virtual bool relink(const object_map_t& restored);
    /// Hands the attachment to the object's actor. It runs when the actor joins the stage, never on restore.
    virtual void attach_to_actor();
    virtual void name(std::u16string& out) const;
    virtual void log_name(std::u16string& out) const;
    /// The name, or "R(race)" for a race without one.
    virtual void display_name(std::u16string& out) const;
    [[nodiscard]] virtual std::vector<speech_entry_t> speech(std::int32_t kind, std::int32_t arg) const;
    virtual void append_speech(std::vector<speech_entry_t>& list, std::int32_t kind, std::int32_t arg) const;
    [[nodiscard]] virtual bool can_speak(std::int32_t kind) const;
    [[nodiscard]] virtual const cell_rect_t& area() const = 0;
    [[nodiscard]] virtual bool is_on_floor() const { return true; }

    [[nodiscard]] gameid::UNIT_ID id() const { return id_; }
    [[nodiscard]] system_t* main() const { return main_; }
    [[nodiscard]] const info::unitinf_t* origin_record() const { return origin_record_; }
    [[nodiscard]] const info::unitinf_t* record() const { return record_; }
    [[nodiscard]] const std::shared_ptr<void>& attachment() const { return attachment_; }

    /// Set while the object is out of the player's sight: the hide on the stage lasts as long as it.
    std::shared_ptr<int> hide_handle;

protected:
    object_t(system_t* main, gameid::UNIT_ID id, const info::unitinf_t* race, std::shared_ptr<void> attachment);

    void set_record(const info::unitinf_t* record) { record_ = record; }

private:
    system_t* main_;
    gameid::UNIT_ID id_;
    std::shared_ptr<void> attachment_;
    const info::unitinf_t* origin_record_;
    const info::unitinf_t* record_;
};

} // namespace velmora::battle::unit
