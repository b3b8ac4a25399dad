#include "app/scenario_runner.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "app/headless.h"
#include "app/layout_dump.h"
#include "app/scenario_extensions.h"
#include "content/json_text.h"
#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/ad_network.h"
#include "platform/engine/file_output.h"
#include "platform/engine/frame_tick.h"
#include "platform/engine/null_frontend.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"

namespace app {

namespace {

using content::excerpt;
using content::shortened;
using nlohmann::json;

/// What makes a file malformed; the runner adds the step number.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const std::set<std::string, std::less<>> kSteps = {"wait", "frames", "call",    "press",   "slider", "release",
                                                   "key",  "focus",  "network", "contact", "expect", "layout"};
const std::set<std::string, std::less<>> kTopLevel = {"store",   "preferences", "locale", "reducedMotion",
                                                      "network", "ads",         "steps",  "comment"};
// Absolute, not relative: 100.00005 passes for 100. It widens "min" and "max" as well.
constexpr double kTolerance = 1e-4;
// A day of game at most: longer waits are typing mistakes, and their frame counts would overflow.
constexpr double kMaxWaitSeconds = 86400;
// One day at 60 frames a second: 5184000.
constexpr long long kMaxFrames = 86400LL * 60;
constexpr long long kMaxIndex = std::numeric_limits<int32_t>::max();

// std::tolower is undefined for negative values, which a plain char of a UTF-8 text may hold,
// hence the cast to unsigned char first.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// ---- Names of fields: "Class.field" and "Class.field[i]" ----

struct FieldPath {
  std::string cls;
  std::string field;
  // Empty when the path has no brackets, which is not the same as index 0: fieldObject refuses a
  // missing index on an array and a given one on a single object.
  std::optional<long long> index;
  std::string text() const { return cls + "." + field + (index ? "[" + std::to_string(*index) + "]" : ""); }
};

// Splits at the first dot and takes an index off the end: "Level.cars[12]" gives cls "Level",
// field "cars" and index 12. Throws Malformed for any other shape, so callers get a non-empty
// class and field and an index that is never negative.
FieldPath parsePath(std::string_view s) {
  const std::string quoted = "'" + shortened(s) + "'";
  const size_t dot = s.find('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 >= s.size()) throw Malformed(quoted + " is not Class.field");
  FieldPath p;
  p.cls = std::string(s.substr(0, dot));
  std::string_view f = s.substr(dot + 1);
  if (const size_t br = f.find('['); br != std::string_view::npos) {
    // The last test rejects empty brackets: in "cars[]" br is 4 and the size 6, and 4 + 2 > 5. br
    // == 0 means there is no field name before the bracket.
    if (f.back() != ']' || br == 0 || br + 2 > f.size() - 1) throw Malformed(quoted + " is not Class.field[i]");
    const std::string_view idx = f.substr(br + 1, f.size() - br - 2);
    long long index = 0;
    for (char c : idx) {
      if (!std::isdigit(static_cast<unsigned char>(c))) throw Malformed(quoted + " has a bad index");
      index = index * 10 + (c - '0');
      // Tested after each digit, so index is at most kMaxIndex before the next multiplication by
      // ten and a long row of digits cannot overflow it.
      if (index > kMaxIndex)
        throw Malformed(quoted + " has an index out of range (0 to " + std::to_string(kMaxIndex) + ")");
    }
    p.index = index;
    f = f.substr(0, br);
  }
  p.field = std::string(f);
  return p;
}

// ---- Expected values ----

bool isNumber(const json& j) { return j.is_number() && !j.is_boolean(); }

// Lets through the forms that holds and describeWant can read; both rely on this check having
// passed and do not test the form again.
void checkValueForm(const json& v) {
  if (isNumber(v) || v.is_string() || v.is_boolean()) return;
  if (v.is_object()) {
    // "contains" must stand alone: together with "min" it drops to the loop below, which rejects
    // it as an unknown key.
    if (v.size() == 1 && v.contains("contains") && v["contains"].is_string()) return;
    // An empty object would set no bound at all, so it starts out as not ok.
    bool ok = !v.empty();
    for (auto& [k, x] : v.items())
      if ((k != "min" && k != "max") || !isNumber(x)) ok = false;
    if (ok) return;
  }
  throw Malformed("expected value " + excerpt(v) +
                  " is not a number, string, boolean, {\"min\",\"max\"} or {\"contains\"}");
}

std::string describeWant(const json& v) {
  if (v.is_object()) {
    if (v.contains("contains")) return "containing " + excerpt(v["contains"]);
    if (v.contains("min") && v.contains("max")) return "between " + v["min"].dump() + " and " + v["max"].dump();
    if (v.contains("min")) return "at least " + v["min"].dump();
    // An object that passed checkValueForm and has neither "contains" nor "min" must have "max".
    return "at most " + v["max"].dump();
  }
  return excerpt(v);
}

// A boolean gives nothing, so a found true does not satisfy an expected 1.
std::optional<double> numberOf(const engine::Value& v) {
  if (auto* i = std::get_if<int64_t>(&v)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v)) return *d;
  return std::nullopt;
}

// How a found string is compared with a wanted one. resolve picks it by key: IgnoreCase for
// "scene", Substring for "log", Exact for the others.
enum class Match { Exact, IgnoreCase, Substring };

// The kinds must agree before the values are compared: a wanted number never matches a found
// string, nor a wanted string a found number. A mismatch is an unmet expectation, not an error.
bool holds(const json& want, const engine::Value& found, Match m) {
  const std::string* s = std::get_if<std::string>(&found);
  auto text = [&](std::string x) { return m == Match::IgnoreCase ? lower(std::move(x)) : x; };
  if (isNumber(want)) {
    auto n = numberOf(found);
    return n && std::fabs(*n - want.get<double>()) <= kTolerance;
  }
  if (want.is_boolean()) {
    auto* b = std::get_if<bool>(&found);
    return b && *b == want.get<bool>();
  }
  if (want.is_string()) {
    if (!s) return false;
    // The log is found as one long text, so a plain wanted string only has to occur in it.
    if (m == Match::Substring) return s->find(want.get<std::string>()) != std::string::npos;
    return text(*s) == text(want.get<std::string>());
  }
  // What is left is an object: {"contains"} here, bounds below. The search ignores case only where
  // the key does, as for "scene".
  if (want.contains("contains"))
    return s && text(*s).find(text(want["contains"].get<std::string>())) != std::string::npos;
  auto n = numberOf(found);
  if (!n) return false;
  // Each bound is tested on its own and a missing one sets no limit. With "min" 5, a found 4.99995
  // passes, as the limit is 4.9999.
  if (want.contains("min") && *n < want["min"].get<double>() - kTolerance) return false;
  if (want.contains("max") && *n > want["max"].get<double>() + kTolerance) return false;
  return true;
}

KeyAnswer yes(engine::Value v) { return {true, std::move(v), {}}; }
KeyAnswer no(std::string why) { return {false, {}, std::move(why)}; }

// ---- The run ----

class Runner {
 public:
  // The engine and the output stream are kept by reference and must outlive the runner.
  Runner(engine::Engine& e, engine::Frontend& fe, std::ostream& out)
      : e_(e), tick_(engine::FrameTick::fixedStep(fe, e, kHeadlessFrame)), out_(out) {}

