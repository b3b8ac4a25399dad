// The gameplay scene as built from the level files: the junctions sit where the lever's table switches,
// every level sets up on its own track, the right route never touches a hazard, and the panel keeps out
// of the banner corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "app/game.h"
#include "app/headless.h"
#include "content/level_data.h"
#include "content/level_geometry.h"
#include "content/train_models.h"
#include "gameplay/follow_camera.h"
#include "gameplay/junction_sign.h"
#include "gameplay/level_manager.h"
#include "gameplay/line_shift.h"
#include "gameplay/rg_rotate_around.h"
#include "gameplay/route_guide.h"
#include "platform/engine/physics.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/rail_car.h"
#include "platform/rail/track_piece.h"
#include "state/progress_keys.h"

namespace {

using engine::Vec3;

// Shortest distance on the ground from p to the route's line, with height ignored. Each segment is
// tried in turn: for one from (0, 0) to (10, 0) and p at (13, 4), t is 130 / 100 = 1.3, clamped to
// 1, so the nearest point is (10, 0) and the distance is 5. A route of fewer than two points gives
// 1e30.
float distanceToRoute(const content::LevelLayout& l, const Vec3& p) {
  float best = 1e30f;
  for (size_t i = 1; i < l.route.size(); ++i) {
    const Vec3 a = l.route[i - 1], ab = l.route[i] - a;
    const float len2 = ab.x * ab.x + ab.z * ab.z;
    // Two equal points in a row make len2 zero; t = 0 then measures to that point instead of
    // dividing by zero.
    float t = len2 > 0 ? ((p.x - a.x) * ab.x + (p.z - a.z) * ab.z) / len2 : 0;
    t = std::clamp(t, 0.f, 1.f);
    const Vec3 q = a + ab * t;
    best = std::min(best, std::hypot(p.x - q.x, p.z - q.z));
  }
  return best;
}

TEST(GameplayScene, RoutesAreWholeAndHazardsStayOffTheWayToTheFinish) {
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    const content::LevelLayout& l = content::layoutOf(n);
    for (size_t i = 1; i < l.route.size(); ++i) ASSERT_LT(glm::length(l.route[i] - l.route[i - 1]), 400.f);
    EXPECT_NEAR(glm::length(l.start.pos - l.at(content::kStartOffset).pos), 0, 1e-3);
    // Each piece of the level starts where one of the pieces before it ends.
    for (const auto& pc : l.pieces)
      for (int k : pc.previous) EXPECT_LT(glm::length(l.pieces[size_t(k)].points.back() - pc.points.front()), 0.01f);
    // A hazard zone reaches at most 5 m to the side of its centre; the train is 1.6 m wide each way.
    for (const auto& z : l.zones)
      if (z.tag == "GameOver") {
        EXPECT_GT(distanceToRoute(l, z.pose.pos), z.size.x / 2 + 2) << z.name;
      }
    for (const auto& sg : l.signals) {
      EXPECT_GT(distanceToRoute(l, sg.zone), 8.f) << "a signal zone the train could touch";
      EXPECT_LT(distanceToRoute(l, sg.crossing), sg.trafficPiece >= 0 ? 6.f : 0.5f)
          << "the goods train must block the way";
    }
    for (const auto& t : l.trees) EXPECT_GT(distanceToRoute(l, t.pos), 15.f);
    std::set<std::string> tags;
    for (const auto& z : l.zones) tags.insert(z.tag);
    EXPECT_TRUE(tags.count("Station") && tags.count("Finsish"));
  }
}

// One launch builds the scene for every level in turn.
class EveryLevel : public ::testing::Test {
 protected:
  static app::LaunchOptions options() {
    app::LaunchOptions o;
    o.headless = true;
    o.temporaryStore = true;
    return o;
  }
  // The level and train go into the store before the scene is loaded, because the scene picks them
  // up from there while it is set up. The three frames let the components run their first updates
  // before anything is checked.
  void load(int n, int train = 0) {
    game.store().write(state::kLevelNumber, n);
    game.store().write(state::kCurrentPlayer, train);
    game.engine().loadSceneNow("GamePlay");
    for (int i = 0; i < 3; ++i) game.frame(app::kHeadlessFrame);
  }
  size_t faults() {
    size_t k = 0;
    // rfind with position 0 tests for the prefix only, and the true or false result adds 1 or 0.
    for (auto& line : game.engine().app().log.lines()) k += line.rfind("fault: ", 0) == 0;
    return k;
  }
  app::Game game{options()};
};

