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

namespace {
// What of a distance the board shows: the tens of metres below a kilometre, else its tenths of a km.
long long shownStep(float metres) {
  if (metres < 995) return 2 * static_cast<long long>(std::lround(metres / 10));
  return 2 * static_cast<long long>(std::lround(double(metres) / 100)) + 1;
}
}  // namespace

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
  const auto st = g.toStation();
  const auto sg = g.toSignal();
  const float finish = g.toFinish();
  // Formatted again only when what it shows changes: the distances move by tens of metres, not by frames.
  const Shown now{st.has_value(),    st && *st == 0, st ? shownStep(*st) : 0,
                  sg.has_value(),    sg && sg->red,  sg ? shownStep(sg->metres) : 0,
                  shownStep(finish), t.revision()};
  if (!written_ || !(now == shown_)) {
    // A line each, so the board stays narrow enough for a phone's top row.
    std::string s;
    if (st) s += (*st == 0 ? t.text("hud.at_station") : t.format("hud.station_in", {distance(*st)})) + "\n";
    if (sg) s += t.format(sg->red ? "hud.red_signal_in" : "hud.signal_in", {distance(sg->metres)}) + "\n";
    s += t.format("hud.finish_in", {distance(finish)});
    board_ = std::move(s);
    shown_ = now;
    written_ = true;
  }
  if (text->text != board_) text->text = board_;
}

}  // namespace gameplay
