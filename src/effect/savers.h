#pragma once

#include "platform/graphics/states.h"

#include <cstdint>

// Each sets one device state for a scope and puts the old value back at its end. Without a device they hold nothing
// and change nothing.

class RenderStateSaver {
public:
    RenderStateSaver(D3DRENDERSTATETYPE state, std::uint32_t value);
    RenderStateSaver(const RenderStateSaver&) = delete;
    RenderStateSaver& operator=(const RenderStateSaver&) = delete;
    ~RenderStateSaver();

private:
    static constexpr std::int32_t nothing_saved = 0x7fffffff;
    std::int32_t state_ = nothing_saved;
    std::uint32_t previous_ = 0;
};

/// Sampler 0.
class SamplerStateSaver {
public:
    SamplerStateSaver(D3DSAMPLERSTATETYPE type, std::uint32_t value);
    SamplerStateSaver(const SamplerStateSaver&) = delete;
    SamplerStateSaver& operator=(const SamplerStateSaver&) = delete;
    ~SamplerStateSaver();

private:
    static constexpr std::int32_t nothing_saved = 0x7fffffff;
    std::int32_t type_ = nothing_saved;
    std::uint32_t previous_ = 0;
};

/// Texture stage 0.
class TextureStageStateSaver {
public:
    TextureStageStateSaver(D3DTEXTURESTAGESTATETYPE type, std::uint32_t value);
    TextureStageStateSaver(const TextureStageStateSaver&) = delete;
    TextureStageStateSaver& operator=(const TextureStageStateSaver&) = delete;
    ~TextureStageStateSaver();

private:
    static constexpr std::int32_t nothing_saved = 0x7fffffff;
    std::int32_t type_ = nothing_saved;
    std::uint32_t previous_ = 0;
};
