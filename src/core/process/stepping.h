#pragma once

#include "core/process/common.h"
#include "core/scene/stepping_core.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace velmora::process::stepping {
namespace detail {

class process_t : public common::process_t {
public:
    /// Brings the scene to the top and, unless it is running already, starts it. False when there is none.
    bool run();
    /// From run() until the scene has nothing left to do.
    [[nodiscard]] bool running() const { return running_ && body(); }

    /// Stops the scene and, when it is on top, lifts the scripts that lie directly below it over it.
    void sink();

protected:
    explicit process_t(std::string name) : common::process_t(std::move(name)) {}

    start_result_t start_sunk(const std::function<std::shared_ptr<core::stepping::core_t>()>& factory);

private:
    void on_draw_failed() override { sink(); }

    bool running_ = false;
};

} // namespace detail

/// For a scene that takes turns with the scripts which drive it, and stays until it is released: the battle.
template <class Scene>
class process_t final : public detail::process_t {
public:
    explicit process_t(std::string name) : detail::process_t(std::move(name)) {}

    /// The new instance is stopped, invisible and sunk.
    start_result_t start(const std::function<std::shared_ptr<Scene>()>& factory) {
        return start_sunk([&] { return factory(); });
    }

    /// Null while no instance is on the stack.
    [[nodiscard]] std::shared_ptr<Scene> scene() const { return core_as<Scene>(); }
};

} // namespace velmora::process::stepping
