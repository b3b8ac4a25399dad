// The autopilot drives like a careful player: it sees what a player sees (the lamps of the signals, the
// hints, the menus, the speed) and knows the route from the level files, and it acts only through the
// controls a player touches: menu buttons, the engine button, the throttle and speed sliders, the lever.
#include "app/autopilot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/headless.h"
#include "app/run_recorder.h"
#include "content/level_geometry.h"
#include "gameplay/game_manager.h"
#include "gameplay/level_manager.h"
#include "gameplay/line_shift.h"
#include "gameplay/player_collision.h"
#include "gameplay/run_judge.h"
#include "gameplay/trsffic_light.h"
#include "menu/gui_manager.h"
#include "menu/level_pages.h"
#include "platform/adsdk/screen.h"
#include "platform/engine/frame_tick.h"
#include "platform/engine/null_frontend.h"
#include "platform/engine/ui.h"
#include "platform/rail/locomotive.h"
#include "state/progress_keys.h"

namespace app {

namespace {

constexpr float kCruiseKmh = 100;
constexpr float kPlanBrake = 1.1f;    // m/s², below the locomotive's service brake
constexpr float kFullBrake = 4.0f;    // m/s², a little below its full brake (engine off)
constexpr float kCreep = 2.5f;        // m/s, to close the last metres to a stop point
constexpr float kSignalStop = 12;     // metres before a red signal
constexpr double kDwell = 2.0;        // game seconds standing at a tutorial stop
constexpr double kMenuPatience = 30;  // game seconds for a menu step before the bot gives up on the menu
std::string metres(float m) { return std::to_string(static_cast<long>(std::lround(m))) + " m"; }

constexpr double kMenuGlance = 0.5;  // game seconds before the first press in the menu

bool sameName(const std::string& a, const char* b) {
  std::string x = a, y = b;
  for (auto& c : x) c = char(std::tolower((unsigned char)c));
  for (auto& c : y) c = char(std::tolower((unsigned char)c));
  return x == y;
}

bool shown(engine::ObjectRef o) {
  engine::Object* p = o.tryGet();
  return p && p->activeInHierarchy();
}

engine::ObjectRef findAnywhere(engine::Engine& e, const char* name) {
  for (engine::ObjectRef r : e.roots()) {
    engine::Object* o = r.tryGet();
    if (!o) continue;
    if (o->name() == name) return r;
    if (engine::ObjectRef d = o->findDescendant(name)) return d;
  }
  return {};
}

class Pilot {
 public:
  Pilot(Game& g, const AutopilotOptions& o, const std::function<void(Game&)>& eachFrame)
      : game_(g),
        e_(g.engine()),
        tick_(engine::FrameTick::fixedStep(headless_, e_, kHeadlessFrame)),
        opt_(o),
        eachFrame_(eachFrame) {
    headless_.attach(e_);
  }

  /// Runs frames until `done` holds or `seconds` of game time pass; false on timeout.
  bool runUntil(const std::function<bool()>& done, double seconds) {
    const double until = e_.time().now + seconds;
    // Frames also run while the game stands still (scale 0), so count them as well.
    long long guard = static_cast<long long>(seconds * 60 * 4) + 600;
    while (!done()) {
      if (e_.time().now > until || --guard < 0) return false;
      step();
    }
    return true;
  }

  void step() {
    tick_.run();
    ++frames_;
    if (eachFrame_) eachFrame_(game_);
  }
  void wait(double seconds) {
    runUntil([] { return false; }, seconds);
  }

  /// Brings level `n` up: through the menu when there is one, else by the store and a direct load.
  void open(int n, bool nextFromComplete) {
    if (nextFromComplete && clickWhenShown(completeButton("NextButton")) && waitForLevel(n)) return;
    if (menuWorks_ && inGameplay()) clickWhenShown(endButton("HomeButton"));  // back to the menu
    if (throughMenu(n)) return;
    // No usable menu: what the menu would have done, done by hand.
    viaMenu_ = false;
    state::write(e_, state::kLevelNumber, n);
    e_.loadScene("GamePlay");
    waitForLevel(n);
  }

