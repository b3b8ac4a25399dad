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

namespace {

// Counts the changes that reach the store, and what each one held.
class ChangeLog final : public engine::Store {
 public:
  std::vector<std::vector<engine::StoreValue>> changes;
  engine::MemoryStore kept;
  int32_t read(std::string_view key) override { return kept.read(key); }
  void write(std::string_view key, int32_t value) override {
    const engine::StoreValue one{std::string(key), value};
    writeAll(std::span(&one, 1));
  }
  void writeAll(std::span<const engine::StoreValue> values) override {
    changes.emplace_back(values.begin(), values.end());
    for (const auto& [k, v] : values) kept.write(k, v);
  }
  bool has(std::string_view key) override { return kept.has(key); }
  std::vector<engine::StoreValue> all() override { return kept.all(); }
  void remove(std::string_view key) override { kept.remove(key); }
};

TEST(GuardedStore, AnOperationReachesTheStoreAsOneChangeAtItsOutermostEnd) {
  auto inner = std::make_unique<ChangeLog>();
  ChangeLog& log = *inner;
  engine::GuardedStore store(std::move(inner));
  {
    engine::StoreOperation purchase(store);
    store.write("coin_collect", 1000);
    {
      engine::StoreOperation nested(store);
      store.write("Player2", 1);
    }
    EXPECT_TRUE(log.changes.empty()) << "committed before the operation ended";
    EXPECT_EQ(store.read("Player2"), 1);  // the game reads its own writes at once
  }
  store.write("Sound", 0);
  ASSERT_EQ(log.changes.size(), 2u);
  EXPECT_EQ(log.changes[0], (std::vector<engine::StoreValue>{{"Player2", 1}, {"coin_collect", 1000}}));
  EXPECT_EQ(log.changes[1], (std::vector<engine::StoreValue>{{"Sound", 0}}));

  // An operation that stops on a fault still keeps what it wrote, together.
  try {
    engine::StoreOperation finish(store);
    store.write("coin_collect", 1300);
    throw std::runtime_error("the panel was missing");
  } catch (const std::runtime_error&) {
  }
  ASSERT_EQ(log.changes.size(), 3u);
  EXPECT_EQ(log.kept.read("coin_collect"), 1300);

  store.remove("Sound");
  EXPECT_FALSE(store.has("Sound"));
  EXPECT_FALSE(log.kept.has("Sound"));
}

}  // namespace
