// Reading and checking scene files. The checks run on the whole file before a scene builds, so a typo
// stops the launch with the file, the object path and the field rather than leaving half a screen.
#include "content/scene_data.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "content/game_classes.h"
#include "content/json_text.h"
#include "content/where_in.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/ui.h"

namespace content {

namespace {

using engine::ObjectRef;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

constexpr size_t kMaxSceneFileBytes = 4 << 20;  // far above any layout; a runaway file stops here

using Where = WhereIn<SceneDataError>;

// A reference whose object is checked once the whole file is read (a path may point further down).
struct PendingRef {
  // Kept with the path so that a failure found after the reading still names the field that held
  // it.
  Where where;
  std::string path;
  // Null when the field accepts an object whatever its components; then only the object's
  // existence is checked.
  const engine::ClassInfo* refClass = nullptr;
};

// What the reading of one file collects on the way.
struct Reading {
  // Filled by objects and wires alike, and checked in one pass at the end of loadSceneData.
  std::vector<PendingRef> refs;
  // True while templates are read; reference() and component() then refuse object paths and calls.
  bool inTemplate = false;
};

// Returns exactly n finite numbers or fails. The callers index the result without a check of their
// own and so depend on this length.
std::vector<double> numbers(const json& v, size_t n, const Where& w) {
  if (!v.is_array() || v.size() != n) w.fail("should be a list of " + std::to_string(n) + " numbers");
  std::vector<double> out;
  for (const json& x : v) {
    if (!x.is_number() || !std::isfinite(x.get<double>()))
      w.fail("should be a list of " + std::to_string(n) + " numbers");
    out.push_back(x.get<double>());
  }
  return out;
}

Vec2 vec2(const json& v, const Where& w) {
  auto n = numbers(v, 2, w);
  return {float(n[0]), float(n[1])};
}
Vec3 vec3(const json& v, const Where& w) {
  auto n = numbers(v, 3, w);
  return {float(n[0]), float(n[1]), float(n[2])};
}

// An anchor or pivot: a word for a corner, an edge's middle or the centre, or [x, y] in 0..1.
Vec2 anchorPoint(const json& v, const Where& w) {
  // Both axes run from 0 to 1 with y counted upwards, so "top" is {0.5, 1} and "bottom-left" is
  // {0, 0}.
  static const std::map<std::string, Vec2> kWords{
      {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
      {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}}};
  if (v.is_string()) {
    auto it = kWords.find(v.get<std::string>());
    // An unknown word falls through to the failure at the end, as does a pair outside 0..1. A list
    // of the wrong length fails earlier, inside vec2().
    if (it != kWords.end()) return it->second;
  } else if (v.is_array()) {
    Vec2 p = vec2(v, w);
    if (p.x >= 0 && p.x <= 1 && p.y >= 0 && p.y <= 1) return p;
  }
  w.fail(
      "should be top-left, top, top-right, left, center, right, bottom-left, bottom, bottom-right or [x, y] in 0..1");
}

RectSpec rect(const json& v, const Where& w) {
  onlyKeys(v, {"anchor", "pivot", "offset", "size", "stretch"}, w);
  RectSpec r;
  if (v.contains("stretch")) {
    if (!v["stretch"].is_boolean()) w.at("stretch").fail("should be true or false");
    r.stretch = v["stretch"].get<bool>();
  }
  // An anchor sets the pivot too, so "anchor": "top-right" alone gives {1, 1} for both. The pivot
  // must be read after it, or an explicit pivot would be overwritten.
  if (v.contains("anchor")) r.anchor = r.pivot = anchorPoint(v["anchor"], w.at("anchor"));
  if (v.contains("pivot")) r.pivot = anchorPoint(v["pivot"], w.at("pivot"));
  if (v.contains("offset")) r.offset = vec2(v["offset"], w.at("offset"));
  if (v.contains("size")) {
    // A size is read and checked even for a stretching rect; only its absence is excused by
    // stretch.
    r.size = vec2(v["size"], w.at("size"));
    if (r.size.x < 0 || r.size.y < 0) w.at("size").fail("should not be negative");
  } else if (!r.stretch) {
    w.at("size").fail("missing (a rect that does not stretch needs a size)");
  }
  return r;
}

TransformSpec transform(const json& v, const Where& w) {
  onlyKeys(v, {"position", "rotation", "scale"}, w);
  // Keys left out keep the defaults of TransformSpec.
  TransformSpec t;
  if (v.contains("position")) t.position = vec3(v["position"], w.at("position"));
  if (v.contains("rotation")) t.rotation = vec3(v["rotation"], w.at("rotation"));
  if (v.contains("scale")) t.scale = vec3(v["scale"], w.at("scale"));
  return t;
}

// Turns a JSON value into the neutral form that fieldMismatch() compares with a field. The integer
// test must precede the general number test, which integers pass as well: 3 becomes an int64_t and
// 3.5 a double. Null or an object leaves the input empty, and the mismatch check decides on it.
engine::FieldInput input(const json& v) {
  engine::FieldInput in;
  if (v.is_boolean())
    in.value = v.get<bool>();
  else if (v.is_number_integer())
    in.value = v.get<int64_t>();
  else if (v.is_number())
    in.value = v.get<double>();
  else if (v.is_string())
    in.value = v.get<std::string>();
  else if (v.is_array()) {
    in.isList = true;
    for (const json& x : v) {
      if (!x.is_number()) return engine::FieldInput{{}, {}, true};  // fits no field kind
      in.numbers.push_back(x.get<double>());
    }
  }
  return in;
}

std::string knownClasses() {
  std::string known;
  for (const auto& n : engine::publishedClassNames()) known += (known.empty() ? "" : ", ") + n;
  return known;
}

// "GameManager.OnPauseClick": a published class and one of its operations.
CallSpec call(const json& v, const Where& w) {
  // A value that is not a text becomes an empty one, which has no dot and gets the same message as
  // a malformed call.
  const std::string text = v.is_string() ? v.get<std::string>() : "";
  // The first dot splits the text, so "A.b.c" means operation "b.c" of class "A". Both halves must
  // be non-empty: ".b" and "A." are refused.
  const size_t dot = text.find('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
    w.fail("should be \"Class.operation\" (e.g. \"GameManager.OnPauseClick\")");
  CallSpec c{text.substr(0, dot), text.substr(dot + 1)};
  const engine::ClassEntry* cls = engine::findClass(c.className);
  if (!cls) w.fail("no component class \"" + c.className + "\" (known: " + knownClasses() + ")");
  if (!cls->info->ops.count(c.op)) w.fail(c.className + " has no operation \"" + c.op + "\" (a typo?)");
  return c;
}

// Records a field's paths twice: in the returned spec, which wire() resolves to built objects, and
// in r.refs, which loadSceneData checks against the file. The entry and field are stored too, so
// that an error during wiring can still name the place.
RefSpec reference(const std::string& field, const engine::FieldInfo& f, const json& v, const Where& w, Reading& r) {
  if (r.inTemplate) w.fail("a template's references are set by the builder that makes it");
  RefSpec ref{field, {}, {w.entry, w.field}};
  auto one = [&](const json& p, const Where& at) {
    if (!p.is_string() || p.get<std::string>().empty()) at.fail("should be an object path such as \"Canvas/Panel\"");
    ref.paths.push_back(p.get<std::string>());
    r.refs.push_back({at, ref.paths.back(), f.refClass});
  };
  // The field's kind fixes the form: an array field needs a list even for one path, and a single
  // field given a list fails in the helper because a list is not a text.
  if (f.isArray) {
    if (!v.is_array()) w.fail("should be a list of object paths");
    for (size_t i = 0; i < v.size(); ++i) one(v[i], w.at(i));
  } else {
    one(v, w);
  }
  return ref;
}

// Sorts each key other than "class" into one of three groups: events with their calls, references
// to objects, and plain values. Events are looked up first, so a name known as both would be read
// as an event. A key in no group is an error.
ComponentSpec component(const json& v, const Where& w, Reading& r) {
  if (!v.is_object()) w.fail("should be an object naming its \"class\"");
  if (!v.contains("class") || !v["class"].is_string()) w.at("class").fail("missing or not a text");
  ComponentSpec c;
  c.className = v["class"].get<std::string>();
  const engine::ClassEntry* cls = engine::findClass(c.className);
  if (!cls) w.at("class").fail("no component class \"" + c.className + "\" (known: " + knownClasses() + ")");
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() == "class") continue;
    const Where f = w.at(it.key());
    if (auto ev = cls->info->events.find(it.key()); ev != cls->info->events.end()) {
      if (r.inTemplate) f.fail("a template's calls are bound by the builder that makes it");
      EventSpec e{it.key(), {}, {f.entry, f.field}};
      // An event takes a single call or a list of them; the list's order is kept and is the order
      // in which wire() binds them.
      if (it.value().is_array()) {
        for (size_t i = 0; i < it.value().size(); ++i) e.calls.push_back(call(it.value()[i], f.at(i)));
      } else {
        e.calls.push_back(call(it.value(), f));
      }
      c.events.push_back(std::move(e));
      continue;
    }
    auto fi = cls->info->fields.find(it.key());
    if (fi == cls->info->fields.end()) f.fail(c.className + " has no field \"" + it.key() + "\" (a typo?)");
    // A field with a setObjects function holds objects, so its value is a path and cannot go
    // through the plain value check below.
    if (fi->second.setObjects) {
      c.refs.push_back(reference(it.key(), fi->second, it.value(), f, r));
      continue;
    }
    engine::FieldInput in = input(it.value());
    // An empty text means the value fits. buildObject sets the stored values without checking them
    // again, so nothing may reach c.fields unchecked.
    if (std::string why = engine::fieldMismatch(fi->second, in); !why.empty()) f.fail(why);
    c.fields.emplace_back(it.key(), std::move(in));
  }
  return c;
}

// "wires": {"GameManager": {"pauseMenu": "Canvas/PauseMenu"}}: fields of components the builder makes.
WireSpec wireSpec(const std::string& className, const json& v, const Where& w, Reading& r) {
  // Only the class and its fields can be checked here. Which component is meant is settled in
  // wire(), because it may belong to an object that this file does not describe.
  const engine::ClassEntry* cls = engine::findClass(className);
  if (!cls) w.fail("no component class \"" + className + "\" (known: " + knownClasses() + ")");
  if (!v.is_object()) w.fail("should be an object of fields and object paths");
  WireSpec out{className, {}};
  for (auto it = v.begin(); it != v.end(); ++it) {
    const Where f = w.at(it.key());
    auto fi = cls->info->fields.find(it.key());
    // Plain value fields are refused too: a wire carries object references and nothing else.
    if (fi == cls->info->fields.end() || !fi->second.setObjects)
      f.fail(className + " has no object field \"" + it.key() + "\" (a typo?)");
    out.refs.push_back(reference(it.key(), fi->second, it.value(), f, r));
  }
  return out;
}

// A template's fields under an object's own: its rect keys, components merged by class, children first.
json merged(const json& tmpl, const json& obj) {
  // Starts from a copy of the template and lays the object's keys over it, so the shared template
  // stays unchanged for its next user.
  json out = tmpl;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    // Dropped because the merge has used it up, and the key check in object() does not accept it.
    if (it.key() == "template") continue;
    if (it.key() == "rect" && out.contains("rect") && it.value().is_object() && out["rect"].is_object()) {
      // Merged key by key: a template rect with an anchor and a size keeps its anchor when the
      // object gives only a new size.
      for (auto r = it.value().begin(); r != it.value().end(); ++r) out["rect"][r.key()] = r.value();
    } else if (it.key() == "components" && out.contains("components") && it.value().is_array()) {
      for (const json& c : it.value()) {
        bool done = false;
        // The two defaults differ so that entries without a class do not match each other; such an
        // entry is appended and then refused by component(). An entry that matches changes only
        // the fields it names.
        for (json& have : out["components"])
          if (c.is_object() && have.is_object() && have.value("class", "") == c.value("class", "-")) {
            for (auto f = c.begin(); f != c.end(); ++f) have[f.key()] = f.value();
            done = true;
          }
        if (!done) out["components"].push_back(c);
      }
    } else if (it.key() == "children" && out.contains("children") && it.value().is_array()) {
      // Children are appended and not matched by name, so an object cannot alter a template's
      // child this way.
      for (const json& c : it.value()) out["children"].push_back(c);
    } else {
      // The remaining keys, such as name, tag, active and transform, replace the template's value
      // whole.
      out[it.key()] = it.value();
    }
  }
  return out;
}

