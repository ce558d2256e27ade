/*
 * Moves and draws a scene's 3D world. In a step the camera's goal follows its target, the camera
 * in use approaches that goal, shakes fade, and the effects move on with the new view. A draw sets
 * up view, lights and fog, then runs numbered passes, from the field's draw hook or, without a
 * field, in one fixed run; render nodes, effect groups and 2D layers are woven into them. A
 * counter raised once a draw tells shadows and the multiplying pass whether their work is done.
 * Functions queued for after a draw run as their chain is destroyed.
 */
#include "core/world/has_3d.h"

#include "core/scene/core.h"
#include "data/random/draws.h"
#include "device/d3d/app.h"
#include "device/d3d/blend.h"
#include "device/d3d/guards.h"
#include "device/d3d/texture.h"
#include "device/model/model.h"
#include "device/model/object.h"
#include "field/map/field_map.h"
#include "field/map/field_state.h"
#include "field/map/field_view.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "process/process.h"
#include "settings/settings.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iomanip>
#include <sstream>

namespace velmora::core {

namespace {

using graphic::raw_blend_ex_t;

constexpr double reference_step = 1.0 / 60;
constexpr float arrival_distance = 0.01f;
constexpr double widest_aspect = 16.0 / 9.0;
constexpr float degrees_per_radian = 57.29578f;
constexpr std::int32_t advance_after_others = INT_MAX - 1;
constexpr std::int32_t input_before_others = INT_MIN + 1;
/// The effects that a scene under a script process still moves.
constexpr std::int32_t script_filter = INT_MAX;
constexpr std::int32_t override_filter = 2;

// The effect groups drawn at the world's passes.
constexpr int solid_effects = 0;
constexpr int alpha_effects = 2;
constexpr int added_effects = 5;
constexpr int subtracted_effects = 6;
constexpr int top_effects = 8;

has_3d_t*& current_world() {
    static has_3d_t* world = nullptr;
    return world;
}

template <class Hook, class... Args>
void call(const Hook& hook, Args&&... args) {
    if (hook) {
        hook(std::forward<Args>(args)...);
    }
}

/// A shake's jitter comes from its own sequence, so that the game's draws go on as if there were none.
class private_random_t {
public:
    // While one lives, draws from the global engine advance the private sequence, and the
    // destructor swaps it back with its progress. Two alive at once would cancel each other, so
    // they must not nest.
    private_random_t() { std::swap(engine(), global_xorshift128()); }
    ~private_random_t() { std::swap(engine(), global_xorshift128()); }
    private_random_t(const private_random_t&) = delete;
    private_random_t& operator=(const private_random_t&) = delete;

private:
    static Xorshift::xorshift_t<128>& engine() {
        static Xorshift::process_engine_t<Xorshift::xorshift_t<128>> own(
            [] { return Xorshift::xorshift_t<128>(Xorshift::standard_seed_words); });
        return own.get();
    }
};

/// The orbit that puts the eye where it is, around a new target.
void aim_from(field_camera_t& camera, math::vec3_t eye) {
    const math::vec3_t offset = eye - camera.position;
    const float distance = length(offset);
    // Written so that a distance of zero and a NaN both leave the camera as it was, since neither
    // gives a direction.
    if (!(distance > 0)) {
        return;
    }
    // An offset of (0, 3, -4) gives distance 5, elevation asin(0.6), about 0.64 radians, and
    // azimuth 0. The clamp stops a ratio that rounding pushed past 1 from giving NaN.
    camera.distance = distance;
    camera.elevation = std::asin(std::clamp(offset.y / distance, -1.0f, 1.0f));
    camera.azimuth = std::atan2(-offset.x, -offset.z);
}

template <class Number>
std::string fixed(Number value) {
    std::ostringstream text;
    text << std::fixed << value;
    return text.str();
}

} // namespace

namespace ROUND_SHADOW {

namespace {

constexpr std::uint32_t shadow_fvf = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// Indices are 16 bits wide, so vertices 0 to 65535 can be addressed: 16384 quads.
constexpr std::size_t most_vertices = 0x10000;

/// How much of a shadow this far from the eye shows through linear fog; nothing when there is no such fog.
std::optional<float> fog_share(float distance) {
    const gfx::device_t& device = D3D_Device();
    const float start = device.render_state_float(D3DRS_FOGSTART);
    const float end = device.render_state_float(D3DRS_FOGEND);
    if (device.render_state(D3DRS_FOGTABLEMODE) != D3DFOG_LINEAR || !(start < end)) {
        return std::nullopt;
    }
    // With start 10 and end 50, a distance of 40 gives 10 / 40 = 0.25. Nearer than the start it
    // exceeds 1 and past the end it is negative; the caller clamps the alpha made from it.
    return (end - distance) / (end - start);
}

} // namespace

bool shadow_t::add_quad(const std::array<vertex_t, 4>& corners) {
    if (vertices_.size() + corners.size() > most_vertices) {
        return false;
    }
    const auto first = static_cast<std::uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), corners.begin(), corners.end());
    // Two triangles sharing one diagonal, wound the same way. The second quad adds 4, 5, 6, 6, 5,
    // 7.
    for (const int corner : {0, 1, 2, 2, 1, 3}) {
        indices_.push_back(static_cast<std::uint16_t>(first + corner));
    }
    return true;
}

