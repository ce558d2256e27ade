#pragma once

#include "device/sound/direct_sound.h"
#include "foundation/system/product.h"

#include <optional>

namespace app {

/// The life of the game, from start-up to shut-down. There is one at a time; the next starts as in a new process.
class application_t {
public:
    explicit application_t(sound_output_t sound = sound_output_t::device);
    application_t(const application_t&) = delete;
    application_t& operator=(const application_t&) = delete;
    /// Takes down whatever has been started.
    ~application_t();

    /// Everything up to the start script. False when the run is to end: another instance runs, the player has
    /// cancelled, or there is no way to draw.
    [[nodiscard]] bool start();
    /// Records that the main loop has ended properly. Otherwise the next start offers crash recovery.
    void mark_clean_end();

private:
    sound_output_t sound_;
    std::optional<instance_lock_t> instance_lock_;
};

/// The whole program.
int WinMain();

} // namespace app