// `parentPath`: the names from the top down to the parent, "Canvas/MainPanel" (empty at the top).
ObjectSpec object(const json& raw, const json& templates, const Where& parent, const std::string& parentPath, int depth,
                  Reading& r) {
  // Until the name is known there is no path to report, so these first failures are placed at the
  // parent. The name is checked before the merge, so an object cannot take its name from a
  // template.
  if (!raw.is_object()) parent.fail("each object should be an object with a \"name\"");
  if (!raw.contains("name") || !raw["name"].is_string() || raw["name"].get<std::string>().empty())
    parent.at("name").fail("an object is missing its name");
  const std::string name = raw["name"].get<std::string>();
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  const Where w = parent.in("object \"" + path + "\"");
  // The top level is depth 0, so 33 levels pass. The limit also ends a template whose child uses
  // that same template, which would otherwise nest forever.
  if (depth > 32) w.fail("objects nest too deep");
  json v = raw;
  if (raw.contains("template")) {
    if (!raw["template"].is_string() || !templates.contains(raw["template"].get<std::string>()))
      w.at("template").fail("no template named " + raw["template"].dump());
    // From here on v holds the merged object, and the checks below cover what came from the
    // template as well as the object's own keys.
    v = merged(templates[raw["template"].get<std::string>()], raw);
  }
  onlyKeys(v, {"name", "tag", "active", "rect", "transform", "components", "children"}, w);
  ObjectSpec o;
  o.name = v["name"].get<std::string>();
  if (o.name.find('/') != std::string::npos) w.at("name").fail("should not contain '/' (it joins names in paths)");
  if (v.contains("tag")) {
    if (!v["tag"].is_string()) w.at("tag").fail("should be a text");
    o.tag = v["tag"].get<std::string>();
  }
  if (v.contains("active")) {
    if (!v["active"].is_boolean()) w.at("active").fail("should be true or false");
    o.active = v["active"].get<bool>();
  }
  // Since this follows the merge, a template's rect also clashes with a transform that the object
  // adds.
  if (v.contains("rect") && v.contains("transform")) w.fail("has both a rect and a transform (one or the other)");
  if (v.contains("rect")) o.rect = rect(v["rect"], w.at("rect"));
  if (v.contains("transform")) o.transform = transform(v["transform"], w.at("transform"));
  if (v.contains("components")) {
    if (!v["components"].is_array()) w.at("components").fail("should be a list");
    for (size_t i = 0; i < v["components"].size(); ++i)
      o.components.push_back(component(v["components"][i], w.at("components[" + std::to_string(i) + "]"), r));
  }
  if (v.contains("children")) {
    if (!v["children"].is_array()) w.at("children").fail("should be a list");
    // Passing this object's place and path down makes a child's errors name the full path from the
    // top.
    for (const json& c : v["children"]) o.children.push_back(object(c, templates, w, path, depth + 1, r));
  }
  return o;
}