void shadow_t::draw(const render::render_param_t& param) {
    ++frames_;
    const std::pair drawing{param.counter, param.pass};
    // Quads added after this draw and pass were done wait for a later one. An empty batch does not
    // claim the pass.
    if (last_pass_ == drawing || vertices_.empty()) {
        return;
    }
    last_pass_ = drawing;
    const std::vector<vertex_t>* drawn = &vertices_;
    if (param.fog) {
        // Fading works on a copy, so vertices_ is still whole if there turns out to be no linear
        // fog. An alpha of 128 at a share of 0.25 becomes 32.
        faded_ = vertices_;
        const math::vec3_t eye = D3D_App().kept.eye;
        bool fogged = true;
        for (vertex_t& vertex : faded_) {
            const std::optional<float> share = fog_share(length(vertex.position - eye));
            if (!share) {
                fogged = false;
                break;
            }
            const std::int32_t own = gfx::alpha_of(vertex.color);
            const std::int32_t alpha = std::clamp(math::to_int(std::round(static_cast<float>(own) * *share)), 0, own);
            vertex.color = gfx::with_alpha(vertex.color, static_cast<std::uint32_t>(alpha));
        }
        drawn = fogged ? &faded_ : &vertices_;
    }
    D3D_SetTexture(0, texture_.get());
    D3D_Device().set_fvf(shadow_fvf);
    D3D_Device().draw_indexed(D3DPT_TRIANGLELIST, *drawn, indices_);
    vertices_.clear();
    indices_.clear();
}

} // namespace ROUND_SHADOW

effect_passes_t& effect_passes() {
    static effect_passes_t passes;
    return passes;
}

has_3d_t* current_3d() {
    return current_world();
}

// This entry's function runs first, then those queued before it: after queueing A, B and C the
// order is C, B, A.
has_3d_t::rendered_function_t::~rendered_function_t() {
    if (function) {
        function();
    }
    // A long queue unwinds here one by one, not by recursion.
    while (next && next.use_count() == 1) {
        // The entry gives up its link before it is released, so its destructor has no chain to go
        // on with. An entry that someone else also holds ends the loop.
        std::shared_ptr<rendered_function_t> later = std::move(next->next);
        std::function<void()> run = std::move(next->function);
        next.reset();
        if (run) {
            run();
        }
        next = std::move(later);
    }
}

class has_3d_t::implement_t : public advancer::node_t, public inputter::node_t, public debugdraw::supplier_t {
public:
    explicit implement_t(has_3d_t& owner)
        : advancer::node_t(advance_after_others), inputter::node_t(input_before_others), owner_(owner) {}

    void advance(const inputter::state_t& state) override { step(state.seconds); }
    void input(inputter::state_t&) override {}
    std::optional<std::u16string> line(std::uint32_t index) override;

    void step(double seconds);
    void apply_camera();
    void capture_view();
    void draw(const prepare_fn& prepare, const layer_fn& draw_layer);
    bool render_mode(int mode);

