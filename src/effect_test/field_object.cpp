/*
 * Loads a field's settings and maps, advances the effects along with it, and draws the scene's
 * objects and effects in between the field's own drawing phases. Draw sets up viewport, view,
 * lens, lights and fog from the shared settings, then installs a hook through which the field
 * map's drawing calls back into OnDrawPass. That method chooses by phase which object subpasses
 * and effect groups are due. The settings are one static object, so loading another environment
 * changes them for the camera and the scene too.
 */
#include "effect_test/field_object.h"

#include "device/d3d/app.h"
#include "device/d3d/quality.h"
#include "device/d3d/texture.h"
#include "device/model/model.h"
#include "effect/effect.h"
#include "effect/lights.h"
#include "effect/view.h"
#include "field/directives/field_extend.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "field/map/field_state.h"
#include "field/map/field_view.h"
#include "foundation/files/file_kinds.h"
#include "settings/options.h"

#include <algorithm>

namespace brannet {

namespace {

// A colon in second place marks a drive, so "C:town.x" is passed on unchanged even without a
// slash.
bool is_relative(std::u16string_view path) {
    return !(path.starts_with(u"\\") || path.starts_with(u"/") || (path.size() > 1 && path[1] == u':'));
}

std::u16string completed(std::u16string_view path) {
    return is_relative(path) ? CreateFileName(FILE_KIND::mesh, path) : std::u16string(path);
}

/// "NAME_env.txt" beside "NAME.x".
std::u16string environment_path(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    const std::size_t dot = path.find_last_of(u'.');
    // A dot counts as the start of an extension only after the last slash. "maps.v2/town" has
    // none, so it becomes "maps.v2/town_env.txt" and the folder name is not cut.
    const std::size_t end =
        dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash) ? dot : path.size();
    return std::u16string(path.substr(0, end)) + u"_env.txt";
}

void update_effects(double seconds) {
    // The view and the lights are brought up to date before the effects advance.
    CEffectView::Capture();
    efEffect::CLight::ApplyAll();
    CEffect::UpdateAll(seconds);
}

/// The next pass captures the view afresh.
void clear_view_request() {
    CEffectView& view = CEffectView::Get();
    if (view.captured) {
        view.captured = false;
        view.second_flag = false;
    }
}

void draw_objects(int subpass) {
    for (const auto& object : object_list()) {
        object->DrawPass(subpass, 1);
    }
}

/// Effects of the scene draw whatever their mask.
constexpr std::uint32_t any_mask = 0xffffffff;

/// What is drawn over the finished field: blended by alpha, unlit, without fog or depth.
void set_overlay_states(gfx::device_t& device) {
    constexpr std::pair<D3DRENDERSTATETYPE, std::uint32_t> overlay_states[] = {
        {D3DRS_ALPHATESTENABLE, 0},
        {D3DRS_ALPHABLENDENABLE, 1},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_FOGENABLE, 0},
        {D3DRS_LIGHTING, 0},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_ZENABLE, 0},
        {D3DRS_ZWRITEENABLE, 0},
    };
    for (const auto& [state, value] : overlay_states) {
        device.set_render_state(state, value);
    }
}

} // namespace

SFieldExtend& scene_field_settings() {
    static SFieldExtend settings;
    return settings;
}

CFieldObj::~CFieldObj() {
    // The hook holds a bare pointer to a field, so it must not outlive it.
    if (field_state().draw_hook) {
        field_state().draw_hook = nullptr;
    }
}

bool CFieldObj::LoadEnvironment(std::u16string_view path) {
    SFieldExtend& settings = scene_field_settings();
    // Reset before reading, so that a missing file leaves defaults and not the values of the field
    // loaded before.
    settings = SFieldExtend();
    std::optional<SFieldExtend> loaded = load_field_settings(completed(environment_path(path)));
    if (!loaded) {
        return false;
    }
    settings = *loaded;
    return true;
}

