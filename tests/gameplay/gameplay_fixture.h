// A small gameplay scene built in code: level objects, train root, menus, lever pieces, driving panel and
// finish camera, with the gameplay components filled as the real scene fills them; and a recording
// stand-in for the advertising manager.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "content/environments.h"
#include "content/junction_table.h"
#include "content/level_data.h"
#include "content/string_table.h"
#include "gameplay/demo_ui_v3.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "gameplay/line_shift.h"
#include "gameplay/player_collision.h"
#include "gameplay/rg_rotate_around.h"
#include "gameplay/trsffic_light.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace gameplaytest {

using engine::ObjectRef;
using engine::Vec2;
using engine::Vec3;
using Calls = std::vector<std::string>;

/// Stands where the advertising manager's instance points and records every operation called on it by
/// name; the gameplay moments reach the manager only through its handle and published operations.
class FakeAds final : public engine::Behaviour<FakeAds> {
 public:
  // Published under the real manager's class name. A test sees only the operations listed here, so
  // a new advertising call has to be added to the list before it can be checked.
  static void describe(engine::ClassBuilder<FakeAds>& c) {
    c.name("Ads_Manager");
    for (const char* op : {"HideLargeAdmobBannerBR", "HideLargeAdmobBannerBottomRight",
                           "HideLargeBannerBottomRightIfLoaded", "HideLargeBannerBottomLeft", "HideLargeAdmobBannerBL",
                           "ShowLargeAdmobBannerBottomRight", "ShowSmallAdmobBannerBL", "ShowInterstitial",
                           "HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "ShowLargeBannerBottomLeft"}) {
      // Each handler keeps its own copy of the name. Arguments are ignored, so tests can check
      // which calls came and in what order, but not with what values.
      std::string name = op;
      c.op(op, std::function<void(FakeAds&, const engine::Args&)>(
                   [name](FakeAds& a, const engine::Args&) { a.calls.push_back(name); }));
    }
  }
  // Calls in the order they came. Nothing here empties the list; tests clear it themselves.
  Calls calls;
};

/// The objects of one built gameplay scene.
struct Scene {
  // Number of level objects and start positions; index i belongs to level i + 1.
  static constexpr int kLevels = 100;
  ObjectRef managers, train, camera, controls, signal, hazard;
  std::vector<ObjectRef> levels, startPos, players, env;
  ObjectRef rain, snow, tutorial, stopHand, turnHand, thunder;
  ObjectRef completeMenu, failMenu, loadingPanel, pauseMenu;
  ObjectRef fade, failSound, compSound, stationSound;
  std::vector<ObjectRef> right, left, straight;
  // The plain pointers below own nothing. They point at components of the scene built last, and
  // are good only until the next scene load.
  gameplay::LevelManager* lm = nullptr;
  gameplay::GameManager* gm = nullptr;
  gameplay::LineShift* lever = nullptr;
  gameplay::PlayerCollision* collision = nullptr;
  gameplay::DemoUI_v3* panel = nullptr;
  gameplay::RG_RotateAround* orbit = nullptr;
  gameplay::TrsfficLight* light = nullptr;
  engine::UiSlider* brake = nullptr;
  engine::UiSlider* maxSpeed = nullptr;
  engine::UiSlider* throttle = nullptr;
  engine::UiText* levelLabel = nullptr;
  engine::UiText* coinLabel = nullptr;
  engine::UiText* helpLabel = nullptr;
  engine::RigidBody* body = nullptr;
  engine::Collider* trainBox = nullptr;
  rail::Locomotive* loco = nullptr;
};

// Base of the gameplay tests. The constructor registers the scenes, a test may then set customize,
// and start() stores the level and loads the scene. That load runs make(), which fills s, calls
// customize and leaves the first frame to start().
class GameplayTest : public ::testing::Test {
 protected:
  engine::Engine e;
  engine::MemoryStore store;
  Scene s;
  FakeAds* ads = nullptr;
  /// Runs after the scene's objects are made and before they go live: remove or change what a test needs.
  std::function<void(Scene&)> customize;

