/*
 * Merges the directories of all given archives into one tree, keyed by folded names, and looks
 * paths up in it. The constructor merges archive by archive; enter settles which file holds a key
 * when several claim it. Nodes point into their archives, so the index keeps these in archives_. A
 * lookup walks one component at a time, and a name is folded the same way as the keys.
 */
#include "foundation/files/pak_index.h"

#include "foundation/files/language_folder.h"
#include "platform/os/code_page.h"
#include "platform/os/path.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

/// The priority of what lies in a top-level folder, when that is a language folder to fold in.
std::optional<pak_priority_t> language_priority(std::u16string_view key, std::u16string_view current_folder) {
    // The current language is tested first, so the default folder gets this priority when it is
    // current.
    if (key.starts_with(u"LANG_") && os::same_name(key, current_folder)) {
        return pak_priority_t::current_language;
    }
    if (os::same_name(key, default_language_folder)) {
        return pak_priority_t::fallback_language;
    }
    return std::nullopt;
}

// The lower priority value wins, then the later write time. On a full tie the holder stays, so the
// earlier archive wins.
bool displaces(const PakIndexNode& file, const PakIndexNode& holder) {
    return file.priority != holder.priority ? file.priority < holder.priority
                                            : file.entry.write_time > holder.entry.write_time;
}

/// The node that has the key afterwards. A folder that is there already is shared.
PakIndexNode& enter(PakIndexNode& folder, std::u16string key, PakIndexNode node) {
    if (!folder.children) {
        folder.children = std::make_unique<PakIndexNode::map_t>();
    }
    const auto [place, is_new] = folder.children->try_emplace(std::move(key));
    // A new key holds only a default node until this assignment. Assigning in place leaves the
    // node's address as it was.
    if (is_new || (!node.entry.is_folder() && displaces(node, place->second))) {
        place->second = std::move(node);
    }
    return place->second;
}

const pak_index_t::item_t* find_child(const PakIndexNode& folder, std::u16string_view name) {
    if (!folder.children) {
        return nullptr;
    }
    const auto found = folder.children->find(os::fold_name(name));
    return found == folder.children->end() ? nullptr : &*found;
}

const pak_index_t::item_t* first_match(const PakIndexNode& folder, std::u16string_view pattern) {
    if (!folder.children) {
        return nullptr;
    }
    const pak_index_t::item_t* first = nullptr;
    for (const pak_index_t::item_t& item : *folder.children) {
        // Taking the smallest key makes the answer independent of the map's order.
        if ((!first || item.first < first->first) && os::matches_wildcards(pattern, item.first)) {
            first = &item;
        }
    }
    return first;
}

} // namespace

pak_index_t::pak_index_t(archives_t archives, const pak_language_t& language) : archives_(std::move(archives)) {
    for (const auto& archive : archives_) {
        merge(*archive, language);
    }
}

void pak_index_t::merge(const PakArchive& archive, const pak_language_t& language) {
    struct level_t {
        PakIndexNode* folder;
        pak_priority_t priority;
    };
    const os::code_page_t code_page = archive.has_utf8_names() ? CP_UTF8 : language.code_page;
    std::vector<level_t> levels{{&root_, pak_priority_t::plain}};

    for (const auto& [entry, depth, name] : archive.records()) {
        // Leaves the parent of this record on top: levels[depth] is the folder that entries of
        // that depth go into. Stepping back from depth 3 to 1 drops the finished folders.
        levels.resize(depth + 1);
        const auto [folder, priority] = levels.back();
        std::u16string key = os::fold_name(os::to_wide(name, code_page));
        const auto folded = depth == 0 && entry.is_folder() ? language_priority(key, language.folder) : std::nullopt;
        if (folded) {
            // A language folder gets no node; its children go into the root with its priority.
            // Thus LANG_JA-JP\BMP\A.PNG competes with BMP\A.PNG for one key.
            levels.push_back({folder, *folded});
        } else {
            levels.push_back({&enter(*folder, std::move(key), {entry, &archive, priority}), priority});
        }
    }
}

const pak_index_t::item_t* pak_index_t::find(std::u16string_view path) const {
    path.remove_prefix(std::min(path.find_first_not_of(os::path_separators), path.size()));
    const PakIndexNode* folder = &root_;
    for (auto end = path.begin(); (end = std::ranges::find_if(path, os::is_separator)) != path.end();) {
        const item_t* step = find_child(*folder, {path.begin(), end});
        if (!step) {
            return nullptr;
        }
        folder = &step->second;
        path = {end + 1, path.end()};
    }
    // Only the last component is matched as a pattern; those before it must equal a key.
    return os::has_wildcards(path) ? first_match(*folder, path) : find_child(*folder, path);
}
