/*
 * Reads the settings text of a field into one record. Parse takes token after token and lets
 * run_directive find the matching reader in a table; the reader then takes its arguments in the
 * order of the text and writes them straight into the record. A later directive overwrites what an
 * earlier one set, so the order in the text matters where two of them share a value, as with the
 * light and its colours. After an error load_field_settings drops the whole record.
 */
#include "field/directives/field_extend.h"

#include "foundation/files/file_lookup.h"
#include "settings/screen.h"

#include <cmath>

namespace {

constexpr float full_turn = 2 * math::pi;
/// Of each of the two glare counts. Every copy is a pass over the whole screen.
constexpr std::int32_t max_glare_copies = 16;
/// In degrees. Beyond it single precision no longer tells the turns apart well, so larger angles are taken as the
/// angle within one turn that they come to.
constexpr double max_angle = 360000;
constexpr double degrees_a_turn = 360;

float screen_aspect() {
    return static_cast<float>(settings::screen().aspect);
}

/// Any finite angle: the reader refuses the rest.
float read_angle(CTextLoader& in) {
    double degrees = in.real();
    // 360090 degrees become 90 and -360090 become -90, as fmod keeps the sign. 720 is within the
    // limit and stays two full turns, which matters for ranges.
    if (std::abs(degrees) > max_angle) {
        degrees = std::fmod(degrees, degrees_a_turn); // exact, as every float is a double
    }
    return static_cast<float>(degrees) * radians_per_degree;
}

math::vec3_t read_vector(CTextLoader& in) {
    // Elements in braces are evaluated from left to right, so the numbers land in x, y and z as
    // written. The arguments of a function call have no such order.
    return {in.real(), in.real(), in.real()};
}

gfx::color_t read_color(CTextLoader& in) {
    // Read into an array first, because the arguments of argb could be evaluated in any order.
    const std::int32_t channels[] = {in.integer(), in.integer(), in.integer()};
    return gfx::argb(0xff, channels[0], channels[1], channels[2]);
}

/// Not wrapped at 256: a light may be brighter than white, or negative.
gfx::color_value_t read_light_color(CTextLoader& in) {
    // 255 becomes 1 and 510 becomes 2.
    const auto channel = [&] { return static_cast<float>(in.integer()) / 255; };
    return {channel(), channel(), channel(), 1};
}

void skip_title(CTextLoader& in, SFieldExtend&) {
    constexpr int required = 6;
    constexpr int most = 12;
    in.name();
    // Nothing is kept; the arguments are only consumed, so that Parse does not meet them as
    // directives. Six numbers are read in any case and up to six more if present. A thirteenth
    // argument is dropped below, whatever it is.
    for (int read = 0; read < most && (read < required || in.has_argument()); ++read) {
        in.integer();
    }
    if (in.has_argument()) {
        in.NextToken();
    }
}

void read_bg_image(CTextLoader& in, SFieldExtend& field) {
    field.bg_image = in.name();
    field.bg_image_value1 = in.real();
    field.bg_image_value2 = in.real();
    // 0 means that no colour has been set, and white then shows the picture unchanged. A black
    // from @bg_color is kept, since its alpha makes it 0xff000000.
    if (field.bg_color == 0) {
        field.bg_color = 0xffffffff;
    }
}

void read_bg_form(CTextLoader& in, SFieldExtend& field) {
    using enum background_form_t;
    field.bg_form =
        in.word<background_form_t>({{"flat", flat}, {"pipe", pipe}, {"sphere", sphere}, {"landscape", landscape}});
    if (field.bg_form == landscape) {
        in.optional_real(field.bg_form_value);
    }
}

void read_sky(CTextLoader& in, SFieldExtend& field) {
    field.sky = in.name();
    field.sky_value1 = in.real();
    field.sky_value2 = in.real();
}

void read_camera(CTextLoader& in, SFieldExtend& field) {
    field.camera = {read_vector(in), read_angle(in), read_angle(in), in.real()};
}

void read_camera_pos(CTextLoader& in, SFieldExtend& field) {
    field.camera_min.position = read_vector(in);
    field.camera_max.position = read_vector(in);
}

void read_camera_axis(CTextLoader& in, SFieldExtend& field) {
    field.camera_min.azimuth = read_angle(in);
    field.camera_max.azimuth = read_angle(in);
    float& max = field.camera_max.azimuth;
    // Only the maximum moves, by whole turns, until it is not below the minimum. From 300 to 60
    // degrees it is 240 behind, which rounds up to one turn: the range becomes 300 to 420 and
    // passes through 0.
    const float behind = field.camera_min.azimuth - max;
    if (behind > 0) {
        max += std::ceil(behind / full_turn) * full_turn;
    }
    // One turn more when rounding left it short, as turn by turn would have.
    if (field.camera_min.azimuth > max) {
        max += full_turn;
    }
}

void read_camera_angle(CTextLoader& in, SFieldExtend& field) {
    field.camera_min.elevation = read_angle(in);
    field.camera_max.elevation = read_angle(in);
}

void read_camera_zoom(CTextLoader& in, SFieldExtend& field) {
    field.camera_min.distance = in.real();
    field.camera_max.distance = in.real();
}

void read_camera_speed(CTextLoader& in, SFieldExtend& field) {
    field.camera_speed = {read_vector(in), in.real(), in.real(), in.real()};
}

void read_perspective(CTextLoader& in, SFieldExtend& field) {
    // The initializers run in order and the aspect takes no token, so the text holds the angle,
    // the near and the far distance. An aspect may follow as the last argument and replaces the
    // screen's.
    field.perspective = {.fov_y = read_angle(in), .aspect = screen_aspect(), .near_z = in.real(), .far_z = in.real()};
    in.optional_real(field.perspective.aspect);
}

void read_light_dir(CTextLoader& in, SFieldExtend& field) {
    const float azimuth = read_angle(in);
    const float elevation = read_angle(in);
    // Azimuth turns from x toward z and elevation rises toward y: 90 and 0 degrees give (0, 0, 1),
    // while an elevation of 90 gives (0, 1, 0).
    field.lights[0].direction = math::normalize(math::vec3_t{
        std::cos(elevation) * std::cos(azimuth), std::sin(elevation), std::cos(elevation) * std::sin(azimuth)});
}

void read_light_diffuse(CTextLoader& in, SFieldExtend& field) {
    field.lights[0].diffuse = read_light_color(in);
    // Setting the diffuse colour is what switches the light on; a direction, specular or ambient
    // colour alone does not.
    field.light_enabled[0] = true;
}

void read_light(CTextLoader& in, SFieldExtend& field) {
    read_light_diffuse(in, field);
    // Both are derived from the diffuse colour just read, so a diffuse of 1 gives an ambient of
    // 0.1. To differ, @light_specular and @light_ambient must come after @light.
    field.lights[0].specular = field.lights[0].diffuse;
    field.lights[0].ambient = field.lights[0].diffuse * 0.1f;
    read_light_dir(in, field);
}

void read_fog(CTextLoader& in, SFieldExtend& field) {
    field.fog_start = in.real();
    field.fog_end = in.real();
    field.fog_color = read_color(in);
    field.fog_enabled = true;
}

void read_shadow(CTextLoader& in, SFieldExtend& field) {
    field.shadow_value1 = in.real();
    field.shadow_value2 = in.real();
    in.optional_real(field.shadow_value3);
}

void read_shadow_map(CTextLoader& in, SFieldExtend& field) {
    // These defaults hold for a bare @shadowmap. Without the directive the record keeps 0, which
    // means no shadow map.
    field.shadowmap_value1 = in.has_real() ? in.real() : 0.7f;
    field.shadowmap_value2 = in.has_real() ? in.real() : 0.01f;
}

void read_glare(CTextLoader& in, SFieldExtend& field) {
    // Arguments count by position, so a later one can be given only with all before it. A bare
    // @glare makes 4 times 2, that is 8 copies.
    field.glare_value1 = in.has_argument() ? in.real() : 0.3f;
    field.glare_value2 = in.has_argument() ? in.real() : 0;
    field.glare_value3 = in.has_argument() ? in.real() : 0.06f;
    field.glare_value4 = in.has_argument() ? in.integer(0, max_glare_copies) : 4;
    field.glare_value5 = in.has_argument() ? in.integer(0, max_glare_copies) : 2;
}

} // namespace

