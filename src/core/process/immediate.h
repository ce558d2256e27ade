#pragma once

#include "core/process/common.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace velmora::process::immediate {

/// For a scene that runs from the moment it is made, and whose process ends when the scene is over: the camp.
template <class Scene>
class process_t final : public common::process_t {
public:
    explicit process_t(std::string name) : common::process_t(std::move(name)) {}

    start_result_t start(const std::function<std::shared_ptr<Scene>()>& factory) {
        return start_body([&] { return factory(); });
    }

    /// Null while no instance is on the stack.
    [[nodiscard]] std::shared_ptr<Scene> scene() const { return core_as<Scene>(); }

private:
    void on_draw_failed() override { release(); }
};

} // namespace velmora::process::immediate