  LevelResult play(int n) {
    LevelResult r;
    r.level = n;
    const long long f0 = frames_;
    const double t0 = e_.time().now;
    const content::LevelLayout& l = content::layoutOf(n);
    const char* outcome = nullptr;
    // A level that never came up counts as not done in time.
    if (!inGameplay() || level() != n) outcome = "timeout";
    std::optional<Drive> d;
    if (!outcome) {
      try {
        d.emplace(*this, l, n);
      } catch (const std::exception& e) {
        e_.app().log.write(std::string("autopilot: level ") + std::to_string(n) +
                           " has no controls to drive: " + e.what());
        outcome = "timeout";
      }
    }
    while (!outcome) {
      auto* g = gm();
      if (g && shown(g->levelCompleteMenu))
        outcome = "finished";
      else if (g && shown(g->levelFailMenu))
        outcome = "failed";
      else if (e_.time().now - t0 > l.timeLimit)
        outcome = "timeout";
      else {
        e_.guard(nullptr, "autopilot", [&] { d->act(); });
        step();
      }
    }
    r.result = outcome;
    if (auto* judge = gameplay::RunJudge::instance.tryGet()) {
      judge->settle();
      r.stars = judge->stars();
    }
    if (r.result == "failed") {
      const std::string where = d ? "hit a hazard near " + metres(d->s) + " along the route" : "hit a hazard";
      std::string deeds;
      if (d)
        for (const std::string& x : d->deeds) deeds += x + ", then ";
      r.why = deeds + where;
    } else if (r.result == "timeout") {
      r.why = d ? "not at the finish within the level's " + std::to_string(std::lround(l.timeLimit)) + " s (" +
                      metres(d->s) + " along the way)"
                : "the level never came up to drive";
    }
    r.gameSeconds = e_.time().now - t0;
    r.frames = frames_ - f0;
    return r;
  }

  bool viaMenu() const { return viaMenu_; }
  long long frames() const { return frames_; }

 private:
  // ---- What the pilot sees ----
  gameplay::GameManager* gm() const { return gameplay::GameManager::instance.tryGet(); }
  gameplay::LevelManager* lm() const { return gameplay::LevelManager::instance.tryGet(); }
  bool inGameplay() const { return sameName(e_.sceneName(), "GamePlay") && lm() && gm(); }
  int level() const { return lm() ? lm()->level() : 0; }
  engine::ObjectRef completeButton(const char* name) const {
    auto* g = gm();
    if (!g || !shown(g->levelCompleteMenu)) return {};
    return g->levelCompleteMenu->findDescendant(name);
  }
  engine::ObjectRef endButton(const char* name) const {
    auto* g = gm();
    if (!g) return {};
    for (engine::ObjectRef m : {g->levelCompleteMenu, g->levelFailMenu, g->pauseMenu})
      if (shown(m)) return m->findDescendant(name);
    return {};
  }

  // A player closes a shown interstitial before anything else: no tap reaches the game under it, and
  // a level's load waits for it.
  static void closeAd() {
    if (adsdk::Screen* s = adsdk::screen()) s->closeInterstitial();
  }

  bool clickWhenShown(engine::ObjectRef button) {
    if (!button) return false;
    closeAd();
    return e_.ui().click(button);
  }
  /// Whether the level panel shows `tile`'s page; else taps the arrow towards it, as a player turns pages.
  bool turnTo(engine::ObjectRef tile) {
    auto* gui = menu::GuiManager::instance.tryGet();
    if (!tile || !gui || !gui->LevelPanel) return false;
    if (tile->activeInHierarchy()) return true;
    auto* pages = gui->LevelPanel->find<menu::LevelPages>();
    if (!pages) return false;
    for (size_t k = 0; k < pages->pages.size(); ++k)
      for (engine::Object* o = tile.tryGet(); o; o = o->parent().tryGet())
        if (o == pages->pages[k].tryGet()) {
          tap(static_cast<int>(k) < pages->page ? pages->previousButton : pages->nextButton);
          return false;
        }
    return false;
  }
  bool tap(engine::ObjectRef button) {
    closeAd();
    return button && e_.ui().click(button);
  }

