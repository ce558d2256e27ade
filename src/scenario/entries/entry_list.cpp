/*
 * Holds the list of everything the scene shows, with the searches, removals and sorting that work
 * on it, and the last entry name that script commands share. The searches go through find_entry()
 * and return pointers into the list. Sorting relinks the nodes without moving the entries, so such
 * a pointer stays good until its entry is removed. Where several entries match, the first in the
 * current order wins, so sorting can change which one is found.
 */
#include "scenario/entries/entry_list.h"

#include "platform/os/unicode.h"

#include <algorithm>
#include <iterator>

namespace scenario {
namespace {

constexpr double longest_awaited_animation = 3;

// Removing an entry does not clear this, so it may name one that is gone; searches then give null.
std::u16string last_name;

template <class Test>
CSceneEntry* find_entry(Test test) {
    const auto found = std::ranges::find_if(scene_entries(), test);
    return found == scene_entries().end() ? nullptr : &*found;
}

// Entries of the right name whose picture is of another class are passed over, so a sprite can't
// hide a layer of the same name.
template <class Picture>
Picture* find_picture(std::u16string_view name, Picture* (CSceneEntry::*picture)() const) {
    const CSceneEntry* found = find_entry(
        [&](const CSceneEntry& entry) { return (entry.*picture)() && os::equal_ignoring_case(entry.name, name); });
    return found ? (found->*picture)() : nullptr;
}

/// The order of entries is not transitive, which the standard sorts do not allow. This one is stable, and leaves no
/// entry less than the one before it.
void merge_sort(std::list<CSceneEntry>& entries) {
    if (entries.size() < 2) {
        return;
    }
    std::list<CSceneEntry> later;
    later.splice(later.end(), entries, std::next(entries.begin(), std::ssize(entries) / 2), entries.end());
    merge_sort(entries);
    merge_sort(later);
    for (auto place = entries.begin(); !later.empty();) {
        // Only an entry that is strictly less goes in front; on a tie the earlier half keeps its
        // place, which makes the sort stable. Merging priorities 0, 2 with 1, 2 gives 0, 1, 2, 2.
        if (place == entries.end() || SceneEntryLess(later.front(), *place)) {
            entries.splice(place, later, later.begin());
        } else {
            ++place;
        }
    }
}

} // namespace

std::list<CSceneEntry>& scene_entries() {
    // Never destroyed: what the pictures would release at exit may be gone by then.
    static auto& entries = *new std::list<CSceneEntry>;
    return entries;
}

// "st" finds "Stand01", and an empty prefix finds the first entry of any name.
CSceneEntry* FindSceneEntry(std::u16string_view prefix) {
    return find_entry([&](const CSceneEntry& entry) {
        return os::equal_ignoring_case(std::u16string_view(entry.name).substr(0, prefix.size()), prefix);
    });
}

CSceneEntry* FindEntryOfPicture(const scene_picture_t& picture) {
    return find_entry([&](const CSceneEntry& entry) { return entry.picture.get() == &picture; });
}

CLayer* FindSceneLayer(std::u16string_view name) {
    return find_picture(name, &CSceneEntry::layer);
}

CSprite* FindSceneSprite(std::u16string_view name) {
    return find_picture(name, &CSceneEntry::sprite);
}

CL2DModel* FindSceneModel(std::u16string_view name) {
    return find_picture(name, &CSceneEntry::model);
}

scene_picture_t* FindScenePicture(std::u16string_view name) {
    if (CLayer* layer = FindSceneLayer(name)) {
        return layer;
    }
    if (CSprite* sprite = FindSceneSprite(name)) {
        return sprite;
    }
    return FindSceneModel(name);
}

// The name must not be a view of a removed entry's own name, since it is read throughout the pass.
void RemoveSceneEntries(std::optional<std::u16string_view> name) {
    scene_entries().remove_if([&](const CSceneEntry& entry) {
        return !name || os::equal_ignoring_case(entry.name, *name) ||
               (name->starts_with(u'*') && !os::equal_ignoring_case(entry.name, name->substr(1)));
    });
}

void RemoveSceneEntry(const CSceneEntry& entry) {
    // Compares addresses, so other entries of the same name stay.
    scene_entries().remove_if([&](const CSceneEntry& other) { return &other == &entry; });
}

bool SceneEntryLess(const CSceneEntry& a, const CSceneEntry& b) {
    if (a.priority != b.priority) {
        return a.priority < b.priority;
    }
    // Layers at x 10 and 20 with a sprite of the same priority show why this is not transitive:
    // the sprite ties with both, yet the layer at 20 is less than the one at 10.
    return a.layer() && b.layer() && a.layer()->position().x > b.layer()->position().x;
}

void SortSceneEntries() {
    // Sorting again what is in order could change it, and the pictures would flicker.
    const auto out_of_order = [](const CSceneEntry& a, const CSceneEntry& b) { return SceneEntryLess(b, a); };
    if (std::ranges::adjacent_find(scene_entries(), out_of_order) != scene_entries().end()) {
        merge_sort(scene_entries());
    }
}

bool entries_hold_snapshot() {
    const auto is_short = [](const tween_t& tween) {
        // A duration of exactly 3 seconds still counts, while 0 does not.
        return tween.duration > 0 && tween.duration <= longest_awaited_animation;
    };
    return find_entry([&](const CSceneEntry& entry) {
        return entry.holds_snapshot && std::ranges::any_of(entry.picture->program, is_short);
    });
}

const std::u16string& last_entry_name() {
    return last_name;
}

void set_last_entry_name(std::u16string_view name) {
    last_name = name;
}

std::u16string entry_name_or_last(std::u16string_view name) {
    return name.empty() ? last_name : std::u16string(name);
}

} // namespace scenario
