#pragma once

#include "core/scene/core.h"
#include "process/process.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace velmora::process {

/// Scripts see these numbers.
enum class start_result_t : std::int32_t { already_running = -1, failed = 0, started = 1 };

enum class run_mode_t : std::int32_t {
    /// The process is updated, but the scene gets neither time nor input.
    held = -1,
    stopped = 0,
    running = 1,
};

namespace common {

/// Runs one kind of scene on the process stack, one instance at a time.
class process_t {
public:
    /// The process of one instance. It owns the core until it leaves the stack; a core that is advancing or drawing
    /// at that moment lives until it has done so.
    class body_t final : public CProcess {
    public:
        body_t(process_t& wrapper, std::shared_ptr<core::core_t> core);

        bool update(double seconds) override;
        void draw() override;
        bool message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t lparam) override;

        /// Null once the process is off the stack.
        [[nodiscard]] const std::shared_ptr<core::core_t>& core() const { return core_; }

        [[nodiscard]] run_mode_t run_mode() const { return run_mode_; }
        /// Also makes the process active or inactive.
        void set_run_mode(run_mode_t mode);

    private:
        friend class process_t;

        void on_release() override;

        process_t* wrapper_;
        std::shared_ptr<core::core_t> core_;
        run_mode_t run_mode_ = run_mode_t::running;
    };

    process_t(const process_t&) = delete;
    process_t& operator=(const process_t&) = delete;
    virtual ~process_t();

    /// Null while no instance is on the stack.
    [[nodiscard]] std::shared_ptr<body_t> body() const { return body_.lock(); }
    /// One Release() of the body, if there is one.
    void release();

protected:
    explicit process_t(std::string name);

    /// Puts a new instance on top of the stack, running and visible. A factory that throws or gives null fails.
    start_result_t start_body(const std::function<std::shared_ptr<core::core_t>()>& factory);

    template <class Scene>
    [[nodiscard]] std::shared_ptr<Scene> core_as() const {
        const auto running = body();
        return running ? std::static_pointer_cast<Scene>(running->core()) : nullptr;
    }

private:
    /// The core has drawn, and has nothing left to live for.
    virtual void on_draw_failed() = 0;

    std::string name_;
    std::weak_ptr<body_t> body_;
};

} // namespace common
} // namespace velmora::process
