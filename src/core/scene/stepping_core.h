#pragma once

#include "core/scene/core.h"

#include <memory>

namespace velmora::core::stepping {

/// The core of a scene that a script makes first and runs later. Until it is started it does not count as over.
class core_t : public core::core_t {
public:
    explicit core_t(part_3d_i* part_3d = nullptr, has_adv_t* script_calls = nullptr);

    /// Each time the scene is set running. The time that passed before is dropped.
    virtual void start();
    /// The scene had nothing left to do, and its process has stopped it.
    virtual void stop() {}

private:
    std::shared_ptr<const void> start_token_;
};

} // namespace velmora::core::stepping
