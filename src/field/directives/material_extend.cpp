/*
 * Reads the text that lies beside a model and finds in it the settings for each of the model's
 * materials. Parse opens a new entry at every @texture or @material, and the directives that
 * follow fill that entry until the next one opens. for_model makes a filled reader from a model's
 * path. entry_for then picks an entry by material name, by texture name or, failing both, the
 * defaults, so its callers always get an entry.
 */
#include "field/directives/material_extend.h"

#include "device/model/view_culling.h"
#include "foundation/files/file_lookup.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"

#include <algorithm>

namespace {

namespace flag = material_flag;
using entry_t = SXFileMaterialExtend;

constexpr std::int32_t max_layer = 15;
constexpr std::int32_t max_scroll_stages = 2;
constexpr std::int32_t max_anime_pictures = 1024;
constexpr float max_zbias = 16;
// Each unit brings a material 1/65535 of the depth range nearer, which the passes' view test must allow for.
static_assert(max_zbias / 65535 <= depth_slack);

template <std::uint32_t Flag>
void raise(CTextLoader&, entry_t& entry) {
    // Only ever adds its flag: the directive has no argument that could take it back within the
    // section.
    entry.flags |= Flag;
}

/// For the kinds of material that are not plain.
template <std::uint32_t Flag>
void become(CTextLoader&, entry_t& entry) {
    // Plain goes, but other kinds stay: @clip followed by @trans leaves both flags raised. No
    // directive brings plain back.
    entry.flags = (entry.flags & ~flag::plain) | Flag;
}

template <std::uint32_t... Flags>
void read_switches(CTextLoader& in, entry_t& entry) {
    for (const std::uint32_t bit : {Flags...}) {
        // Takes one number for each flag, in the order of the template arguments. "@trace 1 0 1"
        // raises pitch and roll and clears yaw, even if it was raised before.
        entry.flags = in.integer() != 0 ? entry.flags | bit : entry.flags & ~bit;
    }
}

void read_blend(CTextLoader& in, entry_t& entry) {
    using enum material_blend_t;
    entry.blend = in.word<material_blend_t>({{"none", none},
                                             {"copy", copy},
                                             {"copya", copya},
                                             {"copym", copym},
                                             {"mask", mask},
                                             {"step", step},
                                             {"multi", multi},
                                             {"anti", anti},
                                             {"alpha0", alpha0},
                                             {"alpha", alpha},
                                             {"alpha2", alpha2},
                                             {"alpha3", alpha3},
                                             {"add0", add0},
                                             {"add", add},
                                             {"sub", sub}});
}

void read_layer(CTextLoader& in, entry_t& entry) {
    entry.layer = in.integer(0, max_layer);
}

void read_zenable(CTextLoader& in, entry_t& entry) {
    // The values equal Direct3D's D3DZB_FALSE, D3DZB_TRUE and D3DZB_USEW.
    entry.common.zenable = in.word<std::uint32_t>({{"false", 0}, {"true", 1}, {"usew", 2}});
}

void read_zwrite(CTextLoader& in, entry_t& entry) {
    using enum material_zwrite_t;
    entry.common.zwrite = in.word<material_zwrite_t>({{"false", off}, {"true", on}, {"only", depth_only}});
}

void read_cull(CTextLoader& in, entry_t& entry) {
    using enum material_cull_t;
    entry.common.cull =
        in.word<material_cull_t>({{"none", none}, {"cw", cw}, {"ccw", ccw}, {"cw_ccw", cw_ccw}, {"ccw_cw", ccw_cw}});
}

void read_zbias(CTextLoader& in, entry_t& entry) {
    // A value out of range is pulled in, not refused: 20 becomes 16 and -1 becomes 0. This keeps
    // the bias within the depth_slack asserted above.
    entry.common.zbias = std::clamp(in.real(), 0.0f, max_zbias);
}

void read_trans(CTextLoader& in, entry_t& entry) {
    become<flag::trans>(in, entry);
    in.optional_real(entry.common.trans_value1);
    if (in.has_argument()) {
        // 255 in the text becomes 1, and 51 becomes 0.2.
        entry.common.trans_value2 = static_cast<float>(in.integer()) / 255;
    }
    if (in.has_argument()) {
        entry.common.trans_value3 = in.integer();
    }
}

void read_water(CTextLoader& in, entry_t& entry) {
    // Both values start again from the defaults, so a second @water in a section does not inherit
    // the numbers of the first.
    const SCommonMaterialExtend defaults;
    entry.flags |= flag::water | flag::under_water;
    entry.common.water_value1 = defaults.water_value1;
    entry.common.water_value2 = defaults.water_value2;
    in.optional_real(entry.common.water_value1);
    in.optional_real(entry.common.water_value2);
    // A second value of 0 keeps the water but takes away under_water, which was raised above
    // before the value was known.
    if (entry.common.water_value2 == 0) {
        entry.flags &= ~flag::under_water;
    }
}

void read_reflect_caster(CTextLoader& in, entry_t& entry) {
    // 0 is not the same as leaving the directive out: it raises a flag of its own, while without
    // the directive neither of the two is raised.
    entry.flags |= in.integer() != 0 ? flag::reflect_caster : flag::no_reflect_caster;
}

void read_bump(CTextLoader& in, entry_t& entry) {
    entry.flags |= flag::bump;
    entry.common.bump_map = in.name();
    if (in.has_argument()) {
        entry.common.bump_value = in.integer();
    }
}

void read_normal_map(CTextLoader& in, entry_t& entry) {
    entry.flags |= flag::normal_map;
    entry.common.normal_map = in.name();
    in.optional_real(entry.common.normal_value);
}

void read_cube_map(CTextLoader& in, entry_t& entry) {
    entry.flags |= flag::cube_map;
    entry.common.cube_map = in.name();
}

void read_multi(CTextLoader& in, entry_t& entry) {
    entry.flags |= flag::multi;
    entry.common.multi_texture = in.name();
    in.optional_real(entry.common.multi_value1);
    in.optional_real(entry.common.multi_value2);
}

void read_scroll(CTextLoader& in, entry_t& entry) {
    entry.common.scroll_mode = in.integer(0, max_scroll_stages);
    in.optional_real(entry.common.scroll_value1);
    in.optional_real(entry.common.scroll_value2);
    in.optional_real(entry.common.scroll_value3);
}

void read_anime(CTextLoader& in, entry_t& entry) {
    const std::int32_t count = in.integer(0, max_anime_pictures);
    const float cycle = in.real();
    // Pictures need a cycle other than 0; with no pictures 0 is accepted. The check comes before
    // the entry is changed, so a refused directive leaves the old animation in place.
    if (count > 0 && cycle == 0) {
        throw CTextLoader::bad_token_t{};
    }
    // Makes only the empty places, one for each picture, and discards those of an earlier @anime.
    // No picture is loaded here.
    entry.common.anime_textures.assign(count, nullptr);
    entry.common.anime_value = cycle;
}

std::optional<entry_t::kind_t> section_kind(std::string_view token) {
    if (CTextLoader::same_word(token, "@texture")) {
        return entry_t::by_texture;
    }
    // Nothing for any other token, which Parse then takes as a directive of the open section.
    return CTextLoader::same_word(token, "@material") ? std::optional(entry_t::by_material) : std::nullopt;
}

} // namespace

