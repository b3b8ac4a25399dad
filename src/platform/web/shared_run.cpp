/*
 * Moves run files and links between the game and the page's share script. An incoming run takes
 * two steps: the first call learns its size and parks it on the page, the second copies it into a
 * string of that size. Outgoing links are asynchronous: makeRunLink starts the packing, and
 * takeMadeLink is asked again until it gives a link or a fault.
 */
#include "platform/web/shared_run.h"

#include <emscripten.h>

#include <cstdlib>

namespace web {

namespace {

// The bodies are JavaScript, which the formatter would break. Texts come back allocated with malloc.
// clang-format off
EM_JS(char*, qv_opened_fault, (int* linked, int* size), {
  var o = window.quorvelShare ? quorvelShare.opened() : null;
  HEAP32[linked >> 2] = o ? 1 : 0;
  HEAP32[size >> 2] = o && o["run"] ? o["run"].length : 0;
  if (!o) return 0;
  if (o["run"]) { window.quorvelSharedRun = o["run"]; return 0; }
  var t = String(o["fault"]), n = lengthBytesUTF8(t) + 1, p = _malloc(n);
  stringToUTF8(t, p, n);
  return p;
});
// Needs the run that qv_opened_fault parked, and room for all of it at `out`.
EM_JS(void, qv_opened_copy, (char* out), {
  HEAPU8.set(window.quorvelSharedRun, out);
  window.quorvelSharedRun = null;
});
// slice copies the bytes out of the game's memory, as the packing may go on after the caller's
// string is gone.
EM_JS(void, qv_make_link, (const char* bytes, int size), {
  if (window.quorvelShare) quorvelShare.share(HEAPU8.slice(bytes, bytes + size));
});
EM_JS(char*, qv_take_link, (int* failed), {
  var m = window.quorvelShare ? quorvelShare.take() : null;
  if (!m) return 0;
  HEAP32[failed >> 2] = m["link"] ? 0 : 1;
  var t = String(m["link"] || m["fault"]), n = lengthBytesUTF8(t) + 1, p = _malloc(n);
  stringToUTF8(t, p, n);
  return p;
});
// 1 means the sheet was asked for, not that the link was shared: the promise settles later, and a
// refusal is only logged.
EM_JS(int, qv_share_link, (const char* title, const char* link), {
  if (typeof navigator.share !== "function") return 0;
  var data = { title: UTF8ToString(title), url: UTF8ToString(link) };
  try {
    navigator.share(data).catch(function (e) { console.warn("share: " + e); });
  } catch (e) { console.warn("share: " + e); }
  return 1;
});
// clang-format on

std::string owned(char* text) {
  // Null, the answer when there is no text, becomes an empty string; std::free ignores it.
  std::string s = text ? text : "";
  std::free(text);
  return s;
}

}  // namespace

SharedRun takeSharedRun() {
  int linked = 0, size = 0;
  SharedRun r;
  r.fault = owned(qv_opened_fault(&linked, &size));
  r.linked = linked != 0;
  if (r.linked && r.fault.empty()) {
    r.runFile.resize(size_t(size));
    qv_opened_copy(r.runFile.data());
  }
  return r;
}

void makeRunLink(const std::string& runFile) { qv_make_link(runFile.data(), int(runFile.size())); }

std::optional<MadeLink> takeMadeLink() {
  int failed = 0;
  char* text = qv_take_link(&failed);
  if (!text) return std::nullopt;
  MadeLink m;
  (failed ? m.fault : m.link) = owned(text);
  return m;
}

bool shareLink(const std::string& title, const std::string& link) {
  return qv_share_link(title.c_str(), link.c_str()) != 0;
}

}  // namespace web
