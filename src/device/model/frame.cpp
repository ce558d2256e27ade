/*
 * Walks, searches, places and copies a frame tree. One recursive walk fixes the visiting order,
 * and the mesh visitor and both searches are built on it, so "first" in a search means first in
 * drawing order.
 */
#include "device/model/frame.h"

#include "device/model/names.h"

#include <algorithm>
#include <span>

namespace {

bool walk_siblings(std::span<D3DFrame> frames, const std::function<bool(D3DFrame&)>& visit) {
    // With siblings A and B that have children a and b, the order is A, B, b, a: the siblings
    // forward, then their children from the last sibling back.
    return std::ranges::all_of(frames, std::cref(visit)) &&
           std::all_of(frames.rbegin(), frames.rend(),
                       [&](D3DFrame& frame) { return walk_siblings(frame.children, visit); });
}

template <class Test>
D3DFrame* find_frame(D3DFrame& root, Test matches) {
    D3DFrame* found = nullptr;
    D3DFrame_Walk(root, [&](D3DFrame& frame) {
        // The walk ends at the first match, so no later frame can overwrite the hit with null.
        found = matches(frame) ? &frame : nullptr;
        return !found;
    });
    return found;
}

} // namespace

bool D3DFrame_Walk(D3DFrame& root, const std::function<bool(D3DFrame&)>& visit) {
    return walk_siblings({&root, 1}, visit);
}

bool D3DFrame_ForEachMesh(D3DFrame& root, const D3DMeshVisitor& visit) {
    return D3DFrame_Walk(root, [&visit](D3DFrame& frame) {
        return std::ranges::all_of(frame.containers, [&](const auto& container) { return visit(frame, *container); });
    });
}

D3DFrame* D3DFrame_Find(D3DFrame& root, std::string_view name) {
    return find_frame(root, [name](const D3DFrame& frame) { return frame.name == name; });
}

D3DFrame* D3DFrame_FindBySuffix(D3DFrame& root, std::string_view suffix) {
    const std::u16string ending = model_name_key(suffix);
    return find_frame(root, [&](const D3DFrame& frame) { return model_name_key(frame.name).ends_with(ending); });
}

void D3DFrame_UpdateMatrices(D3DFrame& frame, const math::matrix_t& parent) {
    // A parent's combined matrix must be ready before its children multiply by it.
    frame.combined = frame.transform * parent;
    for (D3DFrame& child : frame.children) {
        D3DFrame_UpdateMatrices(child, frame.combined);
    }
}

D3DFrame D3DFrame_Clone(const D3DFrame& frame) {
    D3DFrame copy{frame.name, frame.transform, frame.combined};
    for (const auto& container : frame.containers) {
        copy.containers.push_back(container->Clone());
    }
    for (const D3DFrame& child : frame.children) {
        copy.children.push_back(D3DFrame_Clone(child));
    }
    return copy;
}
