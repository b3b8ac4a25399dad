// A small menu scene built in code: a GuiManager with its panels, buttons and level slots, in an engine
// of its own with an in-memory store, and a gameplay scene whose build takes a chosen number of frames.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "content/string_table.h"
#include "menu/gui_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"

namespace menutest {

using engine::ObjectRef;
using menu::GuiManager;

struct MenuShape {
  int levels = 10;
  int locks = 9;
  int gameplaySteps = 1;  // build steps of the gameplay scene: one frame each
  bool gameplay = true;   // whether a "GamePlay" scene exists at all
};

class MenuFixture {
 public:
  // Class-wide handles of an earlier test's engine would resolve against this one: start clean.
  explicit MenuFixture(MenuShape shape = {}) : shape_(shape) {
    ads::Ads_Manager::Instance = {};
    GuiManager::instance = {};
    content::speak(e, content::pickLanguage("en", {}));  // the menu's texts as the game says them
  }

  engine::Engine e;
  GuiManager* gm = nullptr;

  /// Seeds the store, then loads the menu scene as the game does (creation, then scene start in the first frame).
  void start(const std::function<void(engine::Store&)>& seed = {}) {
    if (seed) seed(e.store());
    e.addScene({"MainMenu"}, [this](engine::SceneBuild& b) { b.step([this] { build(); }); });
    if (shape_.gameplay)
      e.addScene({"GamePlay", "Gameplay"}, [this](engine::SceneBuild& b) {
        for (int i = 0; i < shape_.gameplaySteps; ++i) b.step([&e = b.engine()] { e.createObject("gameplay part"); });
      });
    e.loadSceneNow("MainMenu");
    frame();
  }

  void frame() { e.frame(kFrame); }
  /// Runs frames until `seconds` of game time (at scale 1) have passed.
  void run(double seconds) {
    const long long n = static_cast<long long>(seconds / kFrame + 0.5);
    for (long long i = 0; i < n; ++i) frame();
  }
  bool click(ObjectRef o) { return e.ui().click(o); }
  bool faulted() {
    for (auto& l : e.app().log.lines())
      if (l.starts_with("fault:")) return true;
    return false;
  }

  static constexpr double kFrame = 1.0 / 60.0;

 private:
  ObjectRef widget(const std::string& name, ObjectRef parent, const std::string& op = {}, engine::Args args = {}) {
    ObjectRef o = e.createObject(name, parent);
    o->add<engine::UiRect>();
    o->add<engine::UiImage>();
    if (!op.empty()) o->add<engine::UiButton>().onClick.push_back({gm->id(), op, std::move(args)});
    return o;
  }
  engine::UiText* text(const std::string& name, ObjectRef parent) {
    ObjectRef o = e.createObject(name, parent);
    o->add<engine::UiRect>();
    return &o->add<engine::UiText>();
  }

  void build() {
    ObjectRef root = e.createObject("GuiManager");
    gm = &root->add<GuiManager>();
    gm->storeLink = "https://store.test/details?id=t";
    gm->privacyLink = "https://privacy.test/";
    gm->developerLink = "https://store.test/developer?id=T+T";
    gm->coin_collect = text("Coins", root);
    gm->MainPanel = widget("MainPanel", root);
    gm->MainMenu = widget("MainMenu", gm->MainPanel);
    gm->quitPanel = widget("QuitPanel", root);
    gm->settingPanel = widget("SettingPanel", root);
    gm->mute = widget("Mute", gm->settingPanel, "soundOff");
    gm->sound = widget("Sound", gm->settingPanel, "soundOn");
    gm->TrainPanel = widget("TrainPanel", root);
    gm->PreviousBtn = widget("PreviousBtn", gm->TrainPanel, "previousTrain");
    gm->NextBtn = widget("NextBtn", gm->TrainPanel, "nextTrain");
    gm->selectBtn = widget("Select", gm->TrainPanel, "selectTrain");
    gm->purchaseBtn = widget("Purchase", gm->TrainPanel, "purchaseTrain");
    gm->purchaseWarning = widget("Warning", gm->TrainPanel);
    gm->Text1 = text("Price", gm->TrainPanel);
    gm->Garage = e.createObject("Garage", root);
    gm->GarageCam = e.createObject("GarageCam", root);
    auto& anim = gm->GarageCam->add<engine::Animator>();
    for (auto& m : GuiManager::kNextMoves) anim.states.push_back({m.state, {{0, {}, {}}, {1, {}, {}}}});
    for (auto& m : GuiManager::kPreviousMoves) anim.states.push_back({m.state, {{0, {}, {}}, {1, {}, {}}}});
    gm->LevelPanel = widget("LevelPanel", root);
    for (int k = 0; k < shape_.levels; ++k) {
      gm->levels.push_back(widget("Level" + std::to_string(k + 1), gm->LevelPanel, "selectLevel", {int64_t{k + 1}}));
    }
    for (int k = 0; k < shape_.locks; ++k) gm->locks.push_back(widget("Lock" + std::to_string(k + 2), gm->LevelPanel));
    gm->loadPanel = widget("LoadPanel", root);
    gm->settingPanel->setActive(false);
    gm->quitPanel->setActive(false);
    gm->TrainPanel->setActive(false);
    gm->GarageCam->setActive(false);
    gm->LevelPanel->setActive(false);
    gm->loadPanel->setActive(false);
    gm->purchaseWarning->setActive(false);
  }

  MenuShape shape_;
};

}  // namespace menutest
