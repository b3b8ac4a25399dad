/*
 * The worker writes game_ and error_, and take() reads them only after the join, so they need no
 * lock; started_ is touched on the caller's side alone.
 */
#include "app/desktop/early_game.h"

#include <utility>

namespace app {

EarlyGame::~EarlyGame() {
  if (thread_.joinable()) thread_.join();
}

void EarlyGame::start() {
  if (started_) return;
  started_ = true;
  thread_ = std::thread([this] {
    try {
      game_ = std::make_unique<Game>(options_);
    } catch (...) {
      error_ = std::current_exception();
    }
  });
}

std::unique_ptr<Game> EarlyGame::take() {
  if (!started_) {
    started_ = true;
    return std::make_unique<Game>(options_);
  }
  if (thread_.joinable()) thread_.join();
  if (error_) std::rethrow_exception(std::exchange(error_, nullptr));
  return std::move(game_);
}

}  // namespace app
