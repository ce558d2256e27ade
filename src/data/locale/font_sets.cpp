/*
 * Builds the font sets of the current language on demand and keeps them until they are reset. A
 * requested id is first reduced to a base set; one face is then picked from each of that set's
 * lists, and four records are made from the picks. Nearly all that is kept here depends on
 * GetLocalizeInfo(), so reset_font_sets() has to run when the language changes, or the old faces
 * stay in use.
 */
#include "data/locale/font_sets.h"

#include "data/locale/localize_info.h"
#include "data/locale/made_once.h"
#include "platform/font/catalog.h"
#include "platform/os/code_page.h"

#include <algorithm>
#include <cstddef>

namespace {

using INTERNATIONAL::font_list_t;
using INTERNATIONAL::FontEntry;
using INTERNATIONAL::made_once_t;
using enum font_set_id_t;

constexpr std::int32_t bold_step = 300;
constexpr std::uint32_t measured = font::description_t::no_ascii_atlas | font::description_t::proportional;

/// The sets before the roles, which only refer to one of them.
constinit std::array<made_once_t<font_set_t>, static_cast<std::size_t>(message)> base_sets;
constinit made_once_t<std::vector<std::u16string>> monostep_faces;

struct look_t {
    std::uint8_t charset;
    std::uint8_t pitch_and_family;
    std::uint32_t flags;
};

/// The first installed face, else the last; one without a name when there are none.
FontEntry choose_face(const font_list_t& candidates) {
    if (candidates.empty()) {
        return {};
    }
    // The search stops before the last entry, so a failed search yields that entry without testing
    // it. An empty list has to be turned away first, as it has no last entry.
    return *std::find_if(candidates.begin(), candidates.end() - 1,
                         [](const FontEntry& entry) { return font::is_installed(os::from_utf8(entry.face)); });
}

font::description_t make_record(const look_t& look, const FontEntry& entry, bool bold, std::uint8_t quality) {
    // Clamping before the addition keeps the bold weight within FW_THIN to FW_HEAVY and the sum
    // from overflowing: 400 becomes 700, while 700 is held at 600 and becomes 900.
    const std::int32_t bold_weight = std::clamp(entry.weight, FW_THIN - bold_step, FW_HEAVY - bold_step) + bold_step;
    return {.font = {.weight = bold ? bold_weight : entry.weight,
                     .charset = look.charset,
                     .quality = quality,
                     .pitch_and_family = look.pitch_and_family,
                     .face_name = os::from_utf8(entry.face).substr(0, font::log_font_t::max_face_length)},
            .flags = look.flags};
}

font_set_t make_set(const look_t& look, const font_list_t& smooth_faces, const font_list_t& crisp_faces = {}) {
    const FontEntry smooth = choose_face(smooth_faces);
    const FontEntry second = choose_face(crisp_faces);
    // Without a usable second list, the pair that is not anti-aliased reuses the smooth face.
    const FontEntry& crisp = second.face.empty() ? smooth : second;
    return {make_record(look, smooth, false, ANTIALIASED_QUALITY), make_record(look, smooth, true, ANTIALIASED_QUALITY),
            make_record(look, crisp, false, NONANTIALIASED_QUALITY),
            make_record(look, crisp, true, NONANTIALIASED_QUALITY)};
}

font_set_t make_base_set(font_set_id_t id) {
    const INTERNATIONAL::LocalizeInfoEx& info = GetLocalizeInfo();
    switch (id) {
    case standard: return make_set({ANSI_CHARSET, DEFAULT_PITCH, 0}, {{"Arial"}});
    case proportional: return make_set({info.charset, FF_SWISS | VARIABLE_PITCH, measured}, info.proportional);
    case condensed: return make_set({info.charset, FF_SWISS | VARIABLE_PITCH, measured}, info.condensed);
    case traditional: return make_set({info.charset, FF_ROMAN | VARIABLE_PITCH, measured}, info.traditional);
    case console: return make_set({info.charset, FF_MODERN | FIXED_PITCH, 0}, info.console);
    // Monospace ends up here, the one set with a separate face list for its pair that is not
    // anti-aliased.
    default: return make_set({info.charset, FF_MODERN | DEFAULT_PITCH, 0}, info.monospace, info.monospace_wo_anti);
    }
}

font_set_id_t base_of(font_set_id_t id) {
    switch (id) {
    case message: return GetLocalizeInfo().monomessage ? monospace : proportional;
    case interface_m: return GetLocalizeInfo().monointerfacem ? monospace : condensed;
    case interface_p: return GetLocalizeInfo().condensedinterfacep ? condensed : proportional;
    // The range check keeps the index into base_sets valid: 9 or -1 becomes monospace.
    default: return id >= standard && id < message ? id : monospace;
    }
}

std::vector<std::u16string> list_monostep_faces() {
    std::vector<std::u16string> faces;
    for (const FontEntry& entry : GetLocalizeInfo().monostep) {
        if (!entry.face.empty()) {
            faces.push_back(os::from_utf8(entry.face));
        }
    }
    return faces;
}

} // namespace

// Roles have no set of their own but return the stored set of their base, so message and
// proportional can yield the same object.
const font_set_t& font_set(font_set_id_t id) {
    const font_set_id_t base = base_of(id);
    return base_sets[static_cast<std::size_t>(base)].get([base] { return make_base_set(base); });
}

const std::vector<std::u16string>& monostep_face_list() {
    return monostep_faces.get(list_monostep_faces);
}

void reset_font_sets() {
    for (made_once_t<font_set_t>& set : base_sets) {
        set.reset();
    }
    monostep_faces.reset();
}
