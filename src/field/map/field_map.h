#pragma once

#include "device/model/model.h"
#include "platform/math/geometry.h"
#include "platform/math/matrix.h"

#include <memory>
#include <optional>
#include <string_view>

class CXFileExtend;
class D3DTexture;
struct SFieldExtend;

/// One X file that the field drawing shows: a stage, a background, a character or a prop. Main thread only.
///
/// All maps share the FieldState. The first map to be made resets it, and the last to go releases its textures and
/// effects. Drawing shows every live model, whichever map it is asked for.
class CFieldMap {
public:
    [[nodiscard]] static std::shared_ptr<CFieldMap> Create();
    ~CFieldMap();
    CFieldMap(const CFieldMap&) = delete;
    CFieldMap& operator=(const CFieldMap&) = delete;

    /// The oldest live map, or null.
    [[nodiscard]] static CFieldMap* First();
    /// The oldest live map whose model came from this path, in any case of its letters; or null.
    [[nodiscard]] static CFieldMap* FindByPath(std::u16string_view path);

    /// Replaces the model; null when the file cannot be loaded. The extension, usually CXFileExtend::for_model(path),
    /// says how the materials are drawn. `transform` applies before the model's placement, and `unique` takes a copy
    /// of a file that is loaded already, so that its colours can change on their own.
    std::shared_ptr<CModel> Load(std::u16string_view path, const CXFileExtend& extension,
                                 const math::matrix_t& transform = {}, bool unique = false);
    /// Null until a load succeeds.
    [[nodiscard]] const std::shared_ptr<CModel>& model() const { return model_; }

    /// Advances the field clock and every animated model, once a frame. A null map means the first.
    static void UpdateAll(CFieldMap* map, double seconds);

    /// Draws one view, under the camera, lights and fog that the caller has set (field/map/field_view.h): reflection,
    /// under-water view, background, all models with the draw hook in between, and glare.
    ///
    /// A null target is the back buffer, no area is the whole target, and a null map is the first, whose model gives
    /// the extent of the shadows. It puts the render target back, but no other state.
    static void Draw(const D3DTexture* target, const SFieldExtend& settings, std::optional<math::rect_t> area = {},
                     CFieldMap* map = nullptr);

private:
    CFieldMap();

    std::shared_ptr<CModel> model_;
};
