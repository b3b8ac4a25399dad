// Reading and checking the level files. Every check names the file, the level and the field, so a
// content author can find the mistake without reading code.
#include "content/level_data.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/json_text.h"
#include "content/level_geometry.h"
#include "content/where_in.h"

namespace content {

namespace {

using nlohmann::json;

using Where = WhereIn<LevelDataError>;

// Formats with %g, so messages show six significant digits without trailing zeros: 172.5 stays
// "172.5", and the bound 1e6 prints as "1e+06".
std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Both bounds are inclusive and belong to the error message as well as to the check. The range is
// tested on the double, before narrowing to float.
float number(const json& v, const Where& w, double lo, double hi) {
  if (!v.is_number()) w.fail("should be a number");
  const double d = v.get<double>();
  // NaN compares false with both bounds, so the isfinite test is what keeps it out.
  if (!std::isfinite(d) || d < lo || d > hi) w.fail(num(d) + " is outside " + num(lo) + " to " + num(hi));
  return static_cast<float>(d);
}

// Stricter than number(): 3.0 is stored by the JSON library as a floating value and is refused
// even though it is whole. An empty result from wholeNumber is reported as out of range too.
int integer(const json& v, const Where& w, int lo, int hi) {
  if (!v.is_number_integer()) w.fail("should be a whole number");
  const std::optional<int64_t> d = wholeNumber(v);
  if (!d || *d < lo || *d > hi) w.fail(excerpt(v) + " is outside " + std::to_string(lo) + " to " + std::to_string(hi));
  return static_cast<int>(*d);
}

// An absent key gives `dflt` back without a range check, so callers can pass the struct's own
// initial value and the header stays the one place that holds the defaults.
float optNumber(const json& obj, const char* key, float dflt, const Where& w, double lo, double hi) {
  auto it = obj.find(key);
  return it == obj.end() ? dflt : number(*it, w.at(key), lo, hi);
}

// Gives the sign used throughout the level data: -1 is left, +1 is right. There is no return after
// the last line, so the function relies on fail() not returning.
int side(const json& v, const Where& w) {
  if (v == "left") return -1;
  if (v == "right") return 1;
  w.fail("should be \"left\" or \"right\"");
}

// Shared by signals and reroutes. An empty object is valid and keeps all four defaults, which
// still go through the timing check: 180 m and 10 s pass only if the top speed is above 18 m/s.
FreightSpec freight(const json& v, const Where& w) {
  onlyKeys(v, {"length", "speed", "delay", "trigger"}, w);
  FreightSpec f;
  f.length = optNumber(v, "length", f.length, w, 20, 300);
  f.speed = optNumber(v, "speed", f.speed, w, 2, 40);
  f.delay = optNumber(v, "delay", f.delay, w, 1, 120);
  f.trigger = optNumber(v, "trigger", f.trigger, w, 40, 1000);
  // A train that runs the red at the panel's top speed must still find the line blocked.
  if (f.trigger / kTopSpeedMs >= f.delay)
    w.at("delay").fail(num(f.delay) + " s is too short: a train at top speed covers the " + num(f.trigger) +
                       " m from the trigger before the goods train leaves the crossing");
  return f;
}

// A list longer than `most` is a generated or pasted mistake, and would build a scene too large to play.
void atMost(const json& list, size_t most, const char* what, const Where& w) {
  // The limit itself is allowed: with a limit of 100, a list of 100 passes and 101 fails. Callers
  // check first that the value is a list.
  if (list.size() > most)
    w.fail("holds " + std::to_string(list.size()) + " " + what + "; a level holds at most " + std::to_string(most));
}

// Turns a list into segments in file order, which is the driving order. Every kind leaves with its
// `length` set, because routeMarks adds those lengths up to find where the junction, the reroutes
// and the finish lie.
std::vector<Segment> segments(const json& v, const Where& w) {
  if (!v.is_array()) w.fail("should be a list of segments");
  atMost(v, kMaxSegments, "segments", w);
  std::vector<Segment> out;
  for (size_t i = 0; i < v.size(); ++i) {
    const Where wi = w.at(i);
    const json& s = v[i];
    if (!s.is_object()) wi.fail("should be an object such as {\"straight\": 200}");
    Segment seg;
    // The first matching key decides the kind, and onlyKeys then gets just that kind's keys. A
    // segment with both "left" and "right" counts as a left curve, for which "right" is not a
    // listed key.
    if (s.contains("straight")) {
      onlyKeys(s, {"straight"}, wi);
      seg.kind = Segment::Kind::Straight;
      seg.length = number(s["straight"], wi.at("straight"), 10, 5000);
    } else if (s.contains("left") || s.contains("right")) {
      const bool left = s.contains("left");
      onlyKeys(s, {left ? "left" : "right", "radius"}, wi);
      seg.kind = Segment::Kind::Curve;
      const float deg = number(s[left ? "left" : "right"], wi.at(left ? "left" : "right"), 1, 120);
      // The file gives the turn as a positive number and the key gives its direction: {"right":
      // 30} becomes -30.
      seg.angle = left ? deg : -deg;
      seg.radius = number(member(s, "radius", wi), wi.at("radius"), kMinRadius, 10000);
      // Arc length from the unsigned degrees, so that it is positive for right curves too: a
      // radius of 300 m over 90 degrees gives about 471 m.
      seg.length = seg.radius * deg * float(M_PI) / 180.f;
    } else if (s.contains("reroute")) {
      onlyKeys(s, {"reroute"}, wi);
      seg.kind = Segment::Kind::Reroute;
      // The file cannot choose this length: the geometry lays every reroute over the same fixed
      // run, and the marks must agree with it.
      seg.length = kRerouteLength;
      seg.freight = freight(s["reroute"], wi.at("reroute"));
    } else {
      wi.fail("should be a straight, a left or right curve, or a reroute");
    }
    out.push_back(seg);
  }
  return out;
}

// Splits a name such as "LeftLane[0]" into array and slot, and checks the slot against that
// array's size, so a returned piece always names an existing place in the lever's arrays.
JunctionSpec::Piece piece(const json& v, const Where& w) {
  if (!v.is_string()) w.fail("should name a piece such as \"LeftLane[0]\"");
  const std::string s = v.get<std::string>();
  const auto open = s.find('[');
  // An empty string has no bracket, so the first test ends the check before back() is called on
  // it. A closing bracket at the end also means `open` lies before it, so the length s.size() -
  // open - 2 below cannot wrap around.
  if (open == std::string::npos || s.back() != ']') w.fail("\"" + shortened(s) + "\" should read like \"LeftLane[0]\"");
  JunctionSpec::Piece p;
  p.array = s.substr(0, open);
  const int size = laneArraySize(p.array);
  if (size == 0) w.fail("\"" + shortened(p.array) + "\" is not StraightLane, LeftLane or RightLane");
  try {
    size_t used = 0;
    // For "LeftLane[0]", `open` is 8 and the size is 11, so one character is read from position 9.
    // stoi throws on no digits or on overflow, and both end in the catch below.
    p.slot = std::stoi(s.substr(open + 1, s.size() - open - 2), &used);
    // stoi stops at the first character it cannot use, so "1x" would pass as 1 without this
    // comparison.
    if (used != s.size() - open - 2) throw std::invalid_argument("slot");
  } catch (const std::exception&) {
    w.fail("\"" + shortened(s) + "\" has no slot number");
  }
  // A minus sign gets through stoi, so negative slots are refused here. The last valid slot is
  // size - 1.
  if (p.slot < 0 || p.slot >= size) w.fail("slot " + std::to_string(p.slot) + " lies outside " + p.array);
  return p;
}

// `l` must already hold its stations and signals, because entries that alter the line are checked
// against them. `blocked` takes a span in metres and returns the reason it is taken, or an empty
// string when it is free.
template <class Blocked>
std::vector<ScenerySpec> scenery(const json& list, const LevelSpec& l, const Blocked& blocked, float end,
                                 const Where& w) {
  using Kind = ScenerySpec::Kind;
  static const std::pair<const char*, Kind> kKinds[] = {{"forest", Kind::Forest},
                                                        {"field", Kind::Field},
                                                        {"town", Kind::Town},
                                                        {"bridge", Kind::Bridge},
                                                        {"tunnel", Kind::Tunnel}};
  if (!list.is_array()) w.fail("should be a list");
  atMost(list, kMaxScenery, "scenery entries", w);
  std::vector<ScenerySpec> out;
  for (size_t i = 0; i < list.size(); ++i) {
    const Where ws = w.at(i);
    const json& e = list[i];
    onlyKeys(e, {"kind", "at", "length", "side", "over"}, ws);
    ScenerySpec sc;
    const json& kind = member(e, "kind", ws);
    bool known = false;
    // Comparing JSON with text means a "kind" that is not a string simply matches no row, and the
    // message below prints it as it stands.
    for (auto& [name, k] : kKinds)
      if (kind == name) sc.kind = k, known = true;
    if (!known)
      ws.at("kind").fail(kind.dump() + " should be \"forest\", \"field\", \"town\", \"bridge\" or \"tunnel\"");
    sc.at = number(member(e, "at", ws), ws.at("at"), 0, 1e6);
    sc.length = optNumber(e, "length", sc.length, ws, 20, 1500);
    // An entry may end exactly at the end of the route. The default length of 100 m counts here as
    // well when the file gives none.
    if (sc.at + sc.length > end) ws.at("length").fail("runs past the end of the route (" + num(end) + " m)");
    const bool lineside = sc.kind == Kind::Forest || sc.kind == Kind::Field || sc.kind == Kind::Town;
    if (e.contains("side")) {
      if (!lineside) ws.at("side").fail("a bridge or tunnel carries the line itself: it has no side");
      // "both" is handled here and not in side(), because stations use side() too and a platform
      // must have one side.
      sc.side = e["side"] == "both" ? 0 : side(e["side"], ws.at("side"));
    }
    if (e.contains("over")) {
      if (sc.kind != Kind::Bridge) ws.at("over").fail("only a bridge goes over something");
      if (e["over"] != "water" && e["over"] != "valley") ws.at("over").fail("should be \"water\" or \"valley\"");
      sc.water = e["over"] == "water";
    }
    // Bridges, tunnels and a town's level crossing change the line itself: not where it forks, where the
    // goods trains cross it or along a platform.
    if (!lineside || sc.kind == Kind::Town) {
      // Only the 30 m around a town's middle count, where its level crossing is; the houses may
      // stand beside anything. A town at 500 m of 200 m length is checked from 585 to 615 m, a
      // bridge or tunnel over its whole length.
      const float a = lineside ? sc.at + sc.length / 2 - 15 : sc.at;
      const float b = lineside ? sc.at + sc.length / 2 + 15 : sc.at + sc.length;
      std::string what = num(sc.at);
      what += lineside ? " m: the level crossing" : " m: the " + kind.get<std::string>();
      if (auto why = blocked(a, b); !why.empty()) ws.at("at").fail(what + " is " + why);
      // Overlap test with 20 m to spare at both ends: a platform from 300 to 420 m keeps the line
      // from 280 to 440 m. Touching those limits is allowed.
      for (const StationSpec& st : l.stations)
        if (b > st.at - 20 && a < st.at + st.length + 20)
          ws.at("at").fail(what + " would meet the station at " + num(st.at) + " m");
      // The margin runs from 80 m before the signal to 60 m past its crossing: a signal at 600 m
      // with a gap of 60 m keeps 520 to 720 m.
      for (const SignalSpec& sg : l.signals)
        if (b > sg.at - 80 && a < sg.at + sg.gap + 60)
          ws.at("at").fail(what + " would meet the signal at " + num(sg.at) + " m and its goods line");
    }
    out.push_back(sc);
  }
  return out;
}

// Orders the arrays from left to right. The last case can stand for RightLane because piece() has
// already refused other names.
int laneRank(const std::string& array) { return array == "LeftLane" ? 0 : array == "StraightLane" ? 1 : 2; }

// Reads one level in a fixed order: the segments first, since they give the route's length and
// marks, then stations and signals, which are measured against those, then scenery, which is
// checked against both.
LevelSpec level(const json& v, int expected, bool hasJunction, const Where& fileWhere) {
  if (!v.is_object()) fileWhere.fail("should be an object");
  // The caller's place is an index in the "levels" list. Clearing the field lets the messages name
  // the level by its number instead.
  Where w = fileWhere;
  w.field.clear();
  // An early look at the number, so that even an unexpected key is reported under the right level.
  // A missing or wrong number is passed over here and reported by the full check below.
  if (v.contains("level"))
    if (auto n = wholeNumber(v["level"]); n && *n >= 1 && *n <= levelCatalogue().total())
      w.entry = "level " + std::to_string(*n);
  onlyKeys(v, {"level", "approach", "after", "stations", "signals", "scenery", "stopTutorial", "turnHand", "timeLimit"},
           w);
  LevelSpec l;
  l.level = integer(member(v, "level", w), w.at("level"), 1, levelCatalogue().total());
  // The place in the list fixes the number: the third level of pattern 3 must be 43.
  if (l.level != expected)
    w.at("level").fail("should be " + std::to_string(expected) + " (the variations run p, p + 20, ..., p + 80)");
  w.entry = "level " + std::to_string(l.level);

  l.approach = segments(member(v, "approach", w), w.at("approach"));
  if (l.approach.empty()) w.at("approach").fail("needs at least one segment");
  if (hasJunction) {
    l.after = segments(member(v, "after", w), w.at("after"));
    if (l.after.empty()) w.at("after").fail("needs at least one segment after the junction");
  } else if (v.contains("after")) {
    w.at("after").fail("only levels with a junction continue after it");
  }

  // Rerouting signals change the line only on multiples of 5: elsewhere the closed line would stay closed.
  int reroutes = 0;
  // Both lists are walked because a reroute may stand before or after the junction. `after` is
  // empty on a level without one.
  for (auto* list : {&l.approach, &l.after})
    for (size_t i = 0; i < list->size(); ++i)
      if ((*list)[i].kind == Segment::Kind::Reroute) {
        ++reroutes;
        if (l.level % 5 != 0)
          w.at(list == &l.approach ? "approach" : "after")
              .at(i)
              .fail("a reroute works only on levels that are multiples of 5");
      }
  // As the variations lie 20 apart, this concerns whole patterns: positions 5, 10, 15 and 20 need
  // a reroute in every one of their levels.
  if (l.level % 5 == 0 && reroutes == 0)
    w.at("approach").fail("a level that is a multiple of 5 needs a reroute (its signal changes the route)");

  // Must follow the reading of both segment lists. The length includes the junction's own track,
  // which no segment describes.
  const RouteMarks marks = routeMarks(l, hasJunction);
  const float end = marks.length;
  if (end < 400) w.at("approach").fail("the route is " + num(end) + " m long; a level needs at least 400 m");

  // Where nothing else may stand: the start, the junction with its turn mark, the finish and every reroute.
  auto blocked = [&](float a, float b) -> std::string {
    // Spans are in metres from the start of the route, and the first reason found is returned. Its
    // wording has to fit after "is" in the callers' messages.
    if (a < kStartOffset + 30) return "too close to the start";
    if (b > end - kFinishRun - 30) return "too close to the finish (the route ends at " + num(end) + " m)";
    if (hasJunction && b > marks.junctionStart - 40 && a < marks.junctionEnd + 20)
      return "on the junction (" + num(marks.junctionStart) + " to " + num(marks.junctionEnd) + " m)";
    for (auto& [r0, r1] : marks.reroutes)
      if (b > r0 - 40 && a < r1 + 20) return "on a reroute (" + num(r0) + " to " + num(r1) + " m)";
    // An empty string means the span is free; callers test for exactly that.
    return {};
  };

  const json& stations = member(v, "stations", w);
  if (!stations.is_array() || stations.empty()) w.at("stations").fail("every level needs at least one station");
  atMost(stations, kMaxStations, "stations", w.at("stations"));
  for (size_t i = 0; i < stations.size(); ++i) {
    const Where ws = w.at("stations").at(i);
    onlyKeys(stations[i], {"at", "length", "side"}, ws);
    StationSpec s;
    // The upper bound is only a coarse one. blocked() below holds the platform to the real route,
    // whose length differs from level to level.
    s.at = number(member(stations[i], "at", ws), ws.at("at"), 0, 1e6);
    s.length = optNumber(stations[i], "length", s.length, ws, 40, 400);
    if (stations[i].contains("side")) s.side = side(stations[i]["side"], ws.at("side"));
    if (auto why = blocked(s.at, s.at + s.length); !why.empty()) ws.at("at").fail(num(s.at) + " m is " + why);
    l.stations.push_back(s);
  }

  if (v.contains("signals")) {
    const json& sigs = v["signals"];
    if (!sigs.is_array()) w.at("signals").fail("should be a list");
    atMost(sigs, kMaxSignals, "signals", w.at("signals"));
    // There every signal reroutes when it turns green, so each one needs the pieces of a reroute.
    if (l.level % 5 == 0 && !sigs.empty())
      w.at("signals").fail("on a level that is a multiple of 5 every signal reroutes: use a reroute segment");
    for (size_t i = 0; i < sigs.size(); ++i) {
      const Where ws = w.at("signals").at(i);
      onlyKeys(sigs[i], {"at", "gap", "freight"}, ws);
      SignalSpec s;
      s.at = number(member(sigs[i], "at", ws), ws.at("at"), 0, 1e6);
      s.gap = optNumber(sigs[i], "gap", s.gap, ws, 30, 200);
      if (sigs[i].contains("freight")) s.freight = freight(sigs[i]["freight"], ws.at("freight"));
      // The trigger distance is measured back from the crossing, which lies `gap` metres beyond
      // the signal. A gap of 150 m needs a trigger of at least 190 m, so the default of 180 m
      // fails there, also when "freight" is left out.
      if (s.freight.trigger < s.gap + 40) ws.at("freight.trigger").fail("should reach at least 40 m before the signal");
      // Checks the run-up and the crossing along with the post: a signal at 600 m with a gap of 60
      // m must have 520 to 680 m free.
      if (auto why = blocked(s.at - 80, s.at + s.gap + 20); !why.empty()) ws.at("at").fail(num(s.at) + " m is " + why);
      l.signals.push_back(s);
    }
  }

  // Has to stay below the stations and signals: read earlier, it would find both lists empty and
  // let a tunnel run through a platform.
  if (v.contains("scenery")) l.scenery = scenery(v["scenery"], l, blocked, end, w.at("scenery"));

  if (v.contains("stopTutorial")) {
    if (l.level != 1 && l.level != 3) w.at("stopTutorial").fail("the stop hint belongs to levels 1 and 3 only");
    l.stopTutorial = number(v["stopTutorial"], w.at("stopTutorial"), kStartOffset + 20, end - kFinishRun);
    if (l.level == 1) {
      // The hint says "press ENGINE to stop": the engine's full brake from the usual 60 km/h, with a
      // moment to react, must bring the train to a stand on the first platform.
      constexpr float kStopRun = 40;
      // The file need not list stations in driving order, so the first platform is the one with
      // the smallest `at`, not the first entry.
      const StationSpec* first = nullptr;
      for (auto& s : l.stations)
        if (!first || s.at < first->at) first = &s;
      // A hint at 300 m means a stop at 340 m, which fits a platform from 330 to 450 m. Moving the
      // hint or that platform can break this check.
      const float stop = *l.stopTutorial + kStopRun;
      if (first && (stop < first->at || stop > first->at + first->length))
        w.at("stopTutorial")
            .fail("a train braking here stops at " + num(stop) + " m, off the first platform (" + num(first->at) +
                  " to " + num(first->at + first->length) + " m)");
    }
  } else if (l.level == 1 || l.level == 3) {
    w.at("stopTutorial").fail("missing: levels 1 and 3 teach stopping at the station");
  }
  if (v.contains("turnHand")) {
    if (l.level != 2) w.at("turnHand").fail("the lever hint belongs to level 2 only");
    l.turnHand = number(v["turnHand"], w.at("turnHand"), kStartOffset + 20, end);
    // With the turn mark at 500 m the hint may lie at 420 m at the latest. A level 2 whose pattern
    // has no junction fails here whatever the value.
    if (!hasJunction || *l.turnHand > marks.turnTrain - 80)
      w.at("turnHand").fail("should lie at least 80 m before the turn mark (at " + num(marks.turnTrain) + " m)");
  } else if (l.level == 2) {
    w.at("turnHand").fail("missing: level 2 teaches the lever");
  }
  l.timeLimit = optNumber(v, "timeLimit", l.timeLimit, w, 60, 3600);
  return l;
}

// Turns a reading error into a LevelDataError that carries the path, so callers have one type of
// error to handle.
std::string readFile(const std::filesystem::path& file) {
  try {
    return readTextFile(file, kMaxLevelFileBytes);
  } catch (const JsonTextError& e) {
    throw LevelDataError(file.string() + ": " + e.what() + " (a level file holds five levels in a few KiB)");
  }
}

}  // namespace

// 0 stands for an unknown name; piece() relies on that to tell a misspelt array from a slot out of
// range.
int laneArraySize(const std::string& array) {
  if (array == "StraightLane") return kStraightLanes;
  if (array == "LeftLane") return kLeftLanes;
  if (array == "RightLane") return kRightLanes;
  return 0;
}

// Checks everything that can be judged from one file. Whether the position fits the file's name,
// and whether another pattern uses the same pieces, is left to loadLevels.
PatternSpec loadPatternFile(const std::filesystem::path& file) {
  Where w{file.string(), {}, {}};
  json doc;
  try {
    // An error from readFile is already a LevelDataError, which the catch below does not take, so
    // its path is not added a second time.
    doc = parseJsonText(readFile(file));
  } catch (const JsonTextError& e) {
    w.fail(e.what());
  }
  onlyKeys(doc, {"pattern", "scenery", "junction", "levels"}, w);
  PatternSpec p;
  p.file = file.filename().string();
  p.pattern = integer(member(doc, "pattern", w), w.at("pattern"), 1, kPatternPositions);
  if (doc.contains("scenery")) {
    const json& s = doc["scenery"];
    if (s != "round" && s != "pine" && s != "palm") w.at("scenery").fail("should be \"round\", \"pine\" or \"palm\"");
    p.scenery = s.get<std::string>();
  }
  if (doc.contains("junction")) {
    const Where wj = w.at("junction");
    const json& j = doc["junction"];
    onlyKeys(j, {"left", "right", "way", "first", "throws"}, wj);
    JunctionSpec js;
    js.left = piece(member(j, "left", wj), wj.at("left"));
    js.right = piece(member(j, "right", wj), wj.at("right"));
    // Equal ranks are refused too: two slots of LeftLane cannot form a junction.
    if (laneRank(js.left.array) >= laneRank(js.right.array))
      wj.at("left").fail(js.left.array + " does not lie to the left of " + js.right.array);
    // side() gives -1 for "left", so a way of "left" makes the left piece the route to the finish.
    js.leftIsRight = side(member(j, "way", wj), wj.at("way")) < 0;
    js.leftFirst = side(member(j, "first", wj), wj.at("first")) < 0;
    if (j.contains("throws")) {
      if (j["throws"] != "left")
        wj.at("throws").fail("should be \"left\" (leave it out for a lever that throws both ways)");
      js.bothWays = false;
      // With such a lever the right piece could never be switched on, so the finish must lie on
      // the left.
      if (!js.leftIsRight) wj.at("throws").fail("a lever that only throws left cannot reach a finish on the right");
    }
    p.junction = js;
  }
  const json& levels = member(doc, "levels", w);
  // LevelSet::level indexes this list without a further check, so the exact count matters.
  if (!levels.is_array() || levels.size() != kVariations)
    w.at("levels").fail("should hold exactly " + std::to_string(kVariations) + " levels");
  // The junction is read before this point because it decides whether each level needs an "after".
  // For pattern 7 the expected numbers are 7, 27, 47, 67 and 87.
  for (size_t i = 0; i < levels.size(); ++i)
    p.levels.push_back(level(levels[i], p.pattern + 20 * int(i), p.junction.has_value(), w.at("levels").at(i)));
  return p;
}

LevelSet loadLevels(const std::filesystem::path& dir) {
  LevelSet set;
  // A piece object serves one junction; two patterns may share it only as the very same junction.
  std::map<std::string, const JunctionSpec*> usedPieces;
  // Goes through the positions in order and stops at the first error, so a set that is returned
  // has every pattern filled.
  for (int p = 1; p <= kPatternPositions; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "pattern_%02d.json", p);
    const auto file = dir / name;
    if (!std::filesystem::exists(file))
      throw LevelDataError(file.string() + ": missing (every pattern position needs its level file)");
    PatternSpec spec = loadPatternFile(file);
    if (spec.pattern != p) throw LevelDataError(file.string() + ": pattern: should be " + std::to_string(p));
    // Stored before its junction is looked at: `usedPieces` keeps pointers into this fixed array,
    // whose elements stay in place, whereas a pointer into `spec` would not outlive this round of
    // the loop.
    set.patterns[size_t(p - 1)] = std::move(spec);
    if (const auto& j = set.patterns[size_t(p - 1)].junction)
      for (auto* pc : {&j->left, &j->right}) {
        const std::string key = pc->array + "[" + std::to_string(pc->slot) + "]";
        // emplace leaves an existing entry alone, so `it` points to the first junction that
        // claimed the piece, and `fresh` is false for a later claim.
        auto [it, fresh] = usedPieces.emplace(key, &*j);
        const JunctionSpec& o = *it->second;
        const bool same = o.left.array == j->left.array && o.left.slot == j->left.slot &&
                          o.right.array == j->right.array && o.right.slot == j->right.slot &&
                          o.leftIsRight == j->leftIsRight;
        if (!fresh && !same)
          throw LevelDataError(file.string() + ": junction: " + key +
                               " already serves another pattern position's junction");
      }
  }
  return set;
}

// Undoes the numbering p + 20 * i. For level 47, 46 % 20 is 6, the slot of pattern 7, and 46 / 20
// is 2, its third variation. The number is checked first, as both indexes depend on it.
const LevelSpec& LevelSet::level(int n) const {
  if (!levelCatalogue().has(n)) throw LevelDataError("no level " + std::to_string(n));
  return patterns[size_t((n - 1) % kPatternPositions)].levels[size_t((n - 1) / kPatternPositions)];
}

// Levels 20 apart get the same pattern, and with it the same junction and kind of trees.
const PatternSpec& LevelSet::patternOf(int n) const {
  if (!levelCatalogue().has(n)) throw LevelDataError("no level " + std::to_string(n));
  return patterns[size_t((n - 1) % kPatternPositions)];
}

const LevelSet& levels() {
  // Read once: every reload of the gameplay scene builds from the same checked data.
  static std::optional<LevelSet> set;
  // If loading throws, `set` stays empty and the next call reads the files again. Once filled it
  // is never replaced, so references to its levels stay valid.
  if (!set) set = loadLevels(contentDir() / "levels");
  return *set;
}

}  // namespace content
