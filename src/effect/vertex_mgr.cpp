/*
 * Owns the billboards of each effect group and draws them in as few calls as their states allow.
 * Register puts a billboard into its group's manager, making the manager when needed; Update ages
 * the billboards and removes finished ones; Draw turns the visible ones into quads. Quads gather
 * in one vertex array shared by all managers and go out through Flush whenever the key of format,
 * stride, depth test and texture changes or the array is full. A Draw must therefore flush its
 * remainder before another manager starts.
 */
#include "effect/vertex_mgr.h"

#include "device/d3d/app.h"
#include "device/d3d/texture.h"
#include "effect/billboard.h"
#include "effect/savers.h"
#include "effect/textures.h"
#include "platform/graphics/blend_order.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

constexpr std::size_t max_quads = CVertexMgr::max_vertices / 4;

// One manager at most for each group. The pointers do not own; the destructor clears its own
// entry.
std::array<CVertexMgr*, CVertexMgr::batcher_groups>& batchers() {
    static std::array<CVertexMgr*, CVertexMgr::batcher_groups> table{};
    return table;
}

struct shared_arrays_t {
    // Sized by the screen vertex, so a billboard format must not have a larger stride than that.
    alignas(16) std::array<std::byte, CVertexMgr::max_vertices * sizeof(effect_screen_vertex_t)> vertices{};
    std::size_t fill = 0;
    // The first index of a filled table is 0, so 0xffff there marks it as not yet filled.
    std::array<std::uint16_t, max_quads * 6> indices{0xffff};
};

shared_arrays_t& shared() {
    static shared_arrays_t arrays;
    return arrays;
}

} // namespace

// Two triangles for each quad, sharing the edge between corners 1 and 2. Quad 1 gets 4, 5, 6 and
// 6, 5, 7.
void CVertexMgr::FillQuadIndices(std::uint16_t* indices, std::size_t quads) {
    for (std::size_t quad = 0; quad < quads; ++quad) {
        const auto base = static_cast<std::uint16_t>(4 * quad);
        const std::uint16_t corners[6] = {base,
                                          static_cast<std::uint16_t>(base + 1),
                                          static_cast<std::uint16_t>(base + 2),
                                          static_cast<std::uint16_t>(base + 2),
                                          static_cast<std::uint16_t>(base + 1),
                                          static_cast<std::uint16_t>(base + 3)};
        std::copy(std::begin(corners), std::end(corners), indices + 6 * quad);
    }
}

CVertexMgr::CVertexMgr(std::int32_t group_) : CEffect(group_, 0xffffffff, 0xffffffff, 0, back_for_layered) {
    if (shared().indices[0] == 0xffff) {
        FillQuadIndices(shared().indices.data(), max_quads);
    }
}

CVertexMgr::~CVertexMgr() {
    for (CBillboard* billboard : billboards_) {
        // Billboards owned elsewhere are only marked as unregistered, so their owner can register
        // them again.
        if (billboard && (billboard->flags & CBillboard::owned_elsewhere) == 0) {
            delete billboard;
        } else if (billboard) {
            billboard->flags &= ~CBillboard::registered;
        }
    }
    if (group >= 0 && group < batcher_groups && batchers()[group] == this) {
        batchers()[group] = nullptr;
    }
}

CVertexMgr* CVertexMgr::Find(std::int32_t group) {
    return group >= 0 && group < batcher_groups ? batchers()[group] : nullptr;
}

// Takes over the billboard unless it is flagged as owned elsewhere. With a group out of range an
// owned one is deleted at once, so callers must go on with the returned pointer and not the one
// they passed. Registering twice changes nothing.
CBillboard* CVertexMgr::Register(CBillboard* billboard) {
    if (!billboard) {
        return nullptr;
    }
    if (billboard->group < 0 || billboard->group >= batcher_groups) {
        if ((billboard->flags & CBillboard::owned_elsewhere) == 0) {
            delete billboard;
        }
        return nullptr;
    }
    if ((billboard->flags & CBillboard::registered) != 0) {
        return billboard;
    }
    // A reference to the table entry, so that the assignment below also records the new manager.
    CVertexMgr*& batcher = batchers()[billboard->group];
    if (!batcher) {
        batcher = new CVertexMgr(billboard->group);
    }
    std::int32_t slot = 0;
    // Freed slots are reused, last freed first, and the vector never shrinks, so a billboard's
    // index stays right while it is registered. A reused slot also means that slot order is not
    // order of creation.
    if (batcher->free_slots_.empty()) {
        slot = static_cast<std::int32_t>(batcher->billboards_.size());
        batcher->billboards_.push_back(billboard);
    } else {
        slot = batcher->free_slots_.back();
        batcher->free_slots_.pop_back();
        batcher->billboards_[slot] = billboard;
    }
    billboard->flags |= CBillboard::registered;
    billboard->index = slot;
    return billboard;
}

