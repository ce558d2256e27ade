/*
 * Keeps the global effect table and runs each effect's life in it. Registering fills a slot and
 * counts the effect's group, UpdateAll walks the slots to advance effects and drop finished ones,
 * and DrawGroup walks them again for one group under that group's render states. Slots, free list
 * and group counts have to change together, because DrawGroup relies on them to skip empty passes.
 * The static members carry the settings of the current pass to the effects and to whatever they
 * create.
 */
#include "effect/effect.h"

#include "device/d3d/app.h"
#include "effect/effect_camera.h"
#include "effect/savers.h"
#include "effect/sound.h"
#include "effect/textures.h"
#include "effect/view.h"

#include <algorithm>
#include <array>

namespace {

struct table_t {
    // A null entry is a hole whose index is in `free_slots`. Holes aren't erased, so the other
    // effects keep their indices when one leaves, even in the middle of a walk.
    std::vector<CEffect*> slots;
    /// The most recently freed slot is at the back.
    std::vector<std::int32_t> free_slots;
    std::array<std::int32_t, CEffect::group_count> group_counts{};
};

table_t& table() {
    static table_t instance;
    return instance;
}

bool is_layered(std::int32_t group) {
    return group == 1 || group == 2;
}

/// The step an effect's own state may take this frame.
double frame_step(const CEffect& effect) {
    // A masked-out effect is still updated, but with 0 s, so both its clock and a running start
    // delay stand still.
    return (effect.updateMask & CEffect::UpdateMask) != 0 ? CEffect::FrameDelta : 0;
}

} // namespace

// The weak pointer watches a token that the effect owns, so it expires with the effect. For null
// it stays empty, which counts as expired, and get() returns null.
CEffect::handle_t::handle_t(CEffect* effect) : effect_(effect) {
    if (effect) {
        life_ = effect->life_;
    }
}

// The volume is copied from the static, which UpdateOne sets to the running effect's own, so an
// effect made inside an Update inherits its creator's volume. Registering from here is possible
// because Register touches only base members; the derived part isn't built yet.
CEffect::CEffect(std::int32_t group_, std::uint32_t update_mask, std::uint32_t draw_mask, double start_delay,
                 std::int32_t mode)
    : group(group_), updateMask(StageFlag && update_mask != 0xffffffff ? 2 : update_mask), drawMask(draw_mask),
      volumePercent(VolumePercent), elapsed(start_delay) {
    if (mode != no_registration) {
        Register(mode);
    }
}

// Any delete therefore clears the slot and the count by itself, and UpdateOne and ClearAll can
// simply delete.
CEffect::~CEffect() {
    Unregister();
}

void CEffect::Register(std::int32_t mode) {
    // An effect outside the counted groups, or an unknown mode, would leave the counts or the slot lists wrong.
    if (IsRegistered() || !is_effect_group(group) || mode < newest_free_slot || mode > back_for_layered) {
        return;
    }
    flags |= registered;
    std::int32_t slot = 0;
    switch (mode) {
    case front: slot = InsertFront(this); break;
    case back: slot = AppendToTable(this); break;
    // Walks go in slot order, so for groups 1 and 2 the chosen end of the table decides what is
    // drawn first. Other groups may take any hole.
    case front_for_layered: slot = is_layered(group) ? InsertFront(this) : AddToTable(this); break;
    case back_for_layered: slot = is_layered(group) ? AppendToTable(this) : AddToTable(this); break;
    default: slot = AddToTable(this); break;
    }
    count_in(this, slot);
}

void CEffect::count_in(CEffect* effect, std::int32_t slot) {
    effect->index = slot;
    effect->counted_group_ = effect->group;
    ++table().group_counts[static_cast<std::size_t>(effect->group)];
}

void CEffect::Unregister() {
    if (!IsRegistered()) {
        return;
    }
    flags &= ~registered;
    auto& t = table();
    // The slot is freed only if it really holds this effect; otherwise a stale index would empty
    // another effect's slot.
    if (index >= 0 && static_cast<std::size_t>(index) < t.slots.size() && t.slots[index] == this) {
        t.slots[index] = nullptr;
        t.free_slots.push_back(index);
    }
    --t.group_counts[static_cast<std::size_t>(counted_group_)];
}

