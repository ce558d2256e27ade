/*
 * Turns a kind of file and a name or number into a full path, by way of one table for reading and
 * one for writing. A row's format is filled in, then the result is cut, given an extension and
 * checked before the base folder goes in front. Read paths may carry a localisation point and may
 * move on to a fallback kind when the file is missing; write paths do neither. An empty text means
 * that the kind is unknown or the path was refused.
 */
#include "foundation/files/file_kinds.h"

#include "foundation/files/base_folders.h"
#include "foundation/files/file_lookup.h"
#include "foundation/files/language_folder.h"
#include "foundation/strings/conversions.h"
#include "foundation/system/error_names.h"
#include "foundation/system/log.h"
#include "platform/os/code_page.h"
#include "platform/os/format.h"
#include "platform/os/path.h"
#include "platform/os/result.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

/// Characters below the base folder, with room for a closing NUL.
constexpr std::size_t path_capacity = 260;
constexpr HRESULT insufficient_buffer = os::make_result(0x8007007a);

struct FileKindRow {
    FILE_KIND id;
    /// What stands before the localisation point. Without it the path has no such point.
    std::optional<std::u16string_view> localization_prefix;
    // Filled from the caller's arguments, so it decides which overload suits the kind: a number
    // for music, where 5 gives "music\bgm05a.wav", and a name for the "%s" rows.
    std::u16string_view format;
    // Added only to a name that has no extension of its own. Left empty, nothing is added.
    std::u16string_view extension;
    /// Tried when the file does not exist.
    std::optional<FILE_KIND> fallback;
};

// Unlike a read row it names its base folder, and has neither a localisation point nor a fallback.
struct WriteKindRow {
    WRITE_KIND id;
    BASE_FOLDER base;
    std::u16string_view format;
    std::u16string_view extension;
};

// For the prefix column: an optional that holds a text, even an empty one, puts in a localisation
// point, while nullopt leaves it out.
constexpr std::u16string_view localized;
constexpr std::nullopt_t shared = std::nullopt;

// Rows are found by id, so their order is free. A fallback gets the same arguments as the row that
// names it, so both formats must accept them.
constexpr FileKindRow ReadFileKinds[] = {
    {FILE_KIND::plain, shared, u"%s"},
    {FILE_KIND::music, shared, u"music\\bgm%02da", u".wav"},
    {FILE_KIND::movie, shared, u"movie\\%s", u".avi"},
    {FILE_KIND::doc, u"doc\\", u"%s"},
    {FILE_KIND::data, localized, u"data\\%s", u".dat"},
    {FILE_KIND::sprite, localized, u"sprite\\%s", u".spr"},
    {FILE_KIND::compiled_script, localized, u"script\\%s", u".scb"},
    {FILE_KIND::script, localized, u"script\\%s", u".lua"},
    {FILE_KIND::sound, shared, u"sound\\%s", u".ogg", FILE_KIND::sound_wav},
    {FILE_KIND::sound_wav, shared, u"sound\\%s", u".wav"},
    {FILE_KIND::voice, localized, u"voice\\%s", u".ogg", FILE_KIND::voice_wav},
    {FILE_KIND::voice_wav, localized, u"voice\\%s", u".wav"},
    {FILE_KIND::shader, shared, u"shader\\%s", u".fxo", FILE_KIND::shader_source},
    {FILE_KIND::shader_source, shared, u"shader\\%s", u".fx"},
    {FILE_KIND::articulated, localized, u"articulated\\%s", u".sspj", FILE_KIND::articulated_bpj},
    {FILE_KIND::articulated_bpj, localized, u"articulated\\%s", u".bpj"},
    {FILE_KIND::layered_model, localized, u"model\\%s", u".model3.json"},
    {FILE_KIND::image, localized, u"bmp\\%s", u".png", FILE_KIND::image_jpg},
    {FILE_KIND::image_jpg, localized, u"bmp\\%s", u".jpg"},
    {FILE_KIND::effect_image, localized, u"bmp\\effect\\%s", u".png"},
    {FILE_KIND::mesh, localized, u"mesh\\%s", u".x"},
    {FILE_KIND::map_mesh, shared, u"mesh\\map\\%s", u".x"},
    {FILE_KIND::map_way_mesh, shared, u"mesh\\map\\%sway", u".x"},
    {FILE_KIND::map_plane_mesh, shared, u"mesh\\map\\%splane", u".x"},
    {FILE_KIND::object_mesh, localized, u"mesh\\obj\\%s", u".x"},
    {FILE_KIND::enemy_mesh, localized, u"mesh\\enemy\\%s", u".x"},
    {FILE_KIND::effect_mesh, shared, u"mesh\\effect\\%s", u".x"},
    {FILE_KIND::bmd_mesh, shared, u"mesh\\bmd\\%s", u".bmd"},
};