  int failures = 0;

  // Counts and prints but does not throw, so the caller has to return by itself. Step numbers
  // start at 1.
  void fail(size_t step, const std::string& line) {
    ++failures;
    out_ << "step " << step << ": " << line << "\n";
  }

  // Frames go on when the game asks to quit or a window closes: the steps that follow still run.
  void frames(long long n) {
    for (long long i = 0; i < n; ++i) tick_.run();
  }

  void run(size_t n, const json& step) {
    const std::string kind = stepKind(step);
    if (kind == "wait") {
      frames(std::llround(step["wait"].get<double>() / kHeadlessFrame));
    } else if (kind == "frames") {
      frames(step["frames"].get<long long>());
    } else if (kind == "call") {
      call(n, step);
    } else if (kind == "press" || kind == "slider" || kind == "release") {
      control(n, kind, step);
    } else if (kind == "layout") {
      // What is on screen now, for a person or a script to look at (docs/scenarios.md has the form).
      const std::string file = step["layout"].get<std::string>();
      const json doc = layoutJson(layoutSnapshot(e_));
      // One element a line: easy to read and to compare between runs.
      std::string text = "{\"screen\": " + doc["screen"].dump() + ",\n \"elements\": [";
      for (size_t i = 0; i < doc["elements"].size(); ++i) text += (i ? ",\n  " : "\n  ") + doc["elements"][i].dump();
      text += "\n]}\n";
      try {
        engine::writeWholeFile(file, text);
      } catch (const std::runtime_error& err) {
        fail(n, std::string("layout: ") + err.what());
      }
    } else if (kind == "key") {
      const std::string k = step["key"].get<std::string>();
      e_.input().pressKey(k);
      frames(1);
      e_.input().releaseKey(k);
    } else if (kind == "focus") {
      e_.setFocus(step["focus"].get<bool>());
    } else if (kind == "network") {
      e_.app().reachability = step["network"].get<bool>() ? engine::Reachability::ReachableViaLocalAreaNetwork
                                                          : engine::Reachability::NotReachable;
    } else if (kind == "contact") {
      contact(n, step["contact"]);
    } else if (kind == "expect") {
      for (auto& [key, want] : step["expect"].items()) expect(n, key, want);
    } else {
      (*findScenarioStep(kind))(e_, step);
    }
  }