SFieldExtend::SFieldExtend() {
    perspective.aspect = screen_aspect();
}

bool CFieldExtend::Parse() {
    static constexpr directive_t<SFieldExtend> directives[] = {
        {"@title", u"タイトル", skip_title},
        {"@bg_image", u"バックグラウンド画像", read_bg_image},
        {"@bg_color", u"バックグラウンド色", [](auto& in, auto& field) { field.bg_color = read_color(in); }},
        {"@bg_form", u"バックグラウンド形状", read_bg_form},
        {"@sky", u"空", read_sky},
        {"@camera", u"カメラ", read_camera},
        {"@camera_pos", u"カメラ位置範囲", read_camera_pos},
        {"@camera_axis", u"カメラ方角範囲", read_camera_axis},
        {"@camera_angle", u"カメラ仰角範囲", read_camera_angle},
        {"@camera_zoom", u"カメラズーム範囲", read_camera_zoom},
        {"@camera_speed", u"カメラ速度", read_camera_speed},
        {"@camera_offset", u"カメラオフセット", [](auto& in, auto& field) { field.camera_offset = read_vector(in); }},
        {"@perspective", u"パース", read_perspective},
        {"@light", u"ライト", read_light},
        {"@light_diffuse", u"ライトのディフューズ", read_light_diffuse},
        {"@light_specular", u"ライトのスペキュラ",
         [](auto& in, auto& field) { field.lights[0].specular = read_light_color(in); }},
        {"@light_ambient", u"ライトのアンビエント",
         [](auto& in, auto& field) { field.lights[0].ambient = read_light_color(in); }},
        {"@light_dir", u"ライトの方向", read_light_dir},
        {"@ambient", u"アンビエント", [](auto& in, auto& field) { field.ambient = read_color(in); }},
        {"@specular", {}, [](auto&, auto& field) { field.specular = true; }},
        {"@fog", u"フォグ", read_fog},
        {"@shadow", u"影", read_shadow},
        {"@shadowmap", u"シャドウマップ", read_shadow_map},
        {"@glare", u"グレア", read_glare},
    };

    while (NextToken()) {
        if (!run_directive(directives, target_)) {
            return false;
        }
    }
    return true;
}

std::optional<SFieldExtend> load_field_settings(std::u16string_view path) {
    SFieldExtend field;
    // The path is resolved first, so a missing file never reaches Load. The reader holds only a
    // reference to the record, which is copied out once Load has succeeded.
    return ResolveFilePath(path) && CFieldExtend(field).Load(path) ? std::optional(field) : std::nullopt;
}
