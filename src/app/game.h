// One launch of the game: the engine, the progress store, the scenes, the first scene.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace adsdk {
class AdNetwork;
}
namespace bridge {
class Backend;
}

namespace app {

class RunRecorder;
class GhostKeeper;

struct LaunchOptions {
  std::optional<std::string> dataDir;  // --data-dir
  std::filesystem::path contentDir;    // the data files (--content); empty: the built-in default
  bool temporaryStore = false;         // a fresh store in a temporary folder (scenarios without --data-dir)
  bool headless = false;
  std::string adsMode = "fill";  // --ads
  bool network = true;
  std::map<std::string, int32_t> seed;            // keys written to the store before launch
  std::map<std::string, int32_t> preferenceSeed;  // keys written to the preferences store before launch
  std::optional<engine::ScreenInfo> screen;       // --screen: the logical screen the UI lays out for
  bool localPages = false;                        // the game's own pages open from the content folder (desktop)
  std::optional<float> renderScale;  // --render-scale: the 3D view's share of the window's pixels, 0 adapts
  // Who plays: what --lang, --text-size and --left-handed choose is kept in the preferences as the
  // settings keep it; the locale and the wish for less motion are the system's, for what is not chosen.
  std::optional<std::string> language;  // a code of content/strings/languages.json
  std::optional<int32_t> textSize;      // 0 small, 1 normal, 2 large
  bool leftHanded = false;
  bool ghost = false;  // --ghost: the ghost of the best run drives beside the train (kept)
  std::string locale;  // the system's or the browser's ("de_DE.UTF-8", "es-MX"); empty: none
  bool prefersReducedMotion = false;
  bool recordRuns = true;                          // keep each level driven as its inputs (a replay plays without)
  std::optional<std::filesystem::path> recordDir;  // --record: one file per level there
  bool traceDigests = false;  // --trace-digests: print the digest of each frame of a run recorded or replayed
  // Where "Share run" hands the last run's file: the page makes a link of it, the desktop saves it
  // (app/desktop/run_saver.h); without one nothing is shared.
  std::function<void(engine::Engine&, const std::string& runFile, int level, const std::filesystem::path& dataDir)>
      shareRun;
};

/// Owns everything of one launch. Construction opens the store and starts the first scene.
/// The desktop's stand-in for the share sheet: a shared plain text goes to the clipboard, with a notice.
std::shared_ptr<bridge::Backend> desktopShareSheet(engine::Engine& e);

class Game {
 public:
  explicit Game(const LaunchOptions& options);
  ~Game();

  engine::Engine& engine() { return *engine_; }
  engine::Store& store() { return *store_; }
  /// One frame of `dt` real seconds.
  void frame(double dt) { engine_->frame(dt); }
  const std::filesystem::path& dataDir() const { return dataDir_; }
  /// The launch's recorder of runs; null when the launch records none.
  RunRecorder* recorder() { return recorder_.get(); }
  /// The launch's keeper of best runs and their ghost; null when the launch records none.
  GhostKeeper* ghosts() { return ghosts_.get(); }
  /// Plays a run handed in from outside (a shared link's) from the next frame; one that cannot be read is
  /// said on screen, and the launch goes on to the menu as ever. Returns whether it plays.
  bool playShared(const std::string& runFile, const std::string& fault = {});

 private:
  void shareLastRun();
  decltype(LaunchOptions::shareRun) shareRun_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::Store> store_;
  std::unique_ptr<engine::Store> preferences_;
  std::unique_ptr<engine::Store> records_;
  std::unique_ptr<adsdk::AdNetwork> adNetwork_;  // the simulated ad network of the launch (--ads)
  std::unique_ptr<RunRecorder> recorder_;
  std::unique_ptr<GhostKeeper> ghosts_;
  std::filesystem::path dataDir_;
  bool removeDataDir_ = false;
};

}  // namespace app