std::shared_ptr<CFieldMap> CFieldObj::load_map(std::u16string_view path, const math::matrix_t& transform,
                                               bool extension) {
    std::shared_ptr<CFieldMap> map = CFieldMap::Create();
    // The option is a power of two: 0 loads with divisor 1, 3 with 8, and the upper limit 8 with
    // 256.
    const int shift = std::clamp(settings::get(settings::option_t::FieldReduce), 0, 8);
    texture_load_settings_t load = texture_load_settings();
    load.divisor = 1 << shift;
    // Must stay alive through the map's loading, as the reduced settings hold only while this
    // object exists.
    const texture_load_scope_t scope(load);
    const std::u16string full = completed(path);
    // Maps without a model are refused too, so code that walks maps_ may use model() without a
    // check.
    if (!map->Load(full, extension ? CXFileExtend::for_model(full) : CXFileExtend(), transform, false) ||
        !map->model()) {
        return nullptr;
    }
    return map;
}

bool CFieldObj::Load(std::u16string_view path) {
    // Drops the maps added by AddMap as well, and happens before loading, so a failed load leaves
    // the field empty.
    Release();
    std::shared_ptr<CFieldMap> map = load_map(path, {}, true);
    if (!map) {
        return false;
    }
    if (D3DObject* object = map->model()->object().get(); object && object->has_animation()) {
        object->SetAnimation(0, 0);
    }
    maps_.push_back(std::move(map));
    return true;
}

std::weak_ptr<CFieldMap> CFieldObj::AddMap(std::u16string_view path, const math::matrix_t& transform) {
    std::shared_ptr<CFieldMap> map = load_map(path, transform, false);
    if (!map) {
        return {};
    }
    // The vector holds the map; the caller's weak pointer expires once Release or another Load
    // clears it.
    return maps_.emplace_back(std::move(map));
}

void CFieldObj::Update(double seconds) {
    // Effects are advanced from here alone, so they stand still as well while the field is not
    // updated or has no map.
    if (!(flags & updates) || maps_.empty()) {
        return;
    }
    CFieldMap::UpdateAll(nullptr, seconds);
    update_effects(seconds);
    // The scene moves the camera after this update, so the view captured for the effects must not
    // be kept for drawing.
    clear_view_request();
}

void CFieldObj::Draw(std::optional<math::rect_t> area, const D3DTexture* target) {
    if (!(flags & drawn) || maps_.empty()) {
        return;
    }
    SFieldExtend& settings = scene_field_settings();
    gfx::device_t& device = D3D_Device();
    SetTextureFilters(1, settings::get(settings::option_t::TextureFilterMin),
                      settings::get(settings::option_t::TextureFilterMag));

    const math::extent_t screen = device.back_buffer().size();
    const math::rect_t rect = area.value_or(math::rect_t{0, 0, screen.width, screen.height});
    // Turns edges into origin and size: an area of 100, 50, 740, 530 gives a viewport at 100, 50
    // of 640 by 480, and an aspect of 1.33.
    const math::viewport_t viewport{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, 0, 1};
    D3D_SetViewport(viewport);

    SetFieldView(settings);
    // Stored in the shared settings because they are also handed to the map's drawing below. The
    // lower limit of 1 keeps an area of no height from dividing by zero.
    settings.perspective.aspect = static_cast<float>(viewport.width) / static_cast<float>(std::max(viewport.height, 1));
    const _FLDPERS& lens = settings.perspective;
    D3D_SetPerspective(lens.fov_y, lens.aspect, lens.near_z, lens.far_z);
    ApplyLights(settings);
    ApplyAmbient(settings);
    device.set_render_state(D3DRS_SPECULARENABLE, settings.specular ? 1 : 0);
    ApplyFog(settings);
    // Comes after the view and the perspective are set, since it works from them.
    D3D_UpdateViewData();

    // The field clears stencil before it tests against it, so no clear here need keep it.
    if (rect.left != 0 || rect.top != 0) {
        device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 1.0f);
    }
    if (CFieldMap::First()) {
        CEffectView::Capture();
        efEffect::CLight::ApplyAll();
        // Set only for the length of this draw, as it captures this object.
        field_state().draw_hook = [this](int phase, std::uint32_t pass, CFieldMap* map) {
            return OnDrawPass(phase, pass, map);
        };
        CFieldMap::Draw(target, settings, area);
        field_state().draw_hook = nullptr;
        clear_view_request();
    } else {
        D3D_SetRenderTarget(nullptr);
        D3D_SetViewport(viewport);
        device.clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL, 0xff000000, 1.0f);
    }

    // Leaves the device ready for whatever is drawn on top of the field, also when there was no
    // map to draw.
    set_overlay_states(device);
    D3D_SetViewport(viewport);
}

