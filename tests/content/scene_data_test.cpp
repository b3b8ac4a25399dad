// Scene files: what a file says is what gets built, and each kind of authoring mistake stops the load
// with a message naming the file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/scene_data.h"
#include "platform/engine/class_registry.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"

namespace {

namespace fs = std::filesystem;

// A component a file can make, refer from and call, as the game's own do.
class Dial final : public engine::Behaviour<Dial> {
 public:
  // The file knows the class by the name given here, not by its C++ name: "TestDial.turn"
  // resolves, while "Dial.turn" is refused below with no component class "Dial". The three fields
  // cover the three kinds of reference a file can write: one object, a list of objects, and a
  // component on an object.
  static void describe(engine::ClassBuilder<Dial>& c) {
    c.name("TestDial");
    c.field("knob", &Dial::knob);
    c.field("marks", &Dial::marks);
    c.field("label", &Dial::label);
    c.op("turn", std::function<void(Dial&, const engine::Args&)>([](Dial& d, const engine::Args&) { ++d.turns; }));
  }
  engine::ObjectRef knob;
  std::vector<engine::ObjectRef> marks;
  // Written in the file as an object path like the others, but it resolves to the Text on that
  // object, so a path to an object without one is refused at load.
  engine::Ref<engine::UiText> label;
  int turns = 0;
};

// Made by a builder, outside the file; the file calls and wires it.
class Lamp final : public engine::Behaviour<Lamp> {
 public:
  // A Lamp is never listed under an object's components, so its field is filled from the file's
  // "wires" section, keyed by class name, and its operation is reached through a button's onClick.
  static void describe(engine::ClassBuilder<Lamp>& c) {
    c.name("TestLamp");
    c.field("switchObject", &Lamp::switchObject);
    c.op("flip", std::function<void(Lamp&, const engine::Args&)>([](Lamp& l, const engine::Args&) { l.on = !l.on; }));
  }
  engine::ObjectRef switchObject;
  bool on = false;
};

// Runs while the program's globals are initialised, so both classes are registered before a test
// loads a file that names them. The tests that depend on this assert the flag first.
const bool kPublished = [] {
  engine::publishClass<Dial>();
  engine::publishClass<Lamp>();
  return true;
}();

// The process id keeps test processes running side by side apart, and the counter keeps calls
// within one process apart. The caller removes the file.
fs::path write(const std::string& text) {
  static int n = 0;
  const fs::path p =
      fs::temp_directory_path() / ("quorvel-scene-" + std::to_string(getpid()) + "-" + std::to_string(++n) + ".json");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the path is handed to a loader.
  std::ofstream(p) << text;
  return p;
}

TEST(SceneData, BuildsObjectsRectsComponentsFieldsChildrenAndTemplates) {
  // "Go" is laid over the template "Pill" piece by piece. Its rect gives anchor and offset but no
  // size, its Image gives only a color, and its Toggle is a class the template lacks. The checks
  // below tell from this which values come from which side.
  const fs::path file = write(R"({
    "templates": {"Pill": {"rect": {"anchor": "center", "size": [200, 96]},
                           "components": [{"class": "Image", "shape": "round", "color": [0, 0, 1, 1]}, {"class": "Button"}],
                           "children": [{"name": "Caption", "rect": {"stretch": true},
                                         "components": [{"class": "Text", "text": "?", "fontSize": 30}]}]}},
    "objects": [
      {"name": "Panel", "rect": {"stretch": true}, "children": [
        {"name": "Go", "template": "Pill", "rect": {"anchor": "top-right", "offset": [-20, -30]},
         "components": [{"class": "Image", "color": [0, 1, 0, 1]}, {"class": "Toggle", "isOn": true}]},
        {"name": "Hidden", "active": false, "rect": {"anchor": "bottom", "pivot": [0.5, 1], "size": [10, 10]},
         "components": [{"class": "Text", "align": "left", "text": "hi"}]}
      ]},
      {"name": "Lamp", "tag": "Light", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
       "components": [{"class": "MeshRenderer", "mesh": "sphere", "emissive": [1, 0.5, 0, 1]}]}
    ]})");
  const content::SceneData data = content::loadSceneData(file);
  engine::Engine e;
  // Roots come back in file order, so roots[0] is Panel and roots[1] is Lamp. Children are reached
  // by path from there.
  auto roots = content::buildObjects(e, data);
  ASSERT_EQ(roots.size(), 2u);