bool CXFileExtend::Parse() {
    static constexpr directive_t<entry_t> directives[] = {
        {"@blend", u"ブレンド", read_blend},
        {"@layer", u"レイヤー", read_layer},
        {"@zenable", u"Ｚバッファチェック", read_zenable},
        {"@zwrite", u"Ｚバッファ書き込み", read_zwrite},
        {"@cull", u"カリング", read_cull},
        {"@poket", {}, become<flag::poket>},
        {"@clip", {}, become<flag::clip>},
        {"@trans", u"トランス", read_trans},
        {"@water", u"水面", read_water},
        {"@reflect", {}, raise<flag::reflect>},
        {"@reflect_caster", u"特殊な映り込み対象物", read_reflect_caster},
        {"@bump", u"バンプ", read_bump},
        {"@bumpmap", u"バンプ", read_bump},
        {"@normalmap", u"法線マップ", read_normal_map},
        {"@cubemap", u"キューブマップ", read_cube_map},
        {"@multi", u"マルチレイヤ－", read_multi},
        {"@scroll", u"スクロール", read_scroll},
        {"@anime", u"アニメーション", read_anime},
        {"@caster", u"キャスター", read_switches<flag::caster>},
        {"@receiver", u"レシーバー", read_switches<flag::receiver>},
        {"@zbias", u"Ｚバイアス", read_zbias},
        {"@trace", u"トレース", read_switches<flag::trace_pitch, flag::trace_yaw, flag::trace_roll>},
        {"@effect_only", {}, raise<flag::effect_only>},
        {"@normal_light", {}, raise<flag::normal_light>},
        {"@fog_disable", {}, raise<flag::fog_disable>},
        {"@light_disable", {}, raise<flag::light_disable>},
    };

    entry_t* section = nullptr;
    while (const token_t token = NextToken()) {
        if (const auto kind = section_kind(*token)) {
            // emplace_back may move the entries and leave older pointers to them dangling. That
            // does no harm here, as section is set anew in the same step and points to the last
            // entry until the next one is added.
            section = &entries.emplace_back(entry_t{.kind = *kind});
            const token_t selector = NextToken();
            if (!selector) {
                return Error(u"名前の指定がありません。");
            }
            section->selector = *selector;
        } else if (!section) {
            // A directive before the first @texture or @material has no entry to go to, so it is
            // an error even if its name is known.
            return unknown_token();
        } else if (!run_directive(directives, *section)) {
            return false;
        }
    }
    return true;
}

