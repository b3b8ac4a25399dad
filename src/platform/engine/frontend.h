// The seam between a launch and its window: the desktop and browser front-ends implement it.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

struct FrontendOptions {
  int width = 1280;
  int height = 720;
  bool visible = true;
  bool followFocus = true;    // focus changes of the window reach the engine (screenshot runs keep focus)
  bool followNetwork = true;  // the machine's network state reaches the engine (screenshot runs keep theirs)
  bool lazyDraw = false;      // draw only for saveScreenshot, not every frame (screenshot runs)
  bool vsync = true;
  /// Called once the display is there, before the window and its GL context are made (a software
  /// driver takes tens of milliseconds for those): a launch may start other work alongside.
  std::function<void()> displayReady;
  float renderScale = 0;  // of the 3D view's resolution, up to 1; 0 adapts it to the frame times
};

/// A window with drawing, sound output and input; headless runs have a null one (null_frontend.h).
/// FrameTick drives every run through it: pollEvents, the engine's frame (which draws through the
/// hook attach set), present.
class Frontend {
 public:
  virtual ~Frontend() = default;
  /// Hooks into the engine: drawing, the web-address opener, the platform kind.
  virtual void attach(Engine& e) = 0;
  /// Feeds the window's input into the engine; false once the window was closed.
  virtual bool pollEvents(Engine& e) = 0;
  /// Wall-clock seconds, for frame times only.
  virtual double seconds() = 0;
  /// Shows the frame the engine's draw step drew, after the whole frame has run.
  virtual void present() = 0;
  /// Saves the last drawn frame as PNG; false when it cannot.
  virtual bool saveScreenshot(const std::string& path) = 0;
  /// Forgets the frame times gathered so far, so the figures printed at exit cover only what follows
  /// (benchmarks: the driving after a scenario's menu and loading steps).
  virtual void restartFrameStats() {}
};

/// The desktop front-end, or nullptr (with the reason in `error`) when no window can be opened.
std::unique_ptr<Frontend> createDesktopFrontend(const FrontendOptions& opts, std::string& error);

}  // namespace engine