TEST_F(EveryLevel, SetsUpOnItsOwnTrackWithItsEnvironment) {
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    load(n, (n - 1) % state::kTrainCount);
    auto* lm = gameplay::LevelManager::instance.tryGet();
    ASSERT_NE(lm, nullptr);
    // Only the chosen level is built, and shown.
    for (int k = 1; k <= content::levelCatalogue().total(); ++k)
      ASSERT_EQ(lm->levels[size_t(k - 1)].alive(), k == n) << k;
    ASSERT_TRUE(lm->levels[size_t(n - 1)]->activeSelf());
    auto& loco = lm->player->get<rail::Locomotive>();
    ASSERT_TRUE(loco.onTrack());
    // The train stands on a piece of this level, near its start pose.
    engine::ObjectRef owner = loco.piece()->object().parent();
    EXPECT_EQ(owner, lm->levels[size_t(n - 1)]);
    EXPECT_LT(glm::length(lm->player->position() - content::layoutOf(n).start.pos), 0.5f);
    // A pattern's junction is shown with its level, and its pieces fill the lever's slots.
    if (content::layoutOf(n).switchAt >= 0) {
      auto& ls = *gameplay::LineShift::instance;
      const auto* row = ls.junctionOf(n);
      ASSERT_NE(row, nullptr);
      for (const auto& sw : row->below) {
        auto& arr = sw.lane == gameplay::LineShift::Lane::Left    ? ls.LeftLane
                    : sw.lane == gameplay::LineShift::Lane::Right ? ls.RightLane
                                                                  : ls.StraightLane;
        EXPECT_TRUE(arr[size_t(sw.index)]->activeInHierarchy() || arr[size_t(sw.index)]->parent()->activeInHierarchy());
      }
    }
    const auto row = lm->environmentOf(n);
    for (int k = 0; k < 5; ++k) EXPECT_EQ(lm->Environment[size_t(k)]->activeSelf(), k == row->environment);
    EXPECT_EQ(lm->players[size_t((n - 1) % 4)]->activeSelf(), true);
    EXPECT_EQ(faults(), 0u) << game.engine().app().log.lines().back();
  }
}

TEST_F(EveryLevel, TheSignBeforeEachJunctionPointsTheWayToTheFinish) {
  int signs = 0;
  for (int n = 1; n <= content::levelCatalogue().total(); ++n) {
    const content::LevelLayout& l = content::layoutOf(n);
    if (l.switchAt < 0) continue;
    SCOPED_TRACE("level " + std::to_string(n));
    load(n);
    // Where the way to the finish goes past the junction, seen from the switch.
    const content::Pose at = l.at(l.switchAt);
    const float aside = glm::dot(l.at(l.junctionEnd).pos - at.pos, at.right());
    const std::string way = aside > 3 ? "RIGHT" : aside < -3 ? "LEFT" : "STRAIGHT";
    EXPECT_EQ(gameplay::JunctionSign::current(game.engine()), way);
    engine::ObjectRef board = gameplay::LevelManager::instance->levels[size_t(n - 1)]->findDescendant("JunctionSign");
    ASSERT_TRUE(board && board->activeInHierarchy());
    const float s = l.progress(board->position(), l.junctionStart);
    EXPECT_LT(s, l.junctionStart - 20) << "the sign must stand well before the junction";
    EXPECT_GT(s, l.junctionStart - 120);
    ++signs;
  }
  EXPECT_GT(signs, 50);
}

