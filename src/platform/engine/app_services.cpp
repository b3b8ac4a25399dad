#include "platform/engine/app_services.h"

namespace engine {

void DebugLog::write(std::string line) {
  if (echo) echo(line);
  lines_.push_back(std::move(line));
}

bool DebugLog::contains(std::string_view text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

void AppServices::openUrl(const std::string& url) {
  lastOpened_ = url;
  if (opener) opener(url);
}

}  // namespace engine