  /// The component a step addresses by class name.
  engine::Component* component(const std::string& cls, std::string& problem) {
    // A live component is preferred even while an expectation is read; the wider search is only a
    // fallback then. Steps that act, such as "call" and "press", do not get it.
    engine::Component* c = e_.findComponent(cls);
    // Reading may look at an inactive object's components too: a paused or failed level holds its
    // train root inactive, and what it holds is still there to read.
    if (!c && reading_) c = anyComponent(cls);
    if (!c) problem = "no live, enabled " + cls + " component in scene '" + e_.sceneName() + "'";
    return c;
  }

  /// The first component of the class on any live object, active or not, in hierarchy order.
  engine::Component* anyComponent(const std::string& cls) {
    // Depth first with a stack of its own. Roots and children are pushed in reverse, so the first
    // one is popped first: for A and B, all that lies below A is visited before B.
    std::vector<engine::ObjectRef> stack;
    const auto roots = e_.roots();
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
      engine::Object* o = stack.back().tryGet();
      stack.pop_back();
      if (!o) continue;
      if (engine::Component* c = o->findByClass(cls)) return c;
      const auto& kids = o->children();
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
  }

  // Names from the root down, such as "Canvas/Panel/Button", for telling what covered a press.
  static std::string pathOf(const engine::Object& o) {
    std::string path = o.name();
    for (engine::Object* p = o.parent().tryGet(); p; p = p->parent().tryGet()) path = p->name() + "/" + path;
    return path;
  }

  /// The object that the field of a path refers to.
  engine::Object* fieldObject(const FieldPath& p, std::string& problem) {
    // Each way this can end without an object sets its own problem text, which the caller puts in
    // the failing step's line; a null return therefore comes with a reason.
    engine::Component* c = component(p.cls, problem);
    if (!c) return nullptr;
    auto it = c->info().fields.find(p.field);
    if (it == c->info().fields.end()) {
      problem = p.cls + " publishes no field '" + p.field + "'";
      return nullptr;
    }
    const engine::FieldInfo& f = it->second;
    if (!f.objects) {
      problem = p.cls + "." + p.field + " is a value, not an object";
      return nullptr;
    }
    std::vector<engine::ObjectRef> objs;
    // The field is read under guard, so a fault in the reader becomes the problem of this step and
    // the run continues.
    if (!e_.guard(c, p.field, [&] { objs = f.objects(*c); })) {
      problem = "reading " + p.cls + "." + p.field + " faulted";
      return nullptr;
    }
    engine::ObjectRef r;
    if (f.isArray) {
      // An array needs an index and a single object refuses one, so a path does not quietly fall
      // back to the first element.
      if (!p.index) {
        problem = p.cls + "." + p.field + " is an array: name an element as " + p.cls + "." + p.field + "[i]";
        return nullptr;
      }
      // With 3 elements the indices 0 to 2 pass. There is no lower test, as parsePath accepts
      // digits only.
      if (*p.index >= static_cast<long long>(objs.size())) {
        problem = p.cls + "." + p.field + " has " + std::to_string(objs.size()) + " elements";
        return nullptr;
      }
      r = objs[static_cast<size_t>(*p.index)];
    } else {
      if (p.index) {
        problem = p.cls + "." + p.field + " is not an array";
        return nullptr;
      }
      // A field with nothing in it gives an empty reference, which is reported below in the same
      // way as a destroyed object.
      r = objs.empty() ? engine::ObjectRef{} : objs[0];
    }
    engine::Object* o = r.tryGet();
    if (!o) problem = p.text() + " refers to no object (empty or destroyed)";
    return o;
  }

  template <class T>
  static T* onOrBelow(engine::Object& o) {
    // The object itself wins, then the first child with everything below it, before the second
    // child is looked at. Inactive objects are searched too.
    if (T* t = o.find<T>()) return t;
    for (engine::ObjectRef k : o.children())
      if (engine::Object* ko = k.tryGet())
        if (T* t = onOrBelow<T>(*ko)) return t;
    return nullptr;
  }