// Walks built objects one name at a time, taking the first child with each name. An empty path
// returns the start object, and a null start or an unmatched name gives null.
engine::Object* find(engine::Object* o, std::string_view path) {
  while (o && !path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    engine::Object* next = nullptr;
    for (ObjectRef c : o->children())
      if (engine::Object* co = c.tryGet(); co && co->name() == name) {
        next = co;
        break;
      }
    o = next;
    // For "Panel/Title" the first round looks for "Panel" and leaves "Title"; the second finds no
    // slash, so the whole rest is the name and the path becomes empty, which ends the loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return o;
}

// The same search over the specs of the file. The first sibling with a matching name is followed
// and no later one is tried. The result points into the given specs and lives only as long as they
// do.
const ObjectSpec* findSpec(const std::vector<ObjectSpec>& level, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  for (const ObjectSpec& o : level)
    if (o.name == name) return slash == std::string_view::npos ? &o : findSpec(o.children, path.substr(slash + 1));
  return nullptr;
}

}  // namespace

SceneData loadSceneData(const std::filesystem::path& path) {
  // Comes first because the reading below looks component classes up by name in the registry.
  publishGameClasses();
  SceneData d;
  d.file = path.string();
  const Where w{d.file, {}, {}};
  const json doc = readJsonFile<SceneDataError>(path, kMaxSceneFileBytes);
  onlyKeys(doc, {"objects", "templates", "wires"}, w);
  Reading r;
  // A file without templates gets an empty object, so the loop and the lookups in object() need no
  // special case.
  const json templates = doc.value("templates", json::object());
  if (!templates.is_object()) w.at("templates").fail("should be an object of named objects");
  r.inTemplate = true;
  for (auto it = templates.begin(); it != templates.end(); ++it) {
    json t = it.value();
    // A template may leave its name out, though object() demands one, so its key stands in.
    // buildTemplate puts the real name in its place.
    if (t.is_object() && !t.contains("name")) t["name"] = it.key();
    if (t.is_object() && t.contains("template")) w.at("templates." + it.key()).fail("a template cannot use a template");
    // Each template is also read by itself, so a mistake in one that no object uses still stops
    // the load.
    d.templates[it.key()] = object(t, templates, w, {}, 0, r);
  }
  r.inTemplate = false;
  if (!doc.contains("objects") || !doc["objects"].is_array()) w.at("objects").fail("missing or not a list");
  for (const json& o : doc["objects"]) d.objects.push_back(object(o, templates, w, {}, 0, r));
  if (doc.contains("wires")) {
    if (!doc["wires"].is_object()) w.at("wires").fail("should be an object of component classes");
    for (auto it = doc["wires"].begin(); it != doc["wires"].end(); ++it)
      d.wires.push_back(wireSpec(it.key(), it.value(), w.in("wire \"" + shortened(it.key()) + "\""), r));
  }
  // Every path names an object of the file, and one that carries the component its field points at.
  for (const PendingRef& p : r.refs) {
    // Runs on the finished specs with templates already merged in, so a path may also lead to a
    // child that came from a template.
    const ObjectSpec* target = findSpec(d.objects, p.path);
    if (!target) p.where.fail("no object \"" + p.path + "\" in the file");
    if (!p.refClass) continue;
    bool has = false;
    for (const ComponentSpec& c : target->components) has = has || c.className == p.refClass->name;
    if (!has) p.where.fail("object \"" + p.path + "\" has no " + p.refClass->name);
  }
  return d;
}

