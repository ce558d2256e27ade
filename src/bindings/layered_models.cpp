// The layered-2D characters of a story scene. An empty name is the last entry's, and a name that no model has makes
// a function do nothing.

#include "bindings/families.h"
#include "l2d/manager.h"
#include "platform/os/code_page.h"
#include "scenario/entries/commands.h"
#include "scenario/entries/entry_list.h"
#include "scenario/entries/reactions.h"
#include "scenario/entries/stands.h"
#include "scenario/state/hooks.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bindings {
namespace {

using namespace scenario;
using text_t = std::u16string_view;

/// The model becomes the last entry.
CL2DModel* address_model(text_t name) {
    // Resolved once, so that the search and the new last entry use the same name even when the
    // script passed an empty one.
    const std::u16string entry_name = entry_name_or_last(name);
    CL2DModel* model = FindSceneModel(entry_name);
    if (model) {
        // Set only when the model was found: an unknown name leaves the last entry as it was, and
        // later calls with an empty name still reach the old one.
        set_last_entry_name(entry_name);
    }
    return model;
}

/// The gallery lists each motion and expression of a model.
void note_new_pose(CL2DModel& model, std::string_view pose) {
    // The gallery key is the model's directory, an underscore and the pose: directory "a" with
    // pose "b" gives "a_b".
    hooks().front_end.mark_seen(model.directory() + u'_' + os::from_utf8(pose));
    model.drawn = false;
}

// The pose is noted before the motion starts, which also clears the model's drawn flag.
void start_motion(std::string_view group, text_t name, std::int32_t number) {
    if (CL2DModel* model = address_model(name)) {
        note_new_pose(*model, group);
        model->StartMotionGroup(group, number);
    }
}

// A query, yet it makes the model the last entry as the commands do. Without a model the memo is
// empty.
std::string motion_memo(std::string_view group, text_t name) {
    const CL2DModel* model = address_model(name);
    return std::string(model ? model->MotionMemo(group) : "");
}

void apply_expression(std::string_view expression, text_t name) {
    if (CL2DModel* model = address_model(name)) {
        note_new_pose(*model, expression);
        model->ApplyExpression(expression);
    }
}

void set_speed(double speed, text_t name) {
    // "*" sets the manager's speed and leaves the last entry alone. If there is no manager, "*" is
    // looked up like any other name.
    if (L2DManager* manager = L2DManager::GetInstance(); manager && name == u"*") {
        manager->speed = speed;
    } else if (CL2DModel* model = address_model(name)) {
        model->speed = speed;
    }
}

void set_lip_sync(bool on, text_t name) {
    if (CL2DModel* model = address_model(name)) {
        model->lip_sync = on;
    }
}

// The flag is not read, so either value adds the reaction.
void follow_pointer(bool /*ignored*/, text_t name) {
    if (address_model(name)) {
        // address_model has just stored the resolved name, while the argument may be empty. The
        // touch and idle reactions rely on the same order.
        add_gaze_reaction(last_entry_name());
    }
}

void react_to_touch(std::string_view area, std::string_view motion, text_t voices, text_t name) {
    if (address_model(name)) {
        add_touch_reaction(last_entry_name(), area, motion, voices);
    }
}

void react_to_idling(double seconds, std::string_view motion, text_t voices, text_t name) {
    if (address_model(name)) {
        add_idle_reaction(last_entry_name(), seconds, motion, voices);
    }
}

} // namespace

void bind_layered_models(script::api_t& api) {
    api.bind("_l2d_layer", make_model_layer);
    // Gathers the script's four arguments into the one value that ShowStandModel takes, in this
    // order.
    api.bind("_l2d_stand", [](text_t file, std::int32_t position, double fade, std::int32_t curve) {
        ShowStandModel({file, position, fade, curve});
    });
    api.bind("_l2d_motion", start_motion);
    api.bind("_l2d_motion_memo", motion_memo);
    api.bind("_l2d_express", apply_expression);
    api.bind("_l2d_speed", set_speed);
    api.bind("_l2d_lipsync", set_lip_sync);
    api.bind("_l2d_eyes", follow_pointer);
    api.bind("_l2d_touch", react_to_touch);
    api.bind("_l2d_free", react_to_idling);
}

} // namespace bindings
