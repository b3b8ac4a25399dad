// Scene files: objects with their rects or transforms, components by class name with fields by name, the
// objects a component refers to and the operations a control calls, and children, read from content/ and
// checked before anything is built. Builders make the objects from them, `wire` connects them, and the
// builders set only what a file cannot say (objects made in code, counts, level numbers).
#pragma once

#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

namespace content {

/// A scene file that cannot be used; the message names the file, the object and the field.
struct SceneDataError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// A 2D placement: anchor and pivot (0..1 of the parent), offset and size in reference units, or a stretch.
struct RectSpec {
  engine::Vec2 anchor{0.5f, 0.5f};
  engine::Vec2 pivot{0.5f, 0.5f};
  engine::Vec2 offset{0, 0};
  engine::Vec2 size{100, 100};
  bool stretch = false;
};

/// A 3D placement relative to the parent: position, rotation (euler degrees) and scale.
struct TransformSpec {
  engine::Vec3 position{0, 0, 0};
  engine::Vec3 rotation{0, 0, 0};
  engine::Vec3 scale{1, 1, 1};
};

/// Where in its file a reference or a call was written, for messages at wiring time.
struct SpecPlace {
  std::string entry;  // object "Canvas/Play"
  std::string field;  // components[1].onClick
};

/// An object field set from object paths ("Canvas/Controls/Lever": names from the file's top).
struct RefSpec {
  std::string field;
  std::vector<std::string> paths;
  SpecPlace place;
};

/// A call a control makes: the operation `op` of the component of class `className` ("GameManager.OnPauseClick").
struct CallSpec {
  std::string className;
  std::string op;
};

/// The calls of one event list of a control ("onClick").
struct EventSpec {
  std::string event;
  std::vector<CallSpec> calls;
  SpecPlace place;
};

struct ComponentSpec {
  std::string className;
  std::vector<std::pair<std::string, engine::FieldInput>> fields;
  std::vector<RefSpec> refs;
  std::vector<EventSpec> events;
};

/// The references of a component the file does not make (the builder does), by its class.
struct WireSpec {
  std::string className;
  std::vector<RefSpec> refs;
};

struct ObjectSpec {
  std::string name;
  std::string tag;
  bool active = true;
  std::optional<RectSpec> rect;
  std::optional<TransformSpec> transform;
  std::vector<ComponentSpec> components;
  std::vector<ObjectSpec> children;
};

/// A checked scene file: its objects and its templates (objects a builder makes any number of).
struct SceneData {
  std::string file;
  std::vector<ObjectSpec> objects;
  std::map<std::string, ObjectSpec, std::less<>> templates;
  std::vector<WireSpec> wires;
};

/// Reads and checks a scene file. Every mistake throws SceneDataError naming the file and the field.
SceneData loadSceneData(const std::filesystem::path& path);
/// content/<name>, read and checked once.
const SceneData& sceneData(const std::string& name);

/// Makes the object of `spec` with its children under `parent`.
engine::ObjectRef buildObject(engine::Engine& e, const ObjectSpec& spec, engine::ObjectRef parent);
/// The spec of the object at `path` ("Canvas/Controls"); throws naming the file when there is none.
const ObjectSpec& objectSpec(const SceneData& data, std::string_view path);
/// Makes every top-level object of the file under `parent`; returns them in file order.
std::vector<engine::ObjectRef> buildObjects(engine::Engine& e, const SceneData& data, engine::ObjectRef parent = {});
/// Makes the template `name` under `parent`, named `objectName`.
engine::ObjectRef buildTemplate(engine::Engine& e, const SceneData& data, std::string_view name,
                                engine::ObjectRef parent, const std::string& objectName);

/// The object at `path` ("MainMenu/PlayButton", names joined by '/') under `root`; throws naming the file
/// and the path when there is none.
engine::ObjectRef child(const SceneData& data, engine::ObjectRef root, const std::string& path);
/// The object at `path` among the file's top-level objects `roots`.
engine::ObjectRef child(const SceneData& data, const std::vector<engine::ObjectRef>& roots, const std::string& path);
/// Connects what the file says to the built objects `roots` (the file's top-level objects, or some of them):
/// sets the object fields of their components from paths, binds their controls' calls and sets the `wires`
/// of the components in `outside`. A call or a wire goes to the one component of its class among the built
/// objects and `outside`; none or two of them stop with the file, the entry and the field.
void wire(const SceneData& data, const std::vector<engine::ObjectRef>& roots,
          const std::vector<engine::Component*>& outside = {});

/// The one component of class `className` on the objects under `roots`; throws naming the file when there
/// is none or more than one. `component<T>` gives it as a T.
engine::Component& component(const SceneData& data, const std::vector<engine::ObjectRef>& roots,
                             std::string_view className);
template <class T>
T& component(const SceneData& data, const std::vector<engine::ObjectRef>& roots) {
  return static_cast<T&>(component(data, roots, engine::classInfo<T>().name));
}

/// Throws naming the file when any of `paths` (from the top level) or `templates` is missing: the builder
/// needs them, and a launch should stop before a scene half-builds.
void requireObjects(const SceneData& data, std::initializer_list<const char*> paths,
                    std::initializer_list<const char*> templates = {});

}  // namespace content