const SceneData& sceneData(const std::string& name) {
  // Scenes are built on the main thread only, so the cache needs no lock.
  static std::map<std::string, SceneData> cache;
  // A load that throws adds nothing, so a later call tries again. References handed out stay valid
  // as more files are added, because a std::map does not move its entries.
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, loadSceneData(contentDir() / name)).first;
  return it->second;
}

// Builds the object, its components with their plain values, and its children. References and
// calls are left for wire(), since their targets may not have been built yet.
ObjectRef buildObject(engine::Engine& e, const ObjectSpec& spec, ObjectRef parent) {
  ObjectRef o = e.createObject(spec.name, parent);
  if (!spec.tag.empty()) o->setTag(spec.tag);
  if (spec.rect) {
    auto& r = o->add<engine::UiRect>();
    r.anchor = spec.rect->anchor;
    r.pivot = spec.rect->pivot;
    r.offset = spec.rect->offset;
    r.size = spec.rect->size;
    r.stretch = spec.rect->stretch;
  }
  if (spec.transform) {
    o->setLocalPosition(spec.transform->position);
    o->setLocalRotation(engine::fromEuler(spec.transform->rotation));
    o->setLocalScale(spec.transform->scale);
  }
  for (const ComponentSpec& c : spec.components) {
    engine::Component& comp = engine::addComponent(*o, c.className);
    // The lookup result is used without a check because component() accepted only known fields
    // with fitting values. Specs made by other means must keep to that.
    for (const auto& [field, value] : c.fields) comp.info().fields.find(field)->second.set(comp, value);
  }
  for (const ObjectSpec& c : spec.children) buildObject(e, c, o);
  // Last, so the children are made under an active parent and hide with it.
  if (!spec.active) o->setActive(false);
  return o;
}

