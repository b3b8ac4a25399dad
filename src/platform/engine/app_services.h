// App services: platform kind, screen sleep, web addresses, quitting, network reachability, the driving
// state (screen wake), vibration and the debug log.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

enum class PlatformKind { Desktop, Mobile };
enum class Reachability { NotReachable, ReachableViaCarrierData, ReachableViaLocalAreaNetwork };

/// The engine's debug log: its latest lines kept in memory (the scenario runner reads them) and
/// every line echoed by the platform. Bounded, so a long session's log does not grow without end.
class DebugLog {
 public:
  /// Lines kept at least; older ones go in batches, so at most twice as many are held.
  static constexpr size_t kKeptLines = 2000;
  /// Longer lines are cut to this many bytes when kept (the echo gets them whole).
  static constexpr size_t kLineBytes = 1000;

  void write(std::string line);
  /// The kept lines, oldest first.
  const std::vector<std::string>& lines() const { return lines_; }
  /// How many older lines are no longer kept.
  size_t dropped() const { return dropped_; }
  bool contains(std::string_view text) const;
  /// Called with every line as it is written (stderr on the desktop; nothing in tests).
  std::function<void(const std::string&)> echo;

 private:
  std::vector<std::string> lines_;
  size_t dropped_ = 0;
};

class AppServices {
 public:
  PlatformKind platform = PlatformKind::Desktop;
  static constexpr int kNeverSleep = -1;
  int sleepTimeout = 0;
  Reachability reachability = Reachability::ReachableViaLocalAreaNetwork;
  DebugLog log;

  /// Opens a web address outside the game through the platform's opener; remembered for tests. An
  /// address without a scheme names one of the game's own pages, under `pageRoot` when that is set
  /// (the desktop's content folder) and as it stands otherwise (beside the browser's page).
  void openUrl(const std::string& url);
  std::string pageRoot;
  const std::string& lastOpened() const { return lastOpened_; }
  /// The platform's way to open an address; headless leaves it empty and only records.
  std::function<void(const std::string&)> opener;

  /// Puts a text on the system clipboard through the platform's clipboard, and says so on screen for
  /// a moment (the platform's own notice, as a phone shows one); remembered for tests.
  void copyText(const std::string& text);
  const std::string& lastCopied() const { return lastCopied_; }
  std::function<void(const std::string&)> clipboard;
  /// The notice's first line, in the game's language (the content hands it in).
  std::string copiedNotice;
  /// The platform's passing notice: its text and the real seconds it has left (the painter counts down).
  std::string notice;
  double noticeSeconds = 0;

  void quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// The player asked to watch the last run again; the launch that records runs takes the request.
  void askReplay() { replayAsked_ = true; }
  bool takeReplayAsk() { return std::exchange(replayAsked_, false); }
  /// The player asked to share the last run (a link on the page, the run's file on the desktop).
  void askShare() { shareAsked_ = true; }
  bool takeShareAsk() { return std::exchange(shareAsked_, false); }

  /// Whether a level is being driven (not paused, not over): the platform may keep the screen awake.
  void setDriving(bool on);
  bool driving() const { return driving_; }
  /// Told of every change of the driving state (the page takes or releases its wake lock).
  std::function<void(bool)> drivingChanged;

  /// A short vibration of the device where it has one; the count and the last length are kept for tests.
  void vibrate(int milliseconds);
  int vibrations() const { return vibrations_; }
  int lastVibration() const { return lastVibration_; }
  /// The platform's vibrator; headless leaves it empty.
  std::function<void(int)> vibrator;
  /// Whether the device can vibrate at all (a phone, or a launch laid out as one): the settings show
  /// the vibration switch only then.
  bool canVibrate = false;
  /// The system's or the browser's language ("de_DE.UTF-8", "es-MX"); empty when it says none.
  std::string locale;
  /// Whether the system asks for less motion (the page's prefers-reduced-motion).
  bool prefersReducedMotion = false;

 private:
  std::string lastOpened_;
  std::string lastCopied_;
  bool quitRequested_ = false;
  bool replayAsked_ = false;
  bool shareAsked_ = false;
  bool driving_ = false;
  int vibrations_ = 0;
  int lastVibration_ = 0;
};

}  // namespace engine
