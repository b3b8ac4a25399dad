#include "app/game.h"

#include <cstdio>
#include <cstdlib>

#include "app/ghost_keeper.h"
#include "app/launch_store.h"
#include "app/run_playback.h"
#include "app/run_recorder.h"
#include "content/ads_settings.h"
#include "content/content.h"
#include "content/string_table.h"
#include "platform/adsdk/ad_network.h"
#include "platform/android/recording_backend.h"
#include "platform/engine/guarded_store.h"
#include "platform/engine/playback.h"
#include "state/progress_keys.h"
#include "state/save_retry.h"
#include "state/store_notice.h"

namespace app {

std::shared_ptr<bridge::Backend> desktopShareSheet(engine::Engine& e) {
  // The desktop has no share sheet: what the game would share as plain text goes to the clipboard.
  auto sheet = std::make_shared<bridge::RecordingBackend>();
  sheet->onStarted = [&e](const bridge::RecordingBackend::Started& s) {
    const std::string text = bridge::RecordingBackend::extra(s, "EXTRA_TEXT");
    if (!text.empty()) e.app().copyText(text);
  };
  return sheet;
}

namespace {
// The store's line without its "progress store: " tag and the closing clause the notice says anyway.
std::string shortReason(std::string line) {
  if (line.starts_with("progress store: ")) line.erase(0, 16);
  if (const size_t end = line.find("; progress will not be saved"); end != std::string::npos) line.erase(end);
  return line;
}
// A store beside the progress (settings, records), guarded like it: a refused write stays in memory
// and is tried again; the log hears of it once.
std::unique_ptr<engine::GuardedStore> guardedBeside(std::unique_ptr<engine::Store> inner, const char* what,
                                                    engine::Engine& e) {
  std::unique_ptr<engine::GuardedStore> out;
  try {
    out = std::make_unique<engine::GuardedStore>(std::move(inner));
  } catch (const std::exception& ex) {
    e.app().log.write(std::string(what) + " store: " + ex.what() + "; they will not be saved this session");
    out = std::make_unique<engine::GuardedStore>(std::make_unique<engine::MemoryStore>());
  }
  out->onFailure = [&e, what](const std::string& why) {
    e.app().log.write(std::string(what) + " cannot be saved: " + why + "; this session's last until the game closes");
    state::SaveRetry::start(e);
  };
  return out;
}

// Earlier builds kept vibration with the progress: it moves to the preferences once, into them
// first, so that a stop between the two loses nothing.
void moveToPreferences(engine::Store& progress, engine::Store& prefs) {
  for (const char* key : {state::kVibration}) {
    if (!progress.has(key)) continue;
    if (!prefs.has(key)) prefs.write(key, progress.read(key));
    progress.remove(key);
  }
}

}  // namespace

Game::Game(const LaunchOptions& options) {
  const adsdk::NetworkMode adsMode = adsdk::networkMode(options.adsMode);  // an unknown mode stops the launch first
  content::setContentDir(options.contentDir);
  engine_ = std::make_unique<engine::Engine>();
  engine::Engine& e = *engine_;
  // Texts from the start, for a notice the store may put up as it opens; the player's own choice is
  // known once the preferences are read, below.
  content::speak(e, content::pickLanguage(options.language.value_or(""), options.locale));
  if (options.localPages) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::absolute(content::contentDir(), ec);
    if (!ec) e.app().pageRoot = "file://" + dir.lexically_normal().string();
  }
  if (!options.headless) e.app().log.echo = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };

  // The store comes first: the first scene may read it in its first frame.
  // Which store depends on the target (launch_store.h).
  auto opened = openLaunchStore(options);
  dataDir_ = opened.dataDir;
  shareRun_ = options.shareRun;
  removeDataDir_ = opened.removeDataDir;
  std::unique_ptr<engine::GuardedStore> guarded;
  try {
    guarded = std::make_unique<engine::GuardedStore>(std::move(opened.store));
  } catch (const std::exception& ex) {
    // Opened but unreadable from the first read on: play on memory, as with no store at all.
    opened.message = std::string("progress store: ") + ex.what() + "; progress will not be saved this session";
    opened.tellPlayer = true;
    opened.savesProgress = false;
    guarded = std::make_unique<engine::GuardedStore>(std::make_unique<engine::MemoryStore>());
  }
  // A bad store file, or progress that will not be kept, is news for the player in every mode;
  // a normal open is only worth the debug log.
  if (opened.tellPlayer && options.headless) std::fprintf(stderr, "quorvel: %s\n", opened.message.c_str());
  e.app().log.write(opened.message);
  // A write the disk refuses ends nothing: the value stays in memory, and the player hears of it once.
  guarded->onFailure = [this](const std::string& why) {
    engine::Engine& en = *engine_;
    const std::string line =
        "progress cannot be saved: " + why + "; this session's progress lasts until the game closes";
    if (!en.app().log.echo) std::fprintf(stderr, "quorvel: %s\n", line.c_str());
    en.app().log.write(line);
    state::StoreNotice::show(en, why);
    state::SaveRetry::start(en);
  };
  guarded->onRecovered = [this] {
    engine::Engine& en = *engine_;
    const std::string line = "progress saved again: everything of this session is on disk";
    if (!en.app().log.echo) std::fprintf(stderr, "quorvel: %s\n", line.c_str());
    en.app().log.write(line);
  };
  if (!opened.savesProgress) guarded->toldAtOpen();
  store_ = std::move(guarded);
  {
    const engine::StoreOperation seeding(*store_);
    for (auto& [k, v] : options.seed) store_->write(k, v);
  }
  e.setStore(store_.get());
  for (const std::string& line : opened.besideMessages) e.app().log.write(line);
  preferences_ = guardedBeside(std::move(opened.preferences), "preferences", e);
  moveToPreferences(*store_, *preferences_);
  e.setPreferences(preferences_.get());
  records_ = guardedBeside(std::move(opened.records), "records", e);
  e.setRecords(records_.get());

  e.app().reachability =
      options.network ? engine::Reachability::ReachableViaLocalAreaNetwork : engine::Reachability::NotReachable;
  // The ad network before the first scene: the splash's advertising manager asks it 0.2 s in;
  // "offline" overrides the reachability just set.
  adNetwork_ = std::make_unique<adsdk::AdNetwork>(e, adsMode);
  adNetwork_->screen().setHouseAds(content::loadHouseAds(content::contentDir() / "ads.json"));
  // After the ad network: the recorder sees, in each frame's platform step, what the network's events did.
  if (options.recordRuns) {
    recorder_ = std::make_unique<RunRecorder>(e, options.recordDir);
    recorder_->traceDigests(options.traceDigests);
    ghosts_ = std::make_unique<GhostKeeper>(e, dataDir_);
    recorder_->watcher = ghosts_.get();
    // "Replay" plays the last run from the next frame on.
    e.addEventSource([this] {
      engine::Engine& en = *engine_;
      if (en.app().takeReplayAsk() && recorder_ && recorder_->lastRun() && !en.playing())
        en.play(std::make_unique<RunPlayback>(en, *recorder_->lastRun()));
      if (en.app().takeShareAsk()) shareLastRun();
    });
  }
  // Platform classes (the share sheet): none on the desktop; headless runs record what would be shared.
  if (options.headless)
    bridge::setBackend(std::make_shared<bridge::RecordingBackend>());
  else
    bridge::setBackend(desktopShareSheet(e));
  if (options.screen) {
    e.ui().setScreen(*options.screen);
    // A launch laid out for a touch screen stands for a phone, vibrator included.
    if (options.screen->touch) {
      e.app().platform = engine::PlatformKind::Mobile;
      e.app().canVibrate = true;
    }
  }
  for (auto& [k, v] : options.preferenceSeed) preferences_->write(k, v);
  e.app().locale = options.locale;
  e.app().prefersReducedMotion = options.prefersReducedMotion;
  if (options.language) state::chooseLanguage(e, *options.language);
  if (options.textSize) state::writePreference(e, state::kTextSize, *options.textSize);
  if (options.leftHanded) state::writePreference(e, state::kLeftHanded, 1);
  if (options.ghost) state::writePreference(e, state::kGhost, 1);
  // The texts before the first scene: its labels look theirs up as they are built.
  content::speak(e, content::pickLanguage(state::chosenLanguage(e), e.app().locale));
  e.ui().textScale = state::textScale(e);
  content::registerScenes(e);
  e.loadSceneNow(content::firstScene());
  if (!opened.savesProgress) {
    state::StoreNotice::show(e, shortReason(opened.message));
    state::SaveRetry::start(e);
  }
  if (opened.savesProgress && !opened.droppedNotice.empty())
    state::StoreNotice::show(e, opened.droppedNotice, "notice.value_dropped");
}

void Game::shareLastRun() {
  if (!shareRun_ || !recorder_ || !recorder_->lastRun()) return;
  const RunRecord& run = *recorder_->lastRun();
  shareRun_(*engine_, encodeRun(run), run.start.level, dataDir_);
}

bool Game::playShared(const std::string& runFile, const std::string& fault) {
  engine::Engine& e = *engine_;
  std::string why = fault;
  if (why.empty()) try {
      e.play(std::make_unique<RunPlayback>(e, decodeRun(runFile)));
      e.app().log.write("playing a shared run");
      return true;
    } catch (const RunFileError& ex) {
      why = ex.what();
    }
  e.app().notice = e.strings().text("share.bad_link");
  e.app().noticeSeconds = 8;
  e.app().log.write("shared run refused: " + why);
  return false;
}

Game::~Game() {
  recorder_.reset();
  ghosts_.reset();
  engine_.reset();
  records_.reset();
  preferences_.reset();
  store_.reset();
  if (removeDataDir_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDir_, ec);
  }
}

}  // namespace app