CBillboard* CVertexMgr::RegisterTextured(std::u16string_view name, CBillboard* billboard) {
    CBillboard* kept = Register(billboard);
    // Register may have deleted the billboard, so only the returned pointer is used. A texture
    // that fails to load leaves the billboard registered without one.
    if (kept) {
        LoadEffectTexture(kept->texture, name);
    }
    return kept;
}

CBillboard* CVertexMgr::RegisterTextured(std::string_view name, CBillboard* billboard) {
    return RegisterTextured(std::u16string(name.begin(), name.end()), billboard);
}

void CVertexMgr::remove(std::size_t slot) {
    CBillboard* billboard = billboards_[slot];
    billboard->flags &= ~CBillboard::registered;
    // The slot is emptied and listed as free before the billboard can be deleted, so the table
    // never holds a dead pointer.
    billboards_[slot] = nullptr;
    free_slots_.push_back(static_cast<std::int32_t>(slot));
    if ((billboard->flags & CBillboard::owned_elsewhere) != 0) {
        // An owner who registers it again gets a billboard that moves with the next Update,
        // without the opening step of 0.
        billboard->flags |= CBillboard::updated;
    } else {
        delete billboard;
    }
}

bool CVertexMgr::Update(double seconds) {
    // Goes by index and reads the size each time, so a billboard registered during an Update may
    // grow the vector without breaking the loop.
    for (std::size_t slot = 0; slot < billboards_.size(); ++slot) {
        CBillboard* billboard = billboards_[slot];
        if (!billboard) {
            continue;
        }
        const double b = seconds * billboard->timeScale;
        // A negative age is a delay. It runs down in the billboard's scaled time whatever its
        // update mask says, and Update is not called until it is over. An age of -0.1 with a step
        // of 0.25 starts at 0.15.
        if (billboard->age < 0) {
            billboard->age += b;
            if (billboard->age < 0) {
                continue;
            }
        }
        // The first Update gets a step of 0, so a new billboard is set up before it moves. One
        // whose mask is switched off also gets 0, but is still updated and can still end.
        const bool moves =
            (billboard->flags & CBillboard::updated) != 0 && (billboard->updateMask & CEffect::UpdateMask) != 0;
        const double step = moves ? b : 0;
        billboard->age += step;
        if (billboard->Update(step)) {
            billboard->flags |= CBillboard::updated;
        } else {
            remove(slot);
        }
    }
    // An empty manager asks to end. Once its destructor has cleared the table entry, the next
    // Register makes a new one.
    return BillboardCount() != 0;
}