  engine::ObjectRef go = content::child(data, roots, "Panel/Go");
  const auto& r = go->get<engine::UiRect>();
  // Anchors run from (0, 0) at the bottom left to (1, 1) at the top right, so the negative offset
  // moves the rect left and down, into the screen.
  EXPECT_EQ(r.anchor, engine::Vec2(1, 1));
  EXPECT_EQ(r.pivot, engine::Vec2(1, 1));  // the pivot follows the anchor unless given
  EXPECT_EQ(r.offset, engine::Vec2(-20, -30));
  EXPECT_EQ(r.size, engine::Vec2(200, 96));                               // from the template
  EXPECT_EQ(go->get<engine::UiImage>().color, engine::Vec4(0, 1, 0, 1));  // the object's own field wins
  EXPECT_EQ(go->get<engine::UiImage>().shape, "round");                   // the template's stays
  EXPECT_TRUE(go->find<engine::UiButton>());
  EXPECT_TRUE(go->get<engine::UiToggle>().isOn);
  // "Go" lists no children of its own; Caption comes with the template.
  EXPECT_EQ(content::child(data, go, "Caption")->get<engine::UiText>().fontSize, 30);
  // Placed in the top-right corner, 20 and 30 units in, at 1280 × 720.
  const engine::Rect placed = e.ui().rectOf(*go);
  // Panel stretches over the whole screen, so the anchor is at (1280, 720). The offset (-20, -30)
  // takes the pivot to (1260, 690), and with a pivot of (1, 1) that point is the rect's top-right
  // corner, whatever its size.
  EXPECT_EQ(placed.max, engine::Vec2(1260, 690));

  engine::ObjectRef hidden = content::child(data, roots, "Panel/Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(hidden->get<engine::UiText>().align, engine::UiText::Align::Left);
  // The file gives this pivot outright, so it wins over the one the "bottom" anchor would bring:
  // the rect hangs below its anchor point instead of standing on it.
  EXPECT_EQ(hidden->get<engine::UiRect>().pivot, engine::Vec2(0.5f, 1));

  engine::ObjectRef lamp = roots[1];
  EXPECT_EQ(lamp->tag(), "Light");
  EXPECT_NEAR(lamp->localPosition().y, 2, 1e-5);
  EXPECT_NEAR(lamp->localScale().x, 2, 1e-5);
  EXPECT_EQ(lamp->get<engine::MeshRenderer>().mesh, "sphere");
  EXPECT_EQ(lamp->get<engine::MeshRenderer>().emissive, engine::Vec4(1, 0.5f, 0, 1));

  // Templates can also be built after the load, under a chosen parent and name. "Another" is
  // nowhere in the file, yet the next lookup finds it by path, so child() walks the objects as
  // they now stand and not the file's list.
  engine::ObjectRef made = content::buildTemplate(e, data, "Pill", roots[0], "Another");
  EXPECT_EQ(made->name(), "Another");
  EXPECT_EQ(content::child(data, roots, "Panel/Another/Caption")->get<engine::UiText>().text, "?");
  // A path that leads nowhere throws instead of giving an empty reference, which is why the
  // lookups above use their results without a check.
  EXPECT_THROW(content::child(data, roots, "Panel/Nothing"), content::SceneDataError);
  fs::remove(file);
}

// The order matters: load, build, create the components made outside the file, then wire. Panel's
// TestDial refers to Panel's own children, and Knob's button calls a TestLamp that the file
// doesn't build, so neither can be resolved while the objects are still being made.
TEST(SceneData, ReferencesAndCallsWrittenInTheFileAreWiredAfterTheBuild) {
  ASSERT_TRUE(kPublished);
  const fs::path file = write(R"({
    "objects": [
      {"name": "Panel", "rect": {"stretch": true},
       "components": [{"class": "TestDial", "knob": "Panel/Knob", "marks": ["Panel/Knob", "Panel/Label"],
                       "label": "Panel/Label"}],
       "children": [
        {"name": "Knob", "rect": {"size": [10, 10]},
         "components": [{"class": "Button", "onClick": ["TestDial.turn", "TestLamp.flip"]}]},
        {"name": "Label", "rect": {"size": [10, 10]}, "components": [{"class": "Text", "text": "0"}]}
      ]}
    ],
    "wires": {"TestLamp": {"switchObject": "Panel/Knob"}}})");
  const content::SceneData data = content::loadSceneData(file);
  engine::Engine e;
  auto roots = content::buildObjects(e, data);
  Lamp& lamp = e.createObject("Lamp")->add<Lamp>();
  // Outside components must be passed in here. This Lamp both receives its switchObject from
  // "wires" and becomes the target of "TestLamp.flip".
  content::wire(data, roots, {&lamp});

