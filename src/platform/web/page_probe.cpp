// What the page may ask the running game, for its own scripts and for the browser tests that tap
// controls as a player would: the current scene, where a control is on the screen, and a value a
// component publishes (what the game made of the taps).
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/adsdk/ad_layout.h"
#include "platform/adsdk/screen.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "platform/engine/value.h"
#include "platform/web/web_frontend.h"

namespace {

const char* writeRect(const engine::Rect& r, const engine::Vec2& screen) {
  static char out[160];
  std::snprintf(out, sizeof out, "%g %g %g %g %g %g", r.min.x, r.min.y, r.max.x, r.max.y, screen.x, screen.y);
  return out;
}

engine::ObjectRef findActive(engine::Engine& e, const std::string& name) {
  for (engine::ObjectRef root : e.roots()) {
    engine::Object* r = root.tryGet();
    if (!r) continue;
    engine::ObjectRef found = r->name() == name ? root : r->findDescendant(name);
    if (found && found->activeInHierarchy()) return found;
  }
  return {};
}

}  // namespace

extern "C" {

/// The current scene's name ("" before the first one).
EMSCRIPTEN_KEEPALIVE const char* quorvel_scene() {
  static std::string name;
  engine::Engine* e = web::pageEngine();
  name = e ? e->sceneName() : "";
  return name.c_str();
}

/// The global time scale (0 while the game stands still, e.g. when the page lost focus); -1 before a launch.
EMSCRIPTEN_KEEPALIVE double quorvel_time_scale() {
  engine::Engine* e = web::pageEngine();
  return e ? e->time().scale : -1;
}

/// Whether the game counts the network as reachable (ads and links work): 1 or 0; -1 before a launch.
EMSCRIPTEN_KEEPALIVE int quorvel_reachable() {
  engine::Engine* e = web::pageEngine();
  if (!e) return -1;
  return e->app().reachability == engine::Reachability::NotReachable ? 0 : 1;
}

/// The passing notice on screen now (e.g. what went to the clipboard), "" when none is shown.
EMSCRIPTEN_KEEPALIVE const char* quorvel_notice() {
  static std::string text;
  engine::Engine* e = web::pageEngine();
  text = e && e->app().noticeSeconds > 0 ? e->app().notice : "";
  return text.c_str();
}

/// Frames drawn so far; they stop while the graphics context is lost and go on once it is back.
EMSCRIPTEN_KEEPALIVE int quorvel_frames() { return web::framesDrawn(); }

/// The screen the UI lays out for, as JSON: {"width", "height" (CSS px), "ratio", "touch", "safe": [l, t, r, b]}.
EMSCRIPTEN_KEEPALIVE const char* quorvel_screen() {
  static char out[200];
  engine::Engine* e = web::pageEngine();
  if (!e) return "null";
  const engine::ScreenInfo& s = e->ui().screen();
  std::snprintf(out, sizeof out, "{\"width\":%g,\"height\":%g,\"ratio\":%g,\"touch\":%s,\"safe\":[%g,%g,%g,%g]}",
                s.size.x, s.size.y, s.ratio, s.touch ? "true" : "false", s.safe[0], s.safe[1], s.safe[2], s.safe[3]);
  return out;
}

/// "minX minY maxX maxY screenW screenH" in screen pixels (origin bottom-left) of the active object
/// named `name`, or "" when there is none. "ad:close" names the close control of a shown interstitial.
EMSCRIPTEN_KEEPALIVE const char* quorvel_rect(const char* name) {
  engine::Engine* e = web::pageEngine();
  if (!e || !name) return "";
  const engine::Vec2 screen = e->ui().pixelSize();
  if (std::string(name) == "ad:close") {
    adsdk::Screen* ads = adsdk::screen();
    if (!ads || !ads->interstitialShowing()) return "";
    return writeRect(adsdk::interstitialCloseRect(e->ui()), screen);
  }
  engine::ObjectRef o = findActive(*e, name);
  if (!o) return "";
  return writeRect(e->ui().rectOf(*o), screen);
}

/// The value `field` that the first live component of class `cls` publishes, written for a person
/// ("12.5", "true"), or "" when there is no such component or value.
EMSCRIPTEN_KEEPALIVE const char* quorvel_value(const char* cls, const char* field) {
  static std::string out;
  out.clear();
  engine::Engine* e = web::pageEngine();
  if (!e || !cls || !field) return out.c_str();
  engine::Component* c = e->findComponent(cls);
  if (!c) return out.c_str();
  auto it = c->info().fields.find(field);
  if (it == c->info().fields.end() || !it->second.value) return out.c_str();
  engine::Value v;
  if (e->guard(c, field, [&] { v = it->second.value(*c); })) out = engine::describe(v);
  return out.c_str();
}

}  // extern "C"