// The returned reference points into data, so data must outlive it.
const ObjectSpec& objectSpec(const SceneData& data, std::string_view path) {
  const ObjectSpec* s = findSpec(data.objects, path);
  if (!s) throw SceneDataError(data.file + ": object \"" + std::string(path) + "\" is missing");
  return *s;
}

// Gives one root per top-level object in file order, a list that child(), component() and wire()
// can take as their roots.
std::vector<ObjectRef> buildObjects(engine::Engine& e, const SceneData& data, ObjectRef parent) {
  std::vector<ObjectRef> out;
  for (const ObjectSpec& s : data.objects) out.push_back(buildObject(e, s, parent));
  return out;
}

ObjectRef buildTemplate(engine::Engine& e, const SceneData& data, std::string_view name, ObjectRef parent,
                        const std::string& objectName) {
  auto it = data.templates.find(name);
  if (it == data.templates.end())
    throw SceneDataError(data.file + ": template \"" + std::string(name) + "\" is missing");
  // Works on a copy, so that naming this instance leaves the template in data as it was. Template
  // components hold no references or calls, so wire() has nothing to set from their specs.
  ObjectSpec spec = it->second;
  spec.name = objectName;
  return buildObject(e, spec, parent);
}

// The path starts below the root and leaves out the root's own name; an empty path returns the
// root itself.
ObjectRef child(const SceneData& data, ObjectRef root, const std::string& path) {
  engine::Object* o = find(root.tryGet(), path);
  if (!o) throw SceneDataError(data.file + ": object \"" + path + "\" is missing under \"" + root->name() + "\"");
  return o->ref();
}

