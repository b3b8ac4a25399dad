// The scenario runner on scenario texts: exit codes, the lines it prints, and every built-in step
// and key against a small rig of test components spawned by a test step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenario_extensions.h"
#include "app/scenario_runner.h"
#include "content/content.h"
#include "platform/engine/physics.h"
#include "platform/engine/ui.h"

namespace {

// A panel with controls, as a menu component publishes them.
class TestPanel : public engine::Behaviour<TestPanel> {
 public:
  // Publishes the panel by name; scenario texts reach it only through these names, which may
  // differ from the members', as "released" does from release().
  static void describe(engine::ClassBuilder<TestPanel>& c) {
    c.name("TestPanel");
    c.op("click", &TestPanel::click);
    c.op("slid", &TestPanel::slid);
    c.op("released", &TestPanel::release);
    c.op("hide", &TestPanel::hide);
    c.op("hideTrain", &TestPanel::hideTrain);
    c.op("cover", &TestPanel::cover);
    // Takes one argument of each kind and joins them, so a single string shows that all three
    // arrived with their types: "hi", 4, true gives "hi/4/yes".
    c.op("say", std::function<void(TestPanel&, const engine::Args&)>([](TestPanel& p, const engine::Args& a) {
           p.said = engine::argString(a, 0) + "/" + std::to_string(engine::argInt(a, 1)) + "/" +
                    (engine::argBool(a, 2) ? "yes" : "no");
         }));
    c.field("button", &TestPanel::button);
    c.field("slider", &TestPanel::slider);
    c.field("label", &TestPanel::label);
    c.field("lamps", &TestPanel::lamps);
    // Published but never assigned by spawnRig, so that a press on it meets a field that refers to
    // no object.
    c.field("nothing", &TestPanel::nothing);
    c.value("clicks", &TestPanel::clicks);
    c.value("slides", &TestPanel::slides);
    c.value("releases", &TestPanel::releases);
    c.value("said", &TestPanel::said);
  }
  void click() { ++clicks; }
  void slid() { ++slides; }
  void release() { ++releases; }
  // The rig has three lamps, so an index such as 9 is out of range; engine::at then ends in a
  // logged fault that the scenario can read, and the run goes on.
  void hide(int32_t i) { engine::at(lamps, i)->setActive(false); }
  void hideTrain() { train->setActive(false); }
  // A touch target over the whole screen, drawn above every control.
  void cover() {
    // Being a child of the panel's object gives it the path 'test rig/curtain', which the
    // covered-press message quotes.
    engine::ObjectRef curtain = engine().createObject("curtain", objectRef());
    curtain->add<engine::UiRect>().stretch = true;
    curtain->add<engine::UiImage>();
  }

