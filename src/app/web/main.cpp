// The game in a web page: one launch on the page's canvas, one frame per animation frame.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/game.h"
#include "content/content.h"
#include "content/string_table.h"
#include "platform/android/bridge.h"
#include "platform/engine/frame_tick.h"
#include "platform/web/share_backend.h"
#include "platform/web/shared_run.h"
#include "platform/web/web_frontend.h"

namespace {

struct Launch {
  std::unique_ptr<engine::Frontend> frontend;
  std::unique_ptr<app::Game> game;
  std::optional<engine::FrameTick> tick;
};

// Lives as long as the page: main returns while the browser keeps calling the frame.
Launch& launch() {
  static Launch l;
  return l;
}

// The page's own messages, in the browser's language: the game's texts are read for them even when the
// game could not start. Without them, the key and what went wrong.
std::string pageText(const std::string& key, const std::string& what = {}) {
  try {
    content::setContentDir("/content");
    const content::Language& l = content::pickLanguage({}, web::locale());
    auto it = l.texts.find(key);
    if (it == l.texts.end()) return key + " " + what;
    std::string s = it->second;
    if (const size_t at = s.find("{0}"); at != std::string::npos) s.replace(at, 3, what);
    return s;
  } catch (const std::exception&) {
    return key + " " + what;
  }
}

// A hidden tab gets no frames; the tick does not replay its return as one huge frame.
void frame() {
  if (!launch().tick->run()) {
    web::stopMainLoop();
    web::showMessage(launch().game->engine().strings().text("page.thanks"));
  }
}

}  // namespace

int main() {
  Launch& l = launch();
  std::string error;
  l.frontend = web::createWebFrontend(error);
  if (!l.frontend) {
    std::fprintf(stderr, "quorvel: %s\n", error.c_str());
    web::showMessage(pageText("page.cannot_start_here", error));
    return 1;
  }
  app::LaunchOptions opts;
  opts.contentDir = "/content";  // the data files are packed into the page's file system there
  opts.network = web::online();
  opts.locale = web::locale();
  opts.prefersReducedMotion = web::prefersReducedMotion();
  opts.traceDigests = web::traceDigests();
  // "Share run" makes a link to this page that carries the run.
  opts.shareRun = [](engine::Engine&, const std::string& runFile, int, const std::filesystem::path&) {
    web::makeRunLink(runFile);
  };
  try {
    l.game = std::make_unique<app::Game>(opts);
  } catch (const std::exception& ex) {
    std::fprintf(stderr, "quorvel: %s\n", ex.what());
    web::showMessage(pageText("page.cannot_start", ex.what()));
    return 1;
  }
  bridge::setBackend(std::make_shared<web::ShareBackend>());
  engine::Engine& e = l.game->engine();
  // A link to a run plays it; one that holds none is said on screen, and the game goes on to the menu.
  if (const web::SharedRun shared = web::takeSharedRun(); shared.linked)
    l.game->playShared(shared.runFile, shared.fault);
  // The link made for "Share run" goes to the share sheet, else to the clipboard.
  e.addEventSource([&e] {
    const std::optional<web::MadeLink> made = web::takeMadeLink();
    if (!made) return;
    if (!made->fault.empty()) {
      e.app().notice = e.strings().text("share.no_link") + "\n" + made->fault;
      e.app().noticeSeconds = 6;
      return;
    }
    if (web::shareLink(e.strings().text("share.title"), made->link)) return;
    e.app().copyText(made->link);
    e.app().notice = e.strings().text("share.link_copied");
    e.app().noticeSeconds = 4;
  });
  l.frontend->attach(l.game->engine());
  l.tick.emplace(engine::FrameTick::realTime(*l.frontend, l.game->engine()));
  web::runMainLoop(frame);
  return 0;
}