  bool waitForLevel(int n) {
    // A fresh gameplay scene with this level, and its first frames run (scene start, the 0.01 s step).
    if (!runUntil(
            [&] {
              if (inGameplay()) return level() == n && lm()->player.alive();
              closeAd();
              return false;
            },
            60))
      return false;
    for (int i = 0; i < 3; ++i) step();
    return true;
  }

  bool throughMenu(int n) {
    if (!menuWorks_) return false;
    auto gui = [] { return menu::GuiManager::instance.tryGet(); };
    const bool ok =
        runUntil([&] { return sameName(e_.sceneName(), "MainMenu") && gui(); }, kMenuPatience) &&
        // A player looks at the menu for a moment; its start-up (train 1 owned, levels opened) takes 0.3 s.
        (wait(kMenuGlance), true) &&
        runUntil([&] { return gui() && tap(findAnywhere(e_, "PlayButton")); }, kMenuPatience) &&
        runUntil([&] { return gui() && tap(gui()->selectBtn); }, kMenuPatience) &&
        runUntil(
            [&] { return gui() && turnTo(engine::at(gui()->levels, n - 1)) && tap(engine::at(gui()->levels, n - 1)); },
            kMenuPatience) &&
        waitForLevel(n);
    if (!ok) menuWorks_ = false;
    viaMenu_ = viaMenu_ && ok;
    return ok;
  }

  // ---- Driving one level ----
  struct Drive {
    Pilot& p;
    const content::LevelLayout& l;
    int n;
    engine::ObjectRef train, engineButton, throttle, maxSpeed, lever;
    rail::Locomotive* loco = nullptr;
    std::vector<gameplay::TrsfficLight*> signals;  // in the order of l.signals
    bool junctionLeft = true;                      // the lever's way to the finish is below neutral
    float s = 0;
    bool started = false, thrown = false, releaseLever = false;
    enum class Stop { None, Braking, Standing, Done } stop = Stop::None;
    double standingSince = 0;
    bool stationStopDone = false;
    std::vector<bool> ranRed;        // by signal: passed while it showed red
    std::vector<std::string> deeds;  // what this drive did that may end the level, for the report

    Drive(Pilot& pilot, const content::LevelLayout& layout, int level) : p(pilot), l(layout), n(level) {
      auto* lm = p.lm();
      train = lm->player;
      loco = train->find<rail::Locomotive>();
      engine::ObjectRef controls = train->get<gameplay::PlayerCollision>().Controls;
      engineButton = controls->findDescendant("EngineButton");
      throttle = controls->findDescendant("Throttle");
      maxSpeed = controls->findDescendant("MaxSpeed");
      if (auto* ls = gameplay::LineShift::instance.tryGet()) lever = ls->BrakeSlider.object();
      engine::ObjectRef levelObj = engine::at(lm->levels, n - 1);
      collectSignals(*levelObj);
      const auto& pattern = content::levels().patternOf(n);
      if (pattern.junction) junctionLeft = pattern.junction->leftIsRight;
      s = content::kStartOffset;
    }

    void collectSignals(engine::Object& o) {
      for (engine::ObjectRef c : o.children()) {
        if (auto* t = c->find<gameplay::TrsfficLight>()) signals.push_back(t);
      }
    }

    float speed() const { return loco ? loco->speedKmh() / 3.6f : 0; }
    void setThrottle(float v) {
      auto* sl = throttle->find<engine::UiSlider>();
      if (sl && (std::fabs(sl->value - v) > 0.004f || (v == 0 && sl->value != 0))) p.e_.ui().dragSlider(throttle, v);
    }

