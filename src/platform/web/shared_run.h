// Runs as links in the page (page_share.js): the run a link opened the page with, and links made of runs.
#pragma once

#include <optional>
#include <string>

namespace web {

/// What the page's address carried: nothing, a run's file, or why it holds none.
struct SharedRun {
  bool linked = false;
  std::string runFile;
  std::string fault;
};
/// The run the page was opened with; once.
SharedRun takeSharedRun();

/// Hands a run's file to the page, which packs it into a link (asynchronously: see takeMadeLink).
void makeRunLink(const std::string& runFile);
/// The link the page made since the last call, or why it made none; nullopt while it is still packing.
struct MadeLink {
  std::string link;
  std::string fault;
};
std::optional<MadeLink> takeMadeLink();
/// The browser's share sheet with a title and a link, where it has one; false where it has none.
bool shareLink(const std::string& title, const std::string& link);

}  // namespace web
