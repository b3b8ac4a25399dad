#include "platform/web/page_runs.h"

#include <emscripten.h>

#include <cstdlib>

namespace web {

namespace {
// clang-format off
// The size of what is kept under the key, -1 for nothing; then a copy of it into the game's memory.
EM_JS(int, qv_run_size, (const char* key), {
  var s = globalThis.quorvelStore, b = s && s.run(UTF8ToString(key));
  return b ? b.length : -1;
});
EM_JS(void, qv_run_copy, (const char* key, char* to), {
  HEAPU8.set(globalThis.quorvelStore.run(UTF8ToString(key)), to);
});
EM_JS(void, qv_run_put, (const char* key, const char* from, int size), {
  var s = globalThis.quorvelStore;
  if (s) s.putRun(UTF8ToString(key), HEAPU8.slice(from, from + size));
});
// clang-format on
}  // namespace

std::optional<std::string> storedRun(const std::string& key) {
  const int n = qv_run_size(key.c_str());
  if (n < 0) return std::nullopt;
  std::string out(size_t(n), '\0');
  if (n > 0) qv_run_copy(key.c_str(), out.data());
  return out;
}

void storeRun(const std::string& key, const std::string& bytes) {
  qv_run_put(key.c_str(), bytes.data(), static_cast<int>(bytes.size()));
}

}  // namespace web