  const engine::ObjectRef knob = content::child(data, roots, "Panel/Knob");
  const engine::ObjectRef label = content::child(data, roots, "Panel/Label");
  Dial& dial = roots[0]->get<Dial>();
  EXPECT_EQ(dial.knob, knob);
  // A list keeps the order in which the file writes its paths.
  EXPECT_EQ(dial.marks, (std::vector<engine::ObjectRef>{knob, label}));
  // Compares addresses: the reference must lead to the very Text on Label, not to an equal one.
  EXPECT_EQ(dial.label.tryGet(), &label->get<engine::UiText>());
  EXPECT_EQ(lamp.switchObject, knob);
  const auto& calls = knob->get<engine::UiButton>().onClick;
  ASSERT_EQ(calls.size(), 2u);
  // "TestDial.turn" is split at the wiring: the class part picks the component, stored by its id,
  // and the operation part is kept by name. Calls stay in file order.
  EXPECT_EQ(calls[0].target, dial.id());
  EXPECT_EQ(calls[0].op, "turn");
  EXPECT_EQ(calls[1].target, lamp.id());
  EXPECT_EQ(calls[1].op, "flip");

  // A call with no component of its class to go to, or two of them, stops the wiring naming the place.
  auto wireFails = [&](const std::vector<engine::Component*>& outside, const std::string& what) {
    // Each attempt gets its own engine and freshly built objects, so nothing wired earlier can
    // satisfy a call. The loaded data is reused, as building doesn't use it up.
    engine::Engine again;
    auto built = content::buildObjects(e, data);
    try {
      content::wire(data, built, outside);
      ADD_FAILURE() << "wired without " << what;
    } catch (const content::SceneDataError& err) {
      const std::string msg = err.what();
      // The path is that of the button making the call, not of the component that wasn't found. As
      // only part of the message is compared, an index into the call list may follow the field
      // name.
      EXPECT_NE(msg.find(R"(object "Panel/Knob": components[0].onClick)"), std::string::npos) << msg;
      EXPECT_NE(msg.find(what), std::string::npos) << msg;
    }
  };
  // The load accepted this file because it checks only that the class and operation exist. Whether
  // a component of that class is present can't be known until the outside ones are handed over, so
  // that check belongs to the wiring.
  wireFails({}, "no TestLamp in the scene");
  {
    engine::Engine other;
    Lamp& a = other.createObject("A")->add<Lamp>();
    Lamp& b = other.createObject("B")->add<Lamp>();
    auto built = content::buildObjects(e, data);
    // With two TestLamps handed in, "TestLamp.flip" has no single target, and the wiring throws
    // instead of picking one.
    EXPECT_THROW(content::wire(data, built, {&a, &b}), content::SceneDataError);
  }
  fs::remove(file);
}

