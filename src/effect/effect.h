#pragma once

#include "platform/math/geometry.h"
#include "platform/math/vector.h"

#include <cstdint>
#include <memory>
#include <vector>

/// The base of every visible or audible effect. A registered effect is owned by the one global effect table, which
/// updates it once a frame and draws it with its group, until its Update returns false. Main thread only.
///
/// Frame order for a scene that shows effects: CEffectView::Capture(), CLight::ApplyAll(), CEffect::UpdateAll(dt),
/// then CEffect::DrawGroup(group, mask) for each layer. CEffect::ClearAll() when the scene ends.
class CEffect {
public:
    /// Flag bits.
    static constexpr std::uint32_t registered = 1;
    static constexpr std::uint32_t updated = 2;
    /// When its Update ends it, the effect only leaves the table: whoever set this deletes it.
    static constexpr std::uint32_t owned_elsewhere = 4;

    /// 16 is updated but never drawn; 8 is the screen overlay; 0 to 15 have billboard batchers.
    static constexpr std::int32_t group_count = 17;
    static constexpr std::int32_t never_drawn_group = 16;

    /// Registration modes. Any other value leaves the effect out of the table.
    enum : std::int32_t {
        no_registration = 0,
        newest_free_slot = 1,
        front = 2,
        back = 3,
        front_for_layered = 4,
        back_for_layered = 5,
    };

    /// `start_delay` is the delay negated, or 0. An update mask of all bits is kept even under StageFlag.
    CEffect(std::int32_t group, std::uint32_t update_mask, std::uint32_t draw_mask, double start_delay,
            std::int32_t mode);
    CEffect(const CEffect&) = delete;
    CEffect& operator=(const CEffect&) = delete;
    /// Takes the effect out of the table.
    virtual ~CEffect();

    virtual void SetPosition(const math::vec3_t* /*position*/) {}
    virtual void SetParam(float /*value*/) {}
    /// Derived effects end themselves on an alpha of 0.
    virtual void SetColor(std::uint32_t /*color*/) {}
    /// 0 starts a derived effect's ending, 1 shows it; several classes read a level up to 255.
    virtual void Show(std::int32_t /*level*/) {}
    virtual void SetFlag(bool /*on*/, std::int32_t /*unused*/) {}
    virtual void Notify(std::int32_t /*a*/, std::int32_t /*b*/) {}
    /// True keeps the effect.
    virtual bool Update(double seconds) = 0;
    virtual bool Draw() { return true; }
    virtual std::int32_t Query(std::int32_t /*what*/) { return 1; }
    /// Appends the screen rectangle of each visible billboard.
    virtual void AppendRects(std::vector<math::rectf_t>& /*rects*/) {}

    /// Enters the table; nothing when it is in already, or for an unknown mode or group.
    void Register(std::int32_t mode);
    /// Leaves the table without being deleted.
    void Unregister();
    [[nodiscard]] bool IsRegistered() const { return (flags & registered) != 0; }

    /// A pointer that knows when its effect is gone.
    class handle_t {
    public:
        handle_t() = default;
        explicit handle_t(CEffect* effect);
        /// Null once the effect has been deleted.
        [[nodiscard]] CEffect* get() const { return life_.expired() ? nullptr : effect_; }
        explicit operator bool() const { return get() != nullptr; }

    private:
        CEffect* effect_ = nullptr;
        std::weak_ptr<const bool> life_;
    };
    [[nodiscard]] handle_t Handle() { return handle_t(this); }

    // The table.

    /// The effect goes into the newest free slot, else at the end. Returns the slot.
    static std::int32_t AddToTable(CEffect* effect);
    static std::int32_t AppendToTable(CEffect* effect);
    /// Slot 0; the others move back one, their stored indices with them.
    static std::int32_t InsertFront(CEffect* effect);
    /// False when the effect ended (or the slot was empty).
    static bool UpdateOne(CEffect* effect);
    static bool UpdateAll(double seconds);
    static void DrawOne(CEffect* effect);
    static void DrawTable(std::uint32_t count);
    static bool DrawGroup(std::int32_t group, std::uint32_t draw_mask);
    /// Deletes every effect the table owns; those owned elsewhere only leave it. Then empties the caches.
    static void ClearAll();
    static void FreeTable();

    [[nodiscard]] static std::size_t TableSize();
    [[nodiscard]] static CEffect* TableEntry(std::size_t slot);
    [[nodiscard]] static std::int32_t GroupCount(std::int32_t group);
    [[nodiscard]] static std::size_t FreeSlotCount();

    // Process-wide state.

    /// The dt of the update pass in progress; 0 outside it.
    static inline double FrameDelta = 0;
    /// Effects whose update mask shares no bit with it are updated with 0 s.
    static inline std::uint32_t UpdateMask = 0xffffffff;
    static inline std::int32_t DrawingGroup = 16;
    static inline std::uint32_t DrawMask = 0xffffffff;
    /// Sound effects are scaled by it.
    static inline std::int32_t VolumePercent = 100;
    /// While set, new effects and billboards belong to the battle stage (update mask 2).
    static inline bool StageFlag = false;

    std::int32_t index = -1;
    std::int32_t group;
    std::uint32_t flags = 0;
    std::uint32_t updateMask;
    std::uint32_t drawMask;
    std::int32_t volumePercent;
    /// Negative while a start delay runs; then the time the effect has run.
    double elapsed;

private:
    static void count_in(CEffect* effect, std::int32_t slot);

    std::shared_ptr<const bool> life_ = std::make_shared<const bool>(true);
    /// The group the table counted the effect in, whatever `group` says by the time it leaves.
    std::int32_t counted_group_ = -1;
};

/// Whether a group number is one that the table counts.
[[nodiscard]] constexpr bool is_effect_group(std::int32_t group) {
    return group >= 0 && group < CEffect::group_count;
}
