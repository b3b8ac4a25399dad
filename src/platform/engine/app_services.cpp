/*
 * Keeps recent log lines in memory and passes addresses, clipboard text and vibrations on to
 * platform callbacks. Each such request is recorded before its callback runs, so it can be read
 * back even with none set.
 */
#include "platform/engine/app_services.h"

namespace engine {

void DebugLog::write(std::string line) {
  if (echo) echo(line);
  if (line.size() > kLineBytes) {
    line.resize(kLineBytes);
    line += "...";
  }
  // Dropping a batch at once keeps each write O(1) on average.
  if (lines_.size() >= 2 * kKeptLines) {
    // At 4000 held lines this drops 2001 and leaves 1999, so the push below brings the count back
    // to kKeptLines.
    const size_t drop = lines_.size() - kKeptLines + 1;
    lines_.erase(lines_.begin(), lines_.begin() + static_cast<std::ptrdiff_t>(drop));
    dropped_ += drop;
  }
  lines_.push_back(std::move(line));
}

bool DebugLog::contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void AppServices::openUrl(const std::string& url) {
  const bool ownPage = url.find("://") == std::string::npos;
  lastOpened_ = ownPage && !pageRoot.empty() ? pageRoot + "/" + url : url;
  if (opener) opener(lastOpened_);
}

}  // namespace engine

namespace engine {

void AppServices::copyText(const std::string& text) {
  lastCopied_ = text;
  if (clipboard) clipboard(text);
  notice = copiedNotice + "\n" + text;
  noticeSeconds = 3;
}

// Repeating the current state is ignored, so drivingChanged hears only real changes.
void AppServices::setDriving(bool on) {
  if (on == driving_) return;
  driving_ = on;
  if (drivingChanged) drivingChanged(on);
}

void AppServices::vibrate(int milliseconds) {
  if (milliseconds <= 0) return;
  ++vibrations_;
  lastVibration_ = milliseconds;
  if (vibrator) vibrator(milliseconds);
}

}  // namespace engine
