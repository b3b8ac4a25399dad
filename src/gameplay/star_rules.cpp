/*
 * Scores a run from its facts: judgeRun works out the par time, the marks earned, their points and
 * the stars, and starNotes puts the marks into words. Both index rules.marks by mark, so they need
 * the same rules.
 */
#include "gameplay/star_rules.h"

#include <cmath>

#include "platform/engine/strings.h"

namespace gameplay {

int64_t parMs(const StarRules& rules, float lineMetres, int stations, int signals) {
  // Dividing km/h by 3.6 gives metres a second: 1000 metres at 36 km/h take 100 seconds, before
  // the station and signal allowances.
  const double seconds = double(lineMetres) / (double(rules.parKmh) / 3.6) +
                         stations * double(rules.parStationSeconds) + signals * double(rules.parSignalSeconds);
  return std::llround(seconds * 1000);
}

StarResult judgeRun(const StarRules& rules, const RunFacts& f) {
  StarResult r;
  r.parMs = parMs(rules, f.lineMetres, f.stations, f.signals);
  // A line without stations or crossings cannot miss them.
  r.earned[size_t(StarMark::Stations)] = f.stationsStopped >= f.stations;
  r.earned[size_t(StarMark::Horn)] = f.crossingsHorned >= f.crossings;
  r.earned[size_t(StarMark::Smooth)] = f.emergencyStops == 0;
  r.earned[size_t(StarMark::Par)] = f.drivenMs <= r.parMs;
  for (size_t i = 0; i < kStarMarks; ++i)
    if (r.earned[i]) r.points += rules.marks[i].points;
  // One star is the least; the last threshold reached decides, so thresholds of 0, 20 and 40 give
  // 25 points two stars.
  r.stars = 1;
  for (int s = 0; s < 3; ++s)
    if (r.points >= rules.starsAt[size_t(s)]) r.stars = s + 1;
  return r;
}

std::vector<std::string> starNotes(const StarRules& rules, const StarResult& result, const engine::Strings& texts) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < kStarMarks; ++i)
    lines.push_back(result.earned[i] ? "+ " + texts.text(rules.marks[i].earned)
                                     : "- " + texts.text(rules.marks[i].missed));
  return lines;
}

}  // namespace gameplay
