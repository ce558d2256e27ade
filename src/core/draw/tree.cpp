#include "core/draw/tree.h"

#include "core/draw/scopes.h"

namespace velmora::draw {

draw_param_t has_bone_t::compose(const draw_param_t& parent) const {
    draw_param_t composed;
    composed.matrix = bone * parent.matrix;
    composed.filter = choose_filter(filter, parent.filter.current, composed.matrix);
    composed.blend = {parent.blend.current, blend == inherit_blend ? parent.blend.current : blend};
    composed.point_sampled = composed.filter.current <= point_filter;
    composed.alpha = alpha * parent.alpha;
    return composed;
}

void has_bone_t::transform(const draw_param_t& parent) {
    transform_children(compose(parent), parent);
}

void has_bone_t::draw(const draw_param_t& parent) {
    const draw_param_t composed = compose(parent);
    const filter_scope_t filter_scope(composed.filter);
    const blend_scope_t blend_scope(composed.blend);
    draw_self(composed, parent);
}

void has_children_t::transform_children(const draw_param_t& composed, const draw_param_t& /*parent*/) {
    transform_nodes(composed);
}

void has_children_t::draw_self(const draw_param_t& composed, const draw_param_t& /*parent*/) {
    draw_nodes(composed);
}

} // namespace velmora::draw
