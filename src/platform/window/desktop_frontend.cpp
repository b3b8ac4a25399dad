// The desktop front-end: a GLFW window with a GL ES 3.0 context, the renderer and UI painter drawing
// into it, OpenAL sound, and mouse and keyboard fed to the engine. The mouse goes through the pointer
// router, so a click on an ad is the ad's, not the widgets' under it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include "platform/adsdk/ad_layout.h"
#include "platform/engine/engine.h"
#include "platform/engine/file_output.h"
#include "platform/engine/frontend.h"
#include "platform/engine/pointer_router.h"
#include "platform/engine/ui.h"
#include "platform/render/frame_output.h"
#include "platform/window/key_names.h"
#include "platform/window/net_watch.h"
#include "platform/window/png_encoder.h"
#include "platform/window/url_opener.h"

namespace engine {

namespace {

// Taken when the program's statics start: close enough to the launch for "start to first frame".
const auto kLaunched = std::chrono::steady_clock::now();

double msSinceLaunch() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLaunched).count();
}

// When each step before the first frame was done, in ms after launch (the first frame's log line).
struct StartupSteps {
  double display = 0, window = 0, attached = 0, ui = 0, drawn = 0;
};
StartupSteps& startup() {
  static StartupSteps s;
  return s;
}

std::string& glfwError() {
  static std::string e;
  return e;
}

class DesktopFrontend final : public Frontend {
 public:
  DesktopFrontend(GLFWwindow* w, const FrontendOptions& o, std::unique_ptr<render::UiPainter> painter)
      : win_(w), opts_(o), painter_(std::move(painter)) {
    glfwSetWindowUserPointer(win_, this);
    glfwSetCursorPosCallback(win_, [](GLFWwindow* w, double x, double y) { self(w).cursor(x, y); });
    glfwSetMouseButtonCallback(win_, [](GLFWwindow* w, int b, int action, int) { self(w).button(b, action); });
    glfwSetKeyCallback(win_, [](GLFWwindow* w, int key, int, int action, int) { self(w).key(key, action); });
    glfwSetWindowFocusCallback(win_, [](GLFWwindow* w, int focused) { self(w).focus(focused != 0); });
    glfwSetWindowIconifyCallback(win_, [](GLFWwindow* w, int iconified) { self(w).focus(iconified == 0); });
    frameTimes_.reserve(1 << 16);
  }

  ~DesktopFrontend() override {
    if (std::getenv("QUORVEL_FRAME_STATS")) printStats();
    // The engine usually goes first (it was made after the window); only a live one is unhooked.
    if (engine_ && Engine::ofSlot(engineSlot_) == engine_) {
      engine_->drawHook = nullptr;
      engine_->app().opener = nullptr;
      engine_->app().clipboard = nullptr;
    }
    output_.reset();
    glfwDestroyWindow(win_);
    glfwTerminate();
  }

  void attach(Engine& e) override {
    engine_ = &e;
    engineSlot_ = e.slot();
    // A window is a desktop unless the launch lays out for a touch screen (--screen ...,touch).
    e.app().platform = e.ui().screen().touch ? PlatformKind::Mobile : PlatformKind::Desktop;
    e.app().opener = [&e](const std::string& url) {
      std::string error;
      if (!window::openUrl(url, error, "xdg-open", e.app().pageRoot)) e.app().log.write("open: " + error);
    };
    e.app().clipboard = [w = win_](const std::string& text) { glfwSetClipboardString(w, text.c_str()); };
    if (opts_.followNetwork) watchNetwork(e);
    // Shaders compile when a camera first looks; the sound opens after the first frame (start-up time).
    if (!firstShown_) startup().attached = msSinceLaunch();
    output_.create(e, false, std::move(painter_));
    output_.flushViewEarly(true);
    if (!firstShown_) startup().ui = msSinceLaunch();
    if (opts_.renderScale > 0)
      output_.renderScale().fix(opts_.renderScale);
    else
      output_.renderScale().adapt();
    updateScreen();
    e.drawHook = [this] { drawStep(); };
  }

  // Reachability follows the routing table, read every 2 s of real time: coming online brings ads and
  // working links, going offline the offline behaviour, and nothing is sent to find out.
  static void watchNetwork(Engine& e) {
    auto next = std::make_shared<double>(0);
    e.addEventSource([&e, next] {
      if (e.time().unscaledNow < *next) return;
      *next = e.time().unscaledNow + 2;
      const std::optional<bool> online = window::readDefaultRoute();
      if (!online) return;
      const Reachability r = *online ? Reachability::ReachableViaLocalAreaNetwork : Reachability::NotReachable;
      if (r == e.app().reachability) return;
      e.app().reachability = r;
      e.app().log.write(*online ? "network: online" : "network: offline");
    });
  }

