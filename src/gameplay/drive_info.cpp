#include "gameplay/drive_info.h"

#include <cmath>
#include <cstdio>

#include "gameplay/route_guide.h"
#include "platform/engine/engine.h"

namespace gameplay {

void DriveInfo::describe(engine::ClassBuilder<DriveInfo>& c) {
  c.name("DriveInfo");
  c.field("label", &DriveInfo::label);
}

std::string DriveInfo::distance(float metres) const {
  const engine::Strings& s = engine().strings();
  if (metres < 995) return s.format("hud.metres", {std::to_string(int(std::lround(metres / 10)) * 10)});
  const long tenths = std::lround(double(metres) / 100);
  // The decimal mark is the language's own: "1.5 km", "1,5 km".
  return s.format("hud.kilometres",
                  {std::to_string(tenths / 10) + s.text("hud.decimal_mark") + std::to_string(tenths % 10)});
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
  const engine::Strings& t = engine().strings();
  std::string s;
  if (auto st = g.toStation())
    s += (*st == 0 ? t.text("hud.at_station") : t.format("hud.station_in", {distance(*st)})) + "    ";
  if (auto sg = g.toSignal())
    s += t.format(sg->red ? "hud.red_signal_in" : "hud.signal_in", {distance(sg->metres)}) + "    ";
  s += t.format("hud.finish_in", {distance(g.toFinish())});
  text->text = s;
}

}  // namespace gameplay
