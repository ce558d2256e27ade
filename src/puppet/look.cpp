#include "puppet/look.h"

namespace velmora::puppet {

color_factor_t look_lists_t::color() const {
    color_factor_t product{1, 1, 1, 1};
    for (const auto& factor : colors.live()) {
        product = {product.r * factor->r, product.g * factor->g, product.b * factor->b, product.a * factor->a};
    }
    return product;
}

float look_lists_t::value() const {
    float product = 1;
    for (const auto& factor : values.live()) {
        product *= *factor;
    }
    return product;
}

double look_lists_t::opacity() const {
    double product = 1;
    for (const auto& factor : alphas.live()) {
        product *= *factor;
    }
    return product;
}

bool look_lists_t::inverted() const {
    // A later token overrides the earlier ones, as the actor's own holder of them answers.
    const std::vector<std::shared_ptr<bool>> tokens = inverts.live();
    return !tokens.empty() && *tokens.back();
}

} // namespace velmora::puppet
