/*
 * Builds layers, sprites and layered-2D models and enters them in the scene's list under a name.
 * The makers differ in the function they hand to make_entry(), which fills a new picture from a
 * file, another entry or a surface and tells whether that worked. make_entry() then removes the
 * older entries of the name and adds the new one. MakeFadeSnapshot() puts this to use by capturing
 * the rendered scene and giving the capture a program that fades it out.
 */
#include "scenario/entries/makers.h"

#include "device/d3d/app.h"
#include "foundation/files/file_kinds.h"
#include "l2d/manager.h"
#include "scenario/entries/screen_units.h"
#include "scenario/entries/stage.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace scenario {
namespace {

constexpr std::int32_t sprite_priority = 110;
constexpr std::u16string_view snapshot_name = u"FADE";
constexpr std::int32_t snapshot_priority = 199;

std::u16string_view or_default(std::u16string_view name) {
    return name.empty() ? default_entry_name : name;
}

/// The entry that a source names, if it is no file.
std::optional<std::u16string_view> copied_name(std::u16string_view source) {
    // "#BG" gives "BG", while a source without the mark gives nothing and is treated as a file.
    return source.starts_with(u'#') ? std::optional(source.substr(1)) : std::nullopt;
}

/// The older entries go only once the new picture is built, since it may be built from one of them.
template <class Picture, class Build>
Picture* make_entry(entry_kind_t kind, std::u16string_view name, std::int32_t priority, Build build) {
    auto picture = std::make_unique<Picture>();
    // The pointer is taken before the picture moves into the entry. It stays good while the list
    // holds the entry, since the picture itself lies on the heap and does not move with it.
    Picture* const made = build(*picture) ? picture.get() : nullptr;
    // The name is copied before anything is removed, as the caller's view may point into an entry
    // that is about to go.
    CSceneEntry entry{.kind = kind, .priority = priority, .name = std::u16string(name), .picture = std::move(picture)};
    // Also reached after a failed build; the unfinished picture then dies with the local entry.
    RemoveSceneEntries(entry.name);
    if (!made) {
        return nullptr;
    }
    if (CLayer* layer = entry.layer()) {
        layer->SetName(entry.name);
    }
    scene_entries().push_back(std::move(entry));
    return made;
}

// Answers an empty surface if there is no device, no such layer or no texture on it, and
// capture_layer() takes that as a failure.
gfx::surface_t capture_source(std::u16string_view name) {
    if (name.empty()) {
        return D3D_HasDevice() ? D3D_Device().back_buffer() : gfx::surface_t();
    }
    const CLayer* layer = FindSceneLayer(name);
    return layer && layer->texture() ? layer->texture()->surface() : gfx::surface_t();
}

bool load_model(CL2DModel& model, entry_kind_t kind, std::u16string_view source) {
    if (const auto name = copied_name(source)) {
        const CL2DModel* other = FindSceneModel(*name);
        // A copy keeps the scale and the move_step of its source, so the lines below are for
        // loaded models alone.
        return other && model.copy(*other);
    }
    // The script's scale of 1 stands for move_step: at a display scale of 1.5 the model starts at
    // 1.5.
    model.move_step = display_scale();
    model.scale = {model.move_step, model.move_step};
    using enum L2DModel::anchor_t;
    return model.Load(source, kind == entry_kind_t::model_layer ? top_left : centre);
}

} // namespace

CLayer* MakeColorLayer(std::u16string_view name, gfx::color_t color, std::int32_t priority, math::vec2_t size) {
    return make_entry<CLayer>(entry_kind_t::layer, or_default(name), priority,
                              [&](CLayer& layer) { return SUCCEEDED(layer.fill(color, size)); });
}

CLayer* MakeImageLayer(entry_kind_t kind, std::u16string_view name, std::u16string_view source, std::int32_t priority,
                       math::vec2_t repeat) {
    return make_entry<CLayer>(kind, or_default(name), priority, [&](CLayer& layer) {
        // The copy takes over the source's quad, so `repeat` has no effect here.
        if (const auto copied = copied_name(source)) {
            const CLayer* other = FindSceneLayer(*copied);
            return other && SUCCEEDED(layer.copy(*other));
        }
        // A stand picture takes the display's scale along with that of its stage position.
        const float zoom = kind == entry_kind_t::stand ? 1 : display_scale();
        return SUCCEEDED(layer.load(CreateFileName(FILE_KIND::image, source), repeat, zoom));
    });
}

CSprite* MakeSpriteEntry(std::u16string_view name, std::u16string_view source) {
    return make_entry<CSprite>(entry_kind_t::sprite, name, sprite_priority, [&](CSprite& sprite) {
        if (const auto copied = copied_name(source)) {
            if (const CSprite* other = FindSceneSprite(*copied)) {
                sprite.copy(*other);
            }
        } else {
            sprite.Load(source);
        }
        // Unlike with models, this is done for copies too, so a copied sprite starts at the
        // display's scale.
        sprite.move_step = display_scale();
        sprite.scale = {sprite.move_step, sprite.move_step, 1};
        // Whether loading or copying worked is judged by the sheet; an unknown source entry leaves
        // the sprite without one.
        return sprite.sheet() != nullptr;
    });
}

CL2DModel* MakeModelEntry(entry_kind_t kind, std::u16string_view name, std::u16string_view source,
                          std::int32_t priority) {
    // Must come before make_entry(), which would remove the older entries even though no model can
    // be built.
    if (!L2DManager::GetInstance()) {
        return nullptr;
    }
    const bool is_layer = kind == entry_kind_t::model_layer;
    CL2DModel* made = make_entry<CL2DModel>(kind, is_layer ? or_default(name) : name, priority,
                                            [&](CL2DModel& model) { return load_model(model, kind, source); });
    // Such a model is anchored at its top left corner, so this makes it start at the screen's
    // origin, as a picture layer does.
    if (made && is_layer) {
        made->move_to(screen_origin());
    }
    return made;
}

CLayer* capture_layer(std::u16string_view name, std::u16string_view source, float scale, std::int32_t priority) {
    return make_entry<CLayer>(entry_kind_t::layer, or_default(name), priority, [&](CLayer& layer) {
        // Looked up while the older entries still exist, so a layer can be replaced by a capture
        // of itself.
        const gfx::surface_t surface = capture_source(source);
        if (!surface || FAILED(layer.capture(surface, scale))) {
            return false;
        }
        layer.texture()->SetName(or_default(name));
        return true;
    });
}

bool MakeFadeSnapshot(double seconds) {
    // Written as a negation so that a NaN ends here too.
    if (!(seconds > 0)) {
        // It would be gone before it is seen, and a replay comes here for every change of a stand picture.
        RemoveSceneEntries(snapshot_name);
        return true;
    }
    // The capture below reads the back buffer, so the scene has to be drawn into it first. A
    // snapshot from an earlier call is removed after that.
    RenderScene();
    CLayer* snapshot = capture_layer(snapshot_name, {}, 1, snapshot_priority);
    if (snapshot) {
        // Fades to alpha 0 over the given time. The end record then makes RunEntryProgram() answer
        // false, which tells its caller to drop the entry.
        SetEntryCommands(*snapshot,
                         {MakeTweenInt(tween_type_t::alpha, 0, seconds), MakeTween(tween_type_t::end, 0, 0)});
    }
    return snapshot != nullptr;
}

} // namespace scenario