std::int32_t CEffect::AddToTable(CEffect* effect) {
    auto& t = table();
    if (t.free_slots.empty()) {
        return AppendToTable(effect);
    }
    const std::int32_t slot = t.free_slots.back();
    t.free_slots.pop_back();
    t.slots[slot] = effect;
    return slot;
}

std::int32_t CEffect::AppendToTable(CEffect* effect) {
    auto& t = table();
    t.slots.push_back(effect);
    return static_cast<std::int32_t>(t.slots.size() - 1);
}

std::int32_t CEffect::InsertFront(CEffect* effect) {
    auto& t = table();
    t.slots.insert(t.slots.begin(), effect);
    for (std::size_t slot = 1; slot < t.slots.size(); ++slot) {
        if (CEffect* moved = t.slots[slot]) {
            moved->index = static_cast<std::int32_t>(slot);
        }
    }
    // The holes moved back too: free slots {2, 5} become {3, 6}. Without this AddToTable could
    // overwrite a live effect.
    for (auto& free : t.free_slots) {
        ++free;
    }
    return 0;
}

bool CEffect::UpdateOne(CEffect* effect) {
    if (!effect) {
        return false;
    }
    double dt = frame_step(*effect);
    // While the delay runs, Update isn't called. On the frame that ends it, only the time past
    // zero is kept as the step: -0.01 plus 0.016 leaves 0.006.
    if (effect->elapsed < 0) {
        effect->elapsed += dt;
        if (effect->elapsed < 0) {
            return true;
        }
        dt = effect->elapsed;
        effect->elapsed = 0;
    }
    // The first Update gets 0 s, even when a delay left a remainder, so an effect coming out of
    // its delay starts at exactly 0.
    if ((effect->flags & updated) == 0) {
        dt = 0;
    }
    // The effect's stage bit and volume are in force during its Update, so the effects it creates
    // there take them over.
    const std::int32_t saved_percent = VolumePercent;
    if ((effect->updateMask & 2) != 0) {
        StageFlag = true;
    }
    VolumePercent = effect->volumePercent;
    effect->elapsed += dt;
    // Update must not delete its own effect: the flags are read afterwards. To end, it returns
    // false.
    const bool goes_on = effect->Update(dt);
    StageFlag = false;
    VolumePercent = saved_percent;
    if (goes_on) {
        effect->flags |= updated;
        return true;
    }
    if ((effect->flags & owned_elsewhere) != 0) {
        effect->Unregister();
        effect->flags |= updated;
    } else {
        delete effect;
    }
    return false;
}

bool CEffect::UpdateAll(double seconds) {
    StepEffectCamera(seconds);
    GetEffectCamera().Apply();
    FrameDelta = seconds;
    // The count is fixed before the walk, so effects appended during it wait for the next frame.
    // One that fills a hole further on is still reached in this pass, with a first step of 0 s.
    const std::size_t count = table().slots.size();
    for (std::size_t slot = 0; slot < count; ++slot) {
        // Re-read the slot: an update may delete, move or add effects.
        UpdateOne(slot < table().slots.size() ? table().slots[slot] : nullptr);
    }
    if (FrameDelta != 0) {
        CountDownSoundHoldOffs(FrameDelta);
    }
    FrameDelta = 0;
    return true;
}

void CEffect::DrawOne(CEffect* effect) {
    // An effect is drawn only after its delay is over and one Update has succeeded, so Draw can
    // rely on state that Update sets up.
    if (effect && effect->elapsed >= 0 && (effect->drawMask & DrawMask) != 0 && effect->group == DrawingGroup &&
        (effect->flags & updated) != 0) {
        effect->Draw();
    }
}

void CEffect::DrawTable(std::uint32_t count) {
    for (std::uint32_t slot = 0; slot < count && slot < table().slots.size(); ++slot) {
        DrawOne(table().slots[slot]);
    }
}

namespace {

std::uint32_t table_count() {
    return static_cast<std::uint32_t>(table().slots.size());
}

// Walks the whole table twice, so every effect of the second group comes after those of the first.
// Group 1 names itself as the second and is drawn twice.
void draw_twice(std::int32_t group, std::int32_t second_group) {
    CEffect::DrawTable(table_count());
    CEffect::DrawingGroup = second_group;
    CEffect::DrawTable(table_count());
    CEffect::DrawingGroup = group;
}

} // namespace

