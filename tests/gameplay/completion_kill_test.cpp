// A finished level is one change to the progress file: a game killed at any moment of finishing
// levels keeps every credited reward with the level it opened.
#include <filesystem>

#include "gameplay_fixture.h"
#include "kill_trials.h"
#include "platform/engine/guarded_store.h"
#include "platform/sqlite/sqlite_store.h"

namespace gameplaytest {
namespace {
namespace fs = std::filesystem;

class CompletionKill : public GameplayTest {};

TEST_F(CompletionKill, EveryCreditedRewardKeepsItsLevel) {
  std::string pattern = (fs::temp_directory_path() / "quorvel-finish-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern, file = dir / "progress.db";
  constexpr int kLevels = 6;
  constexpr int32_t kSeeded = 700;

  auto prepare = [&] {
    fs::remove(file);
    engine::SqliteStore(file).write(state::kCoins, kSeeded);
  };
  // Levels 1 to 6 picked and finished in a row, through the level's own completion.
  auto finish = [&](const std::function<void()>& ready) {
    engine::GuardedStore disk(std::make_unique<engine::SqliteStore>(file));
    e.setStore(&disk);
    ready();
    for (int32_t level = 1; level <= kLevels; ++level) {
      disk.write(state::kLevelNumber, level);
      e.loadSceneNow("Gameplay");
      frames(1);
      s.gm->CoompleteAnim();
    }
    e.setStore(&store);
  };
  int torn = 0;
  auto check = [&](int trial) {
    engine::SqliteStore st(file, engine::SqliteStore::Access::ReadOnly);
    const int32_t coins = st.read(state::kCoins), played = st.read(state::kLevelPlayed);
    if (trial < 0) {
      EXPECT_EQ(played, kLevels) << "the levels were not finished";
    }
    if (coins != kSeeded + gameplay::GameManager::kCoinReward * played) {
      ++torn;
      ADD_FAILURE() << "trial " << trial << ": " << coins << " coins with LevelPlayed " << played;
    }
  };
  const killtest::Tally tally = killtest::killDuringOperations(300, 31, prepare, finish, check);
  EXPECT_EQ(torn, 0);
  // Kills that all land after the operations would prove nothing.
  EXPECT_EQ(tally.killed, 300) << "finished " << tally.finished;
  fs::remove_all(dir);
}

}  // namespace
}  // namespace gameplaytest