// The temporary row takes two texts, a folder and a name, and so belongs to the overload with
// both.
constexpr WriteKindRow WriteFileKinds[] = {
    {WRITE_KIND::plain, BASE_FOLDER::game, u"%s"},
    {WRITE_KIND::save, BASE_FOLDER::game, u"save\\save%03d", u".dat"},
    {WRITE_KIND::import_save, BASE_FOLDER::import, u"save\\save%03d", u".dat"},
    {WRITE_KIND::temporary, BASE_FOLDER::temp, u"%s\\%s", u".tmp"},
    {WRITE_KIND::edit, BASE_FOLDER::game, u"edit\\%s"},
};

/// Names come from scripts and saves. A localisation point becomes a folder or nothing, so the path must stay inside
/// both with and without each one.
bool leaves_base_folder(std::u16string path) {
    // Points are taken out one at a time with a test at each stage, since removing one can join
    // its neighbours: a dot on either side of a point becomes "..". The parameter is a copy, so
    // the caller's path keeps its points.
    while (!os::climbs_out(path)) {
        const std::size_t point = path.find(localization_point);
        if (point == path.npos) {
            return false;
        }
        path.erase(point, localization_point.size());
    }
    return true;
}

// Logs the reason and gives the empty text that callers take as failure.
std::u16string refuse(HRESULT reason) {
    DebugPrintW(u"error: CreateFileName: %08x %S", reason, HResultName(reason));
    return {};
}

std::u16string finish_path(const std::u16string& base, std::u16string below_base, std::u16string_view extension) {
    // System calls end a path at the first NUL, so the text is cut there before anything is added
    // or checked. Otherwise the extension would land behind the NUL. Without a NUL, find gives
    // npos and the size stays.
    below_base.resize(std::min(below_base.size(), below_base.find(u'\0')));
    if (os::extension_of(below_base).empty()) {
        below_base += extension;
    }
    // 259 characters still pass, as the NUL takes the last place. The localisation point counts
    // toward the length, the base folder does not.
    if (below_base.size() >= path_capacity) {
        return refuse(insufficient_buffer);
    }
    if (leaves_base_folder(below_base)) {
        return refuse(E_ACCESSDENIED);
    }
    return base + below_base;
}

std::u16string build_read_path(FILE_KIND kind, os::format_args_t args) {
    // A kind without a row gives an empty path and, unlike a refusal, no log line.
    const auto row = std::ranges::find(ReadFileKinds, kind, &FileKindRow::id);
    if (row == std::end(ReadFileKinds)) {
        return {};
    }
    std::u16string below_base;
    if (row->localization_prefix) {
        below_base.append(*row->localization_prefix).append(localization_point);
    }
    // The point is put in front of the formatted text instead of into the format, so it never
    // passes through vformat.
    std::u16string path = finish_path(ProgramFolder(), below_base + os::vformat(row->format, args), row->extension);
    // A refused path is empty and does not try the fallback. For the sound "step",
    // "sound\step.ogg" is looked up first. If it is missing, sound_wav gives "sound\step.wav",
    // whether or not that exists, because its row has no fallback.
    if (!path.empty() && row->fallback && !ResolveFilePath(path)) {
        return build_read_path(*row->fallback, args);
    }
    return path;
}

std::u16string build_write_path(WRITE_KIND kind, os::format_args_t args) {
    const auto row = std::ranges::find(WriteFileKinds, kind, &WriteKindRow::id);
    if (row == std::end(WriteFileKinds)) {
        return {};
    }
    // Existence is not checked, as the file may be yet to be written.
    return finish_path(GetBaseFolder(row->base), os::vformat(row->format, args), row->extension);
}

} // namespace

std::u16string CreateFileName(FILE_KIND kind, std::u16string_view name) {
    return build_read_path(kind, os::make_format_args(name));
}

std::u16string CreateFileName(FILE_KIND kind, std::int32_t number) {
    return build_read_path(kind, os::make_format_args(number));
}

std::u16string CreateWriteFileName(WRITE_KIND kind, std::u16string_view name) {
    return build_write_path(kind, os::make_format_args(name));
}

std::u16string CreateWriteFileName(WRITE_KIND kind, std::int32_t number) {
    return build_write_path(kind, os::make_format_args(number));
}

std::u16string CreateWriteFileName(WRITE_KIND kind, std::u16string_view folder, std::u16string_view name) {
    return build_write_path(kind, os::make_format_args(folder, name));
}

// CP_ACP is the system's ANSI code page, while CreateFileNameA goes by the calling thread's. The
// outcome of the conversion is not reported.
std::unique_ptr<char16_t[]> TransCode(std::string_view name) {
    std::unique_ptr<char16_t[]> wide;
    UniquePtrWriter to_array(wide);
    (void)TRANS_CODE::codepage_writer_convert(CP_ACP, name, to_array);
    return wide;
}

std::u16string CreateFileNameA(FILE_KIND kind, std::string_view name) {
    // One buffer per thread, overwritten by each call. That does no harm, because the path
    // returned is a string of its own.
    thread_local std::array<char16_t, file_name_capacity> wide_name;
    narrow_to_wide_work(CP_THREAD_ACP, wide_name, name);
    // Passed as a pointer, so the name ends at the first NUL and not at the array's full length.
    return CreateFileName(kind, wide_name.data());
}