    has_3d_t& owner_;
    core_t* core = nullptr;
    std::shared_ptr<CFieldMap> field;
    std::vector<std::shared_ptr<CFieldMap>> objects;
    bool fog = false;
    // Set only while the world's passes run, so render_mode called at another time draws no 2D
    // layer.
    layer_fn layer;
    std::uint32_t pass_counter = 0;
    std::weak_ptr<void> override_owner;
    std::vector<std::weak_ptr<SHADOW::shadow_t>> shadows;
    std::int32_t layer_point = 1;
    render::container_t renders;
    scene3d_t scene;

private:
    void follow(double seconds);
    void approach_goals(double seconds) {
        ApproachCamera(scene.active, *scene.camera_preset, seconds, reference_step);
        ApproachPerspective(scene.active, *scene.perspective_preset, seconds, reference_step);
    }
    void update_shakes(double seconds);
    void update_effects(double seconds);
    void render_pass(std::int32_t pass) { renders.render({.pass = pass, .counter = pass_counter, .fog = fog}); }
    void effect_pass(std::int32_t pass, int preset, int group);
    void draw_shadows();
    // Restores the blend state found on entry, as the nodes of pass 2 may change it. The stored
    // counter keeps mode 14 from repeating the pass.
    void multiply_pass() {
        const raw_blend_ex_t kept = raw_blend_ex_t::capture();
        render_pass(2);
        kept.apply();
        multiplied_ = pass_counter;
    }
    /// The draw whose multiplying pass is done.
    std::uint32_t multiplied_ = 0;
    void draw_without_field();
    void draw_on_top();
};

// The order matters: the goal has to move before the camera approaches it, and the shakes must be
// settled before the view is set. The effects come after capture_view so that they move with this
// step's view, not the last one's.
void has_3d_t::implement_t::step(double seconds) {
    follow(seconds);
    approach_goals(seconds);
    update_shakes(seconds);
    apply_camera();
    capture_view();
    update_effects(seconds);
    call(effect_passes().clear_pending_request);
}

// Moves the goal's target but keeps its eye, so the camera turns toward what it follows rather
// than travelling with it.
void has_3d_t::implement_t::follow(double seconds) {
    if (!scene.follow || !scene.follow->position) {
        return;
    }
    // Detaching may put a new object in camera_preset, so the reference below has to be taken
    // after it.
    owner_.detach_camera();
    field_camera_t& goal = *scene.camera_preset;
    const math::vec3_t eye = CameraEye(goal);
    const math::vec3_t followed = scene.follow->position();
    bool near = true;
    for (const auto axis : {&math::vec3_t::x, &math::vec3_t::y, &math::vec3_t::z}) {
        float& value = goal.position.*axis;
        const float rate = scene.follow->rates.*axis;
        if (rate <= 1) {
            value = followed.*axis;
        } else if (seconds > 0) {
            // At rate 4, a step of 1/60 s covers 1 / (4 + 1), a fifth of the gap, and one of 1/30
            // s covers 1 / (4 / 2 + 1), a third. A step of zero length leaves the value alone.
            value += (followed.*axis - value) / (static_cast<float>(rate / (seconds / reference_step)) + 1);
        }
        near = near && std::abs(followed.*axis - value) <= arrival_distance;
    }
    // Once all three axes are within 0.01 the target is set exactly, so that the goal comes to
    // rest instead of creeping closer.
    if (near) {
        goal.position = followed;
    }
    aim_from(goal, eye);
}

void has_3d_t::implement_t::update_shakes(double seconds) {
    scene.shake_strength = 0;
    std::erase_if(scene.shakes, [&](scene3d_t::shake_t& shake) {
        shake.elapsed += seconds;
        if (!(shake.elapsed < shake.duration)) {
            return true;
        }
        // Fades linearly: amplitude 0.5 over 2 seconds gives 0.375 after half a second. The
        // strongest shake counts, not the sum.
        shake.current = shake.amplitude * static_cast<float>(1 - shake.elapsed / shake.duration);
        scene.shake_strength = std::max(scene.shake_strength, shake.current);
        return false;
    });
}

void has_3d_t::implement_t::apply_camera() {
    const _FLDPERS& lens = scene.active.perspective;
    // The shake goes into a copy, so that scene.active does not pick it up and the approach to the
    // goal is not disturbed.
    SFieldExtend view = scene.active;
    view.camera_shake = scene.shake_strength;
    if (scene.shake_strength == 0) {
        SetFieldView(view);
    } else {
        const private_random_t own_draws;
        SetFieldView(view);
    }
    D3D_SetPerspective(lens.fov_y, lens.aspect, lens.near_z, lens.far_z);
    D3D_SetTransform(D3DTS_WORLD, {});
    const math::extent_t screen = D3D_Device().back_buffer().size();
    D3D_SetViewport({0, 0, screen.width, screen.height});
    D3D_UpdateViewData();
}

