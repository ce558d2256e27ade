/*
 * Checks that a game with battles has the tables they need. It searches the scripts for the name
 * of the function that starts a battle, and a single hit makes every listed table required. It
 * only looks at paths and bytes and changes nothing.
 */
#include "content/sources/battle_tables.h"

#include "platform/os/code_page.h"
#include "platform/os/path.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

namespace content {
namespace {

/// The script function that lays a new floor's battle out; a restored battle needs the same tables.
constexpr std::string_view battle_start = "_BTL_Initialize";
// The backslash at the end keeps a folder such as scripts from matching.
constexpr std::u16string_view script_folder = u"script\\";
constexpr std::u16string_view tables[] = {u"data\\btUnit.dat", u"data\\btSkill.dat"};

// Works on a copy, so paths with either separator can be compared while the file keeps its own
// spelling.
std::u16string with_backslashes(std::u16string path) {
    std::ranges::replace(path, u'/', u'\\');
    return path;
}

bool starts_battle(const archive_file_t& file) {
    const std::u16string path = with_backslashes(file.path);
    if (path.size() < script_folder.size() || !os::same_name(path.substr(0, script_folder.size()), script_folder)) {
        return false;
    }
    // The bytes are searched in place as text. The name counts wherever it stands, also in a
    // comment of the script.
    const std::string_view text(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size());
    return text.find(battle_start) != std::string_view::npos;
}

} // namespace

void require_battle_tables(const std::vector<archive_file_t>& files) {
    const auto script = std::ranges::find_if(files, starts_battle);
    if (script == files.end()) {
        return;
    }
    for (const std::u16string_view table : tables) {
        // The search stops at the first table that is absent: with both gone, the error names
        // btUnit.dat.
        if (std::ranges::none_of(
                files, [&](const archive_file_t& file) { return os::same_name(with_backslashes(file.path), table); })) {
            throw std::runtime_error(os::to_utf8(script->path) + " starts a battle, but the game has no " +
                                     os::to_native_path(table));
        }
    }
}

} // namespace content
