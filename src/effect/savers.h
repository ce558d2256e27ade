#pragma once

#include "platform/graphics/states.h"

#include <cstdint>
#include <optional>

// Each sets one device state for a scope and puts the old value back at its end. Without a device they hold nothing
// and change nothing.

namespace effect_savers {

/// Reads and writes one kind of state: render states, or those of sampler 0 or texture stage 0.
template <typename State>
struct access_t {
    static std::uint32_t read(State state);
    static void write(State state, std::uint32_t value);
};

template <typename State>
class saver_t {
public:
    saver_t(State state, std::uint32_t value);
    saver_t(const saver_t&) = delete;
    saver_t& operator=(const saver_t&) = delete;
    ~saver_t();

private:
    State state_{};
    std::optional<std::uint32_t> previous_;
};

} // namespace effect_savers

using RenderStateSaver = effect_savers::saver_t<D3DRENDERSTATETYPE>;
/// Sampler 0.
using SamplerStateSaver = effect_savers::saver_t<D3DSAMPLERSTATETYPE>;
/// Texture stage 0.
using TextureStageStateSaver = effect_savers::saver_t<D3DTEXTURESTAGESTATETYPE>;
