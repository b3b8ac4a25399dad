// The lever's junction table, made from the junctions of the level files: the files are the one copy.
#pragma once

#include <vector>

#include "content/level_data.h"
#include "gameplay/line_shift.h"

namespace content {

/// One row per pattern position with a junction, in pattern order: below neutral the file's left piece
/// comes on and its right piece goes off, above neutral the reverse (none for a left-only lever).
std::vector<gameplay::LineShift::JunctionRow> junctionTable(const LevelSet& set);

}  // namespace content
