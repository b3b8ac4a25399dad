#include "platform/web/indexed_db_store.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/guarded_store.h"

// The bodies are JavaScript, which clang-format would break.
// clang-format off
// The page store's transactions so far as "name:lines|name:lines"; the caller frees it.
EM_JS(char*, test_transactions, (), {
  var t = globalThis.quorvelStore.transactions.map(function (x) { return x[0] + ":" + x[1]; }).join("|");
  var n = lengthBytesUTF8(t) + 1, p = _malloc(n);
  stringToUTF8(t, p, n);
  return p;
});
// Back to a page store that saves, holds nothing and has started no transaction.
EM_JS(void, test_reset, (), {
  var s = globalThis.quorvelStore;
  s.state = "saving"; s.why = ""; s.failNext = ""; s.failures = {}; s.unsaved = {};
  s.stored = { progress: {}, preferences: {}, records: {} };
  s.transactions = [];
});
// clang-format on

namespace {

class IndexedDbStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { test_reset(); }
  // What the page read from the database before main().
  static void stored(const char* name, const char* key, int value) {
    EM_ASM({ globalThis.quorvelStore.stored[UTF8ToString($0)][UTF8ToString($1)] = $2; }, name, key, value);
  }
  static std::string transactions() {
    char* s = test_transactions();
    std::string out(s);
    free(s);
    return out;
  }
  static void failNextTransaction() {
    EM_ASM({ globalThis.quorvelStore.failNext = "QuotaExceededError: full"; });
  }
};

TEST_F(IndexedDbStoreTest, StartsFromWhatThePageReadAndKeepsTheObjectStoresApart) {
  stored("progress", "coin_collect", 900);
  stored("progress", "LevelPlayed", 3);
  stored("preferences", "Vibration", 0);
  web::IndexedDbStore progress("progress");
  web::IndexedDbStore prefs("preferences");
  const std::vector<engine::StoreValue> expected{{"LevelPlayed", 3}, {"coin_collect", 900}};
  EXPECT_EQ(progress.all(), expected);
  EXPECT_EQ(progress.read("coin_collect"), 900);
  EXPECT_FALSE(progress.has("Vibration"));
  EXPECT_EQ(progress.read("Vibration"), 0);
  EXPECT_TRUE(prefs.has("Vibration"));
  EXPECT_EQ(prefs.read("Vibration"), 0);
  EXPECT_EQ(transactions(), "");  // reading starts no transaction
}

TEST_F(IndexedDbStoreTest, EveryChangeIsOneTransactionWithAllItsKeys) {
  web::IndexedDbStore store("progress");
  store.write("Sound", 0);
  const std::vector<engine::StoreValue> purchase{{"coin_collect", INT32_MIN}, {"Player2", 1}};
  store.writeAll(purchase);
  store.remove("Sound");
  EXPECT_EQ(transactions(), "progress:=Sound 0\n|progress:=coin_collect -2147483648\n=Player2 1\n|progress:-Sound\n");
  EXPECT_FALSE(store.has("Sound"));
  EXPECT_EQ(store.read("coin_collect"), INT32_MIN);
  // What a restart reads back.
  web::IndexedDbStore again("progress");
  EXPECT_EQ(again.all(), (std::vector<engine::StoreValue>{{"Player2", 1}, {"coin_collect", INT32_MIN}}));
}

TEST_F(IndexedDbStoreTest, AFailedCommitIsToldByWritesUntilTheStoreSavesAgainAndItsValuesGoOutAgain) {
  web::IndexedDbStore store("progress");
  failNextTransaction();
  store.write("coin_collect", 300);  // returns before the browser fails it
  EXPECT_TRUE(web::transactionFailedSinceLastCall());
  EXPECT_FALSE(web::transactionFailedSinceLastCall());
  try {
    store.write("LevelPlayed", 2);
    FAIL() << "a transaction the browser failed passed as done";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("QuotaExceededError"), std::string::npos) << e.what();
  }
  // The failed value went with the next change, which the browser stored: writes pass again.
  EXPECT_EQ(transactions(), "progress:=coin_collect 300\n|progress:=coin_collect 300\n=LevelPlayed 2\n");
  store.write("Sound", 1);
  EXPECT_EQ(store.read("coin_collect"), 300);
  EXPECT_EQ(web::IndexedDbStore("progress").read("coin_collect"), 300);
}