// No engine is made here: unknown references, calls and wires are all caught by the load itself,
// before anything is built.
TEST(SceneData, MistakesNameTheFileTheObjectAndTheField) {
  ASSERT_TRUE(kPublished);
  struct Case {
    const char* text;
    const char* message;
  };
  // Each text holds one mistake, and each message is a fragment, often cut before a list of
  // allowed values. A nested object is named by its path, as in "A/B", and an entry of a list by
  // its index, as in onClick[1]. The number 1e400 is valid JSON but too big for a double, which
  // ends near 1.8e308, so it has to be refused as out of range.
  const Case cases[] = {
      {R"({"objects": [{"name": "A", "rect": {"size": [1, 2]}, "colour": 1}]})",
       R"(object "A": colour: unknown field)"},
      {R"({"objects": [{"name": "A", "children": [{"name": "B", "rect": {"anchor": "middle", "size": [1, 1]}}]}]})",
       R"(object "A/B": rect.anchor: should be top-left)"},
      {R"({"objects": [{"name": "A", "rect": {"anchor": "top"}}]})", R"(object "A": rect.size: missing)"},
      // A runaway key is named cut short, not in full.
      {R"({"objects": [{"name": "A", "rect": {"size": [1, 1]}, "kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk": 1}]})",
       R"(object "A": kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...: unknown field)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Imagee"}]}]})",
       R"(components[0].class: no component class "Imagee")"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Image", "colour": [1, 1, 1, 1]}]}]})",
       R"(components[0].colour: Image has no field "colour")"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Image", "color": [1, 1, 1]}]}]})",
       R"(components[0].color: should be a list of 4 numbers)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Text", "fontSize": "big"}]}]})",
       R"(components[0].fontSize: should be a number)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Text", "align": "middle"}]}]})",
       R"(components[0].align: should be one of left, center, right)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "GridLayout", "columns": 2.5}]}]})",
       R"(components[0].columns: should be a whole number)"},
      {R"({"objects": [{"name": "A", "template": "Nope"}]})", R"(object "A": template: no template named "Nope")"},
      {R"({"objects": [{"tag": "x"}]})", R"(name: an object is missing its name)"},
      {R"({"objects": [{"name": "A", "rect": {"stretch": true}, "transform": {}}]})",
       R"(has both a rect and a transform)"},
      {R"({"objects": {}})", R"(objects: missing or not a list)"},
      {R"({"objects": [)", R"(JSON)"},
      {R"({"objects": [{"name": "A", "transform": {"position": [1e400, 0, 0]}}]})", R"(out of range)"},
      // References and calls.
      {R"({"objects": [{"name": "A", "components": [{"class": "Button", "onClick": "TestDial.spin"}]}]})",
       R"(object "A": components[0].onClick: TestDial has no operation "spin")"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Button", "onClick": "Dial.turn"}]}]})",
       R"(components[0].onClick: no component class "Dial")"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Button", "onClick": ["TestDial.turn", "turn"]}]}]})",
       R"(components[0].onClick[1]: should be "Class.operation")"},
      {R"({"objects": [{"name": "A", "components": [{"class": "Slider", "onClick": "TestDial.turn"}]}]})",
       R"(components[0].onClick: Slider has no field "onClick")"},
      {R"({"objects": [{"name": "A", "components": [{"class": "TestDial", "knob": "A/Knob"}]}]})",
       R"(object "A": components[0].knob: no object "A/Knob" in the file)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "TestDial", "label": "A"}]}]})",
       R"(components[0].label: object "A" has no Text)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "TestDial", "marks": "A"}]}]})",
       R"(components[0].marks: should be a list of object paths)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "TestDial", "marks": ["A", 3]}]}]})",
       R"(components[0].marks[1]: should be an object path)"},
      {R"({"objects": [{"name": "A", "components": [{"class": "TestDial", "knob": ["A"]}]}]})",
       R"(components[0].knob: should be an object path)"},
      {R"({"templates": {"T": {"components": [{"class": "Button", "onClick": "TestDial.turn"}]}}, "objects": []})",
       R"(a template's calls are bound by the builder that makes it)"},
      {R"({"templates": {"T": {"components": [{"class": "TestDial", "knob": "A"}]}}, "objects": [{"name": "A"}]})",
       R"(a template's references are set by the builder that makes it)"},
      {R"({"objects": [{"name": "A"}], "wires": {"TestLamp": {"switch": "A"}}})",
       R"(wire "TestLamp": switch: TestLamp has no object field "switch")"},
      {R"({"objects": [{"name": "A"}], "wires": {"TestLamp": {"switchObject": "B"}}})",
       R"(wire "TestLamp": switchObject: no object "B" in the file)"},
      {R"({"objects": [{"name": "A"}], "wires": {"Lampp": {}}})", R"(wire "Lampp": no component class "Lampp")"},
  };
  for (const Case& c : cases) {
    const fs::path file = write(c.text);
    try {
      content::loadSceneData(file);
      // Records the failure without leaving the loop, so the file is still removed and the
      // remaining cases still run. An exception of another type isn't caught here and fails the
      // whole test.
      ADD_FAILURE() << "loaded: " << c.text;
    } catch (const content::SceneDataError& e) {
      const std::string msg = e.what();
      // Searching backwards from position 0 can match only at the very start, so this demands that
      // the message begin with the file's path.
      EXPECT_EQ(msg.rfind(file.string(), 0), 0u) << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    }
    fs::remove(file);
  }
}

}  // namespace
