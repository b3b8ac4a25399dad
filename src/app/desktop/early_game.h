// A launch's Game built on a thread of its own while the window and its GL context open: on a
// software driver those take most of the start-up, and the two touch nothing of each other until
// the front-end is attached. Only the build runs there; the game runs on the caller's thread.
#pragma once

#include <exception>
#include <memory>
#include <thread>

#include "app/game.h"

namespace app {

class EarlyGame {
 public:
  explicit EarlyGame(const LaunchOptions& options) : options_(options) {}
  ~EarlyGame();
  EarlyGame(const EarlyGame&) = delete;
  EarlyGame& operator=(const EarlyGame&) = delete;

  /// Starts building the Game on its thread (once).
  void start();
  /// Waits for the build; the Game, or rethrows what its construction threw. Builds it here when
  /// start was never called.
  std::unique_ptr<Game> take();

 private:
  LaunchOptions options_;
  std::thread thread_;
  std::unique_ptr<Game> game_;
  std::exception_ptr error_;
  bool started_ = false;
};

}  // namespace app
