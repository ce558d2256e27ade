/*
 * Shows a body as a model, a sprite sheet or an effect, all driven through the same calls. The
 * owner starts an animation, steps it by seconds, places it, and applies a look that is first
 * folded into a single tint. The model form edits the materials of its loaded mesh, so it keeps
 * their untinted colours, textures and draw groups and works from those whenever the look or a
 * face changes. The sprite form sets fields of its sprite and draws itself, while the effect form
 * passes calls on to a body made by the hook, if there is one. Copies are built by loading again,
 * by duplicating the sprite, or by repeating the effect request.
 */
#include "puppet/holder.h"

#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "device/model/mesh.h"
#include "device/model/model.h"
#include "device/sprite/sprite.h"
#include "field/directives/material_extend.h"
#include "field/map/field_map.h"
#include "foundation/files/file_kinds.h"
#include "foundation/system/log_stream.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "platform/os/path.h"
#include "puppet/implement.h"
#include "puppet/load_accelerator.h"

#include <algorithm>
#include <cmath>

namespace velmora::puppet {
namespace {

// Sprite sheets of characters are drawn at this many pixels to a world unit.
constexpr float sprite_pixels_per_unit = 40;
// A model whose box is flat still tilts about a point above its feet.
constexpr float least_height = 0.01f;

// Nothing is clamped here, so a look brighter than 1 carries through to the material.
gfx::color_value_t multiplied(const gfx::color_value_t& a, const gfx::color_value_t& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Turned about the pivot, scaled and mirrored about the feet, then moved into place.
math::matrix_t body_matrix(const placement_t& placement, float height) {
    const float mirror = placement.flip ? -1.0f : 1.0f;
    // With a height of 1.8 and a tilt_pivot of 0.5 the pivot lies 0.9 above the feet, and at scale
    // 1 a point there stays put while the body pitches.
    const math::vec3_t pivot{0, placement.tilt_pivot * height, 0};
    // The factors apply from left to right. Scaling comes first, while the feet are still at the
    // origin, and the position last, so that neither the scale nor the turns move the feet's place
    // in the world. Depth takes scale_x as well, without the mirror sign.
    return math::matrix_t::scaling({placement.scale_x * mirror, placement.scale_y, placement.scale_x}) *
           math::matrix_t::translation(-pivot) * math::matrix_t::rotation_x(placement.pitch) *
           math::matrix_t::translation(pivot) * math::matrix_t::rotation_y(placement.yaw) *
           math::matrix_t::translation(placement.position);
}

} // namespace

// The value dims or brightens the colour but leaves alpha to the opacity. A colour of (1, 0.5, 0,
// 1) with value 0.5 and opacity 0.5 gives (0.5, 0.25, 0, 0.5); inverted, that becomes (0.5, 0.75,
// 1, 0.5).
color_factor_t look_t::tint() const {
    const float v = value;
    color_factor_t tint{color.r * v, color.g * v, color.b * v,
                        color.a * static_cast<float>(std::clamp(opacity, 0.0, 1.0))};
    if (inverted) {
        // Capping at 1 first keeps an overbright channel from turning negative.
        tint = {1 - std::min(tint.r, 1.0f), 1 - std::min(tint.g, 1.0f), 1 - std::min(tint.b, 1.0f), tint.a};
    }
    return tint;
}

// Models

struct model_holder_t::material_colors_t {
    // Borrowed from the model that map_ keeps loaded, so an entry must not outlive that map.
    D3DMesh* mesh = nullptr;
    std::size_t index = 0;
    // The untinted colours. Looks are computed from these and not from what the mesh shows now, so
    // repeated looks do not pile up.
    gfx::material_t colors;
    // What set_material_texture() puts back when it is given an empty name.
    std::shared_ptr<D3DTexture> texture;
    /// The records that draw the material, with the group that each is drawn in when opaque.
    std::vector<std::pair<ModelMaterial*, int>> layers;
};

// Takes a map that is not null and has a model; load() checks the map before it comes here.
model_holder_t::model_holder_t(std::u16string path, std::shared_ptr<CFieldMap> map)
    : path_(std::move(path)), map_(std::move(map)) {
    CModel& model = *map_->model();
    // The body steps its model itself.
    model.animated = false;
    model.follows_clock = false;
    // Without bounds height_ keeps its default of 1.
    if (model.object()->model_bounds) {
        const math::box_t& box = model.object()->model_bounds->box;
        height_ = std::max(box.max.y - box.min.y, least_height);
    }
    // Must come before the first apply_look(), since whatever the materials hold now becomes the
    // base for later tints.
    keep_own_colors();
}

model_holder_t::~model_holder_t() {
    // The battle keeps its bodies' models loaded past their bodies; a model left behind must neither show in the
    // scene that comes next nor call back into the body that is gone.
    CModel& model = *map_->model();
    model.drawn = false;
    model.render_hook = nullptr;
}

std::unique_ptr<model_holder_t> model_holder_t::load(std::u16string_view path) {
    const std::u16string full = CreateFileName(FILE_KIND::mesh, path);
    std::shared_ptr<CFieldMap> map = full.empty() ? nullptr : load_body_model(full);
    if (!map) {
        log_warning(os::format(u"puppet: the model \"%s\" cannot be loaded", path));
        return nullptr;
    }
    // The path is kept as it was given, because copy() and set_material_texture() resolve it
    // against the mesh folder again. The constructor is private, so std::make_unique cannot be
    // used.
    return std::unique_ptr<model_holder_t>(new model_holder_t(std::u16string(path), std::move(map)));
}

// Lists one entry for each material of each mesh, in the order of the walk. copy() relies on that
// order to pair the entries of two loads of the same file.
void model_holder_t::keep_own_colors() {
    own_colors_.clear();
    map_->model()->object()->ForEachMesh([this](D3DFrame&, D3DMesh& mesh) {
        for (std::size_t i = 0; i < mesh.materials().size(); ++i) {
            material_colors_t& own =
                own_colors_.emplace_back(&mesh, i, mesh.materials()[i].colors, mesh.materials()[i].texture);
            // Several records may draw the same material; their groups are noted now because
            // apply_look() overwrites them.
            for (ModelMaterial& record : mesh.records) {
                if (record.index == i) {
                    own.layers.emplace_back(&record, record.layer);
                }
            }
        }
        return true;
    });
}

// An animation that is missing gives nothing, which differs from one that exists with a length of
// 0.
std::optional<double> model_holder_t::animation_length(std::string_view name) const {
    const D3DObject& object = *map_->model()->object();
    const int index = object.FindAnimation(name);
    if (index < 0) {
        return std::nullopt;
    }
    return std::max(0.0, object.GetAnimationPeriod(index));
}

bool model_holder_t::start(std::string_view name, bool loop) {
    D3DObject& object = *map_->model()->object();
    // An unknown name is refused before anything is changed, so the running animation and its hook
    // stay as they were.
    if (object.FindAnimation(name) < 0) {
        return false;
    }
    object.play_once = !loop;
    object.event_hook = [this](D3DObject&, std::string_view set, const animation_event_t* event) {
        if (!event || event->kind == animation_event_t::sound_kind) {
            return;
        }
        // A user may let go of the last body of this model.
        for (const std::weak_ptr<puppet_t>& weak : std::vector(users_)) {
            // The lock keeps the user alive until its hook returns, even if the hook drops the
            // other references to it.
            if (const std::shared_ptr<puppet_t> user = weak.lock(); user && user->implementation().model_event_hook) {
                user->implementation().model_event_hook(set, *event);
            }
        }
    };
    // animation_ is empty until the first successful start, so that one passes 0 and later ones
    // pass 0.1, also when the same name is started again.
    object.SetAnimation(name, animation_.empty() ? 0.0 : 0.1);
    animation_ = name;
    return true;
}

void model_holder_t::step(double seconds) {
    map_->model()->Update(std::max(seconds, 0.0));
}

void model_holder_t::place(const placement_t& placement) {
    CModel& model = *map_->model();
    // The matrix has to be set before PlaceFrames(), and the skinning queued after both, so that
    // frames and vertices follow the new placement and not the last one.
    model.SetMatrix(body_matrix(placement, height_));
    model.mirrored = placement.flip;
    model.PlaceFrames();
    // A skinned mesh is drawn from vertices deformed in the world, so they follow the placement too; otherwise a
    // body that does not step, such as an afterimage, keeps the vertices of its load.
    D3DObject& object = *model.object();
    object.ForEachMesh([&object](D3DFrame&, D3DMesh& mesh) {
        object.QueueSkinning(mesh);
        return true;
    });
}

// Can be called any number of times with the same result, since it starts from the kept colours.
// Alpha is rounded to a level of 0 to 255: an opacity of 0.5 gives 128, while 0.999 gives 255 and
// still counts as opaque.
void model_holder_t::apply_look(const look_t& look) {
    const color_factor_t tint = look.tint();
    // A mesh with colours of its own takes its alpha from them and not from the material.
    const auto alpha = static_cast<std::int32_t>(std::lround(std::clamp(tint.a, 0.0f, 1.0f) * 255));
    D3DObject& object = *map_->model()->object();
    for (material_colors_t& own : own_colors_) {
        gfx::material_t colors = own.colors;
        colors.diffuse = multiplied(colors.diffuse, tint);
        // The factor of 1 leaves the ambient alpha alone; transparency goes through the diffuse
        // colour.
        colors.ambient = multiplied(colors.ambient, {tint.r, tint.g, tint.b, 1});
        if (look.inverted) {
            // Replaced and not multiplied, so the inverted tint adds its own light even to a
            // material that had no glow.
            colors.emissive = {tint.r, tint.g, tint.b, 0};
        }
        own.mesh->materials()[own.index].colors = colors;
        // The alpha belongs to the mesh and not to a material, so the first material's turn
        // handles it once. It is set only on a change, because the vertices then have to be queued
        // for skinning again.
        if (own.index == 0 && own.mesh->alpha() != alpha && own.mesh->mesh().declaration.has(xfile::element_t::color)) {
            own.mesh->SetAlpha(alpha);
            object.QueueSkinning(*own.mesh);
        }
        // A see-through body is blended over what lies behind it, which the plain opaque group would not do.
        for (auto& [record, layer] : own.layers) {
            // Chosen from the kept group and not the present one: at alpha 128 a copy record moves
            // to copya, and at 255 it returns to copy. Records of other groups stay where they
            // are.
            record->layer = alpha < 255 && layer == static_cast<int>(material_blend_t::copy)
                                ? static_cast<int>(material_blend_t::copya)
                                : layer;
        }
    }
}

void model_holder_t::show(bool shown) {
    map_->model()->drawn = shown;
}

void model_holder_t::set_render_callback(render_callback_t callback) {
    CModel& model = *map_->model();
    // An empty callback clears the hook; wrapped in the lambda it would throw when called.
    if (!callback) {
        model.render_hook = nullptr;
        return;
    }
    model.render_hook = [callback = std::move(callback)](CModel&, bool before, const ModelPass&) {
        return callback(before);
    };
}

// The result reflects the frames as they were last combined, so place the body first if it has
// moved. An empty frame name counts as not found.
std::optional<math::vec3_t> model_holder_t::frame_position(std::string_view frame, math::vec3_t offset) const {
    D3DFrame* root = map_->model()->object()->root();
    D3DFrame* found = root && !frame.empty() ? D3DFrame_Find(*root, frame) : nullptr;
    if (!found) {
        return std::nullopt;
    }
    return math::transform_coord(offset, found->combined);
}

// Loads the model afresh and brings it to the same pose, place and pictures. The look, the render
// callback and the registered users are not carried over, and a failed load gives null.
std::unique_ptr<holder_t> model_holder_t::copy() const {
    std::unique_ptr<model_holder_t> copy = load(path_);
    if (!copy) {
        return nullptr;
    }
    const CModel& model = *map_->model();
    D3DObject& object = *copy->map_->model()->object();
    if (!animation_.empty() && object.FindAnimation(animation_) >= 0) {
        // The pose is reached by running the same animation from its start for the time that the
        // original has run. Playing once keeps that run from being treated as a loop.
        object.play_once = true;
        object.SetAnimation(animation_);
        object.AdvanceAnimation(map_->model()->object()->elapsed());
        object.ResetAnimation();
    }
    copy->map_->model()->SetMatrix(model.placement());
    copy->map_->model()->mirrored = model.mirrored;
    copy->map_->model()->PlaceFrames();
    copy->own_colors_.clear();
    copy->keep_own_colors();
    // Only the kept base is set here, not the colours on the mesh; the next apply_look() on the
    // copy tints from it. The double bound guards against lists of different length.
    for (std::size_t i = 0; i < copy->own_colors_.size() && i < own_colors_.size(); ++i) {
        material_colors_t& to = copy->own_colors_[i];
        const material_colors_t& from = own_colors_[i];
        to.colors = from.colors;
        to.texture = from.texture;
        // The picture that it shows now, such as a face.
        to.mesh->materials()[to.index].texture = from.mesh->materials()[from.index].texture;
    }
    return copy;
}

std::shared_ptr<const void> model_holder_t::resource() const {
    return map_;
}

CModel* model_holder_t::model() const {
    return map_->model().get();
}

// The picture is loaded before any material is touched, so a failed load changes nothing. False
// means either that failure or that no material has the name; all materials that match are
// changed.
bool model_holder_t::set_material_texture(std::string_view material, std::u16string_view texture) {
    std::shared_ptr<D3DTexture> picture;
    if (!texture.empty()) {
        const std::u16string full = CreateFileName(FILE_KIND::mesh, path_);
        picture = D3D_LoadTexture(os::combine_path(os::folder_of(full), texture)).object;
        if (!picture) {
            return false;
        }
    }
    bool found = false;
    for (material_colors_t& own : own_colors_) {
        D3DMeshMaterial& target = own.mesh->materials()[own.index];
        if (os::same_name(os::to_wide(target.name, CP_UTF8), os::to_wide(material, CP_UTF8))) {
            // own.texture is left as it is, so the original picture can still be put back.
            target.texture = picture ? picture : own.texture;
            found = true;
        }
    }
    return found;
}

// The same body registered twice is listed twice and hears of an event twice.
void model_holder_t::register_user(std::weak_ptr<puppet_t> user) {
    std::erase_if(users_, [](const auto& entry) { return entry.expired(); });
    users_.push_back(std::move(user));
}

std::size_t model_holder_t::user_count() const {
    return static_cast<std::size_t>(std::ranges::count_if(users_, [](const auto& user) { return !user.expired(); }));
}

// Sprites

sprite_holder_t::sprite_holder_t(std::unique_ptr<ISprite> sprite) : sprite_(std::move(sprite)) {
    sprite_->pixels_per_unit = sprite_pixels_per_unit;
    // The body advances it, not the frame.
    sprite_->paused = true;
}

// Defined here because the header only declares ISprite, and the unique_ptr needs the full type to
// destroy it.
sprite_holder_t::~sprite_holder_t() = default;

std::unique_ptr<sprite_holder_t> sprite_holder_t::load(std::u16string_view name, bool lit) {
    std::unique_ptr<ISprite> sprite = ISprite::Create(name);
    if (!sprite) {
        log_warning(os::format(u"puppet: the sprite \"%s\" cannot be loaded", name));
        return nullptr;
    }
    auto holder = std::unique_ptr<sprite_holder_t>(new sprite_holder_t(std::move(sprite)));
    // The visible and playing flags are not among these; start() adds them.
    holder->sprite_->flags = sprite_flags::upright | (lit ? sprite_flags::lit : 0);
    return holder;
}

std::optional<double> sprite_holder_t::animation_length(std::string_view name) const {
    if (sprite_->FindPattern(name) < 0) {
        return std::nullopt;
    }
    // Pattern lengths are in milliseconds: 1500 becomes 1.5 seconds.
    return sprite_->GetPatternLength(name) * 0.001;
}

bool sprite_holder_t::start(std::string_view name, bool loop) {
    // The loop flag is left out of what is kept, so an animation that plays once does not inherit
    // it from the one before.
    const std::uint32_t kept = sprite_->flags & (sprite_flags::upright | sprite_flags::lit | sprite_flags::mirror_x);
    return sprite_->SetPatternByName(name, kept | sprite_flags::visible | sprite_flags::playing |
                                               (loop ? sprite_flags::loop : 0));
}

void sprite_holder_t::step(double seconds) {
    sprite_->on_event = [](ISprite&, int) { return true; };
    sprite_->Advance(std::max(seconds, 0.0));
}

// Yaw and the tilt pivot are not used for a sprite. Mirroring is a flag here and not a negative
// scale, and start() preserves it.
void sprite_holder_t::place(const placement_t& placement) {
    sprite_->position = placement.position;
    sprite_->scale = {placement.scale_x, placement.scale_y, 1};
    sprite_->angle = placement.pitch;
    sprite_->flags =
        placement.flip ? sprite_->flags | sprite_flags::mirror_x : sprite_->flags & ~sprite_flags::mirror_x;
}

void sprite_holder_t::apply_look(const look_t& look) {
    sprite_->color = look.tint().packed();
}

void sprite_holder_t::show(bool shown) {
    shown_ = shown;
}

void sprite_holder_t::render(const render::render_param_t& param) {
    // See-through things of the world are drawn in the fourth pass.
    constexpr std::int32_t see_through_pass = 4;
    if (param.pass != see_through_pass || !shown_ || !sprite_->sheet()) {
        return;
    }
    // A callback that skips the drawing still gets its closing call, so the before and after calls
    // stay paired.
    if (callback_ && callback_(true)) {
        callback_(false);
        return;
    }
    {
        // Whatever blending the pass is in, a body is blended by its alpha. Its corners come on the screen
        // already, where the world's fog would take them for far away.
        const graphic::blend_guard_t blend(graphic::default_blend());
        // Restores the fog state at the closing brace, so the callback below runs with the states
        // of the pass again.
        graphic::saved_states_t states;
        states.render(D3DRS_FOGENABLE, 0);
        sprite_->DrawTransformed();
    }
    if (callback_) {
        callback_(false);
    }
}

// Duplicates the sprite instead of loading it again, so this copy cannot fail on a missing file.
// The render callback is not copied.
std::unique_ptr<holder_t> sprite_holder_t::copy() const {
    auto sprite = std::make_unique<ISprite>();
    sprite_->CopyTo(*sprite);
    sprite->paused = true;
    sprite->flags &= ~sprite_flags::playing;
    auto copy = std::unique_ptr<sprite_holder_t>(new sprite_holder_t(std::move(sprite)));
    copy->shown_ = shown_;
    return copy;
}

std::shared_ptr<const void> sprite_holder_t::resource() const {
    return sprite_->sheet();
}

// Effects

effect_body_hook_t& effect_body_hook() {
    // A local static is built at the first call, so the hook can be set without regard to the
    // order in which other statics start.
    static effect_body_hook_t hook;
    return hook;
}

// The hook is asked once, here; setting it later does not give this holder a body. It may also
// return null, which is why the calls below check body_.
effect_holder_t::effect_holder_t(const effect_body_request_t& request) : request_(request) {
    if (effect_body_hook()) {
        body_ = effect_body_hook()(request);
    }
}

void effect_holder_t::step(double seconds) {
    if (body_) {
        body_->step(seconds);
    }
}

// A body from make_effect_body() creates its effect at the first placement after a step, so
// stepping has to come before placing for it to appear.
void effect_holder_t::place(const placement_t& placement) {
    if (body_) {
        body_->place(placement);
    }
}

void effect_holder_t::apply_look(const look_t& look) {
    if (body_) {
        body_->apply_look(look);
    }
}

void effect_holder_t::show(bool shown) {
    if (body_) {
        body_->show(shown);
    }
}

// Makes a new body from the same request; the placement, look and progress of the present one are
// not carried over.
std::unique_ptr<holder_t> effect_holder_t::copy() const {
    return std::make_unique<effect_holder_t>(request_);
}

std::shared_ptr<const void> effect_holder_t::resource() const {
    return body_ ? body_->resource() : nullptr;
}

} // namespace velmora::puppet