// Here the first name picks the root: "Canvas/Panel/Title" takes the root "Canvas" and looks for
// "Panel/Title" under it. A path without a slash returns the root.
ObjectRef child(const SceneData& data, const std::vector<ObjectRef>& roots, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (ObjectRef r : roots)
    if (r->name() == head) return slash == std::string::npos ? r : child(data, r, path.substr(slash + 1));
  throw SceneDataError(data.file + ": object \"" + path + "\" is missing");
}

namespace {

// The built objects of a file, by path, with each component spec beside the component it made.
struct BuiltFile {
  // Keys are full paths that include the root's name, the same form as the paths in a RefSpec.
  std::map<std::string, ObjectRef, std::less<>> byPath;
  // The pointers are borrowed from the scene data and the built objects, so neither may go away
  // while this is in use.
  std::vector<std::pair<const ComponentSpec*, engine::Component*>> made;
  std::vector<engine::Component*> all;  // every component on the built objects, for calls
};

// Walks a spec and its built object side by side. Built objects that have no spec are not entered,
// and a spec whose object is gone is passed over; a reference to it fails later in setRefs.
void collect(const ObjectSpec& spec, ObjectRef o, const std::string& path, BuiltFile& out) {
  out.byPath[path] = o;
  for (const auto& c : o->components()) out.all.push_back(c.get());
  // A class may stand twice on one object: the n-th spec of a class made the n-th component of it.
  std::map<std::string, size_t, std::less<>> seen;
  for (const ComponentSpec& cs : spec.components) {
    // Counts how many components of this class to pass over. For the second spec of a class skip
    // is 1: the first match lowers it to 0 and the next match is taken. Other classes do not reach
    // the decrement, because the name test fails first.
    size_t skip = seen[cs.className]++;
    for (const auto& c : o->components())
      if (c->className() == cs.className && skip-- == 0) {
        out.made.emplace_back(&cs, c.get());
        break;
      }
  }
  for (const ObjectSpec& child : spec.children)
    for (ObjectRef k : o->children())
      if (k->name() == child.name) {
        collect(child, k, path + "/" + child.name, out);
        break;
      }
}

// Rebuilds the error place from what the spec stored, so that wiring errors name the file, entry
// and field as reading errors do.
Where placeOf(const SceneData& data, const SpecPlace& p) { return Where{data.file, p.entry, p.field}; }

// Resolves all of a field's paths first and then sets them in one call, so an array field receives
// its complete list in file order.
void setRefs(const SceneData& data, const BuiltFile& built, engine::Component& c, const std::vector<RefSpec>& refs) {
  for (const RefSpec& r : refs) {
    std::vector<ObjectRef> objects;
    for (const std::string& path : r.paths) {
      auto it = built.byPath.find(path);
      // Can happen although the file passed its checks, for instance when wire() was given only
      // some of the file's roots.
      if (it == built.byPath.end()) placeOf(data, r.place).fail("object \"" + path + "\" was not built with it");
      objects.push_back(it->second);
    }
    if (std::string why = engine::setReference(c, r.field, objects); !why.empty()) placeOf(data, r.place).fail(why);
  }
}

// Finds the one component of a class among the built objects and the outside ones. Calls and wires
// name only a class, so a second match would be ambiguous and fails, as does none.
engine::Component& only(const SceneData& data, const SpecPlace& place, const std::string& className,
                        const BuiltFile& built, const std::vector<engine::Component*>& outside) {
  engine::Component* found = nullptr;
  auto look = [&](engine::Component* c) {
    // Null entries are skipped, and a component that appears in both lists counts once.
    if (!c || c->className() != className || c == found) return;
    if (found) placeOf(data, place).fail("two " + className + " components in the scene (which one is meant?)");
    found = c;
  };
  for (engine::Component* c : built.all) look(c);
  for (engine::Component* c : outside) look(c);
  if (!found) placeOf(data, place).fail("no " + className + " in the scene");
  return *found;
}

}  // namespace

