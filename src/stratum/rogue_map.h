#pragma once

#include "platform/graphics/image.h"
#include "platform/math/geometry.h"
#include "stratum/cell.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class D3DTexture;

/// The layout record of a floor and the random room-and-passage generator that fills it.
///
/// The generator lays a coarse grid of blocks, groups some of them into rectangular rooms, decides which block sides
/// carry a passage, then sizes the blocks in cells and paints the cells. Every draw comes from the process-wide engine
/// in a fixed order, so one engine state always gives one floor.
namespace ROGUE {

class CRogueMap {
public:
    struct Rect {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t w = 0;
        std::int32_t h = 0;

        friend constexpr bool operator==(const Rect&, const Rect&) = default;
    };

    /// Sides in the order that links and tips keep them.
    enum side_t : std::int32_t { left = 0, up = 1, right = 2, down = 3 };

    /// Kinds of a block.
    static constexpr std::int32_t unassigned = 0;
    static constexpr std::int32_t empty = 1;
    static constexpr std::int32_t junction = 2;
    static constexpr std::int32_t room_block = 3;

    /// Links: 0 undecided, the neighbour's kind when open, 9 closed, 10 opened by a dead end's last side.
    static constexpr std::int32_t undecided = 0;
    static constexpr std::int32_t closed = 9;
    static constexpr std::int32_t forced = 10;

    /// A save stores it as fifteen int32.
    struct Block {
        explicit Block(std::int32_t kind = unassigned, std::int32_t room = 0) : kind(kind), room(room) {}

        std::int32_t kind;
        std::int32_t room; ///< From 1 for the blocks of a room, -1 for none, 0 until decided.
        std::int32_t mark = 0;
        std::array<std::int32_t, 4> links{};
        std::array<math::point_t, 4> tips{unset_tip, unset_tip, unset_tip, unset_tip};

        static constexpr math::point_t unset_tip{-1, -1};
        static constexpr std::size_t stored_size = 60;

        friend bool operator==(const Block&, const Block&) = default;
    };

    CRogueMap() = default;
    CRogueMap(const CRogueMap&) = delete;
    CRogueMap& operator=(const CRogueMap&) = delete;
    ~CRogueMap();

    // The generator, run in this order. Each returns false when it cannot go on.
    bool SplitRect(std::int32_t roomCount, std::int32_t roomLimit, std::int32_t cols, std::int32_t rows,
                   std::int32_t roomMinCols, std::int32_t roomMinRows, std::int32_t roomMaxCols,
                   std::int32_t roomMaxRows);
    bool SetPass();
    bool SetTip(std::int32_t blockMinWidth, std::int32_t blockMinHeight, std::int32_t blockMaxWidth,
                std::int32_t blockMaxHeight, std::int32_t roomMinWidth, std::int32_t roomMinHeight);

    /// Groups of non-empty blocks joined through sides that are not closed; 1 when there is no such block.
    std::int32_t CountComponents();
    /// Writes the cell to every cell of the rectangle between the two corners that lies on the grid.
    void FillCells(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   const velmora::stratum::floor_cell_t& cell);

    /// The picture of the blocks, while the debug output is on.
    void Dump();
    /// The lines of that picture.
    [[nodiscard]] std::vector<std::string> dump_lines();

    /// The smallest and largest x and y of the cells of room `room` (from 1), if it has any.
    [[nodiscard]] bool GetRoomBounds(std::int32_t room, math::rect_t& inclusive) const;
    /// The passage ends on the border of a room (from 1), appended: top and bottom of each column, then left and right
    /// of each row.
    void room_exit_points(std::int32_t room, std::vector<math::point_t>& points) const;

    [[nodiscard]] const velmora::stratum::floor_cell_t& cell(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] velmora::stratum::floor_cell_t* cell_at(std::int32_t x, std::int32_t y);

    // The floor map: the layout picture "RadarMap" and the knowledge mask "OpenMap", painted here and uploaded to
    // their textures when they have changed.

    /// Paints both pictures anew; a size that is not positive is 8 pixels a cell.
    bool CreateMapTexture(std::int32_t size, bool withMask);
    /// Repaints the whole mask from the knowledge flags.
    void floor_map_redraw();
    /// Marks the cells of the inclusive rectangle seen.
    void MarkSeen(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1);
    /// Draws the picture through the mask: mode 0 in the bottom right corner of the drawing area, 1 in its middle.
    void DrawMap(std::int32_t mode, float cellSize);
    /// Both textures are made again from the pictures at the next draw.
    void release_textures();

    [[nodiscard]] const gfx::image_t& radar_picture() const { return radar_picture_; }
    [[nodiscard]] const gfx::image_t& open_picture() const { return open_picture_; }
    [[nodiscard]] bool picture_changed() const { return radar_changed_ || open_changed_; }

    // Layout, in the order that a save keeps it.
    std::int32_t blockCols = 0;
    std::int32_t blockRows = 0;
    std::vector<Block> blocks;
    std::vector<Rect> rooms; ///< In blocks; room n is entry n - 1.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<velmora::stratum::floor_cell_t> cells;
    std::vector<Rect> roomRects; ///< The same rooms in cells.

    // Drawing.
    std::int32_t cellPixels = 0;
    bool hasOpenMap = false;
    std::uint8_t drawMode = 0;
    float drawScale = 0;
    float drawWidth = 0;
    float drawHeight = 0;

private:
    void InitLinks();
    void FixDeadEnds();
    [[nodiscard]] bool room_dead_end(std::int32_t room) const;
    [[nodiscard]] bool passage_dead_end(const Block& block) const;
    [[nodiscard]] bool block_dead_end(const Block& block) const;
    [[nodiscard]] bool IsDeadEndAt(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] std::vector<std::vector<std::int32_t>> find_paths(std::int32_t x, std::int32_t y, std::int32_t depth,
                                                                    bool toward_dead_end);
    /// Whether the least number of open sides between the blocks is above the limit.
    [[nodiscard]] bool farther_than(std::int32_t from, std::int32_t to, std::int32_t limit);
    [[nodiscard]] bool reachable(std::int32_t from, std::int32_t to);
    template <class Visit>
    void for_each_open_neighbour(std::int32_t index, Visit&& visit) const;
    [[nodiscard]] std::int32_t neighbour(std::int32_t index, std::int32_t side) const;
    void open_link(std::int32_t from, std::int32_t side, std::int32_t far_value);

    void fill_picture(gfx::image_t& picture, const math::rect_t& area, gfx::color_t color);
    void paint_known_cell(std::int32_t x, std::int32_t y);
    [[nodiscard]] math::rect_t cell_pixels(std::int32_t x, std::int32_t y) const;
    void upload();

    std::vector<std::uint8_t> scratch_; ///< The searches' own marks.
    gfx::image_t radar_picture_;
    gfx::image_t open_picture_;
    bool radar_changed_ = false;
    bool open_changed_ = false;
    std::shared_ptr<D3DTexture> radarMap;
    std::shared_ptr<D3DTexture> openMap;
};

} // namespace ROGUE