void has_3d_t::implement_t::capture_view() {
    call(effect_passes().capture_view);
}

void has_3d_t::implement_t::update_effects(double seconds) {
    // A weak pointer that was never set counts as expired. While the owner lives, the field is not
    // updated either.
    if (!override_owner.expired()) {
        return call(effect_passes().update, seconds, override_filter);
    }
    if (field) {
        CFieldMap::UpdateAll(field.get(), seconds);
    }
    const std::shared_ptr<CProcess> owner = core ? core->owner() : nullptr;
    const std::shared_ptr<CProcess> top = TopProcess();
    // With a script process on top of the scene's own, the field still moves but the effects are
    // filtered. A scene without an owner updates them all.
    if (owner && top && top != owner && top->name() == "Script") {
        return call(effect_passes().update, seconds, script_filter);
    }
    call(effect_passes().update, seconds, std::nullopt);
}

std::optional<std::u16string> has_3d_t::implement_t::line(std::uint32_t index) {
    const field_camera_t& camera = scene.active.camera;
    const _FLDPERS& lens = scene.active.perspective;
    const auto degrees = [](float radians) { return fixed(radians * degrees_per_radian); };
    std::string text;
    if (index == 0) {
        const math::vec3_t eye = CameraEye(camera);
        text = "At(" + fixed(camera.position.x) + "," + fixed(camera.position.y) + "," + fixed(camera.position.z) +
               ")  Axis:" + degrees(camera.azimuth) + " Angle:" + degrees(camera.elevation) +
               " Dis:" + fixed(camera.distance) + "  Orth(" + fixed(eye.x) + "," + fixed(eye.y) + "," + fixed(eye.z) +
               ")";
    } else if (index == 1) {
        text = "Fov:" + degrees(lens.fov_y) + " Aspect:" + fixed(lens.aspect) + " Near:" + fixed(lens.near_z) +
               " Far:" + fixed(lens.far_z);
    } else {
        return std::nullopt;
    }
    return std::u16string(text.begin(), text.end());
}

void has_3d_t::implement_t::effect_pass(std::int32_t pass, int preset, int group) {
    raw_blend_ex_t::preset(preset).apply();
    D3D_SetTransform(D3DTS_WORLD, {});
    render_pass(pass);
    call(effect_passes().draw_group, group);
}

void has_3d_t::implement_t::draw_shadows() {
    std::erase_if(shadows, [](const auto& shadow) { return shadow.expired(); });
    if (shadows.empty()) {
        return;
    }
    const graphic::blend_guard_t blend(graphic::default_blend());
    graphic::saved_states_t states;
    states.render(D3DRS_ALPHABLENDENABLE, true).render(D3DRS_ALPHATESTENABLE, false);
    // Depth is tested but not written: nearer things hide a shadow, and the shadow does not block
    // what is drawn after it.
    states.render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL).render(D3DRS_ZENABLE, true).render(D3DRS_ZWRITEENABLE, false);
    states.render(D3DRS_LIGHTING, false).sampler(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    for (const auto& weak : shadows) {
        if (const auto shadow = weak.lock()) {
            shadow->draw({.pass = 0, .counter = pass_counter, .fog = fog});
        }
    }
}

