#include "platform/web/share_backend.h"

#include <emscripten.h>

#include "platform/engine/engine.h"
#include "platform/web/web_frontend.h"

namespace web {

namespace {

// The bodies are JavaScript, which the formatter would break.
// clang-format off
EM_JS(int, qv_can_share, (), { return typeof navigator !== "undefined" && typeof navigator.share === "function" ? 1 : 0; });

// The promise is left to the browser: a player who closes the sheet is no failure of the game.
EM_JS(void, qv_share, (const char* title, const char* text), {
  var data = { title: UTF8ToString(title), text: UTF8ToString(text) };
  try {
    navigator.share(data).catch(function (e) { console.warn("share: " + e); });
  } catch (e) { console.warn("share: " + e); }
});
// clang-format on

std::string extra(const bridge::RecordingBackend::Started& s, const char* field) {
  const std::string& key = bridge::RecordingBackend::intentFields().at(field);
  for (const auto& [k, v] : s.extras)
    if (k == key) return v;
  return "";
}

}  // namespace

void ShareBackend::call(bridge::Handle obj, const std::string& method, const bridge::Args& args) {
  const size_t before = model_.started().size();
  model_.call(obj, method, args);
  if (model_.started().size() == before) return;
  const auto& s = model_.started().back();
  if (qv_can_share()) {
    qv_share(extra(s, "EXTRA_SUBJECT").c_str(), extra(s, "EXTRA_TEXT").c_str());
    return;
  }
  // No share sheet (most desktop browsers): the link goes to the clipboard, and the notice says so.
  if (engine::Engine* e = web::pageEngine(); e) e->app().copyText(extra(s, "EXTRA_TEXT"));
}

}  // namespace web
