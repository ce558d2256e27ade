#pragma once

#include "effect/support/effect_fixtures.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class CBillboard;

namespace test {

/// What the effect engine held after one frame.
struct effect_frame_t {
    /// Live entries of the effect table, billboard batchers included.
    std::size_t effects = 0;
    /// Live billboards by batcher group.
    std::array<std::size_t, 16> billboards{};
    /// The sounds started during the frame, by name ("ef153"), in order.
    std::vector<std::string> sounds;
};

/// Records what effects make, frame by frame: table entries, billboards by group and sounds by name, on the
/// 64 x 64 test view.
class effect_recorder_t : public effect_view_fixture_t {
protected:
    effect_recorder_t();
    ~effect_recorder_t() override;

    /// The sounds started since the last frame or take_sounds.
    [[nodiscard]] std::vector<std::string> take_sounds();
    /// Captures the view, updates every effect by `seconds` and records the result.
    effect_frame_t frame(double seconds);
    /// Frames of `seconds` until the table is empty; false if `limit` seconds pass first.
    bool run_to_end(double limit, double seconds = 1.0 / 15);

    [[nodiscard]] static std::size_t live_effects();
    [[nodiscard]] static std::size_t billboards(std::int32_t group);
    /// The live billboards of one batcher group, in the batcher's order.
    [[nodiscard]] static std::vector<const CBillboard*> live_billboards(std::int32_t group);
    /// The live table entries of one class.
    template <class T>
    [[nodiscard]] static std::vector<T*> effects_of() {
        std::vector<T*> found;
        for (std::size_t slot = 0; slot < CEffect::TableSize(); ++slot) {
            if (auto* effect = dynamic_cast<T*>(CEffect::TableEntry(slot))) {
                found.push_back(effect);
            }
        }
        return found;
    }

    std::vector<effect_frame_t> frames;

private:
    std::vector<std::string> sounds_;
    std::function<void(std::u16string_view, std::int32_t)> saved_player_;
};

} // namespace test
