/*
 * Converts a list of source files into the files that a program reads, choosing the converter by
 * the ending of the path. build_sources runs build on each file in turn and joins the results,
 * since one source may give no file, one or several. Each call also receives the whole list,
 * because pictures pull in shared parts from it. Results keep the write time of their source. An
 * exception from a converter is thrown on with the path of the source in front.
 */
#include "content/sources/sources.h"

#include "content/kdl_json.h"
#include "content/sources/config_cells.h"
#include "content/sources/json.h"
#include "content/sources/pieces.h"
#include "content/sources/records.h"
#include "content/sources/screens.h"
#include "content/sources/svg.h"
#include "content/sources/tune.h"
#include "content/wave_writer.h"
#include "platform/os/path.h"

#include <algorithm>
#include <stdexcept>

namespace content {
namespace {

using files_t = std::vector<archive_file_t>;

// Compared with paths literally, so they must use a backslash for the folder to be recognized.
constexpr std::u16string_view parts_folder = u"parts\\";
constexpr int deepest_include = 8;

// A JSON kind that one function can build: the ending to cut off, the extension to put in its
// place, and the function that makes the bytes.
struct json_kind_t {
    std::u16string_view ending;
    std::u16string_view extension;
    os::bytes_t (*build)(const json_t&);
};

constexpr json_kind_t json_kinds[] = {
    {u".sprite.json", u".spr", build_sprite_sheet}, {u".table.json", u".dat", build_table},
    {u".records.json", u".dat", build_records},     {u".title.json", u".dat", build_title_items},
    {u".staff.json", u".dat", build_staff_roll},    {u".config.json", u".dat", build_config},
};

std::string text_of(const archive_file_t& file) {
    return {file.bytes.begin(), file.bytes.end()};
}

/// Replaces each <?part NAME?> by the file parts/NAME.svg.
std::string with_parts(std::string text, const files_t& sources, int depth = 0) {
    constexpr std::string_view opening = "<?part ";
    constexpr std::string_view closing = "?>";
    // Searches from the beginning each time. This ends because the inserted text has already been
    // expanded and holds no opening of its own.
    for (std::size_t start; (start = text.find(opening)) != text.npos;) {
        // Without a closing mark, end is npos and name takes the rest of the text; the check below
        // then throws before anything is replaced.
        const std::size_t end = text.find(closing, start);
        const std::string name = text.substr(start + opening.size(), end - start - opening.size());
        const std::u16string path = std::u16string(parts_folder) + os::to_wide(name, CP_UTF8) + u".svg";
        const auto part = std::ranges::find(sources, path, &archive_file_t::path);
        if (end == text.npos || part == sources.end()) {
            throw std::runtime_error("there is no part \"" + name + "\"");
        }
        // The picture itself has depth 0, so parts may nest eight deep and a ninth throws. This
        // stops a part that includes itself, directly or through others.
        if (depth == deepest_include) {
            throw std::runtime_error("the part \"" + name + "\" contains itself");
        }
        text.replace(start, end + closing.size() - start, with_parts(text_of(*part), sources, depth + 1));
    }
    return text;
}

files_t build(const archive_file_t& source, const files_t& sources) {
    const auto made = [&](std::u16string_view ending, std::u16string_view extension, os::bytes_t bytes) {
        const std::u16string stem = source.path.substr(0, source.path.size() - ending.size());
        return archive_file_t{stem + std::u16string(extension), std::move(bytes), source.write_time};
    };
    // Comes before the test for .svg, so that a part is not rendered as a picture of its own.
    if (source.path.starts_with(parts_folder)) {
        return {};
    }
    if (source.path.ends_with(u".svg")) {
        return {made(u".svg", u".png", render_svg(with_parts(text_of(source), sources)))};
    }
    if (source.path.ends_with(u".tune")) {
        return {made(u".tune", u".wav", write_wave(play_tune(text_of(source))))};
    }
    if (source.path.ends_with(u".meshes.json")) {
        // Results are named after the meshes, and only the folder of the source remains:
        // maps\a.meshes.json with a mesh room_05a gives maps\room_05a.x.
        const std::size_t slash = source.path.find_last_of(u"\\/");
        const std::u16string folder = slash == std::u16string::npos ? u"" : source.path.substr(0, slash + 1);
        const json_t boxes = json_t::parse(text_of(source));
        files_t meshes;
        for (const auto& [name, text] : build_box_meshes(boxes)) {
            meshes.push_back({folder + os::to_wide(name, CP_UTF8) + u".x", os::bytes_t(text.begin(), text.end()),
                              source.write_time});
        }
        for (const auto& [name, text] : build_box_material_texts(boxes)) {
            meshes.push_back({folder + os::to_wide(name, CP_UTF8) + u".txt", os::bytes_t(text.begin(), text.end()),
                              source.write_time});
        }
        return meshes;
    }
    if (source.path.ends_with(u".kdl.json")) {
        return {made(u".kdl.json", u".dat", kdl_from_json(text_of(source)))};
    }
    const auto kind = std::ranges::find_if(json_kinds, [&](auto& one) { return source.path.ends_with(one.ending); });
    // JSON files with other endings also end up here and are passed on unchanged.
    if (kind == std::end(json_kinds)) {
        return {source};
    }
    files_t files;
    // A document without translations comes back once under the empty tag and keeps its plain
    // path. Otherwise each language gives a file of its own, with a folder such as lang_ja-JP in
    // front.
    for (const auto& [tag, json] : json_t::parse(text_of(source)).by_language()) {
        files.push_back(made(kind->ending, kind->extension, kind->build(json)));
        if (!tag.empty()) {
            files.back().path.insert(0, u"lang_" + os::to_wide(tag, CP_UTF8) + u"\\");
        }
    }
    return files;
}

} // namespace

files_t build_sources(const files_t& sources) {
    files_t files;
    for (const archive_file_t& source : sources) {
        try {
            std::ranges::move(build(source, sources), std::back_inserter(files));
        } catch (const std::exception& error) {
            throw std::runtime_error(os::to_utf8(source.path) + ": " + error.what());
        }
    }
    return files;
}

} // namespace content
