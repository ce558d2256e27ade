#pragma once

#include "platform/graphics/format.h"
#include "platform/graphics/image.h"
#include "platform/graphics/states.h"
#include "platform/math/geometry.h"

#include <array>
#include <cstdint>
#include <string>

enum D3DDEVTYPE : std::uint32_t { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_NULLREF = 4 };

enum D3DSWAPEFFECT : std::uint32_t { D3DSWAPEFFECT_DISCARD = 1, D3DSWAPEFFECT_COPY = 3 };

inline constexpr std::uint32_t D3DPRESENT_INTERVAL_DEFAULT = 0;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_ONE = 1;
inline constexpr std::uint32_t D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000;

inline constexpr std::uint32_t D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x10000;
inline constexpr std::uint32_t D3DPMISCCAPS_PERSTAGECONSTANT = 0x8000;
inline constexpr std::uint32_t D3DPRASTERCAPS_SCISSORTEST = 0x1000000;
inline constexpr std::uint32_t D3DPTEXTURECAPS_MIPMAP = 0x4000;
inline constexpr std::uint32_t D3DCURSORCAPS_COLOR = 0x1;

namespace gfx {

struct present_parameters_t {
    math::extent_t back_buffer_size{1280, 720};
    /// Unknown means X8R8G8B8.
    D3DFORMAT back_buffer_format = D3DFMT_UNKNOWN;
    /// The back buffer keeps its pixels either way.
    D3DSWAPEFFECT swap_effect = D3DSWAPEFFECT_DISCARD;
    /// These two are recorded for whoever arranges the window; the device draws the same.
    bool windowed = true;
    std::uint32_t refresh_rate = 0;
    bool auto_depth_stencil = true;
    D3DFORMAT depth_stencil_format = D3DFMT_D16;
    /// Anything but "immediate" waits for the vertical blank.
    std::uint32_t presentation_interval = D3DPRESENT_INTERVAL_DEFAULT;

    friend constexpr bool operator==(const present_parameters_t&, const present_parameters_t&) = default;
};

/// What a device can do. The defaults are what OpenGL 3.3 gives everywhere, so they can be asked before there is a
/// device. Every filter works for both minification and magnification, and there is no multisampling.
struct capabilities_t {
    D3DDEVTYPE device_type = D3DDEVTYPE_HAL;
    std::uint32_t device_caps = D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    std::uint32_t misc_caps = D3DPMISCCAPS_PERSTAGECONSTANT;
    std::uint32_t raster_caps = D3DPRASTERCAPS_SCISSORTEST;
    std::uint32_t texture_caps = D3DPTEXTURECAPS_MIPMAP;
    std::uint32_t cursor_caps = D3DCURSORCAPS_COLOR;
    /// A device lowers these two to its driver's limits.
    int max_texture_side = max_image_side;
    std::uint32_t max_anisotropy = 16;
    std::uint32_t max_active_lights = light_count;
    /// The major number in bits 8 to 15, the minor below it.
    std::uint32_t vertex_shader_version = 0xfffe0300;
    std::uint32_t pixel_shader_version = 0xffff0300;
};

/// The graphics card and its driver, for the log.
struct adapter_identifier_t {
    std::string description;
    std::string driver;
    /// The last dotted number of the driver's version text, most significant first.
    std::array<std::uint16_t, 4> driver_version{};
    /// The driver draws on the processor, not on a graphics card.
    bool software = false;
};

/// In bytes.
struct video_memory_t {
    std::uint64_t total = 0;
    std::uint64_t available = 0;
};

} // namespace gfx
