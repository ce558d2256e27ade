#pragma once

#include "content/archive_writer.h"

#include <vector>

namespace content {

/// Refuses a game whose scripts start a battle while it lacks a table that no floor can be played without: the units
/// and the skills. Takes the files that build_sources made. Throws std::runtime_error naming the table.
void require_battle_tables(const std::vector<archive_file_t>& files);

} // namespace content
