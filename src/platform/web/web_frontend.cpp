// Everything the browser hands the game arrives as page events between animation frames; each is put
// into the engine at once, as the desktop's window callbacks do during its event poll. Every finger is a
// pointer of its own (the first one is the primary pointer, as the mouse is) and is in the engine's touch
// list; the browser's emulated mouse events that would follow a touch are cancelled, so a tap is one press.
// Presses, moves and releases go through the pointer router, so a tap on an ad is the ad's.
#include "platform/web/web_frontend.h"

#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "platform/adsdk/ad_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/pointer_router.h"
#include "platform/engine/ui.h"
#include "platform/render/frame_output.h"
#include "platform/web/indexed_db_store.h"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";
// Phones report 3 or more device pixels per CSS pixel; beyond 2 the software cost grows and the eye gains little.
constexpr double kMaxPixelRatio = 2.0;

// The bodies are JavaScript, which the formatter would break.
// clang-format off
// A phone or tablet: touch is the main pointer. A laptop with a touch screen still has the mouse first.
EM_JS(int, qv_touch_first, (), { return window.quorvelPage && quorvelPage.touchFirst() ? 1 : 0; });
// Bumped by the page on every resize or rotation: the safe area is read again then.
EM_JS(int, qv_layout_serial, (), { return window.quorvelPage ? quorvelPage.layoutSerial() : 0; });
EM_JS(void, qv_safe_area, (float* out), {
  var a = window.quorvelPage ? quorvelPage.safeArea() : [0, 0, 0, 0];
  for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = a[i];
});
// The language is written into `out` (at most `size` bytes with its end).
EM_JS(void, qv_locale, (char* out, int size), { stringToUTF8(String(navigator.language || ""), out, size); });
EM_JS(int, qv_reduced_motion, (), {
  return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
EM_JS(void, qv_set_driving, (int on), { if (window.quorvelPage) quorvelPage.setDriving(on !== 0); });
EM_JS(void, qv_vibrate, (int ms), { if (window.quorvelPage) quorvelPage.vibrate(ms); });
EM_JS(int, qv_can_vibrate, (), { return window.quorvelPage && quorvelPage.canVibrate() ? 1 : 0; });
// The page is hidden or the turn-sideways notice covers it: the player cannot see the game.
EM_JS(int, qv_page_held, (), { return window.quorvelPage && quorvelPage.held() ? 1 : 0; });
// The page follows the browser's online and offline events; without it, what the browser says now.
EM_JS(int, qv_online, (), {
  if (window.quorvelPage) return quorvelPage.online() ? 1 : 0;
  return navigator.onLine === false ? 0 : 1;
});

// Only http and https addresses leave the game, in a new tab that cannot reach back into the page. The
// game's own pages (a bare name such as "privacy.html") are pages of this site, beside the game's page.
EM_JS(void, qv_copy, (const char* text), { if (window.quorvelPage) quorvelPage.copy(UTF8ToString(text)); });

EM_JS(void, qv_open_url, (const char* url), {
  var u;
  try { u = new URL(UTF8ToString(url), document.baseURI); } catch (e) { u = null; }
  if (!u || !/^https?:$/.test(u.protocol)) { console.warn("open: not a web address: " + UTF8ToString(url)); return; }
  window.open(u.href, "_blank", "noopener");
});

EM_JS(void, qv_show_message, (const char* text), {
  if (window.quorvelPage) { quorvelPage.say(UTF8ToString(text)); return; }
  var s = document.getElementById("status");
  if (s) { s.textContent = UTF8ToString(text); s.style.display = "flex"; }
});
// The page's own texts (loading, the turn notice, a lost screen) follow the language the game speaks.
EM_JS(void, qv_page_language, (const char* code), { if (window.quorvelPage) quorvelPage.setLanguage(UTF8ToString(code)); });

// A start-up moment for the page's record of where the time goes (window.quorvel.startupMs); quoted
// names, which the minifier leaves as the page wrote them.
EM_JS(void, qv_mark, (const char* name), {
  var q = window["quorvel"];
  if (q && q["startupMs"]) q["startupMs"][UTF8ToString(name)] = performance.now();
});

EM_JS(void, qv_page_running, (), {
  if (window.quorvelPage) quorvelPage.running();
  else document.body.dataset["game"] = "running";
});
// clang-format on

int drawnFrames = 0;
engine::Engine* attachedEngine = nullptr;  // the one the page runs (pageEngine)
uint32_t attachedSlot = 0;

struct CanvasSize {
  double cssW = 0, cssH = 0, ratio = 1;
  int w = 0, h = 0;  // device pixels
};

CanvasSize canvasSize() {
  CanvasSize c;
  emscripten_get_element_css_size(kCanvas, &c.cssW, &c.cssH);
  c.ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
  c.w = static_cast<int>(std::lround(c.cssW * c.ratio));
  c.h = static_cast<int>(std::lround(c.cssH * c.ratio));
  return c;
}

class WebFrontend final : public engine::Frontend {
 public:
  /// `w` x `h`: the size the canvas was given before the context was made.
  WebFrontend(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx, int w, int h) : ctx_(ctx), fbW_(w), fbH_(h) {
    emscripten_set_mousedown_callback(kCanvas, this, true, &WebFrontend::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebFrontend::onMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebFrontend::onMouse);
    emscripten_set_touchstart_callback(kCanvas, this, true, &WebFrontend::onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, true, &WebFrontend::onTouch);
    emscripten_set_touchend_callback(kCanvas, this, true, &WebFrontend::onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, true, &WebFrontend::onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebFrontend::onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebFrontend::onKey);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebFrontend::onFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebFrontend::onFocus);
    emscripten_set_visibilitychange_callback(this, true, &WebFrontend::onVisibility);
    emscripten_set_webglcontextlost_callback(kCanvas, this, true, &WebFrontend::onContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, this, true, &WebFrontend::onContextRestored);
  }

  ~WebFrontend() override {
    if (attachedEngine == engine_) attachedEngine = nullptr;
    if (engine_ && engine::Engine::ofSlot(engineSlot_) == engine_) {
      engine_->drawHook = nullptr;
      engine_->app().opener = nullptr;
      engine_->app().clipboard = nullptr;
      engine_->app().drivingChanged = nullptr;
      engine_->app().vibrator = nullptr;
    }
    output_.reset();
    emscripten_webgl_destroy_context(ctx_);
  }

  void attach(engine::Engine& e) override {
    qv_mark("game");  // the game made and its first scene loaded
    engine_ = &e;
    engineSlot_ = e.slot();
    attachedEngine = &e;
    attachedSlot = e.slot();
    touchFirst_ = qv_touch_first() != 0;
    qv_safe_area(safe_);
    // A phone's browser is a mobile platform: the game shows its touch controls there.
    e.app().platform = touchFirst_ ? engine::PlatformKind::Mobile : engine::PlatformKind::Desktop;
    e.app().opener = [](const std::string& url) { qv_open_url(url.c_str()); };
    e.app().clipboard = [](const std::string& text) { qv_copy(text.c_str()); };
    e.app().drivingChanged = [](bool on) { qv_set_driving(on ? 1 : 0); };
    e.app().canVibrate = qv_can_vibrate() != 0;
    if (e.app().canVibrate) e.app().vibrator = [](int ms) { qv_vibrate(ms); };
    online_ = qv_online() != 0;
    updateScreen();
    // As in the window: the 3D shaders compile when a camera first looks (the splash has none), and the
    // sound opens once the first frame is out.
    output_.create(e, false);
    output_.multisample(4);
    output_.renderScale().adapt();
    qv_mark("renderer");
    e.drawHook = [this] { drawStep(); };
  }

  bool pollEvents(engine::Engine& e) override {
    if (drewOnce_ && !announced_) {
      announced_ = true;
      qv_page_running();
      output_.openSound(e);
    }
    updateScreen();
    followHold();
    followNetwork(e);
    followLanguage(e);
    handOverTouches(e);
    if (web::transactionFailedSinceLastCall()) flushStores(e);
    return true;
  }

  double seconds() override { return emscripten_get_now() / 1000.0; }

  bool saveScreenshot(const std::string&) override { return false; }  // the page itself can be captured

  // The browser shows the canvas once the animation frame's callback returns.
  void present() override {}

 private:
  struct Finger {
    engine::Vec2 position{0, 0};
    engine::Vec2 delta{0, 0};
    engine::Touch::Phase phase = engine::Touch::Phase::Began;
    bool reported = false;  // seen by the game at least once in its current phase
    bool ended = false;
    int pointer = engine::Input::kPrimaryPointer;
  };

  static WebFrontend& self(void* p) { return *static_cast<WebFrontend*>(p); }

  void followLanguage(engine::Engine& e) {
    if (e.strings().language() == language_) return;
    language_ = e.strings().language();
    qv_page_language(language_.c_str());
  }

  void updateScreen() {
    const CanvasSize c = canvasSize();
    if (c.w > 0 && c.h > 0 && (c.w != fbW_ || c.h != fbH_)) emscripten_set_canvas_element_size(kCanvas, c.w, c.h);
    fbW_ = c.w;
    fbH_ = c.h;
    pixelScale_ = c.ratio;
    if (engine_ && fbW_ > 0 && fbH_ > 0) {
      engine::ScreenInfo s = engine_->ui().window();
      s.size = {static_cast<float>(c.cssW), static_cast<float>(c.cssH)};
      s.ratio = static_cast<float>(c.ratio);
      s.touch = touchFirst_;
      if (const int serial = qv_layout_serial(); serial != layoutSerial_) {
        layoutSerial_ = serial;
        qv_safe_area(safe_);
      }
      std::copy(safe_, safe_ + 4, s.safe);
      engine_->ui().setScreen(s);
    }
  }

  /// Page coordinates of the canvas (CSS pixels, top-left origin) to the layout's pixels: the canvas's
  /// own but while a replay lays the UI out for the screen it was driven on.
  engine::Vec2 toScreen(double x, double y) const {
    const engine::Vec2 p{static_cast<float>(x * pixelScale_), static_cast<float>(fbH_ - y * pixelScale_)};
    return engine_ ? engine_->ui().fromWindow(p) : p;
  }

  void press(const engine::Vec2& p, int pointer) { router_.down(*engine_, p, pointer); }
  void release(const engine::Vec2& p, int pointer) { router_.up(*engine_, p, pointer); }
  void move(const engine::Vec2& p, int pointer) { router_.move(*engine_, p, pointer); }

  static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* ev, void* user) {
    WebFrontend& f = self(user);
    if (!f.engine_) return false;
    // Coordinates relative to the canvas, also for the window's move and release events.
    const engine::Vec2 p = f.toScreen(ev->targetX, ev->targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_MOUSEDOWN:
        if (ev->button != 0 || f.primary_ >= 0) return false;
        f.mouseDown_ = true;
        f.press(p, engine::Input::kPrimaryPointer);
        return true;
      case EMSCRIPTEN_EVENT_MOUSEUP:
        if (ev->button != 0 || !f.mouseDown_) return false;
        f.mouseDown_ = false;
        f.release(p, engine::Input::kPrimaryPointer);
        return false;
      case EMSCRIPTEN_EVENT_MOUSEMOVE:
        if (f.primary_ < 0) f.move(p, engine::Input::kPrimaryPointer);
        return false;
      default:
        return false;
    }
  }

  static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* ev, void* user) {
    WebFrontend& f = self(user);
    if (!f.engine_) return true;
    for (int i = 0; i < ev->numTouches; ++i) {
      const EmscriptenTouchPoint& t = ev->touches[i];
      if (!t.isChanged) continue;
      const engine::Vec2 p = f.toScreen(t.targetX, t.targetY);
      const int id = static_cast<int>(t.identifier);
      if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
        Finger& finger = f.fingers_[id] = Finger{p};
        if (f.primary_ < 0) {
          f.primary_ = id;
          f.move(p, finger.pointer);
        } else {
          finger.pointer = f.nextPointer_++;
        }
        f.press(p, finger.pointer);
        continue;
      }
      auto it = f.fingers_.find(id);
      if (it == f.fingers_.end()) continue;
      Finger& finger = it->second;
      finger.delta = finger.delta + (p - finger.position);
      finger.position = p;
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        if (finger.phase != engine::Touch::Phase::Began || finger.reported) finger.phase = engine::Touch::Phase::Moved;
        f.move(p, finger.pointer);
        continue;
      }
      finger.ended = true;
      if (id == f.primary_) f.primary_ = -1;
      f.move(p, finger.pointer);
      // A cancelled touch (the browser took the gesture) lets go where no control is.
      f.release(type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? engine::Vec2{-1e6f, -1e6f} : p, finger.pointer);
    }
    return true;  // no scrolling, zooming or emulated mouse events
  }

  static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* ev, void* user) {
    WebFrontend& f = self(user);
    if (!f.engine_ || ev->ctrlKey || ev->metaKey) return false;  // the browser's own shortcuts
    const std::string name = keyName(ev->code);
    if (name.empty()) return false;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
      if (!ev->repeat) f.engine_->input().pressKey(name);
    } else {
      f.engine_->input().releaseKey(name);
    }
    // Function keys stay the browser's (reload, full screen, developer tools).
    return !(name.size() >= 2 && name[0] == 'F' && name[1] >= '0' && name[1] <= '9');
  }

  static EM_BOOL onFocus(int type, const EmscriptenFocusEvent*, void* user) {
    WebFrontend& f = self(user);
    f.windowFocused_ = type == EMSCRIPTEN_EVENT_FOCUS;
    f.followHold();
    return false;
  }

  // At once, not at the next frame: a hidden page gets no animation frames, and its sound must stop.
  // A hidden page may also be closed or killed without another word: what waits goes out now.
  static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* ev, void* user) {
    WebFrontend& f = self(user);
    f.followHold();
    if (ev->hidden && f.engine_) flushStores(*f.engine_);
    return false;
  }

  // Each store saves what it still holds; one the browser failed tells the player (once).
  static void flushStores(engine::Engine& e) {
    e.store().flushPending();
    e.preferences().flushPending();
    e.records().flushPending();
  }

  // A lost context (the GPU was reset, the browser reclaimed memory) takes every texture, buffer and
  // shader with it. The game goes on meanwhile; when the context comes back the renderer and the UI
  // painter are made again, the sound carries on untouched.
  static EM_BOOL onContextLost(int, const void*, void* user) {
    WebFrontend& f = self(user);
    f.contextLost_ = true;
    if (f.engine_) f.engine_->app().log.write("render: the graphics context was lost; waiting for it to come back");
    f.output_.dropGraphics();
    return true;  // asks the browser to restore it
  }

  static EM_BOOL onContextRestored(int, const void*, void* user) {
    WebFrontend& f = self(user);
    f.contextLost_ = false;
    if (!f.engine_) return true;
    emscripten_webgl_make_context_current(f.ctx_);
    f.output_.makeGraphics(*f.engine_, false);
    f.engine_->app().log.write("render: the graphics context is back");
    return true;
  }

  // Going offline brings the offline behaviour (no ads, links that do nothing), coming back online the
  // ads and working links; the launch's own reachability stands until the connection changes.
  void followNetwork(engine::Engine& e) {
    const bool now = qv_online() != 0;
    if (now == online_) return;
    online_ = now;
    e.app().reachability =
        now ? engine::Reachability::ReachableViaLocalAreaNetwork : engine::Reachability::NotReachable;
    e.app().log.write(now ? "network: online" : "network: offline");
  }

  // The game has focus only while the player can see and reach it: the window focused, the page shown
  // and not covered by the turn notice. Otherwise it holds as any unfocused game does (time and sound).
  void followHold() {
    const bool on = windowFocused_ && qv_page_held() == 0;
    if (!engine_ || on == focused_) return;
    focused_ = on;
    engine_->setFocus(on);
  }

  /// The fingers as the game sees them this frame: a finger that began or ended between two frames is
  /// reported in that phase once; one that did not move is stationary.
  void handOverTouches(engine::Engine& e) {
    std::vector<engine::Touch> list;
    for (auto it = fingers_.begin(); it != fingers_.end();) {
      Finger& f = it->second;
      if (f.reported && f.phase != engine::Touch::Phase::Ended && !f.ended && f.delta.x == 0 && f.delta.y == 0)
        f.phase = engine::Touch::Phase::Stationary;
      if (f.ended && (f.reported || f.phase != engine::Touch::Phase::Began)) f.phase = engine::Touch::Phase::Ended;
      list.push_back(engine::Touch{it->first, f.position, f.delta, f.phase});
      f.reported = true;
      f.delta = {0, 0};
      if (f.phase == engine::Touch::Phase::Ended)
        it = fingers_.erase(it);
      else {
        if (f.phase == engine::Touch::Phase::Moved) f.phase = engine::Touch::Phase::Stationary;
        ++it;
      }
    }
    e.input().setTouches(std::move(list));
  }

  void drawStep() {
    output_.tick(*engine_);
    render();
  }

  void render() {
    engine::Engine& e = *engine_;
    if (fbW_ <= 0 || fbH_ <= 0 || contextLost_) return;
    emscripten_webgl_make_context_current(ctx_);
    output_.draw(e, fbW_, fbH_, false);
    if (!drewOnce_) qv_mark("drawn");
    // The animation frames' spacing is the frame length the page shows.
    const double now = seconds();
    if (lastDraw_ > 0) output_.frameShown(now - lastDraw_);
    lastDraw_ = now;
    drewOnce_ = true;
    ++drawnFrames;
  }

  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx_;
  engine::Engine* engine_ = nullptr;
  uint32_t engineSlot_ = 0;  // tells, at the end, whether engine_ still lives
  render::FrameOutput output_;
  int fbW_ = 0, fbH_ = 0;
  double pixelScale_ = 1;
  double lastDraw_ = 0;
  std::map<int, Finger> fingers_;
  int primary_ = -1;     // the finger that drives the pointer, -1 for none
  int nextPointer_ = 1;  // the pointer id of the next finger that is not the primary one
  bool mouseDown_ = false;
  engine::PointerRouter router_{adsdk::tapAds};
  bool focused_ = true;        // what the engine was last told
  bool windowFocused_ = true;  // the browser's focus and blur events
  bool drewOnce_ = false;
  bool announced_ = false;
  bool contextLost_ = false;
  bool touchFirst_ = false;
  bool online_ = true;    // the connection when last looked at
  std::string language_;  // the game's language the page was last told
  int layoutSerial_ = -1;
  float safe_[4] = {0, 0, 0, 0};
};

