#pragma once

#include "effect/easing.h"
#include "effect/effect.h"
#include "effect/textures.h"
#include "platform/math/vector.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class C2DPlane;
class D3DTexture;

namespace efEffect {

/// The full-screen cut-in: one or two character pictures sweep across the screen in front of everything, over two
/// scrolling sheets of speed lines and a white flash sheet, leaving a short trail of fading after-images, and vanish
/// in a flash. Screen overlay group 8, drawn in pixels. Pictures 10 and 37 sweep down from the right, 20 and 38 in
/// from the side; they play for about 1.13 s and end after a closing flash. Any other picture stands still at the
/// given position and scale until the effect table is cleared.
class CCutIn : public CEffect {
public:
    static constexpr std::int32_t max_trail = 16;
    static constexpr double trail_step = 1.0 / 15;
    static constexpr float sheet_depth = 5.0f;

    /// `variant` below 0 names the pictures without a letter ("effect\cut010"); 0 to 25 the lettered ones
    /// ("effect\cutin07c"). A second number other than 0 adds a second picture, always lettered. Sound set 0 is the
    /// plain swish, any other the long one with its two chimes 0.9 s later.
    CCutIn(std::int32_t image, std::int32_t variant, std::int32_t second_image, float opacity,
           const math::vec3_t& position, math::vec2_t scale, std::int32_t trail_length, bool mirrored,
           std::int32_t sound_set);
    ~CCutIn() override;

    bool Update(double seconds) override;
    bool Draw() override;

    /// The file name of a picture ("effect\cutin07c"), or none for a letter outside a to z.
    [[nodiscard]] static std::optional<std::string> ImageName(std::int32_t number, std::int32_t variant, bool lettered);

    [[nodiscard]] bool HasTimeline() const { return !segments_.empty(); }
    [[nodiscard]] const D3DTexture* Image(std::size_t i) const { return image_[i].get(); }
    /// The newest (0) to oldest trail position of a picture, 0 or 1.
    [[nodiscard]] const math::vec3_t& TrailPosition(std::size_t picture, std::size_t k) const {
        return picture == 0 ? trailPos1_[k] : trailPos2_[k];
    }
    [[nodiscard]] float FlashLevel() const { return flashLevel_; }
    [[nodiscard]] const C2DPlane* Sheet(std::size_t i) const { return planes_[i].get(); }
    [[nodiscard]] math::vec2_t ImageScale(std::size_t i) const { return imageScale_[i]; }
    [[nodiscard]] math::vec2_t ImageOffset(std::size_t i) const { return imageOffset_[i]; }

private:
    struct segment_t {
        double duration;
        /// None on the closing segment.
        ease_fn curve;
        math::vec3_t key1;
        math::vec3_t key2;
        float flash;
    };

    void load_image(std::size_t slot, const std::string& name);
    void layout(std::int32_t image, bool two_images);
    void build_sheets(const math::vec3_t& d2, float diagonal, const math::vec2_t& centre);
    bool run_timeline();
    void draw_pictures(math::vec2_t centre);

    float screenScale_;
    std::array<math::vec2_t, 2> imageScale_{{{1, 1}, {1, 1}}};
    std::array<math::vec2_t, 2> imageOffset_{};
    std::array<float, 4> tint_{1, 1, 1, 1};
    float opacity_;
    bool mirrored_;
    EffectCaches textures_;
    std::array<std::shared_ptr<D3DTexture>, 2> image_;
    std::array<std::unique_ptr<C2DPlane>, 2> planes_;
    std::int32_t trailLength_;
    std::array<math::vec3_t, max_trail> trailPos1_{};
    std::array<math::vec3_t, max_trail> trailPos2_{};
    std::array<math::vec2_t, max_trail> trailScale1_{};
    std::array<math::vec2_t, max_trail> trailScale2_{};
    float flashLevel_ = 0;
    std::vector<segment_t> segments_;
};

/// A cut-in built as a stage effect: at the centre, `scale` both ways, mirrored when `side` is negative. The stage
/// flag is cleared afterwards, not put back.
CCutIn* SpawnCutIn(std::int32_t image, std::int32_t variant, float scale, std::int32_t side, std::int32_t sound_set);

} // namespace efEffect
