/*
 * Turns an object into a path of names and finds the object again by walking such a path from the
 * engine's roots. Both directions go through pathSegment, so the numbering of equal names agrees
 * as long as the siblings and their order are the same.
 */
#include "app/control_path.h"

#include <vector>

namespace app {

namespace {
std::string pathSegment(const engine::Object& o, const std::vector<engine::ObjectRef>& siblings) {
  // Counts equal names ahead of the object: siblings Button, Label, Button give "Button", "Label"
  // and "Button#1". Comparing persistence too numbers kept and scene roots separately.
  int before = 0;
  for (engine::ObjectRef s : siblings) {
    const engine::Object* p = s.tryGet();
    if (p == &o) break;
    if (p && p->name() == o.name() && p->persistent() == o.persistent()) ++before;
  }
  std::string out = o.name();
  if (before > 0) {
    out.push_back('#');
    out.append(std::to_string(before));
  }
  return out;
}

// The part of `path` up to the next '/' that does not belong to a name.
bool pathMatches(const engine::Object& o, const std::vector<engine::ObjectRef>& siblings, const std::string& seg) {
  return pathSegment(o, siblings) == seg;
}
}  // namespace

std::string controlPath(const engine::Object& o) {
  std::vector<const engine::Object*> chain;
  for (const engine::Object* p = &o; p; p = p->parent().tryGet()) chain.push_back(p);
  const engine::Object& root = *chain.back();
  std::string out;
  if (root.persistent()) out.push_back('~');
  out.append(pathSegment(root, root.engine().roots()));
  // The chain runs from the object up to its root, so it is walked backwards; chain[i + 1] is the
  // parent whose children number this name.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    out.push_back('/');
    out.append(pathSegment(*chain[i], chain[i + 1]->children()));
  }
  return out;
}

engine::ObjectRef findControl(const engine::Engine& e, const std::string& path) {
  std::vector<std::string> segs;
  size_t from = 0;
  for (size_t at; (at = path.find('/', from)) != std::string::npos; from = at + 1)
    segs.push_back(path.substr(from, at - from));
  segs.push_back(path.substr(from));
  bool persistent = !segs.front().empty() && segs.front()[0] == '~';
  if (persistent) segs.front().erase(0, 1);
  std::vector<engine::ObjectRef> level = e.roots();
  engine::ObjectRef found;
  for (size_t i = 0; i < segs.size(); ++i) {
    // Cleared per level, so a segment without a match returns an empty handle, not the parent.
    found = {};
    for (engine::ObjectRef r : level) {
      const engine::Object* o = r.tryGet();
      if (!o || o->destroyed() || (i == 0 && o->persistent() != persistent)) continue;
      if (pathMatches(*o, level, segs[i])) {
        found = r;
        break;
      }
    }
    if (!found) return {};
    level = found->children();
  }
  return found;
}

}  // namespace app
