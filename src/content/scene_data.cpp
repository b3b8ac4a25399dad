// Reading and checking scene files. The checks run on the whole file before a scene builds, so a typo
// stops the launch with the file, the object path and the field rather than leaving half a screen.
#include "content/scene_data.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "content/content.h"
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

// 4 << 20 is 4,194,304 bytes, or 4 MiB.
constexpr size_t kMaxSceneFileBytes = 4 << 20;  // far above any layout; a runaway file stops here

using Where = WhereIn<SceneDataError>;

// Returns exactly `n` values or throws, so vec2 and vec3 can index the result without a check of
// their own. A list of 3 where 2 are wanted fails rather than losing its last number.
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
  static const std::map<std::string, Vec2> kWords{
      {"top-left", {0, 1}},    {"top", {0.5f, 1}},       {"top-right", {1, 1}},
      {"left", {0, 0.5f}},     {"center", {0.5f, 0.5f}}, {"right", {1, 0.5f}},
      {"bottom-left", {0, 0}}, {"bottom", {0.5f, 0}},    {"bottom-right", {1, 0}}};
  // An unknown word, a point outside 0..1 and a value of another type all fall through to the one
  // message at the end. A list of the wrong length fails earlier, inside vec2, with its own
  // message.
  if (v.is_string()) {
    auto it = kWords.find(v.get<std::string>());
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
  // The anchor sets the pivot too, and the pivot is read afterwards so that it can override.
  // "anchor": "top-right" alone gives {1, 1} for both; adding "pivot": "center" leaves the anchor
  // and makes the pivot {0.5, 0.5}. In the other order the anchor would wipe out the pivot.
  if (v.contains("anchor")) r.anchor = r.pivot = anchorPoint(v["anchor"], w.at("anchor"));
  if (v.contains("pivot")) r.pivot = anchorPoint(v["pivot"], w.at("pivot"));
  if (v.contains("offset")) r.offset = vec2(v["offset"], w.at("offset"));
  // A stretching rect may leave its size out, and then keeps the 100×100 default of RectSpec. Zero
  // is accepted; only negative sizes fail.
  if (v.contains("size")) {
    r.size = vec2(v["size"], w.at("size"));
    if (r.size.x < 0 || r.size.y < 0) w.at("size").fail("should not be negative");
  } else if (!r.stretch) {
    w.at("size").fail("missing (a rect that does not stretch needs a size)");
  }
  return r;
}

TransformSpec transform(const json& v, const Where& w) {
  onlyKeys(v, {"position", "rotation", "scale"}, w);
  TransformSpec t;
  if (v.contains("position")) t.position = vec3(v["position"], w.at("position"));
  if (v.contains("rotation")) t.rotation = vec3(v["rotation"], w.at("rotation"));
  if (v.contains("scale")) t.scale = vec3(v["scale"], w.at("scale"));
  return t;
}

// Turns a JSON value into the engine's untyped input; whether it suits the field is decided later
// by fieldMismatch. Integers are tested before numbers in general, because is_number is true for
// both: 3 becomes an int64_t, 3.0 a double. Null or an object matches no branch and leaves the
// input without a value.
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

// Settles the class and each field against the engine's registry while the file is still being
// read. buildObject relies on this and looks the fields up again without testing the result, so a
// field must not get into a ComponentSpec unchecked.
ComponentSpec component(const json& v, const Where& w) {
  if (!v.is_object()) w.fail("should be an object naming its \"class\"");
  if (!v.contains("class") || !v["class"].is_string()) w.at("class").fail("missing or not a text");
  ComponentSpec c;
  c.className = v["class"].get<std::string>();
  const engine::ClassEntry* cls = engine::findClass(c.className);
  if (!cls) {
    std::string known;
    for (const auto& n : engine::publishedClassNames()) known += (known.empty() ? "" : ", ") + n;
    w.at("class").fail("no component class \"" + c.className + "\" (known: " + known + ")");
  }
  // A json object iterates in key order, so the fields are stored, and later set on the component,
  // alphabetically and not in the order the file writes them.
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() == "class") continue;
    const Where f = w.at(it.key());
    auto fi = cls->info->fields.find(it.key());
    if (fi == cls->info->fields.end()) f.fail(c.className + " has no field \"" + it.key() + "\" (a typo?)");
    engine::FieldInput in = input(it.value());
    if (std::string why = engine::fieldMismatch(fi->second, in); !why.empty()) f.fail(why);
    c.fields.emplace_back(it.key(), std::move(in));
  }
  return c;
}

