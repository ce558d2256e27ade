#pragma once

#include "effect/billboard.h"
#include "effect/effect.h"
#include "effect/sound.h"
#include "effect/vertex_mgr.h"

#include <string>
#include <utility>
#include <vector>

namespace test {

/// The live billboards of a batcher group, in the order they were made (as long as none has ended).
[[nodiscard]] inline std::vector<CBillboard*> quads_of(std::int32_t group) {
    std::vector<CBillboard*> found;
    if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
        for (CBillboard* quad : batcher->Billboards()) {
            if (quad != nullptr) {
                found.push_back(quad);
            }
        }
    }
    return found;
}

/// How many live table entries are of one class.
template <class T>
[[nodiscard]] std::size_t count_of() {
    std::size_t n = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        n += dynamic_cast<T*>(CEffect::TableEntry(slot)) != nullptr ? 1 : 0;
    }
    return n;
}

/// The delayed sounds waiting in the table, by name and delay.
[[nodiscard]] inline std::vector<std::pair<std::string, double>> waiting_sounds() {
    std::vector<std::pair<std::string, double>> found;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        if (const auto* sound = dynamic_cast<const CSoundEffect*>(CEffect::TableEntry(slot))) {
            found.emplace_back(std::string(sound->name.begin(), sound->name.end()), -sound->elapsed);
        }
    }
    return found;
}

} // namespace test