  bool pollEvents(Engine&) override {
    glfwPollEvents();
    window::reapOpeners();
    updateScreen();
    return !glfwWindowShouldClose(win_);
  }

  double seconds() override { return glfwGetTime(); }

  void present() override {
    if (!engine_) return;
    if (drawn_) {
      drawn_ = false;
      swap();
    }
    // The sound device takes milliseconds to open: the first frame is shown before it.
    if (!soundOpened_) {
      soundOpened_ = true;
      output_.openSound(*engine_);
    }
  }

  bool saveScreenshot(const std::string& path) override {
    if (!engine_) return false;
    // Drawn afresh and read before it is shown: the back buffer of a shown frame is undefined.
    render();
    int w = 0, h = 0;
    glfwGetFramebufferSize(win_, &w, &h);
    if (w <= 0 || h <= 0) return false;
    // A band of rows at a time, from the top, each row compressed as it comes: neither a copy of the
    // whole frame nor an unpacked picture is held at the moment a run's memory peaks.
    constexpr int kBand = 64;
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * kBand * 4), rgb(static_cast<size_t>(w) * 3);
    window::PngEncoder png(w, h);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    for (int top = h; top > 0; top -= kBand) {
      const int rows = std::min(kBand, top), y0 = top - rows;
      glReadPixels(0, y0, w, rows, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      // GL's rows run bottom-up; PNG's top-down.
      for (int r = rows - 1; r >= 0; --r) {
        for (int x = 0; x < w; ++x) {
          const unsigned char* s = &rgba[(static_cast<size_t>(r) * w + x) * 4];
          rgb[static_cast<size_t>(x) * 3] = s[0], rgb[static_cast<size_t>(x) * 3 + 1] = s[1],
                                       rgb[static_cast<size_t>(x) * 3 + 2] = s[2];
        }
        png.addRow(rgb.data());
      }
    }
    const std::string file = png.finish();
    if (file.empty()) return false;
    engine::writeWholeFile(path, file);  // throws, with the reason, when the file cannot be written
    return true;
  }

  void restartFrameStats() override {
    frameTimes_.clear();
    lastSwap_ = 0;
    cpuAtStart_ = std::clock();
  }

 private:
  static DesktopFrontend& self(GLFWwindow* w) { return *static_cast<DesktopFrontend*>(glfwGetWindowUserPointer(w)); }

  void updateScreen() {
    glfwGetFramebufferSize(win_, &fbW_, &fbH_);
    int ww = 0, wh = 0;
    glfwGetWindowSize(win_, &ww, &wh);
    pixelScale_ = ww > 0 ? static_cast<double>(fbW_) / ww : 1.0;
    if (engine_ && fbW_ > 0 && fbH_ > 0 && ww > 0 && wh > 0) {
      // The window's size is the logical screen; touch and safe insets stay as launched.
      engine::ScreenInfo s = engine_->ui().window();
      s.size = {static_cast<float>(ww), static_cast<float>(wh)};
      s.ratio = static_cast<float>(pixelScale_);
      engine_->ui().setScreen(s);
    }
  }

  /// Window coordinates (top-left origin) to the layout's pixels (bottom-left origin): the window's own
  /// but while a replay lays the UI out for the screen it was driven on.
  Vec2 toScreen(double x, double y) const {
    const Vec2 p{static_cast<float>(x * pixelScale_), static_cast<float>(fbH_ - y * pixelScale_)};
    return engine_ ? engine_->ui().fromWindow(p) : p;
  }

  void cursor(double x, double y) {
    if (!engine_) return;
    pointer_ = toScreen(x, y);
    router_.move(*engine_, pointer_);
  }

  void button(int b, int action) {
    if (!engine_ || b != GLFW_MOUSE_BUTTON_LEFT) return;
    if (action == GLFW_PRESS)
      router_.down(*engine_, pointer_);
    else if (action == GLFW_RELEASE)
      router_.up(*engine_, pointer_);
  }

  void key(int k, int action) {
    if (!engine_ || action == GLFW_REPEAT) return;
    const std::string name = window::keyName(k);
    if (name.empty()) return;
    if (action == GLFW_PRESS)
      engine_->input().pressKey(name);
    else
      engine_->input().releaseKey(name);
  }

  void focus(bool on) {
    if (engine_ && opts_.followFocus) engine_->setFocus(on);
  }

  /// The engine's draw step: the sound follows the frame; the picture is drawn unless only shots are
  /// wanted, and present() shows it (every drawn frame is shown, so the driver never piles up frames
  /// that nobody sees).
  void drawStep() {
    output_.tick(*engine_);
    if (!opts_.lazyDraw) drawn_ = render();
  }