std::function<void()>& loopFrame() {
  static std::function<void()> f;
  return f;
}

}  // namespace

std::unique_ptr<engine::Frontend> createWebFrontend(std::string& error) {
  qv_mark("main");
  // The drawing buffer is made at the canvas's own size: a context made at the default size and then
  // resized allocates it twice, which a software renderer feels.
  const CanvasSize size = canvasSize();
  if (size.w > 0 && size.h > 0) emscripten_set_canvas_element_size(kCanvas, size.w, size.h);
  EmscriptenWebGLContextAttributes attrs;
  emscripten_webgl_init_context_attributes(&attrs);
  attrs.majorVersion = 2;
  attrs.minorVersion = 0;
  attrs.alpha = false;
  attrs.depth = true;
  // Smooth edges come from the frame output's own multisampled target, made after the splash: a
  // multisampled canvas is made with the context and delays the first frame.
  attrs.antialias = false;
  attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  // The game uses WebGL 2's core alone; turning every extension on costs the start-up tens of ms.
  attrs.enableExtensionsByDefault = false;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE ctx = emscripten_webgl_create_context(kCanvas, &attrs);
  if (ctx <= 0) {
    error = "this browser offers no WebGL 2";
    return nullptr;
  }
  emscripten_webgl_make_context_current(ctx);
  qv_mark("context");
  return std::make_unique<WebFrontend>(ctx, size.w, size.h);
}

void runMainLoop(std::function<void()> frame) {
  loopFrame() = std::move(frame);
  // Driven by the page's animation frames; main returns and the page keeps the program alive.
  emscripten_set_main_loop([] { loopFrame()(); }, 0, false);
}

void stopMainLoop() { emscripten_cancel_main_loop(); }

void showMessage(const std::string& message) { qv_show_message(message.c_str()); }

bool online() { return qv_online() != 0; }

std::string locale() {
  char buf[64] = {};
  qv_locale(buf, sizeof buf);
  return buf;
}

bool prefersReducedMotion() { return qv_reduced_motion() != 0; }

int framesDrawn() { return drawnFrames; }

engine::Engine* pageEngine() {
  // The game may go before the front-end: only a live engine is handed out.
  return attachedEngine && engine::Engine::ofSlot(attachedSlot) == attachedEngine ? attachedEngine : nullptr;
}

}  // namespace web