  void call(size_t n, const json& step) {
    const std::string what = step["call"].get<std::string>();
    const size_t dot = what.find('.');
    // check has made sure of a dot with text on both sides. The split is at the first dot, so the
    // operation's name may contain more.
    const std::string cls = what.substr(0, dot), op = what.substr(dot + 1);
    engine::Args args;
    if (step.contains("args"))
      for (const json& a : step["args"]) {
        // Integers are tested before numbers in general, because is_number holds for them too:
        // otherwise 3 would reach the operation as 3.0.
        if (a.is_boolean())
          args.emplace_back(a.get<bool>());
        else if (a.is_number_integer())
          args.emplace_back(a.get<int64_t>());
        else if (a.is_number())
          args.emplace_back(a.get<double>());
        else
          args.emplace_back(a.get<std::string>());
      }
    std::string problem;
    engine::Component* c = component(cls, problem);
    if (!c) return fail(n, "call " + what + ": " + problem);
    // Looked up before the call, so a misspelt operation fails the step instead of counting as a
    // fault of the game.
    if (!c->info().ops.count(op)) return fail(n, "call " + what + ": " + cls + " publishes no operation '" + op + "'");
    // A fault inside the operation is the game's business: logged, the run goes on.
    e_.guard(c, op, [&] { c->call(op, args); });
  }

  // Shared by three steps: kind is both the action and the key under which the step holds the
  // control's path.
  void control(size_t n, const std::string& kind, const json& step) {
    const std::string name = step[kind].get<std::string>();
    std::string problem;
    engine::Object* o = fieldObject(parsePath(name), problem);
    if (!o) return fail(n, kind + " " + name + ": " + problem);
    // Like a player's finger: nothing happens on an inactive control or one that takes no touch; a
    // control on another page of a paged list is paged to first, as a player would.
    if (kind != "release") e_.ui().reveal(o->ref());
    if (kind == "press")
      press(n, name, *o);
    else if (kind == "slider")
      e_.ui().dragSlider(o->ref(), step["value"].get<float>());
    else
      e_.ui().releaseSlider(o->ref());
  }

  /// A tap at the centre of the control: it lands on an ad drawn there, else on whatever the UI's hit test
  /// finds on top there.
  void press(size_t n, const std::string& name, engine::Object& o) {
    if (!o.activeInHierarchy() || !takesTouch(o)) return;
    engine::Ui& ui = e_.ui();
    const engine::Vec2 c = ui.rectOf(o).center();
    const engine::Vec2 screen = ui.pixelSize();
    char at[64];
    std::snprintf(at, sizeof at, "(%.0f, %.0f)", c.x, c.y);
    if (c.x < 0 || c.y < 0 || c.x > screen.x || c.y > screen.y)
      return fail(n, "press " + name + ": its centre " + at + " lies off the screen; nothing pressed");
    // The ads see a tap before the UI does, as on the device.
    if (const std::string ad = adsdk::adUnder(c, ui); !ad.empty())
      return fail(n,
                  "press " + name + ": covered: a tap at its centre " + at + " lands on " + ad + "; nothing pressed");
    engine::Object* top = ui.hitTest(c).tryGet();
    // Nothing there takes the tap (a panel that takes no presses, say): as for a player, nothing happens.
    if (!top) return;
    for (engine::Object* a = top; a; a = a->parent().tryGet())
      if (a == &o) {
        ui.click(o.ref());
        return;
      }
    fail(n, "press " + name + ": covered: a tap at its centre " + at + " lands on '" + pathOf(*top) +
                "'; nothing pressed");
  }

  /// Whether the object or one of its children is a touch target, as a press needs.
  static bool takesTouch(const engine::Object& o) {
    // A target is an image that asks for touches. The object's own and those of its direct
    // children count; deeper ones do not.
    auto target = [](const engine::Object& x) {
      const auto* img = x.find<engine::UiImage>();
      return img && img->touchTarget;
    };
    if (target(o)) return true;
    for (engine::ObjectRef k : o.children())
      if (engine::Object* ko = k.tryGet(); ko && target(*ko)) return true;
    return false;
  }

  /// The train root: LevelManager.player in the gameplay scene, else the object of the first
  /// locomotive (its own rigid body, or the nearest one above it). Inactive ones count.
  engine::Object* trainRoot(std::string& problem) {
    // Only whether the component exists matters here, so its problem text is dropped and a message
    // about the train is given instead.
    std::string ignored;
    // Once a LevelManager is found its player field decides alone: when that is empty, the problem
    // is reported and no locomotive is tried.
    if (component("LevelManager", ignored)) return fieldObject({"LevelManager", "player", std::nullopt}, problem);
    engine::Component* loco = component("Locomotive", ignored);
    if (!loco) {
      problem = "no train in scene '" + e_.sceneName() + "' (no LevelManager and no Locomotive)";
      return nullptr;
    }
    return &loco->object();
  }