TEST_F(EveryLevel, PanelAndMenusKeepOutOfTheBannerCorners) {
  load(1);
  engine::Engine& e = game.engine();
  for (engine::Vec2 screen : {engine::Vec2{1280, 720}, engine::Vec2{640, 360}}) {
    SCOPED_TRACE(std::to_string(int(screen.x)));
    e.ui().setPixelSize(screen);
    // The corner sizes are given for a screen 720 high and scale with it: at 360, k is 0.5 and the
    // 320 by 50 banner becomes 160 by 25.
    const float k = screen.y / 720;
    // y grows upwards, so the first two rectangles are the top corners and the last two the bottom
    // ones.
    const engine::Rect corners[4] = {{{0, screen.y - 50 * k}, {320 * k, screen.y}},
                                     {{screen.x - 320 * k, screen.y - 50 * k}, screen},
                                     {{0, 0}, {300 * k, 250 * k}},
                                     {{screen.x - 300 * k, 0}, {screen.x, 250 * k}}};
    size_t controls = 0;
    // Walks the whole object tree with a stack of its own. It does not ask whether an object is
    // active, so menus that are hidden at the start are measured too.
    std::vector<engine::ObjectRef> stack;
    for (engine::ObjectRef r : e.roots()) stack.push_back(r);
    while (!stack.empty()) {
      engine::Object& o = *stack.back();
      stack.pop_back();
      for (engine::ObjectRef c : o.children()) stack.push_back(c);
      if (!o.find<engine::UiButton>() && !o.find<engine::UiSlider>() && !o.find<engine::UiText>()) continue;
      // An object without a rectangle cannot be measured, and stretched ones are left out of the
      // rule.
      if (!o.find<engine::UiRect>() || o.get<engine::UiRect>().stretch) continue;
      ++controls;
      const engine::Rect r = e.ui().rectOf(o);
      for (const auto& c : corners) EXPECT_FALSE(r.overlaps(c)) << o.name();
    }
    // Without this, a walk that found no controls would pass with nothing compared.
    EXPECT_GT(controls, 20u);
  }
}

TEST_F(EveryLevel, FourTrainModelsLookDifferentAndTheirCarsFollow) {
  load(1);
  auto* lm = gameplay::LevelManager::instance.tryGet();
  ASSERT_EQ(lm->players.size(), size_t(state::kTrainCount));
  // Each model becomes a multiset of its parts, which ignores their order but counts repeats. Two
  // models with the same parts fall together in the outer set, and its size then drops below
  // kTrainCount.
  std::set<std::multiset<std::string>> looks;
  for (engine::ObjectRef model : lm->players) {
    std::multiset<std::string> parts;
    int cars = 0;
    bool lights = false, cabin = false;
    std::vector<engine::ObjectRef> stack{model};
    while (!stack.empty()) {
      engine::Object& o = *stack.back();
      stack.pop_back();
      for (engine::ObjectRef c : o.children()) stack.push_back(c);
      if (auto* m = o.find<engine::MeshRenderer>()) {
        char buf[64];
        // A part is known by its mesh and its colour to two decimals; models that differ only in
        // where the parts sit count as the same look.
        std::snprintf(buf, sizeof buf, "%s %.2f %.2f %.2f", m->mesh.c_str(), m->color.x, m->color.y, m->color.z);
        parts.insert(buf);
      }
      cars += o.find<rail::RailCar>() != nullptr;
      lights = lights || o.name() == "Lights";
      cabin = cabin || o.name() == "CabinLights";
    }
    EXPECT_GE(cars, 2) << model->name();
    EXPECT_TRUE(lights && cabin) << model->name();
    looks.insert(parts);
  }
  EXPECT_EQ(looks.size(), size_t(state::kTrainCount));
}

TEST_F(EveryLevel, TheDragAreaTellsTheOrbitWhenThePointerIsOverIt) {
  load(1);
  engine::Engine& e = game.engine();
  // front() may not be called on an empty list, hence the test first. The null result is what is
  // expected further down.
  auto* orbit = e.liveComponents<gameplay::RG_RotateAround>().empty()
                    ? nullptr
                    : e.liveComponents<gameplay::RG_RotateAround>().front();
  engine::Component* found = nullptr;
  for (engine::ObjectRef r : e.roots())
    if (r->name() == "Main Camera") found = r->findByClass("RG_RotateAround");
  ASSERT_NE(found, nullptr);
  auto& rg = static_cast<gameplay::RG_RotateAround&>(*found);
  EXPECT_EQ(orbit, nullptr) << "the orbit starts disabled";
  e.input().pointerMove({640, 400});  // the middle of the screen
  // isMove is brought up to date while a frame runs, so one has to follow each pointer move before
  // the flag is read.
  game.frame(app::kHeadlessFrame);
  EXPECT_TRUE(rg.isMove);
  e.input().pointerMove({40, 40});  // over the bottom-left banner corner
  game.frame(app::kHeadlessFrame);
  EXPECT_FALSE(rg.isMove);
}

