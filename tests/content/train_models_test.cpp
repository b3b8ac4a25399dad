// Trains are their files: swapping two files swaps them in the garage, and a broken file stops the
// launch with a message naming the file and what is wrong.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "content/content.h"
#include "content/scene_data.h"
#include "content/train_models.h"
#include "menu/gui_manager.h"
#include "platform/engine/render_components.h"
#include "state/progress_keys.h"

namespace {

namespace fs = std::filesystem;

// A copy of the shipped content folder that a test may change, chosen while the test runs.
struct ContentCopy : ::testing::Test {
  // Read when the fixture is constructed, before SetUp redirects the content folder, so that
  // TearDown can put the shipped one back.
  fs::path shipped = content::contentDir();
  fs::path dir = fs::temp_directory_path() / ("quorvel-trains-" + std::to_string(::getpid()));
  void SetUp() override {
    // fs::copy refuses to overwrite existing files, so a folder left under the same process id has
    // to go first.
    fs::remove_all(dir);
    fs::copy(shipped, dir, fs::copy_options::recursive);
    content::setContentDir(dir);
  }
  void TearDown() override {
    // The setting outlives the fixture, so it is put back before the folder it points to is
    // deleted.
    content::setContentDir(shipped);
    fs::remove_all(dir);
  }
  fs::path train(int n) const { return dir / "trains" / ("train_" + std::to_string(n) + ".json"); }
  std::string read(const fs::path& p) const {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write(const fs::path& p, const std::string& text) const { std::ofstream(p) << text; }
  // Returns the text of train n with the first match of `from` replaced. The file itself is left
  // as it was.
  std::string replaced(int n, const std::string& from, const std::string& to) const {
    std::string t = read(train(n));
    const size_t at = t.find(from);
    // A case whose text no longer occurs in the shipped file fails here by name. The text then
    // comes back unchanged, because replace at npos would throw.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  }
};

// Loads the menu in the given engine and lists the garage's trains in child order, which is the
// order of the stalls.
std::vector<std::string> garageTrains(engine::Engine& e) {
  // Both references are static and outlive an engine, so they are emptied before a new menu is
  // built.
  ads::Ads_Manager::Instance = {};
  menu::GuiManager::instance = {};
  content::registerScenes(e);
  e.loadSceneNow("MainMenu");
  std::vector<std::string> names;
  // The garage has other children too; one counts as a train if it has a Locomotive somewhere
  // below it.
  for (engine::ObjectRef c : menu::GuiManager::instance->Garage->children())
    if (c->findDescendant("Locomotive")) names.push_back(c->name());
  return names;
}

TEST_F(ContentCopy, SwappingTwoTrainFilesSwapsTheirStallsAndNamesInTheGarage) {
  const std::vector<std::string> shippedOrder{"Old Ironside", "Yellow Jacket", "Red Volt", "Blue Streak"};
  {
    // The inner scope ends this engine before the files change, so the second one starts from the
    // swapped files.
    engine::Engine e;
    EXPECT_EQ(garageTrains(e), shippedOrder);
    EXPECT_EQ(content::trainName(0), "Old Ironside");
  }
  // Kept in memory, because the next line overwrites train 1.
  const std::string first = read(train(1));
  write(train(1), read(train(4)));
  write(train(4), first);
  engine::Engine e;
  EXPECT_EQ(garageTrains(e), (std::vector<std::string>{"Blue Streak", "Yellow Jacket", "Red Volt", "Old Ironside"}));
  // trainName counts from 0 while the files count from 1, so index 0 is train_1.json and index 3
  // is train_4.json.
  EXPECT_EQ(content::trainName(0), "Blue Streak");
  EXPECT_EQ(content::trainName(3), "Old Ironside");
}

TEST_F(ContentCopy, ABrokenTrainFileIsRefusedNamingTheFileAndTheField) {
  struct Case {
    const char* what;
    std::string text;  // of train_3.json
    const char* message;
  };
  // All texts are made here, before the loop first overwrites train_3.json, so every replacement
  // starts from the shipped text.
  const Case cases[] = {
      {"no locomotive", replaced(3, "\"Locomotive\"", "\"Engine\""), "children: no \"Locomotive\""},
      {"cars out of order", replaced(3, "\"Car1\"", "\"Car3\""), "\"Red Volt/Car3\": cars should be named Car1"},
      {"a car in front", replaced(3, "\"position\": [0, 0, -17]", "\"position\": [0, 0, 17]"), "a car stands behind"},
      {"a name taken", replaced(3, "\"Red Volt\"", "\"Yellow Jacket\""), "\"Yellow Jacket\": the name of train 2 too"},
      {"misspelt field", replaced(3, "\"emissive\"", "\"emisive\""), "emisive"},
      {"not JSON", "{\"objects\": [", "train_3.json"},
  };
  for (const Case& c : cases) {
    write(train(3), c.text);
    try {
      content::checkTrainModels();
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const content::SceneDataError& err) {
      const std::string msg = err.what();
      EXPECT_NE(msg.find("train_3.json"), std::string::npos) << c.what << ": " << msg;
      EXPECT_NE(msg.find(c.message), std::string::npos) << c.what << ": " << msg;
    } catch (const std::exception& err) {
      // Any other exception type counts against this case alone and the loop goes on.
      ADD_FAILURE() << c.what << ": " << err.what();
    }
  }
}

TEST_F(ContentCopy, ATrainFileWithoutAPriceIsRefused) {
  // The added file is a readable train, so what is refused is its number: there are 4 trains and
  // this is the fifth.
  write(train(5), read(train(1)));
  try {
    content::checkTrainModels();
    ADD_FAILURE() << "a fifth train was taken";
  } catch (const content::SceneDataError& err) {
    EXPECT_NE(std::string(err.what()).find("train_5.json: there are 4 trains"), std::string::npos) << err.what();
  }
}

}  // namespace

namespace {

// Whether the point, in a part's own unit space, lies inside the part's mesh ("box" and anything else
// as its unit cube).
bool insidePart(const std::string& mesh, const glm::vec3& p) {
  const float r2 = p.x * p.x + p.z * p.z;
  if (mesh == "sphere") return glm::length(p) <= 0.5f;
  if (mesh == "cylinder") return std::fabs(p.y) <= 0.5f && r2 <= 0.25f;
  if (mesh == "cone") return std::fabs(p.y) <= 0.5f && r2 <= 0.25f * (0.5f - p.y) * (0.5f - p.y);
  return std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f && std::fabs(p.z) <= 0.5f;
}

struct Part {
  std::string name, mesh;
  glm::mat4 toLocal;
};

void partsOf(engine::Object& o, std::vector<Part>& out) {
  if (auto* m = o.find<engine::MeshRenderer>(); m && !m->additive)
    out.push_back({o.name(), m->mesh, glm::inverse(o.worldMatrix())});
  for (engine::ObjectRef c : o.children()) partsOf(*c, out);
}

}  // namespace

// The cab view looks from each model's CabEye along the line: no part of the model, its lamps lit or not,
// may stand between the eye and the track from 30 m ahead on. A part the eye sits inside (the cab's own
// walls) is seen from behind and not drawn.
TEST(TrainModels, EveryCabEyeSeesTheTrackAhead) {
  engine::Engine e;
  for (int i = 0; i < state::kTrainCount; ++i) {
    SCOPED_TRACE(content::trainName(i));
    engine::ObjectRef model = content::buildTrainModel(e, i, {});
    engine::ObjectRef loco = model->findDescendant("Locomotive");
    ASSERT_TRUE(loco);
    engine::ObjectRef eyeObject = loco->findDescendant("CabEye");
    ASSERT_TRUE(eyeObject) << "no CabEye";
    const glm::vec3 eye = eyeObject->position();
    std::vector<Part> parts;
    partsOf(*loco, parts);
    ASSERT_GT(parts.size(), 3u);
    std::vector<const Part*> seen;
    for (const Part& p : parts)
      if (!insidePart(p.mesh, glm::vec3(p.toLocal * glm::vec4(eye, 1)))) seen.push_back(&p);
    for (float ahead : {30.f, 45.f, 60.f, 90.f})
      for (float x : {-0.75f, 0.f, 0.75f}) {  // either rail and the middle of the track
        const glm::vec3 target(x, 0.2f, ahead);
        for (int k = 1; k < 800; ++k) {
          const glm::vec3 q = eye + (target - eye) * (float(k) / 800);
          for (const Part* p : seen)
            ASSERT_FALSE(insidePart(p->mesh, glm::vec3(p->toLocal * glm::vec4(q, 1))))
                << p->name << " stands between the eye and the track " << ahead << " m ahead at x = " << x;
        }
      }
  }
}