  /// The train: the object of the first live locomotive.
  engine::Object* train(std::string& problem) {
    // Asks the engine directly rather than through component(), so a locomotive on an inactive
    // object can never be the one that touches a zone.
    engine::Component* loco = e_.findComponent("Locomotive");
    if (!loco) {
      problem = "no train in scene '" + e_.sceneName() + "' (no live Locomotive)";
      return nullptr;
    }
    return &loco->object();
  }

  // Gives the trigger collider kept under key and creates it on first use. An "exit" therefore
  // comes from the same collider as the "enter" before it, which game code that remembers its
  // contacts may compare.
  engine::Collider* zone(const std::string& key, const std::string& tag, const engine::Object& near) {
    engine::ObjectRef& z = zones_[key];
    // A zone whose object has been destroyed, say by a change of scene, is made anew. The position
    // is taken from near at creation only and does not follow it afterwards.
    if (!z.alive()) {
      z = e_.createObject("scenario zone " + tag);
      z->setTag(tag);
      z->setPosition(near.position());
      auto& col = z->add<engine::Collider>();
      col.isTrigger = true;
      col.simulated = false;  // only this runner's contacts reach it
    }
    return &z->get<engine::Collider>();
  }

  // Raises a trigger contact by hand instead of moving anything. Without "into" the train touches
  // a zone that has the tag; with it, a zone with the tag touches the object of the named class.
  void contact(size_t n, const json& c) {
    const std::string tag = c["tag"].get<std::string>();
    const bool enter = c["phase"].get<std::string>() == "enter";
    const std::string what = "contact " + tag + " " + c["phase"].get<std::string>();
    std::string problem;
    if (c.contains("into")) {
      const std::string cls = c["into"].get<std::string>();
      engine::Component* comp = component(cls, problem);
      if (!comp) return fail(n, what + " into " + cls + ": " + problem);
      // The collider may sit on a child of the component's object, so the search goes downwards
      // from there.
      engine::Collider* target = onOrBelow<engine::Collider>(comp->object());
      if (!target) return fail(n, what + " into " + cls + ": the " + cls + " object has no collider");
      // The class is part of the key, so the same tag used on two classes gives two zones, both
      // apart from the train's own. The newline keeps the two parts from running together.
      engine::Collider* z = zone(tag + "\n" + cls, tag, target->object());
      // The zone is the first argument here and the train is the first one below: the order tells
      // which side is the visitor.
      e_.physics().raise(*z, *target, enter);
      return;
    }
    engine::Object* t = train(problem);
    if (!t) return fail(n, what + ": " + problem);
    engine::Collider* tc = onOrBelow<engine::Collider>(*t);
    if (!tc) return fail(n, what + ": the train has no collider");
    engine::Collider* z = zone(tag, tag, *t);
    e_.physics().raise(*tc, *z, enter);
  }

  KeyAnswer resolve(const std::string& key, Match& m) {
    m = Match::Exact;
    std::string_view rest;
    if (const KeyResolver* r = findScenarioKey(key, rest)) return (*r)(e_, rest);
    if (key == "scene") {
      m = Match::IgnoreCase;
      return yes(e_.sceneName());
    }
    if (key == "timeScale") return yes(e_.time().scale);
    if (key == "volume") return yes(static_cast<double>(e_.audio().volume));
    if (key == "audioPaused") return yes(e_.audio().paused);
    if (key == "opened") return yes(e_.app().lastOpened());
    if (key == "quit") return yes(e_.app().quitRequested());
    if (key == "log") {
      m = Match::Substring;
      std::string all;
      for (auto& l : e_.app().log.lines()) all += l + "\n";
      return yes(all);
    }
    if (key.starts_with("store.")) return yes(static_cast<int64_t>(e_.store().read(key.substr(6))));
    if (key.starts_with("records.")) return yes(static_cast<int64_t>(e_.records().read(key.substr(8))));
    if (key == "kinematic") {
      std::string problem;
      engine::Object* t = trainRoot(problem);
      if (!t) return no(problem);
      for (engine::Object* o = t; o; o = o->parent().tryGet())
        if (auto* b = o->find<engine::RigidBody>()) return yes(b->isKinematic);
      return no("the train has no rigid body");
    }
    std::string problem;
    if (key.starts_with("value.")) {
      const FieldPath p = parsePath(key.substr(6));
      engine::Component* c = component(p.cls, problem);
      if (!c) return no(problem);
      auto it = c->info().fields.find(p.field);
      if (it == c->info().fields.end() || !it->second.value) return no(p.cls + " publishes no value '" + p.field + "'");
      engine::Value v;
      if (!e_.guard(c, p.field, [&] { v = it->second.value(*c); })) return no("reading " + p.text() + " faulted");
      return yes(v);
    }
    const size_t dot = key.find('.');
    const std::string kind = key.substr(0, dot);
    engine::Object* o = fieldObject(parsePath(key.substr(dot + 1)), problem);
    if (!o) return no(problem);
    if (kind == "active") return yes(o->activeSelf());
    if (kind == "text") {
      if (auto* t = onOrBelow<engine::UiText>(*o)) return yes(t->text);
      return no("'" + o->name() + "' shows no text");
    }
    if (auto* s = onOrBelow<engine::UiSlider>(*o)) return yes(static_cast<double>(s->value));
    return no("'" + o->name() + "' is not a slider");
  }

