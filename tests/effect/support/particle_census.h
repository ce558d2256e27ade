#pragma once

#include "effect/billboard.h"
#include "effect/model.h"
#include "effect/vertex_mgr.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace test {

/// The live billboards of one batcher group that are of type T (and pass `keep`), in the batcher's order.
template <class T = CBillboard>
[[nodiscard]] std::vector<T*> billboards_of(std::int32_t group, const std::function<bool(const T&)>& keep = {}) {
    std::vector<T*> found;
    if (CVertexMgr* batcher = CVertexMgr::Find(group)) {
        for (CBillboard* made : batcher->Billboards()) {
            auto* typed = dynamic_cast<T*>(made);
            if (typed != nullptr && (!keep || keep(*typed))) {
                found.push_back(typed);
            }
        }
    }
    return found;
}

/// The live billboards of a group with that lifetime.
[[nodiscard]] inline std::vector<CBillboard*> billboards_living(std::int32_t group, double lifetime) {
    return billboards_of<CBillboard>(group, [lifetime](const CBillboard& b) { return b.lifetime == lifetime; });
}

} // namespace test
