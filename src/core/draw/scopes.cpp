#include "core/draw/scopes.h"

namespace velmora::draw {

filter_scope_t::filter_scope_t(state_pair_t filter) {
    if (filter.current != filter.previous && filter.current != inherit_filter) {
        guard_.emplace(static_cast<D3DTEXTUREFILTERTYPE>(filter.current));
    }
}

blend_scope_t::blend_scope_t(state_pair_t blend) {
    if (blend.current != blend.previous && blend.current != inherit_blend) {
        saved_ = graphic::raw_blend_t::current();
        graphic::raw_blend_t::preset(blend.current).apply();
    }
}

blend_scope_t::~blend_scope_t() {
    if (saved_) {
        saved_->apply();
    }
}

} // namespace velmora::draw