  GameplayTest() {
    e.setStore(&store);
    content::speak(e, content::pickLanguage("en", {}));  // the panel's texts as the game says them
    // Instances of an earlier test's engine must not resolve against this one.
    gameplay::LevelManager::instance = {};
    gameplay::GameManager::instance = {};
    gameplay::LineShift::instance = {};
    ads::Ads_Manager::Instance = {};
    // A static flag, so a drag left on by an earlier test would otherwise carry over into this
    // one.
    gameplay::RG_RotateAround::isDrag = false;
    // The step runs on every load, so a restart inside a test also refills s and applies customize
    // again, as it stands at that moment.
    e.addScene({"GamePlay", "Gameplay"}, [this](engine::SceneBuild& b) { b.step([this] { make(); }); });
    // One object is enough, since the tests only ask whether this scene was reached.
    e.addScene({"MainMenu"}, [](engine::SceneBuild& b) { b.step([&e = b.engine()] { e.createObject("menu"); }); });
  }

  /// A live advertising manager that survives scene loads.
  void withAds() {
    ObjectRef o = e.createObject("Ads");
    ads = &o->add<FakeAds>();
    // start() loads a scene, which would otherwise remove the recorder before the test could use
    // it.
    e.keepAcrossLoads(o);
    // Only the id is set, because the handle is typed for the real manager and FakeAds is a
    // different class. This has to come after the constructor, which clears the handle.
    ads::Ads_Manager::Instance.id = ads->id();
  }

  /// Stores the level and train, builds the scene and runs its first frame (scene start).
  void start(int32_t level, int32_t trainIndex = -1, bool firstFrame = true) {
    // Written before the load, so that the components find the level and train already stored when
    // the scene starts.
    store.write(state::kLevelNumber, level);
    // The default of -1 leaves the stored train as it is.
    if (trainIndex >= 0) store.write(state::kCurrentPlayer, trainIndex);
    e.loadSceneNow("Gameplay");
    if (firstFrame) frames(1);
  }

  // Each frame is a fixed 1/60 s, so delays can be counted in frames whatever the machine's speed:
  // 0.1 s is 6 frames and 3 s is 180.
  void frames(int n) {
    for (int i = 0; i < n; ++i) e.frame(1.0 / 60.0);
  }
  /// Frames covering `s` seconds of real time at 60 per second.
  void seconds(double secs) { frames(static_cast<int>(std::lround(secs * 60.0))); }

  // An empty or destroyed handle counts as off. Only the object's own switch is read, so a child
  // that is on inside a hidden menu still gives true.
  bool on(ObjectRef o) const { return o.alive() && o->activeSelf(); }
  // True while the train is held in place, as make() leaves it; the tests read false as released.
  bool kinematic() const { return s.train->get<engine::RigidBody>().isKinematic; }

  /// The train meets `zone` now, as the physics contact pass would report it.
  void touch(ObjectRef zone, bool enter = true) {
    // Positions play no part: the contact is raised directly, so the zone only needs a Collider.
    // Passing false for enter reports the train leaving.
    e.physics().raise(*s.trainBox, zone->get<engine::Collider>(), enter);
  }
  // Call it after start(), since a scene load drops objects that are not kept across loads.
  ObjectRef zone(const std::string& tag) {
    ObjectRef z = e.createObject("zone " + tag);
    z->setTag(tag);
    z->add<engine::Collider>().simulated = false;  // reached only through touch()
    return z;
  }

  size_t faults() {
    size_t n = 0;
    // Adds one for each line that begins with "fault: "; rfind with position 0 looks only at the
    // start. The log is not emptied between calls, so compare a count taken before with one taken
    // after.
    for (const auto& l : e.app().log.lines()) n += l.rfind("fault: ", 0) == 0;
    return n;
  }

