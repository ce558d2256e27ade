#pragma once

#include "device/sprite/sprite_sheet.h"
#include "platform/graphics/states.h"
#include "platform/math/geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

class ISprite;

namespace sprite_flags {
/// ISprite::DrawAll() draws it. Its owner's own draws do not ask.
inline constexpr std::uint32_t visible = 0x1;
inline constexpr std::uint32_t mirror_x = 0x2;
inline constexpr std::uint32_t mirror_y = 0x4;
inline constexpr std::uint32_t playing = 0x8;
inline constexpr std::uint32_t loop = 0x10;
/// In 3D it stands on its position, and what hangs below that is laid on the ground.
inline constexpr std::uint32_t upright = 0x400;
/// In 3D the device's lights shade it.
inline constexpr std::uint32_t lit = 0x800;
inline constexpr std::uint32_t point_mip_filter = 0x1000;
/// In 3D it is drawn even beyond the viewport's range of depths.
inline constexpr std::uint32_t any_depth = 0x10000;
/// Flat, it is drawn at the depth position.z rather than 0.
inline constexpr std::uint32_t use_z = 0x20000;
/// Flat, it is not snapped to whole pixels. In 3D it is upright, and its foot never sinks below the ground.
inline constexpr std::uint32_t exact = 0x40000;
} // namespace sprite_flags

/// All of a sprite that its owner sets directly.
struct sprite_properties_t {
    /// sprite_flags. Starting a pattern replaces them.
    std::uint32_t flags = 0;
    /// In pixels for the flat draw, in the world for the 3D one.
    math::vec3_t position;
    /// What the moves of an SPX sheet have added up to. Only the 3D draw adds it to the position.
    math::vec3_t offset;
    /// z is how far the 3D draw pulls the sprite toward the camera.
    math::vec3_t scale{1, 1, 1};
    /// On the screen, in radians.
    float angle = 0;
    /// The sheet pixels above the position that it turns about; without it, the middle of the first piece.
    std::optional<float> pivot_y;
    /// The cell on show; -1 for none.
    std::int32_t cell = 0;

    gfx::color_t color = 0xffffffff;
    /// Multiplies the colour of a lit sprite.
    float brightness = 1;
    /// A texture that is additive or multiplies stays so.
    std::uint32_t blend_mode = sprite_blend::by_texture;
    /// Of the flat draw. D3DTEXF_NONE leaves the sampler as it is.
    D3DTEXTUREFILTERTYPE filter = D3DTEXF_POINT;

    float pixels_per_unit = 64;
    /// Scales how far the 3D draw leans the sprite back and sets its pieces apart in depth.
    float layer_step = 1;
    /// For the owner, to tell in which pass it draws the sprite.
    std::int32_t draw_group = 0;

    /// The speed of the pattern. Starting one makes it 1.
    float rate = 1;
    /// The frame's passes leave it to its owner.
    bool paused = false;

    // A callback may start patterns and destroy any sprite, its own too. False ends the advance that called it.
    // It is called through a copy, so whatever it changes must lie outside it.

    std::function<bool(ISprite& sprite, double seconds)> on_advance;
    /// At the end of the pattern, looping or not, with the time that is left over.
    std::function<bool(ISprite& sprite, double seconds)> on_end;
    /// The letter a is 0. False also ends the sprite, as Unload() does.
    std::function<bool(ISprite& sprite, int letter)> on_event;
};

/// One animated sprite on a shared sheet. Every living sprite is advanced by the frame. Main thread only.
class ISprite : public sprite_properties_t {
public:
    ISprite();
    ISprite(const ISprite&) = delete;
    ISprite& operator=(const ISprite&) = delete;
    virtual ~ISprite();

