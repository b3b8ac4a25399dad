// The front-end of headless runs: no window, no graphics context, no sound device and no input, so
// they go through the same frame tick as the window and the page.
#pragma once

#include <string>

#include "platform/engine/frontend.h"

namespace engine {

class NullFrontend final : public Frontend {
 public:
  /// Hooks nothing: the engine draws nothing and opens no web address.
  void attach(Engine&) override {}
  /// Nothing arrives and nothing closes.
  bool pollEvents(Engine&) override { return true; }
  /// The machine's monotonic clock, for a real-time run without a window.
  double seconds() override;
  /// Nothing is drawn, so there is nothing to save.
  bool saveScreenshot(const std::string&) override { return false; }
  void present() override {}
};

}  // namespace engine
