// A run as a link's fragment, the page's way to share one: "#run=1." and the run's file, raw deflate,
// in URL-safe base64 without padding. The page packs it with the browser's own deflate; here zlib
// reads and writes the same stream.
#pragma once

#include <string>
#include <string_view>

namespace app {

/// "#run=1.…" for a run's file.
std::string runLinkFragment(std::string_view runFile);
/// The run's file a link (a whole address or its fragment) carries; throws RunFileError saying what is
/// wrong with it (not a run link, another link version, not base64, not deflate, too large).
std::string runFileOfLink(std::string_view link);
/// Whether an argument is meant as a link rather than a file's name.
bool looksLikeRunLink(std::string_view arg);

}  // namespace app
