#pragma once

#include "effect/effect.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class CBillboard;
class D3DTexture;

/// The batcher of one group's billboards: an effect of that group that owns them, ages them and draws each run of
/// billboards that share texture, depth test and vertex format in one indexed call of up to 1,024 vertices. Where the
/// device's blending makes the order of the pixels drawn not matter (adding, say), it draws all the billboards of
/// one key together, keys in the order that they first come.
class CVertexMgr : public CEffect {
public:
    static constexpr std::size_t max_vertices = 1024;
    static constexpr std::int32_t batcher_groups = 16;

    /// Hands the billboard to its group's batcher, made on first use. Null in, null out. A billboard of a group that
    /// has no batcher is deleted (unless owned elsewhere) and null comes back.
    static CBillboard* Register(CBillboard* billboard);
    /// Register, then the effect image of that name as its texture.
    static CBillboard* RegisterTextured(std::u16string_view name, CBillboard* billboard);
    static CBillboard* RegisterTextured(std::string_view name, CBillboard* billboard);
    /// The group's batcher, or null.
    [[nodiscard]] static CVertexMgr* Find(std::int32_t group);

    ~CVertexMgr() override;
    bool Update(double seconds) override;
    bool Draw() override;

    [[nodiscard]] std::size_t BillboardCount() const { return billboards_.size() - free_slots_.size(); }
    [[nodiscard]] const std::vector<CBillboard*>& Billboards() const { return billboards_; }

    /// The draw calls of the last Draw.
    [[nodiscard]] std::size_t LastDrawCalls() const { return draw_calls_; }

    /// Index lists for quads of four vertices each: 4i, 4i+1, 4i+2, 4i+2, 4i+1, 4i+3.
    static void FillQuadIndices(std::uint16_t* indices, std::size_t quads);

private:
    explicit CVertexMgr(std::int32_t group);
    void remove(std::size_t slot);
    void Flush();

    struct key_t {
        std::uint32_t fvf = 0;
        std::uint32_t stride = 0;
        bool depth_test = false;
        D3DTexture* texture = nullptr;
        friend bool operator==(const key_t&, const key_t&) = default;
    };
    /// The billboards of one key, in slot order, linked through `next_in_run_`.
    struct run_t {
        key_t key;
        std::size_t first = 0;
        std::size_t last = 0;
    };
    static constexpr std::size_t no_slot = static_cast<std::size_t>(-1);

    /// Holds the billboard back to be drawn with the others of its key, in the order that their keys first came.
    void defer(const key_t& key, std::size_t slot);
    /// Writes the billboard's vertices, first drawing what is held when the key changes or the array is full.
    void add(const key_t& key, const CBillboard& billboard);

    std::vector<std::int32_t> free_slots_;
    std::vector<CBillboard*> billboards_;
    key_t key_;
    std::size_t draw_calls_ = 0;
    std::vector<run_t> runs_;
    std::vector<std::size_t> next_in_run_;
};
