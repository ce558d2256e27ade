#include "process/disguise.h"

#include "platform/window/main_window.h"

#include <utility>

namespace {

std::shared_ptr<disguise_t> running;

} // namespace

void disguise_t::on_full_screen_left() {
    window::minimise();
}

std::shared_ptr<disguise_t> running_disguise() {
    return running;
}

void set_running_disguise(std::shared_ptr<disguise_t> disguise) {
    // The old one goes last, so that its destructor finds it no longer running.
    std::swap(running, disguise);
}
