#pragma once

#include "core/driver/node.h"
#include "core/node/advancer.h"
#include "core/node/suicider.h"

#include <cstdint>
#include <memory>

namespace velmora::Interface {

class cockpit_t;
class vl_drawer_t;

/// Where the battle wants a companion's panel: panels are placed by order, those without the flag first, and -1 (none)
/// after every order given.
struct valet_placement_t {
    std::int32_t order = -1;
    bool order_flag = false;
};

/// One panel as a relocation sorts it.
struct valet_entry_t {
    std::uint32_t order;
    bool order_flag;
    std::int32_t actor_id;
    std::shared_ptr<vl_drawer_t> panel;
};

/// Whether `a` takes a row above `b`: by flag, then by order as an unsigned number, then by actor id, then by address.
[[nodiscard]] bool valet_order_less(const valet_entry_t& a, const valet_entry_t& b);

/// The one relocation of the companion panels that the changes of a frame ask for. It runs at the next advance of the
/// scene, when a driver drives it, or when the battle settles the companions, whichever is first, and then leaves.
class valet_relocater_t final : public advancer::node_t,
                                public suicider::node_t,
                                public suicider::has_on_suicide,
                                public driver::has_on_drive_t {
public:
    valet_relocater_t(cockpit_t& root, bool immediate) : immediate(immediate), root_(&root) {}

    void advance(const inputter::state_t& state) override;
    void on_suicide(bool with_core) override;
    /// Runs the relocation unless it has run; true when it ran now.
    bool on_drive() override;

    bool pending = true;
    /// An animated relocation may become immediate, never the other way.
    bool immediate;

private:
    cockpit_t* root_;
};

} // namespace velmora::Interface