// What stands in the way of a view along the ground: a house's walls (its footprint, turned with it)
// or a tree's crown, at their true sizes, widened by `margin` metres.
bool hides(const std::string& mesh, const engine::StaticScenery::Piece& p, const glm::vec2& q, float margin = 0) {
  const glm::vec2 d(q.x - p.position.x, q.y - p.position.z);
  if (mesh == "house-lit" || mesh == "house" || mesh == "building") {
    const float c = std::cos(p.heading), s = std::sin(p.heading);
    const glm::vec2 local(c * d.x - s * d.y, s * d.x + c * d.y);
    return std::fabs(local.x) < p.scale.x / 2 + margin && std::fabs(local.y) < p.scale.z / 2 + margin;
  }
  if (mesh.rfind("tree-", 0) == 0) return glm::length(d) < 2.0f * p.scale.x + margin;
  return false;
}

// The trackside view of levels that run through towns and forests early on, driven for real: from
// every spot the view takes, the train is in sight, past every house and tree, until the view moves on.
TEST_F(EveryLevel, TheTracksideViewKeepsTheTrainInSightPastHousesAndTrees) {
  using K = content::ScenerySpec::Kind;
  // Levels with a town the train reaches before any signal: (level, from, to) along the way.
  struct Stretch {
    int level;
    float from, to;
  };
  std::vector<Stretch> picked;
  for (int n = 1; n <= content::levelCatalogue().total() && picked.size() < 10; ++n) {
    const content::LevelLayout& l = content::layoutOf(n);
    float open = l.finishAt - 80;
    for (const auto& sg : l.signals) open = std::min(open, sg.s - 120);
    for (const auto& sc : content::levels().level(n).scenery)
      if (sc.kind == K::Town && sc.at + sc.length + 40 < open && sc.at < 1500) {
        picked.push_back({n, sc.at - 150, sc.at + sc.length + 40});
        break;
      }
  }
  ASSERT_GE(picked.size(), 5u);
  int checks = 0;
  for (const Stretch& st : picked) {
    const int n = st.level;
    SCOPED_TRACE("level " + std::to_string(n));
    load(n);
    engine::Engine& e = game.engine();
    const float until = st.to;
    auto* lm = gameplay::LevelManager::instance.tryGet();
    ASSERT_NE(lm, nullptr);
    auto& loco = lm->player->get<rail::Locomotive>();
    lm->player->get<engine::RigidBody>().isKinematic = false;
    loco.engineOn = true;
    loco.maxSpeed = 110;
    loco.throttle = 1;
    auto* follow = e.liveComponents<gameplay::FollowCamera>().front();
    follow->nextView();
    follow->nextView();
    ASSERT_EQ(follow->view(), gameplay::FollowCamera::View::Trackside);
    auto* guide = e.liveComponents<gameplay::RouteGuide>().front();
    auto* scenery = e.liveComponents<engine::StaticScenery>().front();
    for (int frame = 0; frame < 60 * 200 && guide->trainS() < until; ++frame) {
      game.frame(app::kHeadlessFrame);
      if (frame % 20 || guide->trainS() < st.from) continue;
      const Vec3 eye = follow->object().position(), train = lm->player->position();
      const glm::vec2 a(eye.x, eye.z), b(train.x, train.z);
      const float length = glm::length(b - a);
      for (const auto& p : scenery->pieces) {
        const std::string& mesh = scenery->meshes[p.mesh];
        // Only what stands within reach of the view's line can hide it (no piece is 30 m across).
        const glm::vec2 c(p.position.x, p.position.z), ab = b - a;
        const float along = std::clamp(glm::dot(c - a, ab) / std::max(1e-6f, glm::dot(ab, ab)), 0.f, 1.f);
        if (glm::length(c - (a + ab * along)) > 30) continue;
        // Not against a wall nor in a crown, where one would fill half the view.
        ASSERT_FALSE(hides(mesh, p, a, 3)) << mesh << " at (" << p.position.x << ", " << p.position.z
                                           << ") right beside the view at (" << eye.x << ", " << eye.z << ")";
        for (float u = 0; u < length - 4; u += 0.5f)
          ASSERT_FALSE(hides(mesh, p, a + (b - a) * (u / length)))
              << mesh << " at (" << p.position.x << ", " << p.position.z << ") between the view at (" << eye.x << ", "
              << eye.z << ") and the train " << guide->trainS() << " m along";
      }
      ++checks;
    }
  }
  EXPECT_GT(checks, 100);
}

}  // namespace
