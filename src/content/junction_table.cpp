/*
 * Makes a lever row from each pattern that has a junction, building the switches for both throws
 * with one helper called with opposite flags.
 */
#include "content/junction_table.h"

namespace content {

namespace {

using Row = gameplay::LineShift::JunctionRow;
using Lane = gameplay::LineShift::Lane;

Lane laneOf(const JunctionSpec::Piece& p) {
  // The loader has checked the array's name.
  return p.array == "LeftLane" ? Lane::Left : p.array == "RightLane" ? Lane::Right : Lane::Straight;
}

// Exactly one piece is on in each pair. leftFirst changes only the order of the two switches, not
// which one is on.
std::array<gameplay::LineShift::Switch, 2> entry(const JunctionSpec& j, bool leftOn) {
  const gameplay::LineShift::Switch left{laneOf(j.left), j.left.slot, leftOn};
  const gameplay::LineShift::Switch right{laneOf(j.right), j.right.slot, !leftOn};
  return j.leftFirst ? std::array{left, right} : std::array{right, left};
}

}  // namespace

std::vector<Row> junctionTable(const LevelSet& set) {
  std::vector<Row> rows;
  for (const PatternSpec& p : set.patterns) {
    if (!p.junction) continue;
    // A left-only lever keeps an empty pair above neutral.
    Row r{p.pattern, entry(*p.junction, true), p.junction->bothWays, {}};
    if (r.hasAbove) r.above = entry(*p.junction, false);
    rows.push_back(r);
  }
  return rows;
}

}  // namespace content
