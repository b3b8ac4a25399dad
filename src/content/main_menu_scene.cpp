// The "MainMenu" scene: the main panel, settings and quit dialog, the 3D garage with its carousel camera
// and coin shop, the level panel and the loading screen, all driven by one GuiManager.
//
// Object names the autopilot and tests may look for: "PlayButton", "SettingsButton", "ShareButton",
// "QuitButton"; the rest is reached through GuiManager's fields. Every control stays out of the ad corners
// (top-left and top-right 320×50, bottom-left and bottom-right 300×250).
#include <cmath>
#include <memory>
#include <string>

#include "content/content.h"
#include "content/menu_settings.h"
#include "content/menu_widgets.h"
#include "content/train_models.h"
#include "menu/back_key.h"
#include "menu/garage_card.h"
#include "menu/lock_notice.h"
#include "menu/gui_manager.h"
#include "menu/loading_bar.h"
#include "menu/share_btn.h"
#include "platform/engine/animator.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/ui.h"
#include "platform/engine/render_components.h"

namespace content {

namespace {

using engine::ObjectRef;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using menu::GuiManager;
namespace w = widgets;

// The garage is a roundhouse: the trains stand in four stalls around a turntable and the camera turns
// on the table from one stall to the next.
constexpr float kStallRadius = 22;
// Degrees between stalls: the trains stand in a circle, train k at yaw k × this.
float stallAngle() { return 360.0f / static_cast<float>(trainCount()); }
constexpr float kCameraMove = 1.0f;  // seconds; shorter than the arrows' lock
const Vec3 kLensPosition{6.5f, 3.6f, 9.0f};
const Vec3 kLensTarget{0, 1.6f, kStallRadius - 1};

Vec3 stall(float yawDegrees, float radius) {
  const float a = glm::radians(yawDegrees);
  return {std::sin(a) * radius, 0, std::cos(a) * radius};
}

struct Build {
  GuiManager* gm = nullptr;
  engine::ComponentId gmId;
  ObjectRef canvas;
  int levels = 0;
  menu::LockNotice* lockNotice = nullptr;
};

ObjectRef mesh(const std::string& name, ObjectRef parent, const char* shape, Vec3 pos, Vec3 scale, Vec4 color,
               Vec3 euler = {0, 0, 0}, Vec4 emissive = {0, 0, 0, 0}) {
  ObjectRef o = engine::engine().createObject(name, parent);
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
  engine::Engine& e = engine::engine();
  ObjectRef gmObj = e.createObject("GuiManager");
  b.gm = &gmObj->add<GuiManager>();
  b.gmId = b.gm->id();
  gmObj->add<menu::BackKey>();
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

  b.canvas = w::fill("Canvas", {});
  // The balance stays in view in every panel, between the two top banners.
  w::picture("CoinIcon", b.canvas, {560, 692}, {36, 36}, w::kCoinColor, "round");
  ObjectRef coins = w::label("Coins", b.canvas, {660, 692}, {160, 44}, "0", 32, w::kCoinColor,
                             engine::UiText::Align::Left);
  b.gm->coin_collect = &coins->get<engine::UiText>();
}

void buildMainPanel(Build& b) {
  GuiManager& gm = *b.gm;
  gm.MainPanel = w::fill("MainPanel", b.canvas);
  gm.MainMenu = w::fill("MainMenu", gm.MainPanel);
  w::label("Title", gm.MainMenu, {640, 560}, {640, 110}, "Quorvel", 80);
  w::button("PlayButton", gm.MainMenu, {640, 420}, {320, 90}, "Play", w::kGoColor, b.gmId, "play");
  w::button("SettingsButton", gm.MainMenu, {420, 300}, {190, 70}, "Settings", w::kButtonColor, b.gmId, "openSetting");
  ObjectRef share = w::button("ShareButton", gm.MainMenu, {640, 300}, {190, 70}, "Share", w::kButtonColor, {}, "");
  auto& sb = share->add<menu::ShareBtn>(menuSettings().storeLink);
  share->get<engine::UiButton>().onClick = {{sb.id(), "OnAndroidTextSharingClick", {}}};
  w::button("QuitButton", gm.MainMenu, {860, 300}, {190, 70}, "Quit", w::kStopColor, b.gmId, "quit");
}

void buildSettingsAndQuit(Build& b) {
  GuiManager& gm = *b.gm;
  gm.settingPanel = w::fill("SettingPanel", b.canvas);
  w::picture("Card", gm.settingPanel, {640, 440}, {640, 400}, w::kPanelColor);
  w::label("Heading", gm.settingPanel, {640, 595}, {400, 50}, "Settings", 38);
  // `mute` is shown while the sound is on and turns it off; `sound` the other way round.
  gm.mute = w::button("MuteButton", gm.settingPanel, {640, 515}, {320, 64}, "Sound: on", w::kGoColor, b.gmId, "soundOff");
  gm.sound = w::button("SoundButton", gm.settingPanel, {640, 515}, {320, 64}, "Sound: off", w::kStopColor, b.gmId, "soundOn");
  gm.sound->setActive(false);
  w::button("RateButton", gm.settingPanel, {450, 420}, {180, 60}, "Rate us", w::kButtonColor, b.gmId, "rateUs");
  w::button("PrivacyButton", gm.settingPanel, {640, 420}, {180, 60}, "Privacy", w::kButtonColor, b.gmId, "privacy");
  w::button("MoreGamesButton", gm.settingPanel, {830, 420}, {180, 60}, "More games", w::kButtonColor, b.gmId, "moreGames");
  w::button("CloseButton", gm.settingPanel, {640, 305}, {220, 64}, "Back", w::kButtonColor, b.gmId, "closeSetting");
  gm.settingPanel->setActive(false);

  gm.quitPanel = w::fill("QuitPanel", b.canvas);
  w::picture("Card", gm.quitPanel, {640, 440}, {560, 280}, w::kPanelColor);
  w::label("Question", gm.quitPanel, {640, 510}, {500, 60}, "Leave Quorvel?", 38);
  w::button("ConfirmButton", gm.quitPanel, {530, 395}, {180, 64}, "Yes", w::kStopColor, b.gmId, "quitGame");
  w::button("CancelButton", gm.quitPanel, {750, 395}, {180, 64}, "No", w::kGoColor, b.gmId, "closeQuit");
  gm.quitPanel->setActive(false);
}

void buildGarageShell(Build& b) {
  engine::Engine& e = engine::engine();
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
  for (int k = 0; k < trainCount(); ++k) {
    const float yaw = stallAngle() * static_cast<float>(k);
    ObjectRef track = engine::engine().createObject("Stall" + std::to_string(k + 1), gm.Garage);
    track->setLocalRotation(engine::fromEuler({0, yaw, 0}));
    for (float x : {-0.75f, 0.75f})
      mesh("Rail", track, "box", {x, 0.1f, kStallRadius + 24}, {0.12f, 0.16f, 64}, {0.55f, 0.55f, 0.58f, 1});
    for (float z = kStallRadius - 8; z < kStallRadius + 56; z += 1.2f) mesh("Sleeper", track, "box", {0, 0.03f, z}, {2.6f, 0.08f, 0.35f}, {0.3f, 0.22f, 0.15f, 1});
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
  ObjectRef model = buildTrainModel(k, b.gm->Garage);
  model->setLocalPosition(stall(yaw, kStallRadius));
  model->setLocalRotation(engine::fromEuler({0, yaw + 180, 0}));
}

engine::AnimState cameraMove(const char* name, int from, float turn) {
  const float yaw = stallAngle() * static_cast<float>(from);
  return {name, {{0, {0, 0, 0}, {0, yaw, 0}}, {kCameraMove, {0, 0, 0}, {0, yaw + turn, 0}}}};
}

void buildCameras(Build& b) {
  engine::Engine& e = engine::engine();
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
  for (int from = 0; from < trainCount(); ++from) {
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

void buildTrainPanel(Build& b) {
  GuiManager& gm = *b.gm;
  gm.TrainPanel = w::fill("TrainPanel", b.canvas);
  w::button("BackButton", gm.TrainPanel, {400, 620}, {160, 60}, "Back", w::kButtonColor, b.gmId, "closeTrainPanel");
  gm.PreviousBtn = w::button("PreviousBtn", gm.TrainPanel, {90, 430}, {110, 110}, "", w::kButtonColor, b.gmId,
                             "previousTrain", {}, "arrow-left");
  gm.NextBtn = w::button("NextBtn", gm.TrainPanel, {1190, 430}, {110, 110}, "", w::kButtonColor, b.gmId, "nextTrain",
                         {}, "arrow-right");
  // The price sits on the Back button's row, opposite it: under the balance it read as a second balance.
  // It is labelled, and an owned train says so instead.
  ObjectRef priceGroup = w::fill("PriceGroup", gm.TrainPanel);
  w::label("PriceCaption", priceGroup, {715, 620}, {110, 50}, "Price", 30, {1, 1, 1, 1}, engine::UiText::Align::Right);
  w::picture("PriceIcon", priceGroup, {810, 620}, {40, 40}, w::kCoinColor, "round");
  ObjectRef price = w::label("Price", priceGroup, {910, 620}, {160, 50}, "0", 36, w::kCoinColor,
                             engine::UiText::Align::Left);
  gm.Text1 = &price->get<engine::UiText>();
  ObjectRef owned = w::label("Owned", gm.TrainPanel, {820, 620}, {200, 50}, "Owned", 34, w::kGoColor);
  ObjectRef name = w::label("TrainName", gm.TrainPanel, {640, 545}, {520, 56}, "", 40);
  name->get<engine::UiText>().outline = true;
  // Below the train, clear of it from every carousel stop.
  gm.selectBtn = w::button("SelectButton", gm.TrainPanel, {640, 80}, {260, 76}, "Choose", w::kGoColor, b.gmId, "selectTrain");
  gm.purchaseBtn = w::button("PurchaseButton", gm.TrainPanel, {640, 80}, {260, 76}, "Buy", w::kCoinColor, b.gmId,
                             "purchaseTrain");
  auto& card = gm.TrainPanel->add<menu::GarageCard>();
  for (int i = 0; i < trainCount(); ++i) card.names.push_back(trainName(i));
  card.nameLabel = name;
  card.priceGroup = priceGroup;
  card.ownedLabel = owned;
  card.purchaseBtn = gm.purchaseBtn;
  gm.purchaseBtn->setActive(false);
  gm.purchaseWarning = w::picture("PurchaseWarning", gm.TrainPanel, {640, 390}, {540, 70}, {0.6f, 0.12f, 0.1f, 0.95f});
  auto& notice = w::fill("Notice", gm.purchaseWarning)->add<engine::UiText>();
  notice.text = "Not enough coins for this train";
  notice.fontSize = 30;
  gm.purchaseWarning->setActive(false);
  gm.TrainPanel->setActive(false);
}

// Level slots in a grid of 20 columns × 5 rows, above the bottom banners.
Vec2 slotCentre(int k) {
  const int column = k % 20, row = k / 20;
  return {70.0f + 60.0f * static_cast<float>(column), 580.0f - 70.0f * static_cast<float>(row)};
}

void buildLevelPanelFrame(Build& b) {
  GuiManager& gm = *b.gm;
  gm.LevelPanel = w::fill("LevelPanel", b.canvas);
  w::picture("Backdrop", gm.LevelPanel, {640, 360}, {1280, 720}, {0.07f, 0.09f, 0.13f, 0.97f});
  w::label("Heading", gm.LevelPanel, {640, 640}, {500, 50}, "Choose a level", 36);
  w::button("CloseButton", gm.LevelPanel, {640, 200}, {220, 64}, "Back", w::kButtonColor, b.gmId, "closeLevelPanel");
  // Above the grid, where the heading stands: what a tapped lock is waiting for.
  ObjectRef note = w::picture("LockNote", gm.LevelPanel, {640, 640}, {700, 56}, {0.6f, 0.12f, 0.1f, 0.95f});
  ObjectRef noteText = w::label("Text", note, {640, 640}, {700, 56}, "", 26);
  note->setActive(false);
  b.lockNotice = &gm.LevelPanel->add<menu::LockNotice>();
  b.lockNotice->notice = note;
  b.lockNotice->text = &noteText->get<engine::UiText>();
  gm.LevelPanel->setActive(false);
}

void buildLevelSlots(Build& b, int first, int last) {
  GuiManager& gm = *b.gm;
  for (int k = first; k < last; ++k) {
    const int level = k + 1;
    ObjectRef btn = w::button("Level" + std::to_string(level), gm.LevelPanel, slotCentre(k), {54, 60},
                              std::to_string(level), w::kButtonColor, b.gmId, "selectLevel", {int64_t{level}});
    gm.levels.push_back(btn);
    // Level 1 has no lock; the others start locked until the menu opens them.
    if (k > 0) {
      btn->setActive(false);
      ObjectRef lock = w::picture("Lock" + std::to_string(level), gm.LevelPanel, slotCentre(k), {54, 60},
                                  {0.35f, 0.35f, 0.4f, 1}, "lock");
      // A tap on a lock says what opens it.
      lock->get<engine::UiImage>().touchTarget = true;
      lock->add<engine::UiButton>().onClick.push_back({b.lockNotice->id(), "tell", {int64_t{level}}});
      gm.locks.push_back(lock);
    }
  }
}

void buildLoadPanel(Build& b) {
  GuiManager& gm = *b.gm;
  gm.loadPanel = w::fill("LoadPanel", b.canvas);
  w::picture("Backdrop", gm.loadPanel, {640, 360}, {1280, 720}, {0.05f, 0.06f, 0.09f, 1});
  w::label("Title", gm.loadPanel, {640, 470}, {600, 90}, "Quorvel", 64);
  ObjectRef text = w::label("Status", gm.loadPanel, {640, 400}, {400, 40}, "Loading 0%", 28);
  ObjectRef barObj = w::box("Progress", gm.loadPanel, {640, 340}, {600, 26});
  auto& slider = barObj->add<engine::UiSlider>();
  slider.interactable = false;
  auto& bar = gm.loadPanel->add<menu::LoadingBar>();
  bar.menu = &gm;
  bar.bar = &slider;
  bar.label = &text->get<engine::UiText>();
  gm.loadPanel->setActive(false);
}

void buildMainMenu(engine::SceneBuild& sb) {
  // One step per part, so the loading bar that leads here moves as the scene is really built.
  auto b = std::make_shared<Build>();
  sb.step([b] { buildCanvas(*b); });
  sb.step([b] { buildMainPanel(*b); });
  sb.step([b] { buildSettingsAndQuit(*b); });
  sb.step([b] { buildGarageShell(*b); });
  for (int k = 0; k < trainCount(); ++k) sb.step([b, k] { buildTrain(*b, k); });
  sb.step([b] { buildCameras(*b); });
  sb.step([b] { buildTrainPanel(*b); });
  sb.step([b] { buildLevelPanelFrame(*b); });
  constexpr int kSlotsPerStep = 25;
  for (int first = 0; first < menuSettings().levels; first += kSlotsPerStep)
    sb.step([b, first] { buildLevelSlots(*b, first, std::min(first + kSlotsPerStep, b->levels)); });
  sb.step([b] { buildLoadPanel(*b); });
}

}  // namespace

void registerMainMenuScene(engine::Engine& e) {
  // Read now, so a bad settings file stops the launch with its message.
  menuSettings();
  e.addScene({"MainMenu"}, buildMainMenu);
}

}  // namespace content
