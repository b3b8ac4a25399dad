/*
 * Rebuilds the whole line of text every frame from the first live RouteGuide. Station and signal
 * parts appear only when the guide has one ahead to report, while the finish is always written;
 * with no guide the label is emptied.
 */
#include "gameplay/drive_info.h"

#include <cmath>
#include <cstdio>

#include "gameplay/route_guide.h"

namespace gameplay {

void DriveInfo::describe(engine::ClassBuilder<DriveInfo>& c) {
  c.name("DriveInfo");
  c.field("label", &DriveInfo::label);
}

std::string DriveInfo::distance(float metres) {
  char buf[32];
  // The limit is 995 because that would round to "1000 m": 994 gives "990 m" and 995 gives "1.0
  // km".
  if (metres < 995)
    std::snprintf(buf, sizeof buf, "%d m", int(std::lround(metres / 10)) * 10);
  else
    std::snprintf(buf, sizeof buf, "%.1f km", double(metres) / 1000);
  return buf;
}

void DriveInfo::onUpdate() {
  engine::UiText* text = label.tryGet();
  if (!text) return;
  const auto guides = engine().liveComponents<RouteGuide>();
  if (guides.empty()) {
    text->text.clear();
    return;
  }
  const RouteGuide& g = *guides.front();
  std::string s;
  if (auto st = g.toStation()) s += (*st == 0 ? std::string("AT STATION") : "STATION " + distance(*st)) + "    ";
  if (auto sg = g.toSignal()) s += "SIGNAL " + distance(sg->metres) + (sg->red ? " (RED)" : "") + "    ";
  s += "FINISH " + distance(g.toFinish());
  text->text = s;
}

}  // namespace gameplay
