// The store the game talks to: a store that refuses writes never fails the game, keeps what the
// game wrote, says so once, and saves everything once the store takes writes again.
#include "platform/engine/guarded_store.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A store whose writes fail while `full` is set, as a disk that filled up.
class FillingStore final : public engine::Store {
 public:
  bool full = false;
  engine::MemoryStore kept;
  int32_t read(std::string_view key) override { return kept.read(key); }
  void write(std::string_view key, int32_t value) override {
    if (full)
      throw std::runtime_error("progress store: writing \"" + std::string(key) + "\" failed: database or disk is full");
    kept.write(key, value);
  }
  bool has(std::string_view key) override { return kept.has(key); }
  std::vector<std::pair<std::string, int32_t>> all() override { return kept.all(); }
  void remove(std::string_view key) override { kept.remove(key); }
};

TEST(GuardedStore, RefusedWritesStayInMemoryAreToldOnceAndAreSavedWhenTheStoreTakesWritesAgain) {
  auto inner = std::make_unique<FillingStore>();
  inner->kept.write("coin_collect", 5000);
  FillingStore& disk = *inner;
  engine::GuardedStore store(std::move(inner));
  std::vector<std::string> told;
  store.onFailure = [&](const std::string& why) { told.push_back(why); };

  EXPECT_EQ(store.read("coin_collect"), 5000);
  disk.full = true;
  // Read, add, write, twice over: the game's own increments go on in memory.
  store.write("coin_collect", store.read("coin_collect") + 300);
  store.write("coin_collect", store.read("coin_collect") + 300);
  store.write("LevelPlayed", 4);
  EXPECT_EQ(store.read("coin_collect"), 5600);
  EXPECT_TRUE(store.has("LevelPlayed"));
  EXPECT_EQ(store.read("LevelPlayed"), 4);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("disk is full"), std::string::npos);
  EXPECT_EQ(disk.kept.read("coin_collect"), 5000);
  EXPECT_EQ(store.unsaved().size(), 2u);

  disk.full = false;
  store.write("Sound", 0);
  EXPECT_TRUE(store.unsaved().empty());
  EXPECT_EQ(disk.kept.all(),
            (std::vector<std::pair<std::string, int32_t>>{{"LevelPlayed", 4}, {"Sound", 0}, {"coin_collect", 5600}}));
  EXPECT_EQ(told.size(), 1u);
}

}  // namespace
