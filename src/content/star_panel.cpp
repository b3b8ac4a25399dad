/*
 * Joins the star rules and the complete panel of the gameplay HUD to the run's judge.
 * checkStarPanel loads both files and throws on a mistake; addRunJudge fills a new judge from the
 * same cached data.
 */
#include "content/star_panel.h"

#include "content/scene_data.h"
#include "content/stars.h"
#include "gameplay/run_judge.h"

namespace content {

namespace {
const SceneData& starHud() { return sceneData("ui/gameplay_hud.json"); }
// Paths from the canvas down, so without the "Canvas/" that checkStarPanel's paths from the file's
// top carry; an object renamed in the layout changes in both lists.
constexpr const char* kStarLamps[] = {"LevelCompleteMenu/Card/Stars/Star1", "LevelCompleteMenu/Card/Stars/Star2",
                                      "LevelCompleteMenu/Card/Stars/Star3"};
constexpr const char* kStarNotes = "LevelCompleteMenu/Card/StarNotes";
}  // namespace

void checkStarPanel() {
  starRules();
  requireObjects(starHud(), {"Canvas/LevelCompleteMenu/Card/Stars/Star1", "Canvas/LevelCompleteMenu/Card/Stars/Star2",
                             "Canvas/LevelCompleteMenu/Card/Stars/Star3", "Canvas/LevelCompleteMenu/Card/StarNotes"});
}

void addRunJudge(engine::ObjectRef systems, engine::ObjectRef canvas, rail::Locomotive& train) {
  auto& judge = systems->add<gameplay::RunJudge>();
  judge.rules = starRules();
  judge.train = &train;
  for (const char* lamp : kStarLamps) judge.starLamps.push_back(child(starHud(), canvas, lamp));
  judge.notes = &child(starHud(), canvas, kStarNotes)->get<engine::UiText>();
}

}  // namespace content
