/*
 * Runs the effect engine frame by frame and notes what it holds after each step. Sounds arrive
 * through a replacement player during CEffect::UpdateAll and collect in sounds_, which each frame
 * empties into its record; effects and billboards are counted from the live tables.
 */
#include "effect/support/effect_recorder.h"

#include "effect/sound.h"
#include "effect/vertex_mgr.h"
#include "effect/view.h"
#include "settings/settings.h"

namespace test {
namespace {

// "...\sound\ef153.ogg" gives "ef153".
std::string sound_name(std::u16string_view path) {
    const std::size_t slash = path.find_last_of(u"\\/");
    std::u16string_view name = slash == std::u16string_view::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot. Without one, find gives npos and the whole name stays.
    name = name.substr(0, name.find(u'.'));
    return {name.begin(), name.end()};
}

} // namespace

effect_recorder_t::effect_recorder_t() : saved_player_(SoundEffectPlayer()) {
    settings::sound_levels().sound = 10000;
    settings::sound_levels().voice = 10000;
    SoundEffectPlayer() = [this](std::u16string_view path, std::int32_t) { sounds_.push_back(sound_name(path)); };
}

// Hold-offs are cleared too, so a name played in one test is not muted in the next. The player
// captures this object and has to be replaced before it goes.
effect_recorder_t::~effect_recorder_t() {
    CEffect::ClearAll();
    ClearSoundHoldOffs();
    SoundEffectPlayer() = saved_player_;
    settings::reset_records();
}

std::vector<std::string> effect_recorder_t::take_sounds() {
    // Hands the list over and leaves an empty one behind, so no sound is reported twice.
    return std::exchange(sounds_, {});
}

effect_frame_t effect_recorder_t::frame(double seconds) {
    // The view is captured first, so that effects update against the current camera.
    CEffectView::Capture();
    CEffect::UpdateAll(seconds);
    effect_frame_t record;
    record.effects = live_effects();
    for (std::int32_t group = 0; group < 16; ++group) {
        record.billboards[static_cast<std::size_t>(group)] = billboards(group);
    }
    record.sounds = take_sounds();
    frames.push_back(record);
    return record;
}

// The first frame passes 0 s. A limit of 1 with steps of 0.25 allows five frames, at 0, 0.25, 0.5,
// 0.75 and 1. The step must be above zero, or t never reaches the limit.
bool effect_recorder_t::run_to_end(double limit, double seconds) {
    for (double t = 0; t <= limit; t += seconds) {
        if (frame(t == 0 ? 0 : seconds).effects == 0) {
            return true;
        }
    }
    return false;
}

std::size_t effect_recorder_t::live_effects() {
    std::size_t count = 0;
    for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
        count += CEffect::TableEntry(slot) != nullptr ? 1 : 0;
    }
    return count;
}

std::size_t effect_recorder_t::billboards(std::int32_t group) {
    const CVertexMgr* batcher = CVertexMgr::Find(group);
    // A group without a batcher counts as having no billboards.
    return batcher != nullptr ? batcher->BillboardCount() : 0;
}

std::vector<const CBillboard*> effect_recorder_t::live_billboards(std::int32_t group) {
    std::vector<const CBillboard*> found;
    if (const CVertexMgr* batcher = CVertexMgr::Find(group)) {
        for (const CBillboard* made : batcher->Billboards()) {
            // Empty slots in the batcher's list are null. The pointers returned are borrowed and
            // good only until the next update may end a billboard.
            if (made != nullptr) {
                found.push_back(made);
            }
        }
    }
    return found;
}

} // namespace test
