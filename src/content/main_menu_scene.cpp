// The "MainMenu" scene: the main panel, settings and quit dialog, the 3D garage with its carousel camera
// and coin shop, the level panel and the loading screen, all driven by one GuiManager.
//
// Object names the autopilot and tests may look for: "PlayButton", "SettingsButton", "ShareButton",
// "QuitButton"; the rest is reached through GuiManager's fields. The 2D layout is content/ui/main_menu.json
// (every control there stays out of the ad corners), and so is what each control calls and which field
// holds what; this file adds the 3D garage, the level tiles and the settings the layout cannot know.
#include <cmath>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/menu_settings.h"
#include "content/scene_data.h"
#include "content/train_models.h"
#include "menu/back_key.h"
#include "menu/garage_card.h"
#include "menu/gui_manager.h"
#include "menu/level_marks.h"
#include "menu/level_pages.h"
#include "menu/loading_bar.h"
#include "menu/lock_notice.h"
#include "menu/share_btn.h"
#include "menu/tile_stars.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/portable_math.h"
#include "platform/engine/render_components.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace content {

namespace {

using engine::ObjectRef;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using menu::GuiManager;

constexpr const char* kLayout = "ui/main_menu.json";
constexpr int kLevelsPerPage = 20;
const SceneData& layout() { return sceneData(kLayout); }

// The garage is a roundhouse: the trains stand in four stalls around a turntable and the camera turns
// on the table from one stall to the next.
constexpr float kStallRadius = 22;
// Degrees between stalls: the trains stand in a circle, train k at yaw k × this.
float stallAngle() { return 360.0f / static_cast<float>(state::kTrainCount); }
constexpr float kCameraMove = 1.0f;  // seconds; shorter than the arrows' lock
const Vec3 kLensPosition{6.5f, 3.6f, 9.0f};
const Vec3 kLensTarget{0, 1.6f, kStallRadius - 1};

Vec3 stall(float yawDegrees, float radius) {
  const float a = glm::radians(yawDegrees);
  return {engine::pm::sin(a) * radius, 0, engine::pm::cos(a) * radius};
}

// What the build steps share. Handles, not pointers: game code runs between two steps of an
// asynchronous load and may destroy what an earlier step made; a later step then faults instead of
// reaching freed memory.
struct Build {
  engine::Engine* e = nullptr;  // the engine the menu is built in
  engine::Ref<GuiManager> gm;
  ObjectRef canvas;
  int levels = 0;
  engine::Ref<menu::LockNotice> lockNotice;
};

ObjectRef mesh(const std::string& name, ObjectRef parent, const char* shape, Vec3 pos, Vec3 scale, Vec4 color,
               Vec3 euler = {0, 0, 0}, Vec4 emissive = {0, 0, 0, 0}) {
  ObjectRef o = parent->engine().createObject(name, parent);
  o->setLocalPosition(pos);
  o->setLocalScale(scale);
  o->setLocalRotation(engine::fromEuler(euler));
  auto& m = o->add<engine::MeshRenderer>();
  m.mesh = shape;
  m.color = color;
  m.emissive = emissive;
  return o;
}

void buildCanvas(Build& b) {
  engine::Engine& e = *b.e;
  const ObjectRef gmObj = buildObject(e, objectSpec(layout(), "GuiManager"), {});
  b.gm = &gmObj->get<GuiManager>();
  // The menu's own tune, under the sound setting like every sound; presses of its buttons click.
  ObjectRef music = e.createObject("MenuMusic");
  auto& tune = music->add<engine::AudioSource>();
  tune.clip = "music";
  tune.length = 8.0;
  tune.loop = true;
  tune.volume = 0.45f;
  e.ui().clickSound = "click";
  const MenuSettings& s = menuSettings();
  b.gm->storeLink = s.storeLink;
  b.gm->privacyLink = s.privacyLink;
  b.gm->developerLink = s.developerLink;
  b.levels = s.levels;

  b.canvas = buildObject(e, objectSpec(layout(), "Canvas"), {});
  wire(layout(), {gmObj, b.canvas});
  component<menu::ShareBtn>(layout(), {b.canvas}).setBody(s.storeLink);
  b.lockNotice = &component<menu::LockNotice>(layout(), {b.canvas});
  auto& card = component<menu::GarageCard>(layout(), {b.canvas});
  for (int i = 0; i < state::kTrainCount; ++i) card.names.push_back(trainName(i));
}

void buildGarageShell(Build& b) {
  engine::Engine& e = *b.e;
  GuiManager& gm = *b.gm;
  gm.Garage = e.createObject("Garage");
  auto& look = gm.Garage->add<engine::EnvironmentLook>();
  look.skyTop = {0.16f, 0.17f, 0.2f};
  look.skyHorizon = {0.3f, 0.28f, 0.26f};
  look.fogColor = {0.3f, 0.28f, 0.26f};
  look.fogDensity = 0.006f;
  look.sunColor = {1, 0.9f, 0.75f};
  look.sunDirection = {-0.3f, -1, 0.2f};
  look.ambient = {0.45f, 0.42f, 0.4f};
  look.groundColor = {0.32f, 0.3f, 0.28f};
  look.priority = 1;

  mesh("Floor", gm.Garage, "box", {0, -0.1f, 0}, {200, 0.2f, 200}, {0.36f, 0.34f, 0.32f, 1});
  for (int k = 0; k < state::kTrainCount; ++k) {
    const float yaw = stallAngle() * static_cast<float>(k);
    ObjectRef track = e.createObject("Stall" + std::to_string(k + 1), gm.Garage);
    track->setLocalRotation(engine::fromEuler({0, yaw, 0}));
    for (float x : {-0.75f, 0.75f})
      mesh("Rail", track, "box", {x, 0.1f, kStallRadius + 24}, {0.12f, 0.16f, 64}, {0.55f, 0.55f, 0.58f, 1});
    for (float z = kStallRadius - 8; z < kStallRadius + 56; z += 1.2f)
      mesh("Sleeper", track, "box", {0, 0.03f, z}, {2.6f, 0.08f, 0.35f}, {0.3f, 0.22f, 0.15f, 1});
    // A lamp over each stall's front.
    mesh("Lamp", track, "sphere", {0, 7, kStallRadius + 10}, {0.6f, 0.6f, 0.6f}, {1, 0.95f, 0.8f, 1}, {0, 0, 0},
         {1, 0.9f, 0.7f, 1});
    // The stall's doorway stands behind the locomotive, framing it from the turntable.
    mesh("PillarL", track, "box", {-4.5f, 4, kStallRadius + 12}, {0.6f, 8, 0.6f}, {0.45f, 0.2f, 0.15f, 1});
    mesh("PillarR", track, "box", {4.5f, 4, kStallRadius + 12}, {0.6f, 8, 0.6f}, {0.45f, 0.2f, 0.15f, 1});
    mesh("Beam", track, "box", {0, 8, kStallRadius + 12}, {9.6f, 0.6f, 0.8f}, {0.45f, 0.2f, 0.15f, 1});
  }
}

void buildTrain(Build& b, int k) {
  // Train k faces the turntable, its cars running out along the stall.
  const float yaw = stallAngle() * static_cast<float>(k);
  ObjectRef model = buildTrainModel(*b.e, k, b.gm->Garage);
  model->setLocalPosition(stall(yaw, kStallRadius));
  model->setLocalRotation(engine::fromEuler({0, yaw + 180, 0}));
}

engine::AnimState cameraMove(const char* name, int from, float turn) {
  const float yaw = stallAngle() * static_cast<float>(from);
  return {name, {{0, {0, 0, 0}, {0, yaw, 0}}, {kCameraMove, {0, 0, 0}, {0, yaw + turn, 0}}}};
}

void buildCameras(Build& b) {
  engine::Engine& e = *b.e;
  GuiManager& gm = *b.gm;
  // The wide view behind the main menu.
  ObjectRef overview = e.createObject("MenuCam");
  const Vec3 from{40, 40, -48};
  overview->setPosition(from);
  overview->setRotation(engine::lookRotation(Vec3{0, 0, 6} - from));
  overview->add<engine::Camera>().depth = 0;

  // The carousel camera: a pivot on the turntable that the animation turns, with the lens on it.
  gm.GarageCam = e.createObject("GarageCam");
  auto& anim = gm.GarageCam->add<engine::Animator>();
  for (int from = 0; from < state::kTrainCount; ++from) {
    anim.states.push_back(cameraMove(GuiManager::kNextMoves[size_t(from)].state, from, stallAngle()));
    anim.states.push_back(cameraMove(GuiManager::kPreviousMoves[size_t(from)].state, from, -stallAngle()));
  }
  // Each time the garage opens the camera starts at the first train.
  anim.states.push_back({"garage", {{0, {0, 0, 0}, {0, 0, 0}}}});
  anim.entryState = "garage";
  ObjectRef lens = e.createObject("Lens", gm.GarageCam);
  lens->setLocalPosition(kLensPosition);
  lens->setLocalRotation(engine::lookRotation(kLensTarget - kLensPosition));
  auto& cam = lens->add<engine::Camera>();
  cam.depth = 1;
  cam.fov = 55;
  gm.GarageCam->setActive(false);
}

void buildLevelSlots(Build& b, int first, int last) {
  GuiManager& gm = *b.gm;
  auto& pages = gm.LevelPanel->get<menu::LevelPages>();
  const ObjectRef holder = child(layout(), gm.LevelPanel, "Pages");
  for (int k = first; k < last; ++k) {
    const int level = k + 1;
    if (k % kLevelsPerPage == 0) {
      const std::string name = "Page" + std::to_string(k / kLevelsPerPage + 1);
      pages.pages.push_back(buildTemplate(*b.e, layout(), "LevelPage", holder, name));
      // Page 1 shows until the panel opens on the player's page.
      if (k > 0) pages.pages.back()->setActive(false);
    }
    ObjectRef tile = buildTemplate(*b.e, layout(), "LevelTile", pages.pages.back(), "Slot" + std::to_string(level));
    ObjectRef btn = child(layout(), tile, "Level");
    btn->setName("Level" + std::to_string(level));
    btn->get<engine::UiButton>().onClick.push_back({b.gm->id(), "selectLevel", {int64_t{level}}});
    child(layout(), btn, "Caption")->get<engine::UiText>().text = std::to_string(level);
    auto& stars = btn->add<menu::TileStars>();
    stars.level = level;
    for (const char* lamp : {"Star1", "Star2", "Star3"}) stars.lamps.push_back(child(layout(), btn, lamp));
    gm.LevelPanel->get<menu::LevelMarks>().marks.push_back(child(layout(), btn, "Done"));
    gm.levels.push_back(btn);
    ObjectRef lock = child(layout(), tile, "Lock");
    lock->setName("Lock" + std::to_string(level));
    // A locked tile still shows its number; a tap on it says what opens it.
    child(layout(), lock, "Number")->get<engine::UiText>().text = std::to_string(level);
    lock->get<engine::UiButton>().onClick.push_back({b.lockNotice->id(), "tell", {int64_t{level}}});
    // Level 1 has no lock; the others start locked until the menu opens them.
    if (k == 0) {
      lock->setActive(false);
    } else {
      btn->setActive(false);
      gm.locks.push_back(lock);
    }
  }
}

void buildMainMenu(engine::SceneBuild& sb) {
  // One step per part, so the loading bar that leads here moves as the scene is really built.
  auto b = std::make_shared<Build>();
  b->e = &sb.engine();
  sb.step([b] { buildCanvas(*b); });
  sb.step([b] { buildGarageShell(*b); });
  for (int k = 0; k < state::kTrainCount; ++k) sb.step([b, k] { buildTrain(*b, k); });
  sb.step([b] { buildCameras(*b); });
  constexpr int kSlotsPerStep = 25;
  for (int first = 0; first < menuSettings().levels; first += kSlotsPerStep)
    sb.step([b, first] { buildLevelSlots(*b, first, std::min(first + kSlotsPerStep, b->levels)); });
}

}  // namespace

void registerMainMenuScene(engine::Engine& e) {
  // Read now, so a bad settings or layout file stops the launch with its message.
  menuSettings();
  requireObjects(layout(), {"GuiManager", "Canvas/LevelPanel/Pages"}, {"LevelPage", "LevelTile"});
  e.addScene({"MainMenu"}, buildMainMenu);
}

}  // namespace content