bool CFieldObj::OnDrawPass(int phase, std::uint32_t pass, CFieldMap* map) {
    // Objects and effects take no part in the shadow passes; the field's own drawing goes on.
    if (pass & (field_pass::shadow_caster | field_pass::shadow_receiver)) {
        return true;
    }
    gfx::device_t& device = D3D_Device();
    // Objects and effects change the world transform, so every exit from here on goes through
    // finish, which gives the field its own back.
    const math::matrix_t kept_world = D3D_App().kept.world;
    D3D_SetTransform(D3DTS_WORLD, {});
    const auto finish = [&] {
        D3D_SetTransform(D3DTS_WORLD, kept_world);
        return true;
    };
    if (!AllowPass(phase, pass, map)) {
        return finish();
    }
    switch (phase) {
    case 8: CEffect::DrawGroup(1, any_mask); break;
    // Effect group 0 comes first with depth writing on, then the objects in two subpasses, then
    // group 2 over them. Fog stays off for all of it and returns only at the end.
    case 9: {
        const std::uint32_t z_enable = device.render_state(D3DRS_ZENABLE);
        const std::uint32_t z_write = device.render_state(D3DRS_ZWRITEENABLE);
        const std::uint32_t alpha_test = device.render_state(D3DRS_ALPHATESTENABLE);
        const std::uint32_t alpha_ref = device.render_state(D3DRS_ALPHAREF);
        const std::uint32_t fog = device.render_state(D3DRS_FOGENABLE);
        device.set_render_state(D3DRS_FOGENABLE, 0);
        device.set_render_state(D3DRS_ZENABLE, 1);
        device.set_render_state(D3DRS_ZWRITEENABLE, 1);
        device.set_render_state(D3DRS_ALPHATESTENABLE, 0);
        CEffect::DrawGroup(0, any_mask);
        constexpr std::uint32_t opaque_reference = 96;
        device.set_render_state(D3DRS_ALPHATESTENABLE, 1);
        device.set_render_state(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        // Splits the objects' pixels by alpha: the first subpass keeps those of 96 and above and
        // writes their depth, so that solid parts hide what comes later.
        device.set_render_state(D3DRS_ALPHAREF, opaque_reference);
        draw_objects(0);
        device.set_render_state(D3DRS_ZWRITEENABLE, 0);
        device.set_render_state(D3DRS_ALPHAFUNC, D3DCMP_LESS);
        // The field's depth and alpha test settings return before the second subpass, which is
        // drawn with them.
        device.set_render_state(D3DRS_ZENABLE, z_enable);
        device.set_render_state(D3DRS_ZWRITEENABLE, z_write);
        device.set_render_state(D3DRS_ALPHATESTENABLE, alpha_test);
        device.set_render_state(D3DRS_ALPHAREF, alpha_ref);
        draw_objects(1);
        CEffect::DrawGroup(2, any_mask);
        device.set_render_state(D3DRS_FOGENABLE, fog);
        break;
    }
    case 12: CEffect::DrawGroup(4, any_mask); break;
    case 13:
        draw_objects(2);
        CEffect::DrawGroup(5, any_mask);
        break;
    case 14:
        draw_objects(3);
        // Shadows follow the last object subpass and precede effect group 6, which therefore lies
        // over them.
        for (const auto& object : object_list()) {
            object->DrawShadow();
        }
        CEffect::DrawGroup(6, any_mask);
        break;
    case field_phase::finished:
        // The field's phases leave their own states behind, so the overlay states are set anew for
        // the last group.
        set_overlay_states(device);
        CEffect::DrawGroup(8, any_mask);
        break;
    default: break;
    }
    return finish();
}

} // namespace brannet
