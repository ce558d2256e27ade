#pragma once

#include <array>
#include <cstdint>
#include <optional>

using seed_record_t = std::array<std::uint32_t, 4>;

/// Starting state for a random engine. A zero word would stall one, so zeros are drawn again. Any thread may ask.
[[nodiscard]] seed_record_t seed_source();

/// Starts the source afresh: from a fixed seed for a repeatable run, or from the system's random device.
/// Engines that were seeded before keep their state, except the process-wide ones of process_engine_t.
void reset_seed_source(std::optional<std::uint32_t> fixed_seed = std::nullopt);

/// Goes up with every reset, so that an engine can tell whether it was seeded since the last one.
[[nodiscard]] std::uint64_t seed_source_resets();
