#pragma once

#include "effect_test/scene_object.h"

#include <memory>
#include <optional>
#include <string>

class ISprite;

namespace brannet {

/// A character drawn from a sprite sheet, whose patterns follow its facing as the camera sees it. A motion name may
/// hold "%d" for the direction's frame.
class CSpriteObj final : public CObject {
public:
    CSpriteObj();
    ~CSpriteObj() override;

    void Release() override;
    bool Load(std::u16string_view path) override;
    void StopMotion() override { pattern_.clear(); }
    void PlayMotion(std::string_view name, bool loop, double start) override;
    [[nodiscard]] double GetMotionLength(std::string_view name) const override;
    [[nodiscard]] bool HasMotion(std::string_view name) const override;
    void Update(double seconds) override;
    void DrawPass(int subpass, int group) override;

    [[nodiscard]] const std::string& pattern() const { return pattern_; }
    [[nodiscard]] float facing() const { return facing_; }
    [[nodiscard]] ISprite* sprite() const { return sprite_.get(); }

private:
    std::unique_ptr<ISprite> sprite_;
    float facing_ = 0;
    std::string pattern_;
    std::string motion_;
};

/// The frame of a sheet's direction pattern, and whether it is mirrored, for a facing of `degrees` in [0, 360).
struct direction_frame_t {
    int frame = 0;
    bool mirror = false;
};
[[nodiscard]] direction_frame_t DirectionFrame(int dir_mode, float degrees);
/// Snaps a relative facing to the side of its window that the previous facing came from; both in whole degrees.
[[nodiscard]] std::optional<int> SnapFacing(int relative, int previous);

} // namespace brannet
