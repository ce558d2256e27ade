/*
 * Sets one device state for a scope and restores it afterwards: saver_t holds the logic, and
 * access_t picks the device call by the type of the state.
 */
#include "effect/savers.h"

#include "device/d3d/app.h"

namespace effect_savers {

template <>
std::uint32_t access_t<D3DRENDERSTATETYPE>::read(D3DRENDERSTATETYPE state) {
    return D3D_Device().render_state(state);
}

template <>
void access_t<D3DRENDERSTATETYPE>::write(D3DRENDERSTATETYPE state, std::uint32_t value) {
    D3D_Device().set_render_state(state, value);
}

template <>
std::uint32_t access_t<D3DSAMPLERSTATETYPE>::read(D3DSAMPLERSTATETYPE state) {
    return D3D_Device().sampler_state(0, state);
}

template <>
void access_t<D3DSAMPLERSTATETYPE>::write(D3DSAMPLERSTATETYPE state, std::uint32_t value) {
    D3D_Device().set_sampler_state(0, state, value);
}

template <>
std::uint32_t access_t<D3DTEXTURESTAGESTATETYPE>::read(D3DTEXTURESTAGESTATETYPE state) {
    return D3D_Device().texture_stage_state(0, state);
}

template <>
void access_t<D3DTEXTURESTAGESTATETYPE>::write(D3DTEXTURESTAGESTATETYPE state, std::uint32_t value) {
    D3D_Device().set_texture_stage_state(0, state, value);
}

template <typename State>
saver_t<State>::saver_t(State state, std::uint32_t value) {
    if (!D3D_HasDevice()) {
        return;
    }
    state_ = state;
    // The read has to come before the write, or the new value would be kept as the old one.
    // Without a device previous_ stays empty, which tells the destructor to do nothing.
    previous_ = access_t<State>::read(state);
    access_t<State>::write(state, value);
}

template <typename State>
saver_t<State>::~saver_t() {
    // The device may have gone during the scope, so it is asked for again.
    if (previous_ && D3D_HasDevice()) {
        access_t<State>::write(state_, *previous_);
    }
}

// The constructor and destructor are defined here, not in the header, so a further state type
// needs an instantiation here and its own access_t functions above.
template class saver_t<D3DRENDERSTATETYPE>;
template class saver_t<D3DSAMPLERSTATETYPE>;
template class saver_t<D3DTEXTURESTAGESTATETYPE>;

} // namespace effect_savers