bool has_3d_t::implement_t::render_mode(int mode) {
    const graphic::world_transform_guard_t world;
    // Effects that the world's passes start belong to the world.
    const auto& filtered = effect_passes().set_filtered;
    const bool was_filtered = filtered ? filtered(true) : false;
    struct restore_t {
        const std::function<bool(bool)>& filtered;
        bool was;
        ~restore_t() {
            if (filtered) {
                filtered(was);
            }
        }
    } const restore{filtered, was_filtered};
    switch (mode) {
    case 1:
    case 5:
        // Any layer_point other than 1 or 5 would leave out the shadows, the solid things and the
        // layer behind. Blending is on for shadows, off for the solid pass, and on again for the
        // layer.
        if (mode == layer_point) {
            D3D_Device().set_render_state(D3DRS_ALPHABLENDENABLE, true);
            draw_shadows();
            raw_blend_ex_t::preset(raw_blend_ex_t::alpha).apply();
            D3D_Device().set_render_state(D3DRS_ALPHABLENDENABLE, false);
            render_pass(1);
            call(effect_passes().draw_group, solid_effects);
            D3D_Device().set_render_state(D3DRS_ALPHABLENDENABLE, true);
            call(layer, LAYER::behind);
        }
        break;
    case 6: multiply_pass(); break;
    case 9:
        render_pass(4);
        call(effect_passes().draw_group, alpha_effects);
        break;
    case 13: effect_pass(5, raw_blend_ex_t::additive, added_effects); break;
    case 14:
        // The field stops for its multiplying materials only when it has some; the scene's come here all the same.
        if (multiplied_ != pass_counter) {
            multiply_pass();
        }
        effect_pass(3, raw_blend_ex_t::subtractive, subtracted_effects);
        break;
    case 15:
        raw_blend_ex_t::preset(raw_blend_ex_t::alpha).apply();
        render_pass(6);
        render_pass(7);
        break;
    default: break;
    }
    return true;
}

// There is no field hook to call render_mode here, and layer_point has no say: the layer behind
// follows the solid pass.
void has_3d_t::implement_t::draw_without_field() {
    gfx::device_t& device = D3D_Device();
    {
        const graphic::world_transform_guard_t world;
        graphic::default_blend().apply();
        graphic::saved_states_t states;
        states.render(D3DRS_ALPHABLENDENABLE, true).render(D3DRS_ZFUNC, D3DCMP_LESSEQUAL).render(D3DRS_ZENABLE, true);
        states.render(D3DRS_ZWRITEENABLE, false).render(D3DRS_ALPHATESTENABLE, false).render(D3DRS_FOGENABLE, fog);
        render_pass(0);
    }
    device.set_render_state(D3DRS_ALPHABLENDENABLE, false);
    effect_pass(1, raw_blend_ex_t::alpha, solid_effects);
    device.set_render_state(D3DRS_ALPHABLENDENABLE, true);
    call(layer, LAYER::behind);

    raw_blend_ex_t::preset(raw_blend_ex_t::multiply).apply();
    D3D_SetTransform(D3DTS_WORLD, {});
    render_pass(2);
    effect_pass(3, raw_blend_ex_t::subtractive, subtracted_effects);
    effect_pass(4, raw_blend_ex_t::alpha, alpha_effects);
    effect_pass(5, raw_blend_ex_t::additive, added_effects);
    raw_blend_ex_t::preset(raw_blend_ex_t::multiply).apply();
    render_pass(6);
    render_pass(7);
}