  void expect(size_t n, const std::string& key, const json& want) {
    Match m = Match::Exact;
    KeyAnswer a;
    reading_ = true;
    // Clears the flag on each way out, the rethrow included. If it stayed set, later "call" and
    // "press" steps would find components on inactive objects.
    struct Done {
      bool& flag;
      ~Done() { flag = false; }
    } done{reading_};
    // std::invalid_argument is also a std::exception, so it has to be caught first to reach
    // runScenarioText, which ends the run with 2. Other exceptions count as a value that was not
    // found.
    try {
      a = resolve(key, m);
    } catch (const std::invalid_argument&) {
      throw;  // the key itself is malformed
    } catch (const std::exception& ex) {
      a = no(std::string("reading it failed: ") + ex.what());
    }
    const std::string shownKey = shortened(key);
    if (!a.exists)
      return fail(n, "expect " + shownKey + ": expected " + describeWant(want) + ", found nothing (" + a.problem + ")");
    if (holds(want, a.value, m)) return;
    std::string found = shortened(engine::describe(a.value), 4 * content::kExcerptChars);
    // The whole log would swamp the report, so the line gives its size and its last entry. The
    // count of dropped lines matters: the wanted text may have been in one of them.
    if (key == "log") {
      const auto& lines = e_.app().log.lines();
      const size_t older = e_.app().log.dropped();
      found = "not in the debug log (" + std::to_string(lines.size()) + " lines" +
              (older ? " kept, " + std::to_string(older) + " older ones dropped" : std::string()) +
              (lines.empty() ? std::string(")") : ", last: \"" + shortened(lines.back()) + "\")");
    }
    fail(n, "expect " + shownKey + ": expected " + describeWant(want) + ", found " + found);
  }

  // ---- Checking the file before the launch ----

  static std::string stepKind(const json& step) {
    // Built-in names are looked for in the whole step before registered ones. In {"args": [1],
    // "call": "A.b"} the key "args" is passed over and "call" found. With two kinds in one step
    // the alphabetically first wins, and checkKeys then rejects the other.
    for (auto& [k, v] : step.items())
      if (kSteps.count(k)) return k;
    for (auto& [k, v] : step.items())
      if (findScenarioStep(k)) return k;
    return {};
  }

  // "comment" is allowed everywhere this is used, also inside the object of a "contact".
  static void checkKeys(const json& step, std::initializer_list<const char*> allowed) {
    for (auto& [k, v] : step.items()) {
      bool ok = k == "comment";
      for (const char* a : allowed) ok = ok || k == a;
      if (!ok) throw Malformed("unexpected \"" + shortened(k) + "\" in this step");
    }
  }

  static std::string need(const json& step, const char* key) {
    if (!step.contains(key) || !step[key].is_string() || step[key].get<std::string>().empty())
      throw Malformed(std::string("\"") + key + "\" needs a non-empty string");
    return step[key].get<std::string>();
  }

  static void checkExpectKey(const std::string& key) {
    std::string_view rest;
    if (findScenarioKey(key, rest)) return;
    static const std::set<std::string, std::less<>> plain = {"scene", "timeScale", "volume",    "audioPaused",
                                                             "log",   "opened",    "kinematic", "quit"};
    if (plain.count(key)) return;
    if (key.starts_with("store.")) {
      if (key.size() == 6) throw Malformed("\"store.\" names no key");
      return;
    }
    if (key.starts_with("records.")) {
      if (key.size() == 8) throw Malformed("\"records.\" names no key");
      return;
    }
    for (const char* prefix : {"active.", "text.", "slider.", "value."})
      if (key.starts_with(prefix)) {
        parsePath(std::string_view(key).substr(std::string_view(prefix).size()));
        return;
      }
    throw Malformed("unknown expectation key \"" + shortened(key) + "\"");
  }