// A template's fields under an object's own: its rect keys, components merged by class, children first.
json merged(const json& tmpl, const json& obj) {
  // Works on raw JSON, before defaults are filled in, because only there can a key left out be
  // told from one set to its default. The result goes through the same checks as an object written
  // in full.
  json out = tmpl;
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (it.key() == "template") continue;
    if (it.key() == "rect" && out.contains("rect") && it.value().is_object() && out["rect"].is_object()) {
      // With a template rect of anchor "top" and size [200, 50], an object giving only size [300,
      // 50] keeps the anchor. A pivot in the template also stays when the object changes only the
      // anchor, since rect() applies the pivot last.
      for (auto r = it.value().begin(); r != it.value().end(); ++r) out["rect"][r.key()] = r.value();
    } else if (it.key() == "components" && out.contains("components") && it.value().is_array()) {
      for (const json& c : it.value()) {
        bool done = false;
        // The differing fallbacks "" and "-" keep two entries that both lack a class from
        // matching. The loop does not stop at the first match, so the fields go to each entry of
        // that class, including one appended from this same object a moment before.
        for (json& have : out["components"])
          if (c.is_object() && have.is_object() && have.value("class", "") == c.value("class", "-")) {
            for (auto f = c.begin(); f != c.end(); ++f) have[f.key()] = f.value();
            done = true;
          }
        if (!done) out["components"].push_back(c);
      }
    } else if (it.key() == "children" && out.contains("children") && it.value().is_array()) {
      // Children are added and not matched by name. If both lists hold the same name, both objects
      // are made, and a path lookup finds the template's, which comes first.
      for (const json& c : it.value()) out["children"].push_back(c);
    } else {
      // Other keys replace the template's value whole. That includes "transform": an object giving
      // only a position loses the template's rotation and scale. A value of the wrong type also
      // lands here, and the checks in object() then reject it.
      out[it.key()] = it.value();
    }
  }
  return out;
}

// `parentPath`: the names from the top down to the parent, "Canvas/MainPanel" (empty at the top).
ObjectSpec object(const json& raw, const json& templates, const Where& parent, const std::string& parentPath,
                  int depth) {
  // Until the name is known to be good, messages can point only to the parent. The name must be in
  // the object itself, since this looks at `raw` before a template is merged in.
  if (!raw.is_object()) parent.fail("each object should be an object with a \"name\"");
  if (!raw.contains("name") || !raw["name"].is_string() || raw["name"].get<std::string>().empty())
    parent.at("name").fail("an object is missing its name");
  const std::string name = raw["name"].get<std::string>();
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // The full path replaces the parent's entry, so an error in a nested rect reads: file: object
  // "Canvas/MainPanel": rect.size: should not be negative.
  const Where w = parent.in("object \"" + path + "\"");
  // The top level is depth 0, so 33 levels pass. The limit also ends the recursion when a template
  // has a child that uses the same template.
  if (depth > 32) w.fail("objects nest too deep");
  json v = raw;
  if (raw.contains("template")) {
    if (!raw["template"].is_string() || !templates.contains(raw["template"].get<std::string>()))
      w.at("template").fail("no template named " + raw["template"].dump());
    v = merged(templates[raw["template"].get<std::string>()], raw);
  }
  // "template" is not in this list because merged() has already dropped it.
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
  // Tested after the merge, so an object with a transform also fails when its template brings a
  // rect.
  if (v.contains("rect") && v.contains("transform")) w.fail("has both a rect and a transform (one or the other)");
  if (v.contains("rect")) o.rect = rect(v["rect"], w.at("rect"));
  if (v.contains("transform")) o.transform = transform(v["transform"], w.at("transform"));
  if (v.contains("components")) {
    if (!v["components"].is_array()) w.at("components").fail("should be a list");
    for (size_t i = 0; i < v["components"].size(); ++i)
      o.components.push_back(component(v["components"][i], w.at("components[" + std::to_string(i) + "]")));
  }
  if (v.contains("children")) {
    if (!v["children"].is_array()) w.at("children").fail("should be a list");
    for (const json& c : v["children"]) o.children.push_back(object(c, templates, w, path, depth + 1));
  }
  return o;
}

// Walks down one name per turn; an empty path gives `o` itself, and a name with no match gives
// null. Among siblings with the same name the first is taken, with no return to a later one if the
// rest of the path fails under it.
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
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return o;
}

