#pragma once

#include "effect_test/scene_object.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"

#include <optional>

class D3DTexture;
struct SFieldExtend;

namespace brannet {

/// The field settings that the effect test scene, its field and its camera share.
[[nodiscard]] SFieldExtend& scene_field_settings();

/// The field of a scene: its settings text, its X file and any maps placed beside it. It updates the field and the
/// effects, and draws the scene's objects and effect groups among the field's passes.
class CFieldObj : public CObject {
public:
    CFieldObj() : CObject(field_kind) {}
    ~CFieldObj() override;

    void Release() override { maps_.clear(); }
    bool Load(std::u16string_view path) override;
    void Update(double seconds) override;
    /// Reads "NAME_env.txt" beside the X file into the scene's settings; false leaves them at their defaults.
    bool LoadEnvironment(std::u16string_view path);
    /// Places a further X file by a matrix; null when it does not load.
    std::weak_ptr<CFieldMap> AddMap(std::u16string_view path, const math::matrix_t& transform);
    /// Draws the scene into the area (all of the back buffer without one).
    void Draw(std::optional<math::rect_t> area, const D3DTexture* target);
    /// Draws the objects and effects of a phase of the field's draw. False ends the pass.
    bool OnDrawPass(int phase, std::uint32_t pass, CFieldMap* map);

    [[nodiscard]] const std::vector<std::shared_ptr<CFieldMap>>& maps() const { return maps_; }

protected:
    virtual bool AllowPass(int /*phase*/, std::uint32_t /*pass*/, CFieldMap* /*map*/) { return true; }

private:
    std::shared_ptr<CFieldMap> load_map(std::u16string_view path, const math::matrix_t& transform, bool extension);

    std::vector<std::shared_ptr<CFieldMap>> maps_;
};

/// The field of the effect test.
class CEffFieldObj final : public CFieldObj {
protected:
    bool AllowPass(int /*phase*/, std::uint32_t /*pass*/, CFieldMap* /*map*/) override { return true; }
};

} // namespace brannet
