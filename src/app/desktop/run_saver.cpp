/*
 * Writes the run to its level's file, replacing the one there, then reports success or failure
 * both in a notice and in the log.
 */
#include "app/desktop/run_saver.h"

#include <fstream>
#include <system_error>

#include "app/run_recorder.h"

namespace app {

void saveSharedRun(engine::Engine& e, const std::string& runFile, int level, const std::filesystem::path& dataDir) {
  const std::filesystem::path file = RunRecorder::fileFor(dataDir / "runs", level);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(runFile.data(), std::streamsize(runFile.size()));
  // Closing flushes what is still buffered, so a full disk may show only here; the test has to
  // come after it.
  out.close();
  if (ec || !out) {
    e.app().notice = e.strings().text("share.not_saved") + "\n" + file.string();
    e.app().noticeSeconds = 6;
    e.app().log.write("run not saved: " + file.string());
    return;
  }
  e.app().copyText(file.string());
  e.app().notice = e.strings().text("share.saved") + "\n" + file.string();
  e.app().noticeSeconds = 6;
  e.app().log.write("run saved: " + file.string());
}

}  // namespace app