TEST_F(IndexedDbStoreTest, AFailureWithNoLaterChangeIsToldByTheFlushAndSavedByALaterOne) {
  web::IndexedDbStore prefs("preferences");
  engine::GuardedStore guarded(std::make_unique<web::IndexedDbStore>("progress"));
  std::vector<std::string> told;
  int recovered = 0;
  guarded.onFailure = [&](const std::string& why) { told.push_back(why); };
  guarded.onRecovered = [&] { ++recovered; };
  {
    const engine::StoreOperation level(guarded);
    guarded.write("coin_collect", 300);
    guarded.write("LevelPlayed", 2);
    failNextTransaction();
  }
  EXPECT_TRUE(told.empty());  // the write returned before the browser failed it
  failNextTransaction();      // the first try again fails too
  EXPECT_FALSE(guarded.flushPending());
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("QuotaExceededError"), std::string::npos) << told[0];
  EXPECT_TRUE(prefs.flushPending());  // another object store is not failing
  EXPECT_EQ(recovered, 0);
  EXPECT_TRUE(guarded.flushPending());
  EXPECT_EQ(recovered, 1);
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(transactions(),
            "progress:=LevelPlayed 2\n=coin_collect 300\n|progress:=LevelPlayed 2\n=coin_collect 300\n"
            "|progress:=LevelPlayed 2\n=coin_collect 300\n");
  EXPECT_EQ(web::IndexedDbStore("progress").all(),
            (std::vector<engine::StoreValue>{{"LevelPlayed", 2}, {"coin_collect", 300}}));
}

TEST_F(IndexedDbStoreTest, TheGuardedStoreTellsOnceAndSendsTheUnsavedKeysAgain) {
  auto inner = std::make_unique<web::IndexedDbStore>("progress");
  engine::GuardedStore guarded(std::move(inner));
  std::vector<std::string> told;
  guarded.onFailure = [&](const std::string& why) { told.push_back(why); };
  failNextTransaction();
  guarded.write("coin_collect", 300);
  failNextTransaction();
  guarded.write("LevelPlayed", 2);  // hears of the failure, and fails again
  ASSERT_EQ(told.size(), 1u);
  EXPECT_TRUE(guarded.unsaved().count("LevelPlayed"));
  guarded.write("Sound", 0);  // told of the failure while it went out: kept until a write passes
  EXPECT_TRUE(guarded.unsaved().count("LevelPlayed"));
  guarded.write("Sound", 1);  // goes through, with the unsaved keys again
  EXPECT_TRUE(guarded.unsaved().empty());
  EXPECT_EQ(told.size(), 1u);
  EXPECT_EQ(web::IndexedDbStore("progress").all(),
            (std::vector<engine::StoreValue>{{"LevelPlayed", 2}, {"Sound", 1}, {"coin_collect", 300}}));
}

TEST_F(IndexedDbStoreTest, TheLaunchOpensWhatThePageCameTo) {
  struct Case {
    const char* state;
    const char* why;
    bool persistent;
    bool seesStoredSettings;  // preferences and records
  } cases[] = {
      {"saving", "", true, true},
      {"locked", "the game is open in another tab, which saves; this one plays without saving", false, true},
      {"memory", "this page may not use IndexedDB (SecurityError: denied)", false, false},
  };
  for (const Case& c : cases) {
    test_reset();
    EM_ASM(
        {
          globalThis.quorvelStore.state = UTF8ToString($0);
          globalThis.quorvelStore.why = UTF8ToString($1);
        },
        c.state, c.why);
    stored("progress", "coin_collect", 900);  // the page's copy: IndexedDB's, or localStorage's without it
    if (c.seesStoredSettings) {
      stored("preferences", "Vibration", 0);
      stored("records", "BestTime1", 61);
    }
    auto opened = web::openBrowserStores();
    EXPECT_EQ(opened.persistent, c.persistent) << c.state;
    EXPECT_EQ(opened.progress->read("coin_collect"), 900) << c.state;
    if (!c.persistent) {
      EXPECT_NE(opened.message.find(c.why), std::string::npos) << opened.message;
      EXPECT_NE(opened.message.find("will not be saved"), std::string::npos) << opened.message;
    }
    opened.progress->write("coin_collect", 1000);
    opened.preferences->write("Sound", 0);
    opened.records->write("BestTime2", 70);
    EXPECT_EQ(opened.progress->read("coin_collect"), 1000);
    // Only the tab that holds the store writes to it.
    EXPECT_EQ(transactions().empty(), !c.persistent) << c.state << ": " << transactions();
    // Without IndexedDB there are no stored preferences or records to show.
    EXPECT_EQ(opened.preferences->has("Vibration"), c.seesStoredSettings) << c.state;
    EXPECT_EQ(opened.records->has("BestTime1"), c.seesStoredSettings) << c.state;
  }
}

}  // namespace