// Connects what buildObjects made, so it must run after the roots are built. Roots are matched to
// top-level specs by name, and one without a spec is ignored.
void wire(const SceneData& data, const std::vector<ObjectRef>& roots, const std::vector<engine::Component*>& outside) {
  BuiltFile built;
  for (ObjectRef root : roots)
    for (const ObjectSpec& spec : data.objects)
      if (spec.name == root->name()) {
        // Every root is collected before anything is connected, because a reference or call may
        // lead from one root into another.
        collect(spec, root, spec.name, built);
        break;
      }
  for (const auto& [spec, comp] : built.made) {
    // For each component its object references are set before its own calls are bound.
    setRefs(data, built, *comp, spec->refs);
    for (const EventSpec& ev : spec->events)
      for (const CallSpec& call : ev.calls) {
        engine::Component& target = only(data, ev.place, call.className, built, outside);
        if (std::string why = engine::bindCall(*comp, ev.event, target, call.op); !why.empty())
          placeOf(data, ev.place).fail(why);
      }
  }
  for (const WireSpec& w : data.wires) {
    // Without references there is nothing to set, and the next line needs a first one to give an
    // error its place.
    if (w.refs.empty()) continue;
    engine::Component& target = only(data, w.refs.front().place, w.className, built, outside);
    setRefs(data, built, target, w.refs);
  }
}

// Searches everything under the roots with an explicit stack. It does not stop at the first match,
// because a second one is an error; the visiting order therefore does not affect the result.
engine::Component& component(const SceneData& data, const std::vector<ObjectRef>& roots, std::string_view className) {
  engine::Component* found = nullptr;
  std::vector<ObjectRef> todo = roots;
  while (!todo.empty()) {
    ObjectRef o = todo.back();
    todo.pop_back();
    for (const auto& c : o->components())
      if (c->className() == className) {
        if (found)
          throw SceneDataError(data.file + ": two " + std::string(className) + " components (the game needs one)");
        found = c.get();
      }
    for (ObjectRef k : o->children()) todo.push_back(k);
  }
  if (!found) throw SceneDataError(data.file + ": no " + std::string(className) + " component (the game needs one)");
  return *found;
}

// Looks only at the specs, so it can run before anything is built. The first missing name throws.
void requireObjects(const SceneData& data, std::initializer_list<const char*> paths,
                    std::initializer_list<const char*> templates) {
  for (const char* p : paths)
    if (!findSpec(data.objects, p))
      throw SceneDataError(data.file + ": object \"" + std::string(p) + "\" is missing (the game needs it)");
  for (const char* t : templates)
    if (!data.templates.count(t))
      throw SceneDataError(data.file + ": template \"" + std::string(t) + "\" is missing (the game needs it)");
}

}  // namespace content
