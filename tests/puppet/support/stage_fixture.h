#pragma once

#include "core/support/scene_fixture.h"
#include "core/world/has_3d.h"
#include "puppet/implement.h"

#include <memory>
#include <optional>
#include <string_view>

namespace test {

/// A scene with a 3D world, a catalogue of three bodies and their files: the model "walker" (test::x_puppet with
/// timed "Slide"), the sprite "UNIT\CH001" with "STAND" and "RUN", and "bare", a model that the catalogue lacks.
class puppet_stage_t : public scene_fixture_t {
protected:
    explicit puppet_stage_t(math::extent_t screen = {320, 180});
    ~puppet_stage_t() override;

    [[nodiscard]] velmora::puppet::layer_t& layer() { return *layer_; }
    [[nodiscard]] velmora::core::has_3d_t& world();
    /// A floor under the bodies, so that the world draws its field passes and shadows.
    bool load_floor();
    /// The field mesh\NAME.x with its lights and fog from mesh\NAME_env.txt.
    bool load_field(std::u16string_view name);
    [[nodiscard]] std::shared_ptr<velmora::puppet::puppet_t> make(char kind, std::u16string_view name);

    /// The catalogue that the fixture writes, as JSON.
    static const char* const catalogue_json;

private:
    std::optional<velmora::puppet::layer_t> layer_;
};

} // namespace test
