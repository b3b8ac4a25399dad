/*
 * Looks up texts by key in the current language's table and refreshes the widgets that show them.
 * Replacing the table raises the revision but touches no widget; relabel does that, walking the
 * live and the pending object trees and skipping texts without a key.
 */
#include "platform/engine/strings.h"

#include "platform/engine/engine.h"
#include "platform/engine/ui.h"

namespace engine {

void Strings::set(std::string code, std::map<std::string, std::string, std::less<>> texts) {
  code_ = std::move(code);
  texts_ = std::move(texts);
  missing_.clear();
  ++revision_;
}

std::string Strings::text(std::string_view key) const {
  if (auto it = texts_.find(key); it != texts_.end()) return it->second;
  // Noted even from this const lookup, as missing_ is mutable; the next set() clears it.
  missing_.emplace(key);
  return std::string(key);
}

// The text "{1} of {0}" with arguments "5" and "2" gives "2 of 5". Each search resumes after the
// inserted text, so an argument containing its own mark cannot loop forever.
std::string Strings::format(std::string_view key, std::initializer_list<std::string> args) const {
  std::string s = text(key);
  size_t n = 0;
  for (const std::string& a : args) {
    const std::string mark = "{" + std::to_string(n++) + "}";
    // A translation may put the arguments in another order, or one twice.
    for (size_t at = s.find(mark); at != std::string::npos; at = s.find(mark, at + a.size()))
      s.replace(at, mark.size(), a);
  }
  return s;
}

std::string Strings::languageName() const {
  for (const auto& [code, name] : offered)
    if (code == code_) return name;
  // A language not listed in offered shows its code.
  return code_;
}

namespace {
void relabelTree(Object& o, const Strings& s) {
  if (auto* t = o.find<UiText>(); t && !t->key.empty()) t->text = s.text(t->key);
  for (ObjectRef c : o.children())
    if (Object* child = c.tryGet()) relabelTree(*child, s);
}
}  // namespace

UiText* captionOf(ObjectRef r) {
  Object* o = r.tryGet();
  if (!o) return nullptr;
  if (auto* t = o->find<UiText>()) return t;
  for (ObjectRef c : o->children())
    if (Object* co = c.tryGet())
      if (auto* t = co->find<UiText>()) return t;
  return nullptr;
}

void relabel(Engine& e) {
  for (const auto& roots : {e.roots(), e.pendingRoots()})
    for (ObjectRef r : roots)
      if (Object* o = r.tryGet()) relabelTree(*o, e.strings());
}

}  // namespace engine