  /// Draws the frame into the back buffer; false when there is nothing to draw on (minimised).
  bool render() {
    Engine& e = *engine_;
    updateScreen();
    if (fbW_ <= 0 || fbH_ <= 0) return false;
    // A software renderer has no time to spare for a 3D view that a full-screen panel hides.
    output_.draw(e, fbW_, fbH_, true);
    if (!firstShown_ && startup().drawn == 0) startup().drawn = msSinceLaunch();
    return true;
  }

  void swap() {
    glfwSwapBuffers(win_);
    const double now = glfwGetTime();
    if (!firstShown_) {
      firstShown_ = true;
      const double ms = msSinceLaunch();
      // The wall clock too: a benchmark that noted it just before exec can tell the time from exec,
      // loading and linking included.
      const double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
      char line[160];
      std::snprintf(line, sizeof line, "window: first frame %.0f ms after launch, at %.6f s", ms, wall);
      engine_->app().log.write(line);
      const StartupSteps& s = startup();
      std::snprintf(line, sizeof line,
                    "window: start-up steps done at (ms after launch): display %.0f, window %.0f, game %.0f, UI %.0f, "
                    "drawn %.0f, shown %.0f",
                    s.display, s.window, s.attached, s.ui, s.drawn, ms);
      engine_->app().log.write(line);
    } else if (lastSwap_ > 0) {
      frameTimes_.push_back(now - lastSwap_);
      output_.frameShown(now - lastSwap_);
    }
    lastSwap_ = now;
  }

  void printStats() {
    if (frameTimes_.empty()) return;
    std::vector<double> t = frameTimes_;
    std::sort(t.begin(), t.end());
    auto pct = [&](double p) { return t[std::min(t.size() - 1, static_cast<size_t>(p * (t.size() - 1)))] * 1000; };
    double sum = 0;
    for (double v : t) sum += v;
    // The CPU time of all the process's threads (the software renderer's too) per frame: steadier than
    // the frame times on a machine that is busy with other work.
    const double cpu = static_cast<double>(std::clock() - cpuAtStart_) * 1000.0 / CLOCKS_PER_SEC / t.size();
    std::fprintf(stderr,
                 "frames %zu  fps %.1f  p50 %.2f ms  p90 %.2f ms  p99 %.2f ms  cpu %.2f ms/frame  scale %.2f  "
                 "max %.2f ms  instances %zu\n",
                 t.size(), t.size() / sum, pct(0.5), pct(0.9), pct(0.99), cpu, output_.renderScale().scale(),
                 t.back() * 1000, output_.lastInstances());
  }

  GLFWwindow* win_;
  FrontendOptions opts_;
  Engine* engine_ = nullptr;
  uint32_t engineSlot_ = 0;  // tells, at the end, whether engine_ still lives
  render::FrameOutput output_;
  std::unique_ptr<render::UiPainter> painter_;  // its fonts made while the window opened, until attach
  int fbW_ = 0, fbH_ = 0;
  double pixelScale_ = 1;
  Vec2 pointer_{0, 0};
  PointerRouter router_{adsdk::tapAds};
  bool drawn_ = false;  // drawn in this frame's draw step, not shown yet
  bool firstShown_ = false;
  bool soundOpened_ = false;
  double lastSwap_ = 0;
  std::clock_t cpuAtStart_ = std::clock();
  std::vector<double> frameTimes_;
};

}  // namespace

std::unique_ptr<Frontend> createDesktopFrontend(const FrontendOptions& opts, std::string& error) {
  glfwSetErrorCallback([](int, const char* what) { glfwError() = what ? what : "unknown GLFW error"; });
  if (!glfwInit()) {
    error = "no display to open a window on (" + glfwError() + "); run with --headless";
    return nullptr;
  }
  startup().display = msSinceLaunch();
  if (opts.displayReady) opts.displayReady();
  // The UI's fonts need no GL context: they are made while the window and its context open.
  auto painter = std::make_unique<render::UiPainter>();
  std::thread fonts([p = painter.get()] { p->prepareFonts(); });
  struct Joined {
    std::thread& t;
    ~Joined() {
      if (t.joinable()) t.join();
    }
  } joined{fonts};
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_VISIBLE, opts.visible ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* w = glfwCreateWindow(opts.width, opts.height, "Quorvel", nullptr, nullptr);
  if (!w) {
    // Some X servers offer GL ES only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w = glfwCreateWindow(opts.width, opts.height, "Quorvel", nullptr, nullptr);
  }
  if (!w) {
    error = "no OpenGL ES 3.0 window (" + glfwError() + ")";
    glfwTerminate();
    return nullptr;
  }
  glfwMakeContextCurrent(w);
  glfwSwapInterval(opts.vsync ? 1 : 0);
  startup().window = msSinceLaunch();
  fonts.join();
  return std::make_unique<DesktopFrontend>(w, opts, std::move(painter));
}

}  // namespace engine