bool CEffect::DrawGroup(std::int32_t group, std::uint32_t draw_mask) {
    auto& t = table();
    if (!is_effect_group(group)) {
        return true;
    }
    // Group 3 has its effects drawn in the passes of groups 2 and 5, so its count must keep those
    // passes alive when their own group is empty.
    const std::int32_t extra = group == 2 || group == 5 ? t.group_counts[3] : 0;
    // Equal sizes mean that the table holds nothing but holes.
    if ((t.group_counts[static_cast<std::size_t>(group)] == 0 && extra == 0) || t.slots.empty() ||
        t.slots.size() == t.free_slots.size() || !D3D_HasDevice()) {
        return true;
    }
    CEffectView::Capture();
    // Effects may set their own world matrix while drawing; the caller's is put back at the end.
    const math::matrix_t saved_world = D3D_Device().transform(D3DTS_WORLD);
    DrawingGroup = group;
    DrawMask = draw_mask;
    switch (group) {
    case 0: {
        RenderStateSaver ref(D3DRS_ALPHAREF, 8);
        RenderStateSaver func(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
        RenderStateSaver test(D3DRS_ALPHATESTENABLE, 1);
        RenderStateSaver blend(D3DRS_ALPHABLENDENABLE, 1);
        RenderStateSaver source(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        RenderStateSaver destination(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        DrawTable(table_count());
        break;
    }
    case 1:
    case 2: draw_twice(group, group == 2 ? 3 : 1); break;
    case 4:
    case 5: {
        {
            // The inner braces end the saver's life before the second walk, so the doubled
            // modulate is set up for the first walk alone. That second walk takes group 3 after
            // group 5, or group 4 once more.
            TextureStageStateSaver modulate(D3DTSS_COLOROP, D3DTOP_MODULATE2X);
            DrawTable(table_count());
        }
        DrawingGroup = group == 5 ? 3 : 4;
        DrawTable(table_count());
        DrawingGroup = group;
        break;
    }
    case 7: {
        RenderStateSaver specular(D3DRS_SPECULARENABLE, 0);
        RenderStateSaver fog(D3DRS_FOGENABLE, 0);
        RenderStateSaver lighting(D3DRS_LIGHTING, 0);
        DrawTable(table_count());
        break;
    }
    default: DrawTable(table_count()); break;
    }
    D3D_SetTransform(D3DTS_WORLD, saved_world);
    auto& view = CEffectView::Get();
    if (view.captured) {
        view.captured = false;
        view.second_flag = false;
    }
    return true;
}

void CEffect::ClearAll() {
    // Effects may delete or make others from their destructors: take one slot at a time, re-reading the table, and
    // go round again while a new effect took a slot that was already passed.
    for (bool any = true; any;) {
        any = false;
        for (std::size_t slot = 0; slot < table().slots.size(); ++slot) {
            CEffect* effect = table().slots[slot];
            if (!effect) {
                continue;
            }
            any = true;
            if ((effect->flags & owned_elsewhere) != 0) {
                effect->Unregister();
            } else {
                delete effect;
            }
        }
    }
    FreeTable();
    ReleaseEffectCaches(GlobalEffectCaches());
    CEffectView::Get().held_texture.reset();
    ClearSoundHoldOffs();
    VolumePercent = 100;
    GetEffectCamera().Reset();
}

void CEffect::FreeTable() {
    auto& t = table();
    // Whatever is still registered (owned elsewhere and put back meanwhile) leaves with the table.
    for (CEffect* effect : t.slots) {
        if (effect) {
            // Clearing the bit makes a later Unregister or destructor return early, so the group
            // count isn't lowered twice.
            effect->flags &= ~registered;
            --t.group_counts[static_cast<std::size_t>(effect->counted_group_)];
        }
    }
    t.slots.clear();
    t.free_slots.clear();
}

std::size_t CEffect::TableSize() {
    return table().slots.size();
}

CEffect* CEffect::TableEntry(std::size_t slot) {
    return slot < table().slots.size() ? table().slots[slot] : nullptr;
}

std::int32_t CEffect::GroupCount(std::int32_t group) {
    return is_effect_group(group) ? table().group_counts[static_cast<std::size_t>(group)] : 0;
}

std::size_t CEffect::FreeSlotCount() {
    return table().free_slots.size();
}
