#include "platform/web/page_runs.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace web {

namespace {
// clang-format off
// A copy of what is kept under the key in the game's memory, its size before it (the caller frees);
// null for nothing.
EM_JS(char*, qv_run_get, (const char* key), {
  var s = globalThis.quorvelStore, b = s && s.run(UTF8ToString(key));
  if (!b) return 0;
  var p = _malloc(b.length + 4);
  HEAP32[p >> 2] = b.length;
  HEAPU8.set(b, p + 4);
  return p;
});
EM_JS(void, qv_run_put, (const char* key, const char* from, int size), {
  var s = globalThis.quorvelStore;
  if (s) s.putRun(UTF8ToString(key), HEAPU8.slice(from, from + size));
});
// clang-format on
}  // namespace

std::optional<std::string> storedRun(const std::string& key) {
  char* p = qv_run_get(key.c_str());
  if (!p) return std::nullopt;
  uint32_t n = 0;
  std::memcpy(&n, p, sizeof n);
  std::string out(p + sizeof n, n);
  std::free(p);
  return out;
}

void storeRun(const std::string& key, const std::string& bytes) {
  qv_run_put(key.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace web
