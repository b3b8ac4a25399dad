/*
 * Keeps integers as text in the page's localStorage, and finds out at launch whether the page can
 * do so or must keep them in memory. Each store call joins prefix and key and hands them to a
 * small JavaScript body, which catches the browser's exceptions and answers with a code; the C++
 * side turns that into a value or an exception. Nothing is cached, so a read also sees what
 * another tab has written.
 */
#include "platform/web/local_storage_store.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace web {

namespace {

// The bodies are JavaScript, which the formatter would break.
// clang-format off
// 1 stored (value in *out), 0 missing, -1 not an integer, -2 the browser refused.
EM_JS(int, qv_storage_get, (const char* key, int* out), {
  var v;
  try { v = globalThis.localStorage.getItem(UTF8ToString(key)); } catch (e) { return -2; }
  if (v === null) return 0;
  if (!/^-?[0-9]{1,10}$/.test(v)) return -1;
  var n = Number(v);
  if (n < -2147483648 || n > 2147483647) return -1;
  HEAP32[out >> 2] = n;
  return 1;
});

// 1 kept, 0 refused (quota, blocked storage).
EM_JS(int, qv_storage_set, (const char* key, int value), {
  try { globalThis.localStorage.setItem(UTF8ToString(key), String(value)); return 1; } catch (e) { return 0; }
});

// 1 gone, 0 refused.
EM_JS(int, qv_storage_remove, (const char* key), {
  try { globalThis.localStorage.removeItem(UTF8ToString(key)); return 1; } catch (e) { return 0; }
});

// Whether the page may use localStorage at all (blocked cookies make every access throw).
EM_JS(int, qv_storage_usable, (), {
  try {
    // This key lies under the progress prefix, so qv_storage_keys leaves it out by the same
    // spelling; change both together.
    var k = "quorvel.~probe";
    globalThis.localStorage.setItem(k, "1");
    globalThis.localStorage.removeItem(k);
    return 1;
  } catch (e) { return 0; }
});

// The keys under `prefix`, without it, one a line; the caller frees the text.
EM_JS(char*, qv_storage_keys, (const char* prefix), {
  var p = UTF8ToString(prefix), out = [];
  try {
    for (var i = 0; i < globalThis.localStorage.length; i++) {
      var k = globalThis.localStorage.key(i);
      if (k !== null && k.startsWith(p) && k.indexOf("\n") < 0 && k !== "quorvel.~probe") out.push(k.substring(p.length));
    }
  } catch (e) { return 0; }
  var s = out.join("\n"), n = lengthBytesUTF8(s) + 1, ptr = _malloc(n);
  stringToUTF8(s, ptr, n);
  return ptr;
});
// clang-format on

[[noreturn]] void refused(const char* action, std::string_view key) {
  throw std::runtime_error(std::string("localStorage refused to ") + action + " '" + std::string(key) +
                           "' (storage full or blocked)");
}

}  // namespace

// Missing and malformed values both give 0; has() tells them from a stored 0. For example,
// 4000000000 has ten digits and passes the pattern, but exceeds 2147483647, so it reads as 0.
int32_t LocalStorageStore::read(std::string_view key) {
  int value = 0;
  const int rc = qv_storage_get(fullKey(key).c_str(), &value);
  if (rc == -2) refused("read", key);
  return rc == 1 ? value : 0;
}

void LocalStorageStore::write(std::string_view key, int32_t value) {
  if (!qv_storage_set(fullKey(key).c_str(), value)) refused("write", key);
}

void LocalStorageStore::remove(std::string_view key) {
  if (!qv_storage_remove(fullKey(key).c_str())) refused("remove", key);
}

bool LocalStorageStore::has(std::string_view key) {
  int value = 0;
  const int rc = qv_storage_get(fullKey(key).c_str(), &value);
  if (rc == -2) refused("read", key);
  return rc == 1;
}

std::vector<std::pair<std::string, int32_t>> LocalStorageStore::all() {
  char* text = qv_storage_keys(prefix_.c_str());
  // Null means the browser threw; a store with no keys gives an empty text instead.
  if (!text) refused("list", "");
  std::vector<std::pair<std::string, int32_t>> out;
  std::string_view rest(text);
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string key(rest.substr(0, nl));
    // The last key has no newline after it: without this test npos + 1 would wrap to 0 and the
    // same key would be taken for ever.
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    if (has(key)) out.emplace_back(key, read(key));
  }
  // `rest` looks into this memory, so it must outlive the loop.
  std::free(text);
  // The browser promises no key order; sorting gives the same list for the same contents.
  std::sort(out.begin(), out.end());
  return out;
}

BrowserStore openBrowserStore() {
  BrowserStore s;
  if (qv_storage_usable()) {
    s.store = std::make_unique<LocalStorageStore>();
    s.preferences = std::make_unique<LocalStorageStore>(LocalStorageStore::kPreferencesPrefix);
    s.persistent = true;
    s.message = "store: progress in this browser's localStorage";
  } else {
    s.store = std::make_unique<engine::MemoryStore>();
    s.preferences = std::make_unique<engine::MemoryStore>();
    s.message = "store: this page may not use localStorage; progress lasts until the page closes";
  }
  return s;
}

}  // namespace web
