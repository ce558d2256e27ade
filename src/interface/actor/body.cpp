/*
 * Builds the puppet that shows a presentation record and swaps the stage's lights around a model's
 * drawing. make_body chooses an effect, a model or a sprite by the record's kind, with model_path
 * or a sprite name giving the file; make_parked_body uses it for a hidden, inactive body.
 * override_lights is called before a drawing and again after it, and light_state_t carries what
 * the first call changed to the second. It reaches the lights through the callbacks in
 * stage_lights(), each of which may be empty.
 */
#include "interface/actor/body.h"

#include "platform/os/code_page.h"

#include <cfloat>
#include <cstdio>
#include <string_view>
#include <vector>

namespace velmora::Interface {
namespace {

/// Resolves "." and ".." between backslashes; steps above the start are dropped, so the path stays below it.
std::u16string canonical(std::u16string_view path) {
    // The parts are views into the caller's text, copied only into the result. ENEMY\..\OBJ\A
    // becomes OBJ\A, and ..\..\A becomes A; empty parts from leading or doubled slashes vanish.
    std::vector<std::u16string_view> parts;
    while (!path.empty()) {
        const std::size_t slash = path.find_first_of(u"\\/");
        const std::u16string_view part = path.substr(0, slash);
        path = slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(slash + 1);
        if (part.empty() || part == u".") {
            continue;
        }
        if (part == u"..") {
            if (!parts.empty()) {
                parts.pop_back();
            }
            continue;
        }
        parts.push_back(part);
    }
    std::u16string out;
    for (const std::u16string_view part : parts) {
        if (!out.empty()) {
            out += u'\\';
        }
        out += part;
    }
    return out;
}

std::u16string upper(std::u16string text) {
    // Only a to z change, whatever the locale; other characters pass through.
    for (char16_t& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - u'a' + u'A');
        }
    }
    return text;
}

/// The folder of a path: everything before its last backslash.
std::u16string folder_of(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    return std::u16string(slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, slash));
}

} // namespace

std::u16string model_path(const actorinf_t& record) {
    const std::u16string folder = record.parameter_a < 0 ? u"OBJ" : u"ENEMY";
    const std::u16string name = os::to_wide(record.name);
    std::u16string path = folder + u'\\' + name;
    // A name that climbs anywhere is resolved here, so that no file below another folder is reached.
    if (name.find(u"..") != std::u16string::npos) {
        // Nothing left keeps the path as it was, which names no file below the folder either.
        if (std::u16string inside = canonical(path); !inside.empty()) {
            path = std::move(inside);
        }
    }
    return upper(std::move(path));
}

const std::shared_ptr<const puppet::face_fallbacks_t>& face_fallbacks() {
    static const auto table =
        std::make_shared<const puppet::face_fallbacks_t>(puppet::face_fallbacks_t{{2, {0}}, {4, {3}}});
    return table;
}

made_body_t make_body(puppet::layer_t& layer, const actorinf_t& record, std::uint8_t listed, float scale, float alpha,
                      std::uint8_t option, bool active) {
    made_body_t made;
    const float size = scale * record.scale;
    switch (record.kind) {
    case body_kind_t::effect:
        made.body = std::make_shared<puppet::puppet_t>(layer, record.number, listed, u"", size, record.parameter_a,
                                                       record.parameter_b, !active);
        break;
    case body_kind_t::model: {
        const std::u16string path = model_path(record);
        made.body = std::make_shared<puppet::puppet_t>(layer, 'M', path, size, option == 0, !active);
        puppet::implement_t& body = made.body->implementation();
        if (record.has(actor_flag_t::registers_with_model) && body.holder()) {
            puppet::register_user(*body.holder(), made.body);
        }
        // Face parts are set up only when the model and entry are there, with holder() tested
        // before it is followed; an empty set is not stored.
        if (record.has(actor_flag_t::has_face_parts) && !body.face_parts() && body.holder() && body.holder()->model() &&
            body.entry()) {
            auto parts = body.setup_parts(folder_of(path), {}, body.entry(), body.holder()->model(), face_fallbacks());
            if (parts && !parts->parts.empty()) {
                body.set_face_parts(std::move(parts));
            }
        }
        break;
    }
    default: {
        static const std::u16string item = u"BATTLE\\ITEM";
        std::u16string name = item;
        // Number -1 stands for the item sprite; 7 gives UNIT\CH007, and a number above 999 uses
        // more digits.
        if (record.number != -1) {
            char text[16];
            std::snprintf(text, sizeof text, "UNIT\\CH%03d", record.number);
            name = os::to_wide(text, CP_UTF8);
        }
        made.body = std::make_shared<puppet::puppet_t>(layer, 'S', name, size, option == 0, !active);
        break;
    }
    }
    // At 1 no factor is added and made.alpha stays null, so callers must allow for that.
    if (alpha != 1.0f) {
        made.alpha = made.body->implementation().add_factor(alpha);
    }
    return made;
}

std::optional<made_body_t> make_parked_body(puppet::layer_t& layer, std::int32_t record_id) {
    const actorinf_t* record = find_actorinf(record_id);
    if (!record) {
        return std::nullopt;
    }
    // FLT_MIN is the smallest positive normal float, so the scale passed is tiny but not zero;
    // alpha 0 adds an opacity factor that the result carries.
    made_body_t made = make_body(layer, *record, 0, FLT_MIN, 0.0f, 0, false);
    puppet::implement_t& body = made.body->implementation();
    body.position = {0, -1000, 0};
    // An inactive body gets no steps from the scene, so it takes one of zero length here, after
    // its position is set.
    body.advance(0);
    return made;
}

stage_lights_t& stage_lights() {
    static stage_lights_t lights;
    return lights;
}

bool override_lights(light_state_t& state, bool before) {
    const stage_lights_t& lights = stage_lights();
    if (before) {
        const std::optional<light_override_t> wanted = lights.light_override ? lights.light_override() : std::nullopt;
        if (!wanted) {
            return false;
        }
        if (lights.light_enabled && lights.enable_light) {
            // A light already off is left out of the state, so the second call does not switch it
            // on.
            if (const std::optional<bool> on = lights.light_enabled(wanted->light); on && *on) {
                state.saved_light = wanted->light;
                state.light_was_on = true;
                lights.enable_light(wanted->light, false);
            }
        }
        if (lights.ambient && lights.set_ambient) {
            // An equal ambient colour is neither set nor saved, which leaves nothing to put back.
            if (const std::optional<std::uint32_t> ambient = lights.ambient(); ambient && *ambient != wanted->ambient) {
                state.saved_ambient = *ambient;
                state.ambient_replaced = true;
                lights.set_ambient(wanted->ambient);
            }
        }
        return false;
    }
    // Restoring goes by the saved state alone, so it works even when the HUD's override has ended
    // in between. Each flag is cleared as it is used, so a repeated call changes nothing.
    if (state.ambient_replaced) {
        state.ambient_replaced = false;
        if (lights.set_ambient) {
            lights.set_ambient(state.saved_ambient);
        }
    }
    if (state.light_was_on) {
        state.light_was_on = false;
        if (lights.enable_light) {
            lights.enable_light(state.saved_light, true);
        }
    }
    return false;
}

} // namespace velmora::Interface