  // Static because it runs before there is a Game: it can judge the form of a step, but not
  // whether its classes and fields exist.
  static void check(const json& step) {
    if (!step.is_object() || step.empty()) throw Malformed("a step is an object such as {\"wait\": 1}");
    const std::string kind = stepKind(step);
    if (kind.empty()) {
      std::string keys;
      for (auto& [k, v] : step.items()) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
      throw Malformed("unknown step " + shortened(keys));
    }
    const json& v = step[kind];
    if (kind == "wait") {
      checkKeys(step, {"wait"});
      if (!isNumber(v) || v.get<double>() < 0 || v.get<double>() > kMaxWaitSeconds)
        throw Malformed("\"wait\" needs a number of seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)) +
                        ", not " + excerpt(v));
    } else if (kind == "frames") {
      checkKeys(step, {"frames"});
      const std::optional<int64_t> count = content::wholeNumber(v);
      if (!count || *count < 0 || *count > kMaxFrames)
        throw Malformed("\"frames\" needs a whole number from 0 to " + std::to_string(kMaxFrames) + ", not " +
                        excerpt(v));
    } else if (kind == "call") {
      checkKeys(step, {"call", "args"});
      const std::string s = need(step, "call");
      const size_t dot = s.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == s.size())
        throw Malformed("\"call\" needs \"Class.operation\", not \"" + shortened(s) + "\"");
      if (step.contains("args")) {
        if (!step["args"].is_array()) throw Malformed("\"args\" needs an array");
        // JSON can hold integers above the signed 64-bit range, such as 9223372036854775808. They
        // are refused here because call reads integers as int64_t.
        for (const json& a : step["args"])
          if (!a.is_number() && !a.is_string() && !a.is_boolean())
            throw Malformed("argument " + excerpt(a) + " is not a number, string or boolean");
          else if (a.is_number_integer() && !content::wholeNumber(a))
            throw Malformed("argument " + excerpt(a) + " is out of range (a signed 64-bit integer)");
      }
    } else if (kind == "layout") {
      checkKeys(step, {"layout"});
      need(step, "layout");
    } else if (kind == "press" || kind == "release") {
      checkKeys(step, {kind.c_str()});
      parsePath(need(step, kind.c_str()));
    } else if (kind == "slider") {
      checkKeys(step, {"slider", "value"});
      parsePath(need(step, "slider"));
      if (!step.contains("value") || !isNumber(step["value"])) throw Malformed("\"slider\" needs a number \"value\"");
      // control narrows the value to float, and a double beyond the range of float, such as 1e39,
      // has no defined result there.
      if (std::fabs(step["value"].get<double>()) > std::numeric_limits<float>::max())
        throw Malformed("\"value\" " + excerpt(step["value"]) + " is out of range for a slider");
    } else if (kind == "key") {
      checkKeys(step, {"key"});
      need(step, "key");
    } else if (kind == "focus" || kind == "network") {
      checkKeys(step, {kind.c_str()});
      if (!v.is_boolean()) throw Malformed("\"" + kind + "\" needs true or false");
    } else if (kind == "contact") {
      checkKeys(step, {"contact"});
      if (!v.is_object()) throw Malformed("\"contact\" needs {\"tag\": T, \"phase\": \"enter\"|\"exit\"}");
      // The inner object has its own list of keys, so a misspelt "into" is reported instead of
      // turning the step into a contact with the train.
      checkKeys(v, {"tag", "phase", "into"});
      need(v, "tag");
      const std::string phase = need(v, "phase");
      if (phase != "enter" && phase != "exit")
        throw Malformed("\"phase\" is \"enter\" or \"exit\", not \"" + shortened(phase) + "\"");
      if (v.contains("into")) need(v, "into");
    } else if (kind == "expect") {
      checkKeys(step, {"expect"});
      if (!v.is_object() || v.empty()) throw Malformed("\"expect\" needs an object of keys and values");
      for (auto& [key, want] : v.items()) {
        checkExpectKey(key);
        checkValueForm(want);
      }
    }
    // Steps of other modules check their own form when they run.
  }

 private:
  engine::Engine& e_;
  engine::FrameTick tick_;
  std::ostream& out_;
  // References only, by the key zone() is given; an entry may outlive its object and is then
  // filled again.
  std::map<std::string, engine::ObjectRef> zones_;
  // Set by expect alone, for as long as it reads one key.
  bool reading_ = false;  // an expectation is being read: inactive objects' components count
};

}  // namespace

