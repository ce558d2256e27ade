/*
 * Binds the script functions that run the effect scene and set its look, area and camera. The
 * scene manager may be absent: reading its state then gives false, and setting it does nothing.
 * Functions with optional arguments read the Lua stack themselves, while the others are bound with
 * typed parameters.
 */
#include "bindings/families.h"
#include "effect/scene_mgr.h"

#include <optional>
#include <string_view>

namespace bindings {
namespace {

/// A trailing argument that scripts may leave out.
template <class T>
std::optional<T> optional_argument(lua_State* state, int index) {
    // An explicit nil counts as left out, just like an index past the top of the stack. Any other
    // value is read like a required argument.
    if (index > lua_gettop(state) || lua_isnil(state, index)) {
        return std::nullopt;
    }
    return script::argument_t<T>::read(state, index);
}

bool scene_active() {
    const CSceneMgr* scene = CSceneMgr::Get();
    return scene && scene->active;
}

bool scene_visible() {
    const CSceneMgr* scene = CSceneMgr::Get();
    return scene && scene->visible;
}

void set_scene_active(bool on) {
    // Without a scene the setting is dropped, not kept for a later one.
    if (CSceneMgr* scene = CSceneMgr::Get()) {
        scene->active = on;
    }
}

void set_scene_visible(bool on) {
    if (CSceneMgr* scene = CSceneMgr::Get()) {
        scene->visible = on;
    }
}

int set_scene_info(lua_State* state) {
    const auto mode = script::argument_t<std::int32_t>::read(state, 1);
    const auto speed = script::argument_t<float>::read(state, 2);
    const auto size = script::argument_t<float>::read(state, 3);
    const auto density = script::argument_t<double>::read(state, 4);
    const auto texture = optional_argument<std::string_view>(state, 5);
    script::expect_no_argument(state, 6);
    // A texture left out is passed as an empty view. A given one points into the Lua string, which
    // the argument on the stack keeps alive during this call.
    SetSceneInfo(mode, speed, size, density, texture.value_or(std::string_view()));
    return 0;
}

/// (width, top, bottom) spans the same distance both ways; (width, top, depth, bottom) gives the depth its own.
int set_scene_area(lua_State* state) {
    const auto width = script::argument_t<float>::read(state, 1);
    const auto top = script::argument_t<float>::read(state, 2);
    const auto third = script::argument_t<float>::read(state, 3);
    const auto bottom = optional_argument<float>(state, 4);
    script::expect_no_argument(state, 5);
    // The third argument changes meaning with the count: (10, 4, 2) gives {10, 4, 10, 2}, where 2
    // is the bottom, and (10, 4, 6, 2) gives {10, 4, 6, 2}, where 6 is the depth.
    GetSceneInfo().area = bottom ? math::vec4_t{width, top, third, *bottom} : math::vec4_t{width, top, width, third};
    return 0;
}

void set_scene_camera(double seconds, float yaw, float pitch, float roll) {
    GetSceneCamera().Turn(seconds, yaw, pitch, roll);
}

int set_scene_fov(lua_State* state) {
    constexpr float radians_per_degree = 0.017453292f;
    script::expect_no_argument(state, 2);
    // Scripts give degrees and the camera holds radians, so 45 is stored as about 0.785. A missing
    // argument stores 0.
    GetSceneCamera().fov = optional_argument<float>(state, 1).value_or(0) * radians_per_degree;
    return 0;
}

} // namespace

void bind_effect_scene(script::api_t& api) {
    api.bind("_SceneExec", [](bool pre_run) { CSceneMgr::Exec(pre_run); });
    api.bind("_SceneRelease", [] { CSceneMgr::Release(); });
    api.bind("_SceneIsActive", scene_active);
    api.bind("_SceneIsVisible", scene_visible);
    api.bind("_SceneSetActive", set_scene_active);
    api.bind("_SceneSetVisible", set_scene_visible);
    api.bind("_SceneSetInfo", set_scene_info);
    api.bind("_SceneSetArea", set_scene_area);
    api.bind("_SceneSetCamera", set_scene_camera);
    api.bind("_SceneSetFov", set_scene_fov);
}

} // namespace bindings
