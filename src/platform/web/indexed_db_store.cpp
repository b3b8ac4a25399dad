#include "platform/web/indexed_db_store.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace web {

namespace {

// The bodies are JavaScript, which the formatter would break.
// clang-format off
// What the page's store came to: 1 saving, 2 another tab saves, 0 no IndexedDB (or not read yet).
EM_JS(int, qv_store_state, (), {
  var s = globalThis.quorvelStore;
  return !s ? 0 : s.state === "saving" ? 1 : s.state === "locked" ? 2 : 0;
});

// Texts the caller frees: why the store does not save, the stored pairs of an object store, why the
// object store fails ("" while it saves).
EM_JS(char*, qv_store_text, (int what, const char* name), {
  var s = globalThis.quorvelStore, t = "";
  if (!s) t = what === 0 ? "the page's store script did not run" : "";
  else if (what === 0) t = s.why || (s.state === "opening" ? "the browser's IndexedDB did not answer" : "");
  else if (what === 1) t = s.entries(UTF8ToString(name));
  else t = s.failure(UTF8ToString(name));
  var n = lengthBytesUTF8(t) + 1, p = _malloc(n);
  stringToUTF8(t, p, n);
  return p;
});

EM_JS(void, qv_store_put, (const char* name, const char* lines), {
  globalThis.quorvelStore.put(UTF8ToString(name), UTF8ToString(lines));
});

// Tries again what failed in the object store; the changes of it not known to be on disk.
EM_JS(int, qv_store_retry, (const char* name), {
  var s = globalThis.quorvelStore;
  s.retry(UTF8ToString(name));
  return s.pending(UTF8ToString(name));
});

EM_JS(int, qv_store_aborts, (), {
  var s = globalThis.quorvelStore;
  return s && s.aborts ? s.aborts : 0;
});
// clang-format on

std::string text(int what, const std::string& name = {}) {
  char* p = qv_store_text(what, name.c_str());
  std::string s(p);
  std::free(p);
  return s;
}

// "key value" lines; a line that is not one (no store writes such) is skipped.
std::map<std::string, int32_t, std::less<>> parse(std::string_view rest) {
  std::map<std::string, int32_t, std::less<>> out;
  while (!rest.empty()) {
    const size_t nl = rest.find('\n');
    const std::string_view line = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view{} : rest.substr(nl + 1);
    const size_t sp = line.rfind(' ');
    if (sp == std::string_view::npos || sp == 0) continue;
    const std::string digits(line.substr(sp + 1));
    char* end = nullptr;
    const long long v = std::strtoll(digits.c_str(), &end, 10);
    if (digits.empty() || *end != '\0' || v < INT32_MIN || v > INT32_MAX) continue;
    out.insert_or_assign(std::string(line.substr(0, sp)), static_cast<int32_t>(v));
  }
  return out;
}

std::unique_ptr<engine::Store> memoryWith(const std::map<std::string, int32_t, std::less<>>& values) {
  auto m = std::make_unique<engine::MemoryStore>();
  for (const auto& [k, v] : values) m->write(k, v);
  return m;
}

}  // namespace

IndexedDbStore::IndexedDbStore(std::string name) : name_(std::move(name)), values_(parse(text(1, name_))) {}

int32_t IndexedDbStore::read(std::string_view key) {
  auto it = values_.find(key);
  return it == values_.end() ? 0 : it->second;
}

bool IndexedDbStore::has(std::string_view key) { return values_.find(key) != values_.end(); }

std::vector<engine::StoreValue> IndexedDbStore::all() { return {values_.begin(), values_.end()}; }

void IndexedDbStore::write(std::string_view key, int32_t value) {
  const engine::StoreValue one{std::string(key), value};
  writeAll({&one, 1});
}

void IndexedDbStore::writeAll(std::span<const engine::StoreValue> values) {
  std::string lines;
  for (const auto& [k, v] : values) {
    values_.insert_or_assign(k, v);
    lines += '=' + k + ' ' + std::to_string(v) + '\n';
  }
  commit(lines);
}

void IndexedDbStore::remove(std::string_view key) {
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  commit('-' + std::string(key) + '\n');
}

namespace {
[[noreturn]] void refused(const std::string& why) {
  throw std::runtime_error("the browser did not save the last change to its IndexedDB (" + why + ")");
}
}  // namespace

// The change goes out first (with whatever failed before); an earlier failure is then the caller's
// news, so that the guarded store keeps these values too until a transaction of the store completes.
void IndexedDbStore::commit(const std::string& lines) {
  const std::string failedBefore = text(2, name_);
  qv_store_put(name_.c_str(), lines.c_str());
  if (!failedBefore.empty()) refused(failedBefore);
}

bool IndexedDbStore::flushPending() {
  const int pending = qv_store_retry(name_.c_str());
  if (const std::string why = text(2, name_); !why.empty()) refused(why);
  return pending == 0;
}

bool transactionFailedSinceLastCall() {
  static int seen = 0;
  const int now = qv_store_aborts();
  if (now == seen) return false;
  seen = now;
  return true;
}

BrowserStores openBrowserStores() {
  BrowserStores s;
  switch (qv_store_state()) {
    case 1:
      s.progress = std::make_unique<IndexedDbStore>("progress");
      s.preferences = std::make_unique<IndexedDbStore>("preferences");
      s.records = std::make_unique<IndexedDbStore>("records");
      s.persistent = true;
      s.message = "progress store: this browser's IndexedDB";
      break;
    case 2:
      // Shown as stored, never written: the other tab's saves would be overwritten by stale values.
      s.progress = memoryWith(parse(text(1, "progress")));
      s.preferences = memoryWith(parse(text(1, "preferences")));
      s.records = memoryWith(parse(text(1, "records")));
      s.message = "progress store: " + text(0) + "; progress will not be saved this session";
      break;
    default:
      s.progress = memoryWith(parse(text(1, "progress")));  // localStorage's progress, when it could be read
      s.preferences = std::make_unique<engine::MemoryStore>();
      s.records = std::make_unique<engine::MemoryStore>();
      s.message = "progress store: " + text(0) + "; progress will not be saved this session";
      break;
  }
  return s;
}

}  // namespace web