// The same walk over specs instead of live objects, which lets requireObjects check a file before
// anything is built.
const ObjectSpec* findSpec(const std::vector<ObjectSpec>& level, std::string_view path) {
  const size_t slash = path.find('/');
  const std::string_view name = path.substr(0, slash);
  for (const ObjectSpec& o : level)
    if (o.name == name) return slash == std::string_view::npos ? &o : findSpec(o.children, path.substr(slash + 1));
  return nullptr;
}

}  // namespace

SceneData loadSceneData(const std::filesystem::path& path) {
  SceneData d;
  d.file = path.string();
  const Where w{d.file, {}, {}};
  const json doc = readJsonFile<SceneDataError>(path, kMaxSceneFileBytes);
  onlyKeys(doc, {"objects", "templates"}, w);
  const json templates = doc.value("templates", json::object());
  if (!templates.is_object()) w.at("templates").fail("should be an object of named objects");
  for (auto it = templates.begin(); it != templates.end(); ++it) {
    json t = it.value();
    // A template may leave its name out and is then called by its key. Objects that use it still
    // need a name of their own.
    if (t.is_object() && !t.contains("name")) t["name"] = it.key();
    if (t.is_object() && t.contains("template")) w.at("templates." + it.key()).fail("a template cannot use a template");
    // Each template is checked as a complete object, used or not, so its rect needs a size or
    // stretch even if the objects using it give one. These parsed copies serve buildTemplate;
    // objects in the file merge with the raw JSON.
    d.templates[it.key()] = object(t, templates, w, {}, 0);
  }
  if (!doc.contains("objects") || !doc["objects"].is_array()) w.at("objects").fail("missing or not a list");
  for (const json& o : doc["objects"]) d.objects.push_back(object(o, templates, w, {}, 0));
  return d;
}

const SceneData& sceneData(const std::string& name) {
  // Scenes are built on the main thread only, so the cache needs no lock.
  static std::map<std::string, SceneData> cache;
  auto it = cache.find(name);
  // References handed out stay valid as the cache grows, because std::map does not move its
  // entries. If the load throws, nothing is stored and the next call reads the file again.
  if (it == cache.end()) it = cache.emplace(name, loadSceneData(contentDir() / name)).first;
  return it->second;
}

ObjectRef buildObject(const ObjectSpec& spec, ObjectRef parent) {
  ObjectRef o = engine::engine().createObject(spec.name, parent);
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
    // The find is not tested against end(): component() has already refused fields the class does
    // not have.
    for (const auto& [field, value] : c.fields) comp.info().fields.find(field)->second.set(comp, value);
  }
  for (const ObjectSpec& c : spec.children) buildObject(c, o);
  // Last, so the children are made under an active parent and hide with it.
  if (!spec.active) o->setActive(false);
  return o;
}

std::vector<ObjectRef> buildObjects(const SceneData& data, ObjectRef parent) {
  std::vector<ObjectRef> out;
  for (const ObjectSpec& s : data.objects) out.push_back(buildObject(s, parent));
  return out;
}

ObjectRef buildTemplate(const SceneData& data, std::string_view name, ObjectRef parent, const std::string& objectName) {
  auto it = data.templates.find(name);
  if (it == data.templates.end())
    throw SceneDataError(data.file + ": template \"" + std::string(name) + "\" is missing");
  // A copy, because `data` is const and may be the shared cache. Only the top name changes, so
  // paths below it are the same in each object made from the template.
  ObjectSpec spec = it->second;
  spec.name = objectName;
  return buildObject(spec, parent);
}

// `path` starts below `root` and leaves out its name. `root` must be a live object, since the
// error message reads its name.
ObjectRef child(const SceneData& data, ObjectRef root, const std::string& path) {
  engine::Object* o = find(root.tryGet(), path);
  if (!o) throw SceneDataError(data.file + ": object \"" + path + "\" is missing under \"" + root->name() + "\"");
  return o->ref();
}

// Here the first name picks the root: "Canvas/Progress" finds "Canvas" in `roots`, then looks for
// "Progress" under it. If that second part fails, the message names only the rest of the path and
// the root.
ObjectRef child(const SceneData& data, const std::vector<ObjectRef>& roots, const std::string& path) {
  const size_t slash = path.find('/');
  const std::string head = path.substr(0, slash);
  for (ObjectRef r : roots)
    if (r->name() == head) return slash == std::string::npos ? r : child(data, r, path.substr(slash + 1));
  throw SceneDataError(data.file + ": object \"" + path + "\" is missing");
}

// Stops at the first thing missing, so a file with several gaps reports them one per run. Paths
// may go down through children, while templates are matched by their whole key.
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