CXFileExtend CXFileExtend::for_model(std::u16string_view model_path) {
    CXFileExtend reader;
    // For "hero.x" this looks for "hero.txt". Having no such file is normal: the reader stays
    // empty and entry_for answers with the defaults. The result of Load is not passed on, so the
    // caller gets a reader either way.
    if (const std::u16string path = os::with_extension(model_path, u".txt"); ResolveFilePath(path)) {
        reader.Load(path);
    }
    return reader;
}

const SXFileMaterialExtend* CXFileExtend::FindEntry(entry_t::kind_t kind, std::string_view selector) const {
    // As wide text, because the second byte of a character may look like a letter.
    const std::u16string wanted = os::to_wide(selector);
    // The first match wins, so a later section of the same kind and name has no effect. The
    // pointer returned leads into entries and holds only while that list is unchanged.
    const auto found = std::ranges::find_if(entries, [&](const entry_t& entry) {
        return entry.kind == kind && os::same_name(os::to_wide(entry.selector), wanted);
    });
    return found == entries.end() ? nullptr : &*found;
}

const SXFileMaterialExtend& CXFileExtend::entry_for(std::string_view material_name,
                                                    std::u16string_view texture_path) const {
    // Static because it is returned by reference and must outlive the call. All materials without
    // an entry share it.
    static const entry_t defaults;
    const entry_t* entry = FindEntry(entry_t::by_material, material_name);
    // A section for the material beats one for its texture, and the two are not merged. Only the
    // file name counts, so "tex/wall.bmp" is found by "@texture wall.bmp". Without a texture there
    // is nothing to compare.
    if (!entry && !texture_path.empty()) {
        entry = FindEntry(entry_t::by_texture, os::to_narrow(os::file_name(texture_path)));
    }
    return entry ? *entry : defaults;
}
