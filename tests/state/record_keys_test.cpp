// A level's best in the records store: more stars or a shorter time replace it, each part on its own,
// in one change; the progress store is never touched.
#include "state/record_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "platform/engine/guarded_store.h"

namespace {

// The file under the guarded records store: counts the changes that reach it (an operation's writes
// arrive as one writeAll).
class CountingFile final : public engine::Store {
 public:
  int* changes;
  explicit CountingFile(int* c) : changes(c) {}
  int32_t read(std::string_view key) override { return mem_.read(key); }
  void write(std::string_view key, int32_t value) override {
    ++*changes;
    mem_.write(key, value);
  }
  void writeAll(std::span<const engine::StoreValue> values) override {
    ++*changes;
    for (const auto& [k, v] : values) mem_.write(k, v);
  }
  bool has(std::string_view key) override { return mem_.has(key); }
  std::vector<engine::StoreValue> all() override { return mem_.all(); }
  void remove(std::string_view key) override { mem_.remove(key); }

 private:
  engine::MemoryStore mem_;
};

TEST(LevelBest, MoreStarsOrAShorterTimeReplaceTheirPartOfTheBest) {
  const struct {
    const char* run;
    int32_t stars;
    int64_t ms;
    bool kept;
    int32_t bestStars, bestMs;
  } runs[] = {
      {"first finish", 2, 90'000, true, 2, 90'000},
      {"fewer stars, slower", 1, 95'000, false, 2, 90'000},
      {"same stars, faster", 2, 80'000, true, 2, 80'000},
      {"more stars, slower", 3, 99'000, true, 3, 80'000},
      {"fewer stars, faster", 1, 70'000, true, 3, 70'000},
      {"a time too long for the store", 3, int64_t{1} << 40, false, 3, 70'000},
  };
  engine::Engine e;
  engine::MemoryStore progress;
  int changes = 0;
  engine::GuardedStore records(std::make_unique<CountingFile>(&changes));
  e.setStore(&progress);
  e.setRecords(&records);
  for (const auto& r : runs) {
    const int before = changes;
    EXPECT_EQ(state::keepBest(e, 4, r.stars, r.ms), r.kept) << r.run;
    EXPECT_EQ(changes - before, r.kept ? 1 : 0) << r.run << ": one change per kept run";
    const state::LevelBest b = state::levelBest(e, 4);
    EXPECT_EQ(b.stars, r.bestStars) << r.run;
    EXPECT_EQ(b.bestMs, r.bestMs) << r.run;
  }
  EXPECT_EQ(state::levelBest(e, 5).stars, 0) << "another level's best is its own";
  EXPECT_TRUE(progress.all().empty()) << "the bests stay out of the progress store";
}

}  // namespace
