#pragma once

#include "platform/audio/mixer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace audio {

struct driver_info_t {
    std::string device_name;
    /// The sound system that the device is reached through, such as "pulseaudio".
    std::string driver_name;
    /// Major, minor, build and revision of the library that talks to it.
    std::array<std::uint16_t, 4> version{};
};

/// The sound card: while it is open, its thread plays what a mixer produces.
class output_t {
public:
    /// Opens the user's default device or else the first that works; none when there is no such device.
    /// The mixer must outlive the result.
    [[nodiscard]] static std::unique_ptr<output_t> open(mixer_t& mixer);

    output_t(const output_t&) = delete;
    output_t& operator=(const output_t&) = delete;
    ~output_t();

    [[nodiscard]] const driver_info_t& driver() const { return driver_; }

private:
    output_t(std::uint32_t device, std::string name);

    std::uint32_t device_;
    driver_info_t driver_;
};

} // namespace audio