    void act() {
      engine::Engine& e = p.e_;
      s = l.progress(train->position(), s);
      const float v = speed();
      auto* lmgr = p.lm();
      if (!started) {
        e.ui().dragSlider(maxSpeed, kCruiseKmh);
        started = e.ui().click(engineButton);
        return;
      }
      if (releaseLever) {
        e.ui().releaseSlider(lever);  // springs back to neutral
        releaseLever = false;
      }

      // The junction: thrown on the approach, and again whenever the lever hint asks (level 2).
      if (l.switchAt >= 0) {
        const bool hint = shown(lmgr->TurnHand);
        const bool due = (!thrown && s >= l.junctionStart - 120) || (hint && !p.opt_.wrongJunction);
        if (due && s < l.switchAt) {
          const bool left = p.opt_.wrongJunction ? !junctionLeft : junctionLeft;
          e.ui().dragSlider(lever, left ? 0.f : 2.f);
          releaseLever = true;
          if (!thrown && p.opt_.wrongJunction)
            deeds.push_back("threw the junction at " + metres(l.switchAt) + " the wrong way");
          thrown = true;
        }
      }

      ranRed.resize(signals.size());
      for (size_t i = 0; i < signals.size() && i < l.signals.size(); ++i)
        if (!ranRed[i] && s >= l.signals[i].s && signals[i]->redLight.alive() && signals[i]->redLight->activeSelf()) {
          ranRed[i] = true;
          deeds.push_back("ran the red signal at " + metres(l.signals[i].s));
        }

      // The stop hint of level 1: stop at the station with the engine button, then drive on.
      const content::StationLayout* first = l.stations.empty() ? nullptr : &l.stations.front();
      const float stationMid = first ? 0.5f * (first->s0 + first->s1) : 0;
      if (stop == Stop::None && shown(lmgr->StopHand) && first) {
        if (s + v * v / (2 * kFullBrake) >= stationMid - 5) {
          e.ui().click(engineButton);  // engine off: the brakes hold
          stop = Stop::Braking;
        }
        return;
      }
      if (stop == Stop::Braking && v < 0.05f) {
        stop = Stop::Standing;
        standingSince = e.time().now;
      }
      if (stop == Stop::Standing) {
        if (e.time().now - standingSince >= kDwell && e.ui().click(engineButton)) stop = Stop::Done;
        return;
      }
      if (stop == Stop::Braking) return;

      // Where the train has to stand: before red signals, and at the station the level-3 hint points to.
      std::vector<float> stops;
      if (!p.opt_.ignoreSignals)
        for (size_t i = 0; i < signals.size() && i < l.signals.size(); ++i)
          if (signals[i]->redLight.alive() && signals[i]->redLight->activeSelf() && s < l.signals[i].s)
            stops.push_back(l.signals[i].s - kSignalStop);
      bool stationHint = false;
      if (engine::Object* hand = lmgr->StopHand.tryGet(); hand && hand->childCount() > 2)
        stationHint = hand->child(2)->activeSelf();
      if (stationHint && !stationStopDone && first) {
        stops.push_back(stationMid);
        if (std::fabs(s - stationMid) < 15 && v < 0.05f) {
          if (standingSince <= 0) standingSince = e.time().now;
          if (e.time().now - standingSince >= kDwell) stationStopDone = true;
        }
      }

      float target = kCruiseKmh / 3.6f;
      for (float stopAt : stops) {
        const float d = stopAt - s;
        if (d < -20) continue;
        float vt = d <= 0.5f ? 0.f : std::sqrt(2 * kPlanBrake * std::max(0.f, d - 0.5f));
        if (d > 1 && vt < kCreep) vt = kCreep;
        target = std::min(target, vt);
      }
      setThrottle(target * 3.6f / kCruiseKmh);
    }
  };