 private:
  // Makes an object that is switched off, as menus, hints and sounds are before the game shows
  // them.
  ObjectRef hidden(const std::string& name, ObjectRef parent = {}) {
    ObjectRef o = e.createObject(name, parent);
    o->setActive(false);
    return o;
  }
  // Names count from zero, Model0 to Model3 for four, unlike the level objects, whose names start
  // at 1.
  std::vector<ObjectRef> many(const std::string& name, int n, bool active = false) {
    std::vector<ObjectRef> v;
    for (int i = 0; i < n; ++i) {
      v.push_back(e.createObject(name + std::to_string(i)));
      v.back()->setActive(active);
    }
    return v;
  }

  void make() {
    // Drops the handles of the scene before. Without it levels and startPos would grow to 200
    // entries on a second load, with the old scene's objects first.
    s = Scene{};
    for (int i = 0; i < Scene::kLevels; ++i) {
      s.levels.push_back(hidden("Level" + std::to_string(i + 1)));
      s.startPos.push_back(e.createObject("Start" + std::to_string(i + 1)));
      // Every start gets its own place and heading, so a test can tell which one was used: level 7
      // has index 6, at x = 60 and turned 18 degrees.
      s.startPos.back()->setPosition(Vec3(10.0f * i, 0, 5));
      s.startPos.back()->setEulerAngles(Vec3(0, static_cast<float>(3 * i), 0));
    }
    s.players = many("Model", 4);
    s.env = many("Environment", 5);
    s.rain = hidden("Rain");
    s.snow = hidden("Snow");
    s.tutorial = hidden("Lvl1Tutorial");
    s.stopHand = hidden("StopHand");
    for (int i = 0; i < 3; ++i) hidden("StopHand child" + std::to_string(i), s.stopHand);
    s.turnHand = hidden("TurnHand");
    s.thunder = hidden("ThunderSound");
    s.completeMenu = hidden("LevelComplete");
    s.failMenu = hidden("LevelFail");
    s.loadingPanel = hidden("Loading");
    s.pauseMenu = hidden("Pause");
    s.fade = hidden("Fade");
    s.failSound = hidden("failsound");
    s.compSound = hidden("compsound");
    s.stationSound = hidden("StationSound");
    // Junction pieces: straight and right branches start on, left branches off.
    s.right = many("RightLane", 9, true);
    s.left = many("LeftLane", 8, false);
    s.straight = many("StraightLane", 15, true);

    s.train = e.createObject("Train");
    s.body = &s.train->add<engine::RigidBody>();
    // Held from the start, so that a release by the engine button or by resuming can be seen.
    s.body->isKinematic = true;
    s.trainBox = &s.train->add<engine::Collider>();
    s.trainBox->isTrigger = false;
    s.loco = &s.train->add<rail::Locomotive>();
    s.train->add<rail::DoorController>();
    s.train->add<rail::KeyboardInput>();
    s.collision = &s.train->add<gameplay::PlayerCollision>();

    s.controls = e.createObject("Controls");
    ObjectRef lever = e.createObject("Lever", s.controls);
    s.brake = &lever->add<engine::UiSlider>();
    s.brake->minValue = 0;
    s.brake->maxValue = 2;
    // Halfway between 0 and 2, which lets a test move the lever either way.
    s.brake->value = 1;
    s.maxSpeed = &e.createObject("MaxSpeed", s.controls)->add<engine::UiSlider>();
    s.maxSpeed->minValue = 0;
    s.maxSpeed->maxValue = 120;
    // The driving-panel test expects this 80 and the throttle's 0.5 on the locomotive after the
    // first frame.
    s.maxSpeed->value = 80;
    s.throttle = &e.createObject("Throttle", s.controls)->add<engine::UiSlider>();
    s.throttle->minValue = -1;
    s.throttle->maxValue = 1;
    s.throttle->value = 0.5f;
    s.helpLabel = &e.createObject("Help", s.controls)->add<engine::UiText>();
    // A marker text: if it is still there, the panel has not written its help.
    s.helpLabel->text = "keys";
    s.levelLabel = &e.createObject("Lvl_num")->add<engine::UiText>();
    // Sits inside the completion menu, so it is visible only while that menu is on.
    s.coinLabel = &e.createObject("Coins", s.completeMenu)->add<engine::UiText>();

    s.camera = e.createObject("Camera");
    s.orbit = &s.camera->add<gameplay::RG_RotateAround>();
    // The finish camera's orbit stays off until something enables it.
    s.orbit->setEnabled(false);
    s.orbit->target = s.train;
    s.orbit->distance = 10;
    s.orbit->xSpeed = 50;
    s.orbit->ySpeed = 50;
    s.orbit->yMinLimit = -20;
    s.orbit->yMaxLimit = 80;
    s.orbit->rotationSpeed = 10;

    s.managers = e.createObject("Managers");
    s.lm = &s.managers->add<gameplay::LevelManager>();
    s.lm->levels = s.levels;
    s.lm->startPos = s.startPos;
    s.lm->players = s.players;
    s.lm->Environment = s.env;
    // The cycle, the catalogue and the junctions below come from the game's own content, so a
    // change to that content can change what these tests see.
    s.lm->cycle = content::environments().cycle;
    s.lm->catalogue = content::levelCatalogue();
    s.lm->player = s.train;
    s.lm->Rain = s.rain;
    s.lm->Snow = s.snow;
    s.lm->Lvl1Tutorial = s.tutorial;
    s.lm->StopHand = s.stopHand;
    s.lm->TurnHand = s.turnHand;
    s.lm->ThunderSound = s.thunder;

    s.gm = &s.managers->add<gameplay::GameManager>();
    s.gm->levelCompleteMenu = s.completeMenu;
    s.gm->levelFailMenu = s.failMenu;
    s.gm->loadingPanel = s.loadingPanel;
    s.gm->pauseMenu = s.pauseMenu;
    s.gm->coin_collect = s.coinLabel;
    s.gm->Lvl_num = s.levelLabel;
    s.gm->catalogue = content::levelCatalogue();

    // The lever's logic sits with the managers, while the slider it reads belongs to the Lever
    // object under the controls.
    s.lever = &s.managers->add<gameplay::LineShift>();
    s.lever->RightLane = s.right;
    s.lever->LeftLane = s.left;
    s.lever->StraightLane = s.straight;
    s.lever->junctions = content::junctionTable(content::levels());
    s.lever->catalogue = content::levelCatalogue();
    s.lever->BrakeSlider = s.brake;

    s.collision->fadepanel = s.fade;
    s.collision->failsound = s.failSound;
    s.collision->compsound = s.compSound;
    s.collision->StationSound = s.stationSound;
    s.collision->Camera = s.camera;
    s.collision->Controls = s.controls;

    // Added to Controls, so switching that object off also stops the panel from driving the
    // locomotive.
    s.panel = &s.controls->add<gameplay::DemoUI_v3>();
    s.panel->train = s.loco;
    s.panel->maxSpeedSlider = s.maxSpeed;
    s.panel->accelerationSlider = s.throttle;
    s.panel->playerInputText = s.helpLabel;

    s.signal = e.createObject("Signal");
    // Like the zones, the signal and the hazard are left out of the simulation and meet the train
    // only through touch().
    s.signal->add<engine::Collider>().simulated = false;
    s.light = &s.signal->add<gameplay::TrsfficLight>();
    s.light->catalogue = content::levelCatalogue();
    // The signal begins at red: the red light and the traffic lane are on, the green light and the
    // left lane off.
    s.light->redLight = e.createObject("red", s.signal);
    s.light->greenLight = hidden("green", s.signal);
    s.light->TrafficLane = e.createObject("TrafficLane");
    s.light->LeftLane = hidden("SignalLeftLane");
    s.hazard = e.createObject("Crossing train");
    s.hazard->setTag("GameOver");
    s.hazard->add<engine::RigidBody>().isKinematic = true;
    s.hazard->add<engine::Collider>().simulated = false;

    // Has to come last, because the wiring above would overwrite its changes, and before the first
    // frame, so that components start with the parts a test removed already gone.
    if (customize) customize(s);
  }
};

}  // namespace gameplaytest