    /// The name is that of a file in the sprite folder. Null when it cannot be loaded.
    [[nodiscard]] static std::unique_ptr<ISprite> Create(std::u16string_view name, int mip_levels = 1);
    /// Also resets the scale, colour, filter and pause. A failure changes nothing.
    bool Load(std::u16string_view name, int mip_levels = 1);
    /// Lets go of the sheet, the pattern and the callbacks: the sprite does nothing more.
    void Unload();
    /// The target becomes the same in all but its serial number, and plays on from the same moment.
    void CopyTo(ISprite& target) const;

    /// Null until one is loaded.
    [[nodiscard]] const std::shared_ptr<const SpriteSheet>& sheet() const { return sheet_; }
    [[nodiscard]] std::int32_t serial() const { return serial_; }

    // Patterns. Their names are compared without regard to case.

    /// -1 when there is none.
    [[nodiscard]] std::int32_t FindPattern(std::string_view name) const;
    [[nodiscard]] const SpritePattern* GetPattern(std::string_view name) const;
    /// In milliseconds, of the named pattern or of the current one; 0 when there is none.
    [[nodiscard]] std::uint32_t GetPatternLength(std::optional<std::string_view> name = {}) const;
    /// Starts a pattern of this sprite's sheet, `seconds` into it. Nothing shows unless the flags hold `playing`.
    /// False, and no change, for null.
    bool SetPattern(const SpritePattern* pattern, std::uint32_t new_flags, double seconds = 0);
    bool SetPatternByName(std::string_view name, std::uint32_t new_flags, double seconds = 0);
    /// As the sheet spells it; empty before the first.
    [[nodiscard]] std::string_view pattern_name() const;
    /// The seconds since the pattern started or last looped.
    [[nodiscard]] double pattern_time() const { return play_.pattern_time; }
    /// The points that the sheet gives the cell on show, in its pixels.
    [[nodiscard]] std::span<const math::point_t> attachment_points() const;

    /// False without a sheet, and when a callback stopped it; the sprite may then be gone.
    bool Advance(double seconds);

    // Drawing

    /// Flat on the screen. With `set_blend`, each piece sets the blend factors of its mode, and leaves them so.
    void Draw(bool set_blend = true);
    /// In the scene of the last D3D_UpdateViewData(). Only the pieces of the blend mode `pass` are drawn, with the
    /// caller's blend factors.
    void DrawTransformed(std::uint32_t pass = sprite_blend::by_texture);
    /// Adds the rectangles that DrawTransformed() would cover with the pieces of a mode, and tells their depth.
    float GetCellScreenRects(std::uint32_t mode, std::vector<math::rectf_t>& rects) const;
    /// What the last Draw() covered, were it not turned. (0, 0, -1, -1) without a sheet.
    [[nodiscard]] math::rect_t GetBounds() const;
    /// Whether its texels miss the screen's pixels, so that it wants filtering.
    [[nodiscard]] bool IsTransformed() const;
    /// Since it was last advanced.
    [[nodiscard]] bool drawn() const { return drawn_; }

    /// The frame's two passes over the sprites that are not paused. With 0 seconds the first only forgets which were
    /// drawn. The second draws, flat, the visible ones that their owners have not.
    static void AdvanceAll(double seconds);
    static void DrawAll();

private:
    class player_t;

    /// How far the current pattern has got. Times are seconds.
    struct playback_t {
        const SpritePattern* pattern = nullptr;
        std::size_t next_group = 0;
        /// The rest of the frame list being played.
        std::span<const pattern_item_t> list{};
        std::uint16_t wait = SpritePattern::default_wait;
        double pattern_time = 0;
        double list_duration = 0;
        double list_time = 0;
        double step_time = 0;
        /// The move that each cell makes.
        math::vec3_t step{};
    };

    [[nodiscard]] static bool is_alive(std::uint64_t ticket);

    std::shared_ptr<const SpriteSheet> sheet_;
    playback_t play_;
    math::rect_t bounds_;
    bool drawn_ = false;
    bool in_end_callback_ = false;
    std::int32_t serial_;
    std::uint64_t ticket_;
};
