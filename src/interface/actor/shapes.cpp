/*
 * Draws actors as sprites or models pinned to screen positions, and builds the camp figures that
 * may bob on top of them. Sprites take position, scale and opacity at once. Models only store
 * them, and prepare() turns them into a world matrix from the current camera, so a camera change
 * is picked up there too. The make functions register a shape with the scene only if its sprite or
 * model loaded; a shape without one is still returned, and its methods do nothing visible.
 */
#include "interface/actor/shapes.h"

#include "core/scene/core.h"
#include "core/world/has_3d.h"
#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/model/object.h"
#include "device/sprite/sprite.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "foundation/files/file_kinds.h"
#include "interface/actor/body.h"
#include "interface/hud/overlays.h"
#include "platform/math/convert.h"
#include "platform/math/projection.h"
#include "platform/os/format.h"
#include "settings/settings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>
#include <optional>

namespace velmora::Interface {
namespace {

/// Mip levels of a model shape's textures, by the "MipMap" setting.
constexpr int mip_levels_on = 3;
constexpr int mip_levels_off = 1;
/// How the sheet is loaded.
constexpr int sheet_mip_levels = 3;
constexpr std::uint32_t sheet_play_flags = sprite_flags::playing | sprite_flags::loop;
// Tried in order until one is accepted, so the preferred pattern comes first; the model animations
// below work the same way.
constexpr const char* sheet_patterns[] = {"STAND_1", "RUN_1", "BASIC_1"};
constexpr const char* model_animations[] = {"STAND", "MOVE", "STOP"};
/// Seen from the top of the view a figure leans back by 35 degrees, from the bottom by 5.
constexpr float top_tilt_degrees = -35;
constexpr float tilt_range_degrees = 30;
constexpr float degree = 0.017453292f;
/// The aspect of the logical screen, beyond which the reference length is measured across rather than down.
constexpr float logical_aspect = 16.0f / 9.0f;
// In radians per second, so a full bob takes about 3.14 seconds.
constexpr double bob_rate = 2;

std::int32_t opacity_byte(double opacity) {
    // Adding 0.5 before the conversion rounds to the nearest step: 0.5 gives 128. Opacities
    // outside 0 to 1 are clamped.
    return std::clamp(math::to_int(opacity * 255 + 0.5), 0, 255);
}

/// Where the ray from near to far meets the level ground at the height; the far end when it runs along it or away.
math::vec3_t meet_ground(math::vec3_t near, math::vec3_t far, float height) {
    const float dy = far.y - near.y;
    if (dy == 0) {
        return far;
    }
    const float t = (height - near.y) / dy;
    // Written as a negation so that NaN also takes the far end. From y 10 to y -10 with the ground
    // at 0, t is 0.5. A t above 1 is allowed and meets the ground beyond the far point.
    if (!(t >= 0)) {
        return far;
    }
    return near + (far - near) * t;
}

} // namespace

// Sprite shapes.

sprite_shape_t::sprite_shape_t(const actorinf_t& record, std::int32_t order)
    : base_scale_(record.scale * record_scale) {
    // The number is padded to three digits, so 7 loads "unit\ch007". The result may be null, which
    // is why the setters and draw() test it.
    sprite_ = ISprite::Create(os::format(u"unit\\ch%03d", record.number), sheet_mip_levels);
    if (sprite_) {
        for (const char* pattern : sheet_patterns) {
            if (sprite_->SetPatternByName(pattern, sheet_play_flags, 0)) {
                break;
            }
        }
        sprite_->filter = D3DTEXF_LINEAR;
    }
    set_order(order, 1.0f);
}

sprite_shape_t::~sprite_shape_t() = default;

void sprite_shape_t::set_position(float x, float y) {
    if (sprite_) {
        sprite_->position = {x, y, 0};
    }
}

void sprite_shape_t::set_scale(float scale) {
    if (sprite_) {
        const float s = scale * base_scale_;
        sprite_->scale = {s, s, s};
    }
}

void sprite_shape_t::set_opacity(double opacity) {
    if (sprite_) {
        // Replaces only the top byte, the alpha, and leaves the colour as it was.
        sprite_->color = (sprite_->color & 0x00ffffffu) | (static_cast<std::uint32_t>(opacity_byte(opacity)) << 24);
    }
}

void sprite_shape_t::draw(const draw::draw_param_t& /*param*/) {
    if (!sprite_ || gfx::alpha_of(sprite_->color) == 0) {
        return;
    }
    // The visible flag is raised only around this one Draw call and cleared straight after it.
    sprite_->flags |= sprite_flags::visible;
    sprite_->Draw(true);
    sprite_->flags &= ~sprite_flags::visible;
}

std::shared_ptr<sprite_shape_t> make_sprite_shape(const actorinf_t& record, core::core_t& core, std::int32_t order) {
    auto shape = std::make_shared<sprite_shape_t>(record, order);
    if (shape->sprite()) {
        core.drawers().insert(shape);
    }
    return shape;
}

// Model shapes.

model_shape_t::model_shape_t(const actorinf_t& record)
    : render::node_t(1.0f), base_scale_(record.scale * record_scale) {
    // A matrix of zeros equals no real placement, whose corner element is 1, so the first
    // successful place() counts as a change and shows the model.
    for (auto& row : matrix_.m) {
        std::fill(std::begin(row), std::end(row), 0.0f);
    }
    texture_load_settings_t load = texture_load_settings();
    load.mip_levels = settings::graphics().mip_map ? mip_levels_on : mip_levels_off;
    // A named object, so the mip setting holds until the constructor returns and covers the Load
    // call below.
    const texture_load_scope_t mip_levels(load);

    const std::shared_ptr<CFieldMap> field = CFieldMap::Create();
    const std::u16string path = CreateFileName(FILE_KIND::mesh, model_path(record));
    if (path.empty() || !field->Load(path, CXFileExtend::for_model(path), {}, true)) {
        return;
    }
    model_ = field->model();
    D3DObject& object = *model_->object();
    for (const char* animation : model_animations) {
        if (object.SetAnimation(animation) >= 0) {
            break;
        }
    }
    // Hidden until place() has given it a matrix; otherwise it could be drawn before it has a
    // position.
    model_->drawn = false;
}

model_shape_t::~model_shape_t() = default;

void model_shape_t::set_position(float x, float y) {
    x_ = x;
    y_ = y;
    const display_t view = current_display();
    const float span = view.rect.bottom - view.rect.top;
    // Halfway down the view t is 0.5 and the tilt is -20 degrees. A view without height counts as
    // the bottom, which avoids a division by zero.
    const float t = span == 0 ? 1.0f : (y - view.rect.top) / span;
    tilt_ = (t * tilt_range_degrees + top_tilt_degrees) * degree;
}

void model_shape_t::set_scale(float scale) {
    scale_ = scale;
}

void model_shape_t::set_opacity(double opacity) {
    alpha_ = opacity_byte(opacity);
}

// Works out the world matrix that puts the model at its screen point, turned with the camera.
// Returns true only when the matrix changed; a camera that can't be inverted or decomposed leaves
// the old placement.
bool model_shape_t::place() {
    gfx::device_t& device = D3D_Device();
    const std::optional<math::matrix_t> camera = math::inverse(device.transform(D3DTS_VIEW));
    const std::optional<math::decomposition_t> parts = camera ? math::decompose(*camera) : std::nullopt;
    if (!parts) {
        return false;
    }
    const math::viewport_t& viewport = device.viewport();
    const math::matrix_t to_clip = device.transform(D3DTS_VIEW) * device.transform(D3DTS_PROJECTION);
    const math::vec3_t anchor = math::unproject({x_, y_, 0.9f}, viewport, to_clip);

    const display_t view = current_display();
    const float v = view.scale;
    const float width = view.rect.right - view.rect.left;
    const float height = view.rect.bottom - view.rect.top;
    // A 1920 by 1080 view is not wide and measures upwards; 2560 by 1080, about 2.37, measures to
    // the left.
    const bool wide = height != 0 && width / height > logical_aspect;
    const math::vec2_t reference =
        wide ? math::vec2_t{x_ - reference_pixels * v, y_} : math::vec2_t{x_, y_ - reference_pixels * v};
    const math::vec3_t near = math::unproject({reference.x, reference.y, 0}, viewport, to_clip);
    const math::vec3_t far = math::unproject({reference.x, reference.y, 1}, viewport, to_clip);
    // The world distance, on the level of the anchor, that reference_pixels of logical screen
    // cover there. It ties the model's size to the screen rather than to its distance from the
    // camera.
    const float d = math::length(meet_ground(near, far, anchor.y) - anchor);

    // The reference offset was multiplied by v, so dividing by v takes the view's scale out again.
    const float k = base_scale_ * scale_ * d / v;
    // Applied from left to right: size, an eighth of a turn, the lean, the camera's rotation, then
    // the move to the anchor. The lean has to come before the camera's rotation to be relative to
    // the view.
    const math::matrix_t world = math::matrix_t::scaling({k, k, k}) *
                                 math::matrix_t::rotation_y(std::numbers::pi_v<float> / 4) *
                                 math::matrix_t::rotation_x(tilt_) * math::matrix_t::rotation(parts->rotation) *
                                 math::matrix_t::translation(anchor);
    if (std::memcmp(&world, &matrix_, sizeof world) == 0) {
        return false;
    }
    matrix_ = world;
    model_->SetMatrix(world);
    model_->drawn = true;
    return true;
}

void model_shape_t::prepare(const render::render_param_t& /*param*/) {
    if (!model_) {
        return;
    }
    gfx::device_t& device = D3D_Device();
    // Saved and put back around place(), so later drawing finds the world transform it had before.
    const math::matrix_t saved = device.transform(D3DTS_WORLD);
    const bool changed = place();
    device.set_transform(D3DTS_WORLD, saved);
    // New alpha has to reach the meshes before Update. That branch updates anyway, so a matrix
    // change in the same frame needs no second call.
    if (alpha_ != applied_alpha_) {
        applied_alpha_ = alpha_;
        model_->object()->ForEachMesh(D3DMesh_AlphaVisitor(applied_alpha_));
        model_->Update(0);
    } else if (changed) {
        model_->Update(0);
    }
}

std::shared_ptr<model_shape_t> make_model_shape(const actorinf_t& record, core::has_3d_t& world) {
    auto shape = std::make_shared<model_shape_t>(record);
    if (shape->model()) {
        world.renders().insert(shape);
    }
    return shape;
}

std::shared_ptr<shape_t> make_shape(core::core_t& core, core::has_3d_t& world, const actorinf_t& record) {
    switch (record.kind) {
    case body_kind_t::model: return make_model_shape(record, world);
    case body_kind_t::sprite: return make_sprite_shape(record, core, popup_shape_order);
    default: return nullptr;
    }
}

// Camp figures.

puppet_ex::puppet_ex(std::shared_ptr<shape_t> shape, float x, float y) : shape_(std::move(shape)), x_(x), y_(y) {}

void puppet_ex::advance(const inputter::state_t& state) {
    if (!state.runs || !shape_) {
        return;
    }
    // The phase grows only while the stage runs, so a pause freezes the bob where it is. The
    // offset is taken from the fixed y_, not from the last position, so it can't drift.
    phase_ += bob_rate * state.step;
    const float v = current_display().scale;
    shape_->set_position(x_, y_ + static_cast<float>(std::cos(phase_) * bob_pixels * v));
}

void puppet_ex::set_alpha(double alpha) {
    if (shape_) {
        shape_->set_opacity(alpha);
    }
}

std::shared_ptr<puppet_ex> make_puppet_ex(core::core_t& core, const actorinf_t& record, math::vec2_t position,
                                          float scale, double alpha, std::shared_ptr<sprite_shape_t> shape) {
    auto figure = std::make_shared<puppet_ex>(shape, position.x, position.y);
    if (shape) {
        shape->set_position(position.x, position.y);
        shape->set_scale(scale);
        shape->set_opacity(alpha);
    }
    // Only floating records are advanced; other figures stay at the position set above.
    if (record.has(actor_flag_t::floats)) {
        core.advancers().insert(figure);
    }
    return figure;
}

std::shared_ptr<puppet_t> make_figure(core::core_t& core, gameid::RACE_ID race, math::vec2_t position, float scale,
                                      double alpha) {
    const actorinf_t* record = find_actorinf(race);
    if (!record || record->kind != body_kind_t::sprite) {
        return nullptr;
    }
    const display_t view = current_display();
    const float v = view.scale;
    const float s = static_cast<float>(scale * v) * record->scale * record->figure_scale;
    // Offsets scale with the figure, positions with the view. With s = 3, an offset of 10, a
    // position of 100, v = 1.5 and a left edge of 40, x is 30 + 150 + 40 = 220.
    const math::vec2_t at{s * record->figure_offset_x + static_cast<float>(position.x * v) + view.rect.left,
                          s * record->figure_offset_y + static_cast<float>(position.y * v) + view.rect.top};
    return make_puppet_ex(core, *record, at, s, alpha, make_sprite_shape(*record, core, figure_shape_order));
}

} // namespace velmora::Interface