  engine::ObjectRef button, slider, label, nothing, train;
  std::vector<engine::ObjectRef> lamps;
  int32_t clicks = 0, slides = 0, releases = 0;
  std::string said;
};

// Hears contacts and remembers whether an exit came from the zone that entered.
class ContactEar {
 public:
  std::string heard;
  // Holds the answer of the latest exit only; each exit overwrites it.
  bool sameZone = false;
  std::map<std::string, engine::ObjectRef> entered;  // by tag
  void enter(engine::Collider& other) {
    heard += "enter " + other.object().tag() + ";";
    // Remembers the newest zone for each tag, so entering a zone of another tag in between does
    // not disturb the comparison made on exit.
    entered[other.object().tag()] = other.objectRef();
  }
  void exit(engine::Collider& other) {
    heard += "exit " + other.object().tag() + ";";
    // An exit whose tag never entered is compared with an empty reference, which the lookup
    // inserts, and so gives false.
    sameZone = other.objectRef() == entered[other.object().tag()];
  }
};

// Stands in for the rail kit's locomotive: the runner finds the train by this class name.
class FakeLocomotive : public engine::Behaviour<FakeLocomotive> {
 public:
  static void describe(engine::ClassBuilder<FakeLocomotive>& c) {
    c.name("Locomotive");
    // Read through a function because the text lives in the ear, not in a member of this class
    // that could be published directly.
    c.value("heard", std::function<engine::Value(FakeLocomotive&)>([](FakeLocomotive& l) { return l.ear.heard; }));
    c.value("sameZone",
            std::function<engine::Value(FakeLocomotive&)>([](FakeLocomotive& l) { return l.ear.sameZone; }));
    c.field("hull", &FakeLocomotive::hull);
  }
  // Set by spawnRig to the child that carries the collider; it gives scenarios an object field to
  // read on the train.
  engine::ObjectRef hull;
  void onTriggerEnter(engine::Collider& o) override { ear.enter(o); }
  void onTriggerExit(engine::Collider& o) override { ear.exit(o); }
  ContactEar ear;
};

// A second listener beside the train, so that a contact sent "into" a named class can be told from
// one the locomotive hears.
class TestSignal : public engine::Behaviour<TestSignal> {
 public:
  static void describe(engine::ClassBuilder<TestSignal>& c) {
    c.name("TestSignal");
    c.value("heard", std::function<engine::Value(TestSignal&)>([](TestSignal& s) { return s.ear.heard; }));
  }
  void onTriggerEnter(engine::Collider& o) override { ear.enter(o); }
  void onTriggerExit(engine::Collider& o) override { ear.exit(o); }
  ContactEar ear;
};

// Controls side by side, so that a tap at one's centre finds that one; counted from each rig's first.
int g_controls = 0;
// Places the control 120 to the right of the one made before it. The first sits at -500 from the
// centre, which on a 1280x720 screen is x = 640 - 500 = 140; the second is at 260. The image gives
// a tap something to land on.
engine::ObjectRef control(engine::Engine& e, const char* name, engine::ObjectRef parent) {
  engine::ObjectRef o = e.createObject(name, parent);
  o->add<engine::UiRect>().offset = {-500.f + 120.f * static_cast<float>(g_controls++), 0};
  o->add<engine::UiImage>();
  return o;
}

// Builds the rig in whatever scene is current; kept across loads so the boot flow cannot take it away.
void spawnRig(engine::Engine& e, const nlohmann::json&) {
  // Without the reset a second rig in the same process would start further right, and the tap
  // position that a test expects for the button would no longer match.
  g_controls = 0;
  engine::ObjectRef rig = e.createObject("test rig");
  e.keepAcrossLoads(rig);
  auto& panel = rig->add<TestPanel>();
  panel.button = control(e, "button", rig);
  // A listener is the panel's id, the published operation's name and its arguments, so a press
  // goes through the same "click" operation that a scenario could call.
  panel.button->add<engine::UiButton>().onClick.push_back({panel.id(), "click", {}});
  panel.slider = control(e, "slider", rig);
  auto& s = panel.slider->add<engine::UiSlider>();
  s.onChanged.push_back({panel.id(), "slid", {}});
  s.onRelease.push_back({panel.id(), "released", {}});
  panel.label = e.createObject("label", rig);
  panel.label->add<engine::UiText>().text = "Ready";
  // The lamps share the button's "click" operation, so value.TestPanel.clicks counts presses on
  // the button and the lamps together.
  for (int i = 0; i < 3; ++i) {
    engine::ObjectRef lamp = control(e, "lamp", rig);
    lamp->add<engine::UiButton>().onClick.push_back({panel.id(), "click", {}});
    panel.lamps.push_back(lamp);
  }

  engine::ObjectRef train = e.createObject("train root", rig);
  panel.train = train;
  // The scenario key "kinematic" reads this body, so the tests that expect true depend on it.
  train->add<engine::RigidBody>().isKinematic = true;
  auto& loco = train->add<FakeLocomotive>();
  // The collider sits on a child while the listener and the body sit on the root; the train hears
  // contacts that the hull makes.
  engine::ObjectRef hull = e.createObject("hull", train);
  hull->add<engine::Collider>();
  loco.hull = hull;

  engine::ObjectRef signal = e.createObject("signal", rig);
  signal->add<TestSignal>();
  signal->add<engine::Collider>();
}

// The code is 0 when everything held, 1 when a step or expectation did not, and 2 when the
// scenario itself is malformed. Failed steps are reported in out, mistakes in the file in err.
struct Outcome {
  int code;
  std::string out, err;
};

// Runs one scenario text in-process under the file name "test.json" and captures both streams.
// Options default to none, so a run has no data folder unless the test gives one.
Outcome run(const std::string& text, app::LaunchOptions opts = {}) {
  // The steps and keys are registered on the first call and serve every later run in the process;
  // the static keeps them from being added again.
  static bool registered = [] {
    app::addScenarioStep("testRig", spawnRig);
    app::addScenarioStep("testLog", [](engine::Engine& e, const nlohmann::json& step) {
      // An exception thrown here is reported as a mistake in the file, with the step's number in
      // front and exit code 2, not as a step that failed.
      if (!step["testLog"].is_string()) throw std::invalid_argument("\"testLog\" needs a line of text");
      e.app().log.write(step["testLog"].get<std::string>());
    });
    app::addScenarioKey("test.", [](engine::Engine& e, std::string_view rest) {
      // The frame counter lets tests check exactly how many frames a step ran.
      if (rest == "frame") return app::KeyAnswer{true, static_cast<int64_t>(e.time().frame), {}};
      if (rest == "focus") return app::KeyAnswer{true, e.hasFocus(), {}};
      if (rest == "network")
        return app::KeyAnswer{true, e.app().reachability != engine::Reachability::NotReachable, {}};
      if (rest == "keyHeld") return app::KeyAnswer{true, e.input().key("E"), {}};
      // Using an empty reference raises an error while the key is being read; the runner has to
      // turn that into a failed expectation and carry on with the other keys.
      if (rest == "dangling") return app::KeyAnswer{true, engine::ObjectRef{} -> name(), {}};
      // The resolver answers for everything under "test.", so an unknown name has to come back as
      // not existing, with a reason that the report quotes.
      return app::KeyAnswer{false, {}, "the test knows no '" + std::string(rest) + "'"};
    });
    return true;
  }();
  (void)registered;
  std::ostringstream out, err;
  int code = app::runScenarioText(text, "test.json", opts, out, err);
  return {code, out.str(), err.str()};
}

TEST(ScenarioRunner, MalformedFilesExitWithTwoAndSayWhatIsWrong) {
  struct Case {
    std::string text;
    const char* message;
  };
  // These brackets are never closed, so the texts built from them are not valid JSON either. The
  // nesting limit has to be noticed first for its own message to appear, while four levels, as in
  // [[[[1]]]], pass the limit and get the ordinary value message.
  const std::string deep(100000, '[');
  const std::string longName(100000, 'x');
  const Case cases[] = {
      {"{\"steps\": [", "not valid JSON"},
      {"[]", "the top level is not an object"},
      {"{\"stepz\": []}", "unknown top-level key \"stepz\""},
      {"{\"steps\": {}}", "\"steps\" needs an array"},
      {"{\"store\": {\"coin_collect\": 3000000000}}", "store key \"coin_collect\" needs a 32-bit integer"},
      {"{\"store\": {\"coin_collect\": 1.5}}", "needs a 32-bit integer"},
      {"{\"network\": \"yes\"}", "\"network\" needs true or false"},
      {"{\"ads\": \"plenty\"}", "unknown mode \"plenty\""},
      {"{\"ads\": 3}", "\"ads\" needs a mode name"},
      {"{\"steps\": [{\"wait\": 1}, {\"jump\": 2}]}", "step 2: unknown step \"jump\""},
      {"{\"steps\": [{\"wait\": -1}]}", "step 1: \"wait\" needs a number of seconds"},
      {"{\"steps\": [{\"frames\": 1.5}]}", "step 1: \"frames\" needs a whole number"},
      {"{\"steps\": [{\"call\": \"NoDot\"}]}", "step 1: \"call\" needs \"Class.operation\""},
      {"{\"steps\": [{\"call\": \"A.b\", \"args\": [[1]]}]}", "is not a number, string or boolean"},
      {"{\"steps\": [{\"press\": \"field\"}]}", "is not Class.field"},
      {"{\"steps\": [{\"press\": \"A.b[x]\"}]}", "has a bad index"},
      {"{\"steps\": [{\"slider\": \"A.b\"}]}", "\"slider\" needs a number \"value\""},
      {"{\"steps\": [{\"focus\": 1}]}", "\"focus\" needs true or false"},
      {"{\"steps\": [{\"contact\": {\"tag\": \"Station\", \"phase\": \"middle\"}}]}",
       "\"phase\" is \"enter\" or \"exit\""},
      {"{\"steps\": [{\"contact\": {\"phase\": \"enter\"}}]}", "\"tag\" needs a non-empty string"},
      {"{\"steps\": [{\"expect\": {\"bogus\": 1}}]}", "unknown expectation key \"bogus\""},
      {"{\"steps\": [{\"expect\": {\"store.\": 1}}]}", "\"store.\" names no key"},
      {"{\"steps\": [{\"expect\": {\"store.x\": [1]}}]}", "is not a number, string, boolean"},
      {"{\"steps\": [{\"expect\": {\"volume\": {\"min\": \"low\"}}}]}", "is not a number, string, boolean"},
      {"{\"steps\": [{\"wait\": 1, \"extra\": 2}]}", "unexpected \"extra\" in this step"},
      {"{\"steps\": [{\"frames\": 2}, {\"testLog\": 5}]}", "step 2: \"testLog\" needs a line of text"},
      // Deep nesting would overflow the stack in the library's recursive printer and walkers.
      {"{\"store\": {\"x\": " + deep + "}}", "nested deeper than 64 levels"},
      {"{\"steps\": [{\"expect\": {\"store.x\": " + deep + "}}]}", "nested deeper than 64 levels"},
      {"{\"steps\": [{\"call\": \"A.b\", \"args\": " + deep + "}]}", "nested deeper than 64 levels"},
      {"{\"steps\": [{\"expect\": {\"store.x\": [[[[1]]]]}}]}", "is not a number, string, boolean"},
      // Numbers outside their range are mistakes in the file, never wrapped or rounded into range.
      {"{\"steps\": [{\"wait\": 1e400}]}", "a number is out of range"},
      {"{\"steps\": [{\"wait\": 1e300}]}", "step 1: \"wait\" needs a number of seconds from 0 to 86400"},
      {"{\"steps\": [{\"frames\": 18446744073709551615}]}", "step 1: \"frames\" needs a whole number from 0"},
      {"{\"steps\": [{\"frames\": 9223372036854775808}]}", "step 1: \"frames\" needs a whole number from 0"},
      {"{\"steps\": [{\"press\": \"A.b[12345678901234567890]\"}]}",
       "step 1: 'A.b[12345678901234567890]' has an index out of range"},
      {"{\"steps\": [{\"call\": \"A.b\", \"args\": [18446744073709551615]}]}",
       "step 1: argument 18446744073709551615 is out of range"},
      {"{\"steps\": [{\"slider\": \"A.b\", \"value\": 1e300}]}", "step 1: \"value\" 1e+300 is out of range"},
      {"{\"store\": {\"coin_collect\": 18446744073709551615}}", "store key \"coin_collect\" needs a 32-bit integer"},
      {"{\"store\": {\"coin_collect\": -2147483649}}", "store key \"coin_collect\" needs a 32-bit integer"},
      // Whatever the file holds, a message quotes only the start of it.
      {"{\"" + longName + "\": 1}", "unknown top-level key \"xxxx"},
      {"{\"steps\": [{\"expect\": {\"store.x\": [\"" + longName + "\"]}}]}", "expected value [\"xxxx"},
      {"{\"steps\": [\"" + longName, "not valid JSON"},
      {"{\"steps\": [{\"layout\": \"\"}]}", "step 1: \"layout\" needs a non-empty string"},
  };
  for (const auto& c : cases) {
    // Some texts are over 100000 characters long, so a failing check shows only their start.
    const std::string shown = c.text.substr(0, 120);
    Outcome r = run(c.text);
    EXPECT_EQ(r.code, 2) << shown;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << shown << "\n" << r.err.substr(0, 400);
    EXPECT_NE(r.err.find("test.json"), std::string::npos) << r.err.substr(0, 400);
    // Keeps messages short whatever the input: a key of 100000 characters must be cut when it is
    // quoted.
    EXPECT_LT(r.err.size(), 300u) << shown;
    // Out carries only reports from steps, so a malformed file must leave it empty, even where a
    // valid step comes before the bad one.
    EXPECT_EQ(r.out, "") << shown;
  }
}

TEST(ScenarioRunner, AnEmptyScenarioLaunchesTheFirstSceneAndHolds) {
  // Frame 0 shows that launching runs no frame of its own; only steps move time on.
  Outcome r = run("{\"steps\": [{\"expect\": {\"scene\": \"" + content::firstScene() + "\", \"test.frame\": 0}}]}");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out, "");
  // Both top-level parts are optional: with no store and no steps there is nothing that could
  // fail.
  EXPECT_EQ(run("{}").code, 0);
}

