/*
 * Ties a scene core to a process on the stack: the body points at its wrapper, and the wrapper
 * watches the body weakly. start_body() sets up both links, update() and draw() pass frames to the
 * core, and on_release() cuts the links. When the core's draw answers false, the derived wrapper
 * decides what follows.
 */
#include "core/process/common.h"

#include "foundation/system/log_stream.h"
#include "platform/os/format.h"

#include <exception>
#include <utility>

namespace velmora::process::common {

process_t::body_t::body_t(process_t& wrapper, std::shared_ptr<core::core_t> core)
    : CProcess(wrapper.name_), wrapper_(&wrapper), core_(std::move(core)) {}

bool process_t::body_t::update(double seconds) {
    const auto self = shared_from_this();
    if (const auto core = core_) {
        core->advance(*this, run_mode_ == run_mode_t::held, seconds);
    }
    return true;
}

void process_t::body_t::draw() {
    const auto self = shared_from_this();
    // The wrapper is tested after the draw, because drawing may release the process, and
    // on_release() then clears the pointer.
    if (const auto core = core_; core && !core->draw(*this) && wrapper_) {
        wrapper_->on_draw_failed();
    }
}

bool process_t::body_t::message(std::uint32_t message, std::uintptr_t wparam, std::intptr_t /*lparam*/) {
    if (const auto core = core_) {
        core->on_message(message, wparam);
    }
    return false;
}

void process_t::body_t::set_run_mode(run_mode_t mode) {
    run_mode_ = mode;
    set_active(mode != run_mode_t::stopped);
}

void process_t::body_t::on_release() {
    if (process_t* const wrapper = std::exchange(wrapper_, nullptr)) {
        // With this empty, start_body() can make a new instance even while a local pointer in
        // update() or draw() keeps this body alive.
        wrapper->body_.reset();
    }
    core_.reset();
}

process_t::process_t(std::string name) : name_(std::move(name)) {}

process_t::~process_t() {
    if (const auto running = body()) {
        // The body can outlive its wrapper; with null here, its draw() and on_release() skip the
        // wrapper.
        running->wrapper_ = nullptr;
    }
}

void process_t::release() {
    if (const auto running = body()) {
        running->Release();
    }
}

start_result_t process_t::start_body(const std::function<std::shared_ptr<core::core_t>()>& factory) {
    if (body()) {
        return start_result_t::already_running;
    }
    try {
        if (auto core = factory()) {
            body_ = StartProcess<body_t>(*this, std::move(core));
            return start_result_t::started;
        }
    } catch (const std::exception& error) {
        log_error(os::format(u"%S could not be started: %S", name_, error.what()));
    } catch (...) {
        log_error(os::format(u"%S could not be started.", name_));
    }
    return start_result_t::failed;
}

} // namespace velmora::process::common