// Without depth test or fog, these effects cover what was drawn before, the layer in front
// included.
void has_3d_t::implement_t::draw_on_top() {
    graphic::saved_states_t states;
    states.render(D3DRS_ALPHATESTENABLE, false).render(D3DRS_ALPHABLENDENABLE, true);
    states.render(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA).render(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    states.render(D3DRS_FOGENABLE, false).render(D3DRS_LIGHTING, false).render(D3DRS_SPECULARENABLE, false);
    states.render(D3DRS_ZENABLE, false).render(D3DRS_ZWRITEENABLE, false);
    D3D_SetTransform(D3DTS_WORLD, {});
    call(effect_passes().draw_group, top_effects);
}

void has_3d_t::implement_t::draw(const prepare_fn& prepare, const layer_fn& draw_layer) {
    const graphic::scope_3d_t scope;
    const graphic::blend_guard_t blend;
    gfx::device_t& device = D3D_Device();

    apply_camera();
    ApplyLights(scene.active);
    // Comes after ApplyLights, so a slot that the scene uses replaces the light set there before.
    // This loop switches lighting on only if at least one slot is in use.
    for (unsigned slot = 0; slot < gfx::light_count; ++slot) {
        if (scene.light_in_use[slot]) {
            device.set_light(slot, scene.lights[slot]);
            device.enable_light(slot, true);
            device.set_render_state(D3DRS_LIGHTING, true);
        }
    }
    ApplyAmbient(scene.active);
    ApplyFog(scene.active);
    device.set_render_state(D3DRS_SPECULARENABLE, scene.specular);
    capture_view();
    ++pass_counter;

    renders.prepare({.pass = 0, .counter = pass_counter, .fog = fog});
    call(prepare);

    const std::uint32_t mip = settings::graphics().mip_map ? D3DTEXF_LINEAR : D3DTEXF_NONE;
    graphic::saved_states_t states;
    states.sampler(0, D3DSAMP_MIPFILTER, mip).sampler(1, D3DSAMP_MIPFILTER, mip);
    // Read back from the device after prepare has run, so that a fog switch made there counts for
    // the passes. The view is captured again for the same reason.
    fog = device.render_state(D3DRS_FOGENABLE) != 0;
    capture_view();
    call(effect_passes().apply_lights);

    if (field) {
        layer = draw_layer;
        // The hook found here is put back after the draw. The one set meanwhile acts only in the
        // field's main pass and answers true for the others without drawing.
        field_draw_hook_t kept =
            std::exchange(field_state().draw_hook, [this](int phase, std::uint32_t pass, CFieldMap*) {
                return pass != field_pass::main || render_mode(phase);
            });
        CFieldMap::Draw(nullptr, scene.active, {}, field.get());
        field_state().draw_hook = std::move(kept);
        layer = nullptr;
    } else {
        layer = draw_layer;
        draw_without_field();
        layer = nullptr;
    }
    call(draw_layer, LAYER::in_front);
    draw_on_top();
}

has_3d_t::has_3d_t() : implement_(std::make_shared<implement_t>(*this)), raw_(implement_.get()) {}

has_3d_t::~has_3d_t() {
    {
        const layer_table_hold_t rebuilding;
        raw_->objects.clear();
    }
    // Another world may have loaded its field since and become the current one; then it stays.
    if (current_world() == this) {
        current_world() = nullptr;
    }
    // Functions still queued run here, without a draw, while the world's members still exist.
    rendered_.reset();
}

void has_3d_t::resume_3d(core_t& core) {
    raw_->core = &core;
    core.advancers().insert(std::static_pointer_cast<advancer::node_t>(implement_));
    core.inputters().insert(std::static_pointer_cast<inputter::node_t>(implement_));
    core.debug().add_supplier(std::static_pointer_cast<debugdraw::supplier_t>(implement_));
}

// A function that queues another while it runs adds it to a new chain, because reset empties
// rendered_ before the old chain is destroyed; the new one waits for the next draw.
void has_3d_t::draw_3d(const prepare_fn& prepare, const layer_fn& draw_layer) {
    raw_->draw(prepare, draw_layer);
    // Its functions run now, newest first.
    rendered_.reset();
}

// The old objects and field are let go before the loader runs, so a false result does not bring
// them back.
bool has_3d_t::load_field(const loader_fn& loader) {
    bool loaded = false;
    {
        const layer_table_hold_t rebuilding;
        raw_->objects.clear();
        raw_->field = CFieldMap::Create();
        loaded = loader && loader({raw_->scene, *raw_->field, raw_->objects});

        const math::extent_t screen = D3D_Device().back_buffer().size();
        // Widens the vertical angle on screens narrower than 16:9. At 1024 by 768 the factor is
        // 1.778 / 1.333 = 1.333, so 0.6 becomes 0.8. A height of zero counts as 16:9.
        const double aspect = screen.height > 0 ? static_cast<double>(screen.width) / screen.height : widest_aspect;
        if (aspect < widest_aspect) {
            raw_->scene.loaded.perspective.fov_y *= static_cast<float>(widest_aspect / aspect);
        }
        // Copied after the correction, so that active has it too. The presets are new objects, so
        // whoever shared the old ones keeps the old values.
        raw_->scene.active = raw_->scene.loaded;
        raw_->scene.camera_preset = std::make_shared<field_camera_t>(raw_->scene.active.camera);
        raw_->scene.perspective_preset = std::make_shared<_FLDPERS>(raw_->scene.active.perspective);

        std::erase(raw_->objects, nullptr);
        for (const auto& object : raw_->objects) {
            const auto& model = object->model();
            if (!model || !model->object() || !model->object()->has_animation()) {
                continue;
            }
            if (const HRESULT result = model->object()->SetAnimation(0); FAILED(result)) {
                const std::u16string& name = model->object()->name();
                DebugPrintW(u"%S: %S \"%s:%S\"", "D3DObject::SetAnimation", HResultName(result),
                            name.empty() ? u"(no name)" : name, "(NULL)");
            }
        }
        current_world() = this;
    }
    return loaded;
}

// A snapshot: later loads do not change a map already given out. Of several objects with one name,
// emplace keeps the first.
std::shared_ptr<const std::map<std::u16string, std::shared_ptr<D3DObject>>> has_3d_t::objects_by_name() const {
    auto named = std::make_shared<std::map<std::u16string, std::shared_ptr<D3DObject>>>();
    for (const auto& object : raw_->objects) {
        if (object->model() && object->model()->object() && !object->model()->object()->name().empty()) {
            named->emplace(object->model()->object()->name(), object->model()->object());
        }
    }
    return named;
}

const std::shared_ptr<CFieldMap>& has_3d_t::field() const {
    return raw_->field;
}

// Does not reserve the slot: the caller has to set its light_in_use entry, or the next call gives
// the same one.
int has_3d_t::free_light() const {
    const auto& in_use = raw_->scene.light_in_use;
    const auto found = std::ranges::find(in_use, 0u);
    return found == in_use.end() ? -1 : static_cast<int>(found - in_use.begin());
}

// Only stores the light. The draw puts it on the device while the slot's light_in_use entry is not
// 0.
bool has_3d_t::set_light(unsigned slot, const gfx::light_t& light) {
    if (slot >= gfx::light_count) {
        return false;
    }
    raw_->scene.lights[slot] = light;
    return true;
}

void has_3d_t::queue_rendered(std::function<void()> function) {
    rendered_ = std::make_shared<rendered_function_t>(std::move(function), std::move(rendered_));
}

// Sets the goal, which the camera in use approaches over the following steps. While something is
// followed, the next step moves the target again.
void has_3d_t::set_camera(math::vec3_t target, float azimuth, float elevation, float distance) {
    detach_camera();
    *raw_->scene.camera_preset = {target, azimuth, elevation, distance};
}

void has_3d_t::set_camera(math::vec3_t target, float all) {
    set_camera(target, all, all, all);
}

void has_3d_t::snap_camera() {
    if (raw_->scene.follow && raw_->scene.follow->position) {
        detach_camera();
        const math::vec3_t eye = CameraEye(*raw_->scene.camera_preset);
        raw_->scene.camera_preset->position = raw_->scene.follow->position();
        aim_from(*raw_->scene.camera_preset, eye);
        // Writing the camera in use as well skips the gradual approach.
        raw_->scene.active.camera = *raw_->scene.camera_preset;
    }
}

// The strength is worked out in the next step, so the shake shows from then on.
void has_3d_t::shake(float amplitude, double seconds) {
    raw_->scene.shakes.push_back({amplitude, amplitude, 0, seconds});
}

void has_3d_t::detach_camera() {
    auto& preset = raw_->scene.camera_preset;
    // A preset with no other owner is changed in place; a shared one is copied with its present
    // values, and a null one becomes a default.
    if (!preset || preset.use_count() > 1) {
        preset = std::make_shared<field_camera_t>(preset ? *preset : field_camera_t{});
    }
}

void has_3d_t::detach_perspective() {
    auto& preset = raw_->scene.perspective_preset;
    if (!preset || preset.use_count() > 1) {
        preset = std::make_shared<_FLDPERS>(preset ? *preset : _FLDPERS{0, 0, 0, 0});
    }
}

scene3d_t& has_3d_t::scene() {
    return raw_->scene;
}

render::container_t& has_3d_t::renders() {
    return raw_->renders;
}

void has_3d_t::add_shadow(const std::shared_ptr<SHADOW::shadow_t>& shadow) {
    raw_->shadows.push_back(shadow);
}

void has_3d_t::set_override(std::weak_ptr<void> owner) {
    raw_->override_owner = std::move(owner);
}

void has_3d_t::set_layer_point(std::int32_t mode) {
    raw_->layer_point = mode;
}

std::int32_t has_3d_t::layer_point() const {
    return raw_->layer_point;
}

std::size_t has_3d_t::object_count() const {
    return raw_->objects.size();
}

std::optional<std::u16string> has_3d_t::camera_text(std::uint32_t index) const {
    return raw_->line(index);
}

// A flagged call answers true and draws nothing.
bool has_3d_t::render_mode(int mode, bool flagged) {
    return flagged || raw_->render_mode(mode);
}

} // namespace velmora::core