TEST(ScenarioRunner, SeedsTheStoreAndReportsEachExpectationThatDoesNotHoldOnItsOwnLine) {
  // Step 1 also reads a key that was never written, which counts as 0. Steps 1 and 3 hold and so
  // print nothing; step 3 still runs after the failures in step 2.
  Outcome r = run(R"({"store": {"coin_collect": 5000, "Player2": -7}, "steps": [
      {"expect": {"store.coin_collect": 5000, "store.Player2": -7, "store.never_written": 0}},
      {"expect": {"store.coin_collect": 1, "store.Player2": {"min": 0, "max": 10}}},
      {"expect": {"timeScale": 1, "quit": false, "opened": ""}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  // The lines follow the sorted order of the keys in the JSON object, not the order in the text:
  // "store.Player2" comes before "store.coin_collect" because capitals sort before small letters.
  EXPECT_EQ(r.out,
            "step 2: expect store.Player2: expected between 0 and 10, found -7\n"
            "step 2: expect store.coin_collect: expected 1, found 5000\n");
}

TEST(ScenarioRunner, ComparesNumbersWithinATolerance_StringsIgnoringCaseForTheScene_AndSubstrings) {
  const std::string scene = content::firstScene();
  std::string upper = scene;
  // The cast to unsigned char is needed because toupper is undefined for negative values other
  // than EOF.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The tolerance lies between the two time scales tried against 1: 1.00005 is accepted and 1.001
  // is not. A plain string for "log" is searched for within the log, while the scene name is
  // matched whole, or in part with "contains", ignoring case in both.
  Outcome r = run(R"({"steps": [
      {"testLog": "fault: Somebody.op: index outside a scene array"},
      {"expect": {"scene": ")" +
                  upper + R"(", "timeScale": 1.00005, "volume": {"min": 0, "max": 1},
                  "log": "Somebody.op", "audioPaused": {"contains": "x"}}},
      {"expect": {"scene": {"contains": ")" +
                  upper.substr(1) + R"("}}},
      {"expect": {"timeScale": 1.001, "log": {"contains": "nowhere"}, "quit": 0}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  std::istringstream lines(r.out);
  std::string l;
  std::vector<std::string> got;
  while (std::getline(lines, l)) got.push_back(l);
  // An assertion, since the lines are indexed below. Step 2 gives one failure and step 4 gives
  // three; step 3 gives none.
  ASSERT_EQ(got.size(), 4u) << r.out;
  EXPECT_EQ(got[0], "step 2: expect audioPaused: expected containing \"x\", found false");
  // Searching back from position 0 makes this a test of the line's beginning; what follows the
  // bracket is checked separately for the last line logged.
  EXPECT_EQ(got[1].rfind("step 4: expect log: expected containing \"nowhere\", found not in the debug log (", 0), 0u)
      << got[1];
  EXPECT_NE(got[1].find("last: \"fault: Somebody.op: index outside a scene array\""), std::string::npos) << got[1];
  // A boolean is not taken for a number: 0 does not match false.
  EXPECT_EQ(got[2], "step 4: expect quit: expected 0, found false");
  EXPECT_EQ(got[3], "step 4: expect timeScale: expected 1.001, found 1");
}

TEST(ScenarioRunner, WaitAndFramesRunFramesOfOneSixtiethOfASecond) {
  // Half a second is 0.5 * 60 = 30 frames, and 3 more make 33. A wait of 0 runs none, so the step
  // to 34 comes from the key press, which lasts one frame and leaves the key up again.
  Outcome r = run(R"({"steps": [
      {"wait": 0.5}, {"expect": {"test.frame": 30}},
      {"frames": 3}, {"expect": {"test.frame": 33}},
      {"wait": 0}, {"key": "E"}, {"expect": {"test.frame": 34, "test.keyHeld": false}}
    ]})");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST(ScenarioRunner, FocusAndNetworkReachTheEngine) {
  // The top-level "network" applies before the first step. The later network step is read back
  // with no frame in between, while each focus change is given a frame before it is read.
  Outcome r = run(R"({"network": false, "steps": [
      {"expect": {"test.network": false, "test.focus": true}},
      {"focus": false}, {"frames": 1}, {"network": true},
      {"expect": {"test.network": true, "test.focus": false}},
      {"focus": true}, {"frames": 1}, {"expect": {"test.focus": true}}
    ]})");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST(ScenarioRunner, KeysThatNameNothingYetDoNotHoldWithAClearMessage) {
  // Nothing here spawns the rig, so no class called Nobody and no train exists. Steps that cannot
  // act are reported like failed expectations, and the run still reaches step 4.
  Outcome r = run(R"({"steps": [
      {"expect": {"text.Nobody.field": "x", "active.Nobody.field[2]": true, "value.Nobody.v": 1,
                  "train.speed": 0, "kinematic": true, "test.what": 1,
                  "test.dangling": "x", "timeScale": 2}},
      {"call": "Nobody.op"}, {"press": "Nobody.button"}, {"contact": {"tag": "Station", "phase": "enter"}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  // Each line is searched for anywhere in the output, so the order of the reports is not fixed
  // here. The time scale line shows that a key whose reading failed does not stop the rest of its
  // step.
  for (const char* want :
       {"step 1: expect text.Nobody.field: expected \"x\", found nothing (no live, enabled Nobody component",
        "step 1: expect active.Nobody.field[2]: expected true, found nothing (",
        "step 1: expect value.Nobody.v: expected 1, found nothing (",
        "step 1: expect train.speed: expected 0, found nothing (",
        "step 1: expect kinematic: expected true, found nothing (no train",
        "step 1: expect test.what: expected 1, found nothing (the test knows no 'what')",
        "step 1: expect test.dangling: expected \"x\", found nothing (reading it failed: ",
        "step 1: expect timeScale: expected 2, found 1", "step 2: call Nobody.op: no live, enabled Nobody component",
        "step 3: press Nobody.button: no live, enabled Nobody component", "step 4: contact Station enter: no train"})
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

TEST(ScenarioRunner, DrivesControlsCallsOperationsAndReadsFieldsLikeAPlayer) {
  // The clicks come from the button and lamp 2, which makes 2. Lamp 1 is then hidden, and pressing
  // it neither adds a click nor counts as a failure, since the run must end with 0. The call with
  // index 9 only leaves a fault in the log.
  Outcome r = run(R"({"steps": [
      {"testRig": true},
      {"press": "TestPanel.button"}, {"press": "TestPanel.lamps[2]"},
      {"expect": {"value.TestPanel.clicks": 2, "text.TestPanel.label": "Ready", "active.TestPanel.lamps[1]": true}},
      {"slider": "TestPanel.slider", "value": 0.25}, {"release": "TestPanel.slider"},
      {"expect": {"slider.TestPanel.slider": 0.25, "value.TestPanel.slides": 1, "value.TestPanel.releases": 1}},
      {"call": "TestPanel.hide", "args": [1]},
      {"press": "TestPanel.lamps[1]"},
      {"expect": {"active.TestPanel.lamps[1]": false, "value.TestPanel.clicks": 2}},
      {"call": "TestPanel.say", "args": ["hi", 4, true]},
      {"expect": {"value.TestPanel.said": "hi/4/yes"}},
      {"call": "TestPanel.hide", "args": [9]},
      {"expect": {"log": "fault: TestPanel.hide: index outside a scene array", "kinematic": true}}
    ]})");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST(ScenarioRunner, ReadsTheComponentsOfAnInactiveTrainRoot) {
  // Step 3 reads a body, a field and a value through the hidden root, and all must hold; the exit
  // code of 1 comes from the contact in step 4.
  Outcome r = run(R"({"steps": [
      {"testRig": true},
      {"call": "TestPanel.hideTrain"},
      {"expect": {"kinematic": true, "active.Locomotive.hull": true, "value.Locomotive.sameZone": false}},
      {"contact": {"tag": "Station", "phase": "enter"}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  // Reading finds what an inactive object holds; acting on it still needs a live, enabled one.
  EXPECT_EQ(r.out.find("step 3:"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("step 4: contact Station enter: no train"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, APressIsATapAtTheControlsCentreAndSaysWhatCoversIt) {
  // The first press counts one click. After the curtain goes up the second must not reach the
  // button, so the count stays at 1 and step 5 holds.
  Outcome r = run(R"({"steps": [
      {"testRig": true},
      {"press": "TestPanel.button"},
      {"call": "TestPanel.cover"},
      {"press": "TestPanel.button"},
      {"expect": {"value.TestPanel.clicks": 1}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  // The point follows from the rig: x is 640 - 500 = 140 and y is half of 720, the place where
  // control() puts the first control.
  EXPECT_NE(
      r.out.find("step 4: press TestPanel.button: covered: a tap at its centre (140, 360) lands on 'test rig/curtain'; "
                 "nothing pressed"),
      std::string::npos)
      << r.out;
  EXPECT_EQ(r.out.find("step 5"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, APressUnderAShownAdLandsOnTheAd) {
  // The quit dialog's interstitial is still up once the dialog is cancelled: a tap hits the ad first.
  Outcome r = run(R"({"steps": [
      {"wait": 4.5}, {"key": "Escape"}, {"key": "Escape"}, {"call": "GuiManager.play"},
      {"press": "GuiManager.selectBtn"},
      {"expect": {"active.GuiManager.LevelPanel": false}},
      {"closeInterstitial": true},
      {"press": "GuiManager.selectBtn"},
      {"expect": {"active.GuiManager.LevelPanel": true}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_NE(r.out.find("step 5: press GuiManager.selectBtn: covered: a tap at its centre (640, 90) lands on the "
                       "interstitial; nothing pressed"),
            std::string::npos)
      << r.out;
  // Steps 6 and 9 check the panel before and after the ad is closed, so neither may leave a line
  // in the report.
  EXPECT_EQ(r.out.find("step 6"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("step 9"), std::string::npos) << r.out;
}

TEST(ScenarioRunner, ReportsControlsAndFieldsThatCannotBeReached) {
  // Each step fails in its own way: an array without an index, an empty field, an index on a
  // single object, an unknown field, an unknown operation. The last step asks for readings that
  // its targets do not offer, such as the text of a button that has none.
  Outcome r = run(R"({"steps": [
      {"testRig": true},
      {"press": "TestPanel.lamps"}, {"press": "TestPanel.nothing"}, {"press": "TestPanel.button[0]"},
      {"slider": "TestPanel.missing", "value": 1}, {"call": "TestPanel.noSuchOp"},
      {"expect": {"active.TestPanel.lamps[7]": true, "text.TestPanel.button": "", "slider.TestPanel.label": 0,
                  "value.TestPanel.button": 1}}
    ]})");
  EXPECT_EQ(r.code, 1) << r.err;
  // Button is published as a field and not as a value, so "value.TestPanel.button" must fail
  // although the name exists.
  for (const char* want :
       {"step 2: press TestPanel.lamps: TestPanel.lamps is an array: name an element as TestPanel.lamps[i]",
        "step 3: press TestPanel.nothing: TestPanel.nothing refers to no object",
        "step 4: press TestPanel.button[0]: TestPanel.button is not an array",
        "step 5: slider TestPanel.missing: TestPanel publishes no field 'missing'",
        "step 6: call TestPanel.noSuchOp: TestPanel publishes no operation 'noSuchOp'",
        "step 7: expect active.TestPanel.lamps[7]: expected true, found nothing (TestPanel.lamps has 3 elements)",
        "step 7: expect text.TestPanel.button: expected \"\", found nothing ('button' shows no text)",
        "step 7: expect slider.TestPanel.label: expected 0, found nothing ('label' is not a slider)",
        "step 7: expect value.TestPanel.button: expected 1, found nothing (TestPanel publishes no value 'button')"})
    EXPECT_NE(r.out.find(want), std::string::npos) << want << "\n" << r.out;
}

TEST(ScenarioRunner, ContactsUseOneZonePerTagAndCanEnterAnotherComponentsZone) {
  // GameOver is entered between Station's enter and exit, so sameZone holds only if the runner
  // keeps Station's zone and uses it again for the exit. With "into", the contact goes to the
  // named class instead of the train.
  Outcome r = run(R"({"steps": [
      {"testRig": true},
      {"contact": {"tag": "Station", "phase": "enter"}},
      {"contact": {"tag": "GameOver", "phase": "enter"}},
      {"contact": {"tag": "Station", "phase": "exit"}},
      {"expect": {"value.Locomotive.heard": "enter Station;enter GameOver;exit Station;",
                  "value.Locomotive.sameZone": true}},
      {"contact": {"tag": "TurnTrain", "phase": "enter", "into": "TestSignal"}},
      {"contact": {"tag": "TurnTrain", "phase": "exit", "into": "TestSignal"}},
      {"expect": {"value.TestSignal.heard": "enter TurnTrain;exit TurnTrain;",
                  "value.Locomotive.heard": {"contains": "exit Station;"}}}
    ]})");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
}

TEST(ScenarioRunner, RunsWithoutADataDirOnAFreshStoreEachTime) {
  // This run stores 9 with no data folder; the next one must read 0, so nothing carries over from
  // one run to another.
  EXPECT_EQ(run(R"({"store": {"coin_collect": 9}, "steps": []})").code, 0);
  Outcome r = run(R"({"steps": [{"expect": {"store.coin_collect": 0}}]})");
  EXPECT_EQ(r.code, 0) << r.out;
}

TEST(ScenarioRunner, WithADataDirProgressStaysInThatFolder) {
  // mkdtemp writes the final name over the X characters, so this has to be a writable array and
  // not a pointer to a literal.
  char tmpl[] = "/tmp/quorvel-scenario-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  app::LaunchOptions opts;
  opts.dataDir = std::string(tmpl);
  EXPECT_EQ(run(R"({"store": {"coin_collect": 9}})", opts).code, 0);
  // Seeds nothing itself, so the 9 it finds can only have come from the folder that the first run
  // wrote to.
  Outcome r = run(R"({"steps": [{"expect": {"store.coin_collect": 9}}]})", opts);
  EXPECT_EQ(r.code, 0) << r.out;
  std::filesystem::remove_all(tmpl);
}

// A file that cannot be read shares exit code 2 with one that is badly formed.
TEST(ScenarioRunner, AMissingFileIsMalformed) { EXPECT_EQ(app::runScenarioFile("/nonexistent/scenario.json", {}), 2); }

}  // namespace

TEST(ScenarioRunner, LayoutWritesWhatIsOnScreenInLogicalPixels) {
  // The process id keeps test processes that run at the same time from writing to the same file.
  const std::string file =
      (std::filesystem::temp_directory_path() / ("quorvel-layout-" + std::to_string(getpid()) + ".json")).string();
  app::LaunchOptions opts;
  // A phone held sideways: 844x390 logical pixels at ratio 3, with touch. The insets are left,
  // top, right and bottom, so the safe area ends at x = 797 and y = 369.
  opts.screen = engine::ScreenInfo{{844, 390}, 3, true, {47, 0, 47, 21}};
  Outcome r =
      run(R"({"steps": [{"wait": 5}, {"call": "GuiManager.openSetting"}, {"layout": ")" + file + R"("}]})", opts);
  // Stops here on failure, because the layout file read next may not have been written.
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  std::ifstream in(file);
  const nlohmann::json doc = nlohmann::json::parse(in);
  // Compared as parsed JSON, so key order and spacing in the file do not matter.
  EXPECT_EQ(doc["screen"], nlohmann::json::parse(
                               R"({"width": 844, "height": 390, "ratio": 3, "touch": true, "safe": [47, 0, 47, 21]})"));
  std::map<std::string, nlohmann::json> byName;
  // Elements are looked up by their path; where several share one, the last in the file is kept.
  for (const auto& el : doc["elements"]) byName[el["name"].get<std::string>()] = el;
  // The settings card covers the main menu: its Back button takes the tap, the Play button under it none.
  const auto& back = byName.at("Canvas/SettingPanel/CloseButton");
  EXPECT_EQ(back["kind"], "button");
  EXPECT_TRUE(back["taps"].get<bool>());
  // A rect is x, y, width, height, so this asks for a button at least 48 logical pixels wide.
  EXPECT_GE(back["rect"][2].get<double>(), 48);
  // Passes both when the covered Play button is left out of the layout and when it is listed as
  // taking no taps. The count comes first so that the lookup does not insert an empty entry.
  EXPECT_FALSE(byName.count("Canvas/MainPanel/MainMenu/PlayButton") &&
               byName["Canvas/MainPanel/MainMenu/PlayButton"]["taps"].get<bool>());
  const auto& heading = byName.at("Canvas/SettingPanel/Heading");
  EXPECT_EQ(heading["kind"], "label");
  EXPECT_EQ(heading["text"], "Settings");
  EXPECT_EQ(heading["fits"], true);
  EXPECT_EQ(back["text"], "Back");
  EXPECT_EQ(back["fits"], true);
  EXPECT_FALSE(byName.at("Canvas/SettingPanel/Card").contains("text")) << "an image shows no text";
  // The settings show a medium rectangle at the bottom-right, in the safe area's corner: the card
  // moves aside, its Back button 8 px clear of it.
  int banners = 0;
  for (const auto& el : doc["elements"]) {
    if (el["kind"] != "banner") continue;
    ++banners;
    const auto& b = el["rect"];
    // Height 250 picks out the medium rectangle; banners of other heights are counted but their
    // place is not checked.
    if (b[3].get<double>() != 250) continue;
    // The right edge is x plus width and must meet the safe area at 844 - 47 = 797; the next line
    // does the same for the bottom at 390 - 21 = 369.
    EXPECT_NEAR(b[0].get<double>() + b[2].get<double>(), 844 - 47, 0.01);
    EXPECT_NEAR(b[1].get<double>() + b[3].get<double>(), 390 - 21, 0.01);
    // The button's right edge plus the gap of 8 may reach the banner's left edge but not pass it;
    // the 0.01 allows for rounding.
    EXPECT_LE(back["rect"][0].get<double>() + back["rect"][2].get<double>() + 8, b[0].get<double>() + 0.01);
  }
  // Also guards the loop above, which would pass without checking anything if the layout listed no
  // banners.
  EXPECT_GT(banners, 2);  // the menu's two banners and the settings' medium rectangle are on screen by then
  std::filesystem::remove(file);
}
