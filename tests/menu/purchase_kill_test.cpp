// A purchase is one change to the progress file: a game killed at any moment of buying trains keeps
// the coins and the trains they paid for together.
#include <filesystem>

#include "kill_trials.h"
#include "menu_fixture.h"
#include "platform/engine/guarded_store.h"
#include "platform/sqlite/sqlite_store.h"
#include "state/progress_keys.h"

namespace menutest {
namespace {
namespace fs = std::filesystem;

TEST(PurchaseKill, NoKillDuringPurchasesTakesCoinsWithoutTheTrain) {
  std::string pattern = (fs::temp_directory_path() / "quorvel-buy-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern, file = dir / "progress.db";
  constexpr int32_t kSeeded = 12345;

  auto prepare = [&] {
    fs::remove(file);
    engine::SqliteStore s(file);
    s.writeAll(std::vector<engine::StoreValue>{{state::kCoins, kSeeded}, {state::playerKey(0), 1}, {state::kSound, 1}});
  };
  // Trains 2, 3 and 4 bought in a row, through the garage's own purchase.
  auto buy = [&](const std::function<void()>& ready) {
    engine::GuardedStore store(std::make_unique<engine::SqliteStore>(file));
    MenuFixture f;
    f.e.setStore(&store);
    f.start();
    ready();
    for (int train = 1; train < state::kTrainCount; ++train) {
      f.gm->currentTrain = train;
      f.gm->purchaseTrain();
    }
  };
  int torn = 0, bought = 0;
  auto check = [&](int trial) {
    engine::SqliteStore s(file, engine::SqliteStore::Access::ReadOnly);
    int64_t worth = s.read(state::kCoins);
    int owned = 0;
    for (int train = 1; train < state::kTrainCount; ++train) {
      if (s.read(state::playerKey(train)) != 1) continue;
      worth += GuiManager::kPrices[static_cast<size_t>(train)];
      ++owned;
    }
    if (trial < 0) {
      EXPECT_EQ(owned, state::kTrainCount - 1) << "the purchases did not run";
    }
    bought += owned;
    if (worth != kSeeded) {
      ++torn;
      ADD_FAILURE() << "trial " << trial << ": coins " << s.read(state::kCoins) << " with " << owned
                    << " trains bought: worth " << worth << ", seeded " << kSeeded;
    }
  };
  const killtest::Tally tally = killtest::killDuringOperations(300, 2026, prepare, buy, check);
  EXPECT_EQ(torn, 0);
  // Kills that all land after the operations would prove nothing.
  EXPECT_EQ(tally.killed, 300) << "finished " << tally.finished;
  EXPECT_GT(bought, 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace menutest