int runScenarioText(const std::string& text, const std::string& name, LaunchOptions opts, std::ostream& out,
                    std::ostream& err, const ScenarioHooks* hooks) {
  registerScenarioExtensions();
  auto malformed = [&](const std::string& what) {
    err << "scenario " << name << ": " << what << "\n";
    return 2;
  };
  json doc;
  try {
    doc = content::parseJsonText(text);
  } catch (const content::JsonTextError& e) {
    return malformed(e.what());
  }
  if (!doc.is_object()) return malformed("the top level is not an object");
  for (auto& [k, v] : doc.items())
    if (!kTopLevel.count(k)) return malformed("unknown top-level key \"" + shortened(k) + "\"");
  if (doc.contains("store")) {
    if (!doc["store"].is_object()) return malformed("\"store\" needs an object of keys and integers");
    for (auto& [k, v] : doc["store"].items()) {
      const std::optional<int64_t> value = content::wholeNumber(v);
      if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return malformed("store key \"" + shortened(k) + "\" needs a 32-bit integer, not " + excerpt(v));
      opts.seed[k] = static_cast<int32_t>(*value);
    }
  }
  if (doc.contains("preferences")) {
    if (!doc["preferences"].is_object()) return malformed("\"preferences\" needs an object of keys and integers");
    for (auto& [k, v] : doc["preferences"].items()) {
      const std::optional<int64_t> value = content::wholeNumber(v);
      if (!value || *value < std::numeric_limits<int32_t>::min() || *value > std::numeric_limits<int32_t>::max())
        return malformed("preferences key \"" + shortened(k) + "\" needs a 32-bit integer, not " + excerpt(v));
      opts.preferenceSeed[k] = static_cast<int32_t>(*value);
    }
  }
  if (doc.contains("locale")) {
    if (!doc["locale"].is_string()) return malformed("\"locale\" needs a text such as \"de_DE.UTF-8\"");
    opts.locale = doc["locale"].get<std::string>();
  }
  if (doc.contains("reducedMotion")) {
    if (!doc["reducedMotion"].is_boolean()) return malformed("\"reducedMotion\" needs true or false");
    opts.prefersReducedMotion = doc["reducedMotion"].get<bool>();
  }
  if (doc.contains("network")) {
    if (!doc["network"].is_boolean()) return malformed("\"network\" needs true or false");
    opts.network = doc["network"].get<bool>();
  }
  if (doc.contains("ads")) {
    if (!doc["ads"].is_string()) return malformed("\"ads\" needs a mode name");
    opts.adsMode = doc["ads"].get<std::string>();
    if (!adsdk::parseNetworkMode(opts.adsMode))
      return malformed("\"ads\": unknown mode \"" + shortened(opts.adsMode) +
                       "\" (known modes: " + adsdk::knownModes() + ")");
  }
  json steps = doc.contains("steps") ? doc["steps"] : json::array();
  if (!steps.is_array()) return malformed("\"steps\" needs an array");
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      Runner::check(steps[i]);
    } catch (const Malformed& e) {
      return malformed("step " + std::to_string(i + 1) + ": " + e.what());
    }
  }

  // A player's launch: headless, on its own store unless a folder was named.
  opts.headless = true;
  if (!opts.dataDir) opts.temporaryStore = true;
  std::unique_ptr<Game> game;
  try {
    game = std::make_unique<Game>(opts);
  } catch (const std::exception& e) {
    err << "scenario " << name << ": the game did not launch: " << e.what() << "\n";
    return 1;
  }
  engine::NullFrontend headless;
  engine::Frontend& fe = hooks && hooks->frontend ? *hooks->frontend : headless;
  fe.attach(game->engine());
  Runner runner(game->engine(), fe, out);
  for (size_t i = 0; i < steps.size(); ++i) {
    try {
      runner.run(i + 1, steps[i]);
    } catch (const Malformed& e) {
      return malformed("step " + std::to_string(i + 1) + ": " + e.what());
    } catch (const std::invalid_argument& e) {
      return malformed("step " + std::to_string(i + 1) + ": " + e.what());
    } catch (const std::exception& e) {
      // A fault that escaped the game is a failing run, not a crash.
      runner.fail(i + 1, std::string("failed: ") + e.what());
    }
  }
  if (hooks && hooks->finished)
    if (const int rc = hooks->finished(*game)) return rc;
  return runner.failures ? 1 : 0;
}

namespace {

// A scenario is a small data file: one past the cap (or /dev/zero) stops before it fills memory.
constexpr size_t kMaxScenarioBytes = 4 << 20;

int runFile(const std::string& path, LaunchOptions opts, const ScenarioHooks* hooks) {
  std::string text;
  try {
    text = content::readTextFile(path, kMaxScenarioBytes);
  } catch (const content::JsonTextError& e) {
    std::cerr << "scenario " << path << ": " << e.what() << "\n";
    return 2;
  }
  const int rc = runScenarioText(text, path, std::move(opts), std::cout, std::cerr, hooks);
  std::cout.flush();
  return rc;
}

}  // namespace

int runScenarioFile(const std::string& path, LaunchOptions opts) { return runFile(path, std::move(opts), nullptr); }

int runScenarioFile(const std::string& path, LaunchOptions opts, const ScenarioHooks& hooks) {
  return runFile(path, std::move(opts), &hooks);
}

}  // namespace app