  Game& game_;
  engine::Engine& e_;
  engine::NullFrontend headless_;
  engine::FrameTick tick_;
  const AutopilotOptions& opt_;
  const std::function<void(Game&)>& eachFrame_;
  long long frames_ = 0;
  bool menuWorks_ = true;
  bool viaMenu_ = true;
};

}  // namespace

std::optional<std::vector<int>> parseLevelList(const std::string& text) {
  std::vector<int> out;
  size_t i = 0;
  auto number = [&](int& v) {
    size_t j = i;
    while (j < text.size() && std::isdigit((unsigned char)text[j])) ++j;
    if (j == i || j - i > 6) return false;
    v = std::stoi(text.substr(i, j - i));
    i = j;
    return true;
  };
  while (i < text.size()) {
    int a = 0, b = 0;
    if (!number(a)) return std::nullopt;
    b = a;
    if (i < text.size() && text[i] == '-') {
      ++i;
      if (!number(b) || b < a) return std::nullopt;
    }
    if (a < 1 || b > content::levelCatalogue().total()) return std::nullopt;
    for (int k = a; k <= b; ++k) out.push_back(k);
    if (i < text.size()) {
      if (text[i] != ',') return std::nullopt;
      ++i;
      if (i == text.size()) return std::nullopt;
    }
  }
  if (out.empty()) return std::nullopt;
  return out;
}

bool touches(const AutopilotOptions& o, int level) {
  if (!o.wrongJunction && !o.ignoreSignals) return true;
  const content::LevelLayout& l = content::layoutOf(level);
  return (o.wrongJunction && l.switchAt >= 0) || (o.ignoreSignals && !l.signals.empty());
}

int runAutopilot(LaunchOptions launch, const AutopilotOptions& o, std::vector<LevelResult>* results,
                 const std::function<void(Game&)>& eachFrame) {
  launch.headless = true;
  if (!launch.dataDir) launch.temporaryStore = true;
  // The menu opens only levels already earned; the bot's save opens the ones it is asked to play.
  int highest = 0;
  for (int n : o.levels) highest = std::max(highest, n);
  Game game(launch);
  {
    engine::Store& st = game.store();
    if (st.read(state::kLevelPlayed) < highest - 1) st.write(state::kLevelPlayed, highest - 1);
  }
  Pilot pilot(game, o, eachFrame);
  std::vector<LevelResult> local;
  if (!results) results = &local;
  int passed = 0, failed = 0;
  bool expected = true;
  const bool wrongWay = o.wrongJunction || o.ignoreSignals;
  if (wrongWay && !o.quiet) {
    std::string touched;
    for (int n : o.levels)
      if (touches(o, n)) touched += (touched.empty() ? "" : ",") + std::to_string(n);
    std::printf("expected to fail (%s): %s\n",
                o.wrongJunction && o.ignoreSignals ? "a junction or a signal"
                : o.wrongJunction                  ? "a junction thrown the wrong way"
                                                   : "a red signal run",
                touched.empty() ? "none of these levels" : touched.c_str());
  }
  for (size_t i = 0; i < o.levels.size(); ++i) {
    const int n = o.levels[i];
    const bool next = i > 0 && o.levels[i - 1] + 1 == n && !results->empty() && results->back().result == "finished";
    pilot.open(n, next);
    LevelResult r = pilot.play(n);
    if (r.result == "finished")
      ++passed;
    else
      ++failed;
    const char* want = wrongWay && touches(o, n) ? "failed" : "finished";
    expected = expected && r.result == want;
    if (!o.quiet) {
      std::string line = "{\"level\": " + std::to_string(n) + ", \"result\": \"" + r.result + "\"";
      char secs[32];
      std::snprintf(secs, sizeof secs, "%.2f", r.gameSeconds);
      line += std::string(", \"game_seconds\": ") + secs;
      line += ", \"stars\": " + std::to_string(r.stars);
      if (wrongWay) line += std::string(", \"expected\": \"") + want + "\"";
      if (!r.why.empty()) line += ", \"why\": " + nlohmann::json(r.why).dump();
      std::printf("%s}\n", line.c_str());
      std::fflush(stdout);
    }
    results->push_back(r);
  }
  if (!o.quiet) {
    std::printf("%d passed, %d failed\n", passed, failed);
    if (!expected)
      std::printf("not as expected: %s\n", wrongWay
                                               ? "a level that should fail finished, or one that should finish did not"
                                               : "a level did not finish");
    std::fprintf(stderr, "autopilot: levels reached %s\n",
                 pilot.viaMenu() ? "through the menu" : "by writing \"levelNumber\" and loading the gameplay scene");
  }
  // A run asked to be recorded and not written fails the whole: the folder would be missing it.
  const bool recorded = !game.recorder() || game.recorder()->writeError().empty();
  return expected && recorded ? 0 : 1;
}

}  // namespace app
