#pragma once

#include "device/d3d/app.h"
#include "device/support/device_fixture.h"
#include "effect/effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace test {

/// What a probe saw; it outlives the probe, which the table may delete.
struct probe_record_t {
    std::vector<double> updates;
    int draws = 0;
    bool deleted = false;
};

/// An effect that records its updates and draws, and ends when told.
class probe_t : public CEffect {
public:
    probe_t(std::shared_ptr<probe_record_t> record, std::int32_t group = 16, std::uint32_t update_mask = 1,
            double start_delay = 0, std::int32_t mode = newest_free_slot)
        : CEffect(group, update_mask, 1, start_delay, mode), record_(std::move(record)) {}
    ~probe_t() override { record_->deleted = true; }

    bool Update(double seconds) override {
        record_->updates.push_back(seconds);
        return keep;
    }
    bool Draw() override {
        ++record_->draws;
        return true;
    }

    bool keep = true;

private:
    std::shared_ptr<probe_record_t> record_;
};

/// Leaves the engine's process-wide state as a new program has it.
class effect_state_t : public testing::Test {
protected:
    ~effect_state_t() override;
};

/// A device of 64 x 64 pixels looking from (0, 0, -10) at the origin with a field of view of 90 degrees, so that at
/// the origin one world unit is 3.2 pixels, and alpha blending on.
class effect_view_fixture_t : public device_fixture_t {
protected:
    effect_view_fixture_t();
    ~effect_view_fixture_t() override;

    /// A camera at `eye` looking at the origin.
    static void look_from(math::vec3_t eye, math::vec3_t up = {0, 1, 0});
    /// The first update (with 0 s), then a draw of that group, on a black screen.
    static void update_and_draw(std::int32_t group, double seconds = 0);
    /// How many pixels are brighter than black.
    [[nodiscard]] static int lit_pixels();
};

} // namespace test
