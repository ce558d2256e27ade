#pragma once

#include "foundation/files/pak_archive.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// Of two entries with one path, the lower value wins.
enum class pak_priority_t { current_language = -1, plain = 0, fallback_language = 1 };

struct PakIndexNode {
    using map_t = std::unordered_map<std::u16string, PakIndexNode>;

    PakEntry entry;
    const PakArchive* archive = nullptr;
    pak_priority_t priority = pak_priority_t::plain;
    /// By upper-case name. Null while there are none.
    std::unique_ptr<map_t> children;
};

/// What an index depends on besides its archives.
struct pak_language_t {
    std::u16string folder;
    std::uint32_t code_page = 0;

    friend bool operator==(const pak_language_t&, const pak_language_t&) = default;
};

/// The directories of several archives merged into one tree, with the folders of the current and the fallback language
/// folded into its top. It never changes once built.
class pak_index_t {
public:
    using archives_t = std::vector<std::shared_ptr<const PakArchive>>;
    using item_t = PakIndexNode::map_t::value_type;

    pak_index_t(archives_t archives, const pak_language_t& language);

    /// The upper-case name and the node at a relative path, or null.
    [[nodiscard]] const item_t* find(std::u16string_view path) const;

private:
    void merge(const PakArchive& archive, const pak_language_t& language);

    archives_t archives_;
    PakIndexNode root_;
};
