#include "process/top_level_draw.h"

#include <algorithm>
#include <list>

namespace {

struct entry_t {
    std::int32_t priority;
    /// Null once it is removed. Only the pass unlinks entries, so that its place stays valid.
    top_level_draw_t* object;
};

struct draw_list_t {
    std::list<entry_t> entries;
    int passes = 0;
};

/// Never destroyed, as a static object may be an entry.
draw_list_t& draw_list() {
    static auto& list = *new draw_list_t;
    return list;
}

} // namespace

top_level_draw_t::top_level_draw_t(std::int32_t priority) {
    auto& entries = draw_list().entries;
    entries.insert(std::ranges::upper_bound(entries, priority, {}, &entry_t::priority), {priority, this});
}

top_level_draw_t::~top_level_draw_t() {
    RemoveTopLevelDraw(*this);
}

bool RemoveTopLevelDraw(const top_level_draw_t& object) {
    auto& entries = draw_list().entries;
    const auto found = std::ranges::find(entries, &object, &entry_t::object);
    if (found == entries.end()) {
        return false;
    }
    found->object = nullptr;
    return true;
}

void DrawTopLevel() {
    draw_list_t& list = draw_list();
    if (list.passes == 0) {
        list.entries.remove_if([](const entry_t& entry) { return !entry.object; });
    }
    ++list.passes;
    for (const entry_t& entry : list.entries) {
        if (entry.object) {
            entry.object->draw();
        }
    }
    --list.passes;
}