bool CVertexMgr::Draw() {
    if (BillboardCount() == 0 || !D3D_HasDevice()) {
        return true;
    }
    SamplerStateSaver wrap_u(D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
    SamplerStateSaver wrap_v(D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
    // Flush sets this state for each batch from its key, so the value here is only the starting
    // one.
    RenderStateSaver depth(D3DRS_ZENABLE, 0);
    // Billboards are see-through: they test against the scene's depth but write none of their own, or a quad's clear
    // corners would cut into every glow drawn behind it later. Quads that lie in the world are seen from both sides.
    RenderStateSaver depth_write(D3DRS_ZWRITEENABLE, 0);
    RenderStateSaver cull(D3DRS_CULLMODE, D3DCULL_NONE);
    RenderStateSaver lighting(D3DRS_LIGHTING, 0);
    D3D_SetTransform(D3DTS_WORLD, math::matrix_t{});
    auto& arrays = shared();
    arrays.fill = 0;
    draw_calls_ = 0;
    std::size_t first = 0;
    // Finds a billboard to take the first key from, and leaves early when the draw mask hides them
    // all.
    while (first < billboards_.size() &&
           (!billboards_[first] || (billboards_[first]->drawMask & CEffect::DrawMask) == 0)) {
        ++first;
    }
    if (first == billboards_.size()) {
        return true;
    }
    const auto key_of = [](const CBillboard& b) {
        return key_t{b.GetFVF(), b.GetStride(), b.depthTest, b.texture.get()};
    };
    key_ = key_of(*billboards_[first]);
    const gfx::device_t& device = D3D_Device();
    const D3DFORMAT format = device.render_target().format();
    const bool any_order = gfx::draw_order_free(device, format);
    // A billboard whose colour can change no pixel under the device's states is left out. Which colours those are
    // depends on the vertex format, and a group mostly holds one.
    std::optional<std::uint32_t> inert_fvf;
    gfx::inert_colours_t inert;
    const auto adds_nothing = [&](const CBillboard& billboard) {
        if (const std::uint32_t fvf = billboard.GetFVF(); fvf != inert_fvf) {
            inert_fvf = fvf;
            inert = gfx::inert_colours(device, format, fvf, device.effect_pass_running());
        }
        return inert.hold(billboard.DrawnColorBits());
    };
    runs_.clear();
    for (std::size_t slot = first; slot < billboards_.size(); ++slot) {
        CBillboard* billboard = billboards_[slot];
        if (!billboard || billboard->age < 0 || (billboard->drawMask & CEffect::DrawMask) == 0) {
            continue;
        }
        // A billboard registered since the last Update has not been set up yet, so it gets a step
        // of 0 before its vertices are built. The flag stays clear, so the coming Update also
        // starts it with 0.
        if ((billboard->flags & CBillboard::updated) == 0) {
            if (!billboard->Update(0)) {
                remove(slot);
                continue;
            }
        }
        // Tested after the Update above, which may change the colour.
        if (adds_nothing(*billboard)) {
            continue;
        }
        const key_t key = key_of(*billboard);
        // Where order cannot change the picture, billboards of one key are gathered: textures A,
        // B, A, B take two draw calls instead of four. Otherwise they go out in slot order.
        if (any_order) {
            defer(key, slot);
            continue;
        }
        add(key, *billboard);
    }
    // Runs are drawn in the order their keys first appeared, and each in slot order.
    for (const run_t& run : runs_) {
        for (std::size_t at = run.first; at != no_slot; at = next_in_run_[at]) {
            add(run.key, *billboards_[at]);
        }
    }
    if (arrays.fill != 0) {
        Flush();
    }
    return true;
}

// Each run is a linked list threaded through next_in_run_ by slot, so no run needs storage of its
// own. Slots 2, 5 and 9 of one key give 2 to 5, 5 to 9, and 9 to no_slot. Entries left from
// earlier frames do no harm, as a slot's link is reset when it is deferred.
void CVertexMgr::defer(const key_t& key, std::size_t slot) {
    if (next_in_run_.size() < billboards_.size()) {
        next_in_run_.resize(billboards_.size());
    }
    next_in_run_[slot] = no_slot;
    // Effects make the billboards of one texture together, so the run of the last one is the likeliest.
    auto run = std::find_if(runs_.rbegin(), runs_.rend(), [&](const run_t& r) { return r.key == key; });
    if (run == runs_.rend()) {
        runs_.push_back({key, slot, slot});
        return;
    }
    next_in_run_[run->last] = slot;
    run->last = slot;
}

void CVertexMgr::add(const key_t& key, const CBillboard& billboard) {
    auto& arrays = shared();
    // The full test is for equality, so billboards must add whole quads of four vertices; the
    // fixed index pattern relies on this too.
    if (key != key_ || arrays.fill == max_vertices) {
        if (arrays.fill != 0) {
            Flush();
        }
        // Changes only after the flush, because Flush draws the waiting vertices with the old key.
        key_ = key;
    }
    arrays.fill += billboard.BuildVertices(arrays.vertices.data() + arrays.fill * key_.stride);
}

void CVertexMgr::Flush() {
    auto& arrays = shared();
    auto& device = D3D_Device();
    device.set_fvf(key_.fvf);
    D3D_SetTexture(0, key_.texture);
    device.set_render_state(D3DRS_ZENABLE, key_.depth_test ? 1 : 0);
    // Four vertices make two triangles, so 12 vertices give 6 triangles and 18 indices.
    const std::size_t primitives = arrays.fill / 2;
    (void)device.draw_indexed_primitive_up(
        D3DPT_TRIANGLELIST, primitives, std::span<const std::uint16_t>(arrays.indices.data(), primitives * 3),
        {reinterpret_cast<const std::uint8_t*>(arrays.vertices.data()), arrays.fill * key_.stride}, key_.stride);
    // The draw call takes its vertices from memory while it runs, so the array can be filled again
    // at once.
    arrays.fill = 0;
    ++draw_calls_;
}
