/*
 * Gives scripts one effect test to create, fill with objects, start, show or hide, capture and
 * release. The functions share a single held process: creation stores it and release takes it
 * away. While none is held, adding and beginning return false, and enabling, capturing and
 * releasing do nothing. A script therefore creates first and adds objects or begins afterwards.
 */
#include "bindings/families.h"
#include "effect_test/effect_test_scene.h"
#include "scenario/entries/makers.h"

#include <memory>
#include <string_view>

namespace bindings {
namespace {

using text_t = std::u16string_view;

/// The one effect test that scripts hold.
std::shared_ptr<brannet::CEffTestProc>& effect_test() {
    static std::shared_ptr<brannet::CEffTestProc> process;
    return process;
}

// The holder is emptied before Release runs, so a second call finds nothing and Release is called
// once for each held process.
void release_effect_test() {
    if (std::shared_ptr<brannet::CEffTestProc> process = std::exchange(effect_test(), nullptr)) {
        process->Release();
    }
}

bool create_effect_test(text_t field, text_t character) {
    release_effect_test();
    // The new process stays local until it is known to have a game. Without one it is released
    // here and the holder stays empty.
    std::shared_ptr<brannet::CEffTestProc> process = StartProcess<brannet::CEffTestProc>();
    if (!process->game()) {
        process->Release();
        return false;
    }
    // Held before the scene loads, so a false result from LoadScene still leaves a process that
    // the next create or release lets go.
    effect_test() = process;
    return process->game()->LoadScene(field, character);
}

bool add_effect_test_object(text_t model, float x, float y, float z, float sx, float sy, float sz, float pitch,
                            float yaw, float roll) {
    const std::shared_ptr<brannet::CEffTestProc>& process = effect_test();
    return process && process->game() &&
           process->game()->AddFieldObject(model, {x, y, z}, {sx, sy, sz}, {pitch, yaw, roll});
}

bool begin_effect_test() {
    const std::shared_ptr<brannet::CEffTestProc>& process = effect_test();
    if (!process || !process->game()) {
        return false;
    }
    process->set_active(true);
    process->set_visible(true);
    RaiseProcess(FindProcess(brannet::CEffTestProc::process_name).get());
    return true;
}

void enable_effect_test(bool on) {
    if (const std::shared_ptr<brannet::CEffTestProc>& process = effect_test()) {
        process->set_active(on);
        process->set_visible(on);
    }
}

void capture_effect_test() {
    if (const std::shared_ptr<brannet::CEffTestProc>& process = effect_test()) {
        // Update and draw come first, so the capture follows a draw made in this same call.
        process->update(0);
        process->draw();
        scenario::capture_layer(u"EffTest", {}, 1.0f, 1);
    }
}

} // namespace

void bind_effect_test(script::api_t& api) {
    api.bind("EFFTEST_Create", create_effect_test);
    api.bind("_EFFTEST_AddObject", add_effect_test_object);
    api.bind("EFFTEST_Begin", begin_effect_test);
    api.bind("EFFTEST_SetEnable", enable_effect_test);
    api.bind("EFFTEST_Capture", capture_effect_test);
    api.bind("EFFTEST_Release", release_effect_test);
}

} // namespace bindings
