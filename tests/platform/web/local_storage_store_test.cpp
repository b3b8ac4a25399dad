/*
 * Checks how int32 values are kept as text in the page's localStorage, and what happens when the
 * browser refuses access. Tests act through the store and look at the page directly from the side,
 * so the key prefix and the text format are checked apart from the store's own reading. Two page
 * globals, storageFull and storageBlocked, turn refusals on; they outlive a single test, so the
 * fixture resets them around each one. The launch tests open progress, preferences and records
 * together and check that they stay apart.
 */
#include "platform/web/local_storage_store.h"

#include <emscripten.h>
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// The body is JavaScript, which clang-format would break.
// clang-format off
// The text under `key` as the page holds it ("<null>" when missing); the caller frees it.
EM_JS(char*, test_raw_item, (const char* key), {
  var v = localStorage.getItem(UTF8ToString(key));
  if (v === null) v = "<null>";
  var n = lengthBytesUTF8(v) + 1, p = _malloc(n);
  stringToUTF8(v, p, n);
  return p;
});
// clang-format on

namespace {

class LocalStorageStoreTest : public ::testing::Test {
 protected:
  // The flags go down before clear(), so the clearing itself meets no refusal.
  void SetUp() override {
    EM_ASM({
      globalThis.storageFull = false;
      globalThis.storageBlocked = false;
      localStorage.clear();
    });
  }
  // Some tests end with storageBlocked still set; without this it would stay on for whatever runs
  // next in the page.
  void TearDown() override {
    EM_ASM({
      globalThis.storageFull = false;
      globalThis.storageBlocked = false;
    });
  }

  // Bypasses the store, so the key must be given with its "quorvel." prefix.
  static void put(const char* key, const char* text) {
    EM_ASM({ localStorage.setItem(UTF8ToString($0), UTF8ToString($1)); }, key, text);
  }
  static std::string raw(const char* key) {
    char* s = test_raw_item(key);
    std::string out(s);
    free(s);
    return out;
  }

  // Built with the fixture, before SetUp runs, so the tests need it to look at the page on each
  // call, not once at construction.
  web::LocalStorageStore store;
};

TEST_F(LocalStorageStoreTest, MissingKeyReadsZeroAndIsAbsent) {
  EXPECT_EQ(store.read("coin_collect"), 0);
  EXPECT_FALSE(store.has("coin_collect"));
  EXPECT_TRUE(store.all().empty());
}

TEST_F(LocalStorageStoreTest, ValuesKeepTheirWholeRangeUnderThePrefixedKey) {
  // INT32_MIN has to stay last: the raw check after the loop expects its text.
  for (int32_t v : {0, 1, -1, 300, INT32_MAX, INT32_MIN}) {
    store.write("coin_collect", v);
    EXPECT_EQ(store.read("coin_collect"), v);
    EXPECT_TRUE(store.has("coin_collect"));
  }
  EXPECT_EQ(raw("quorvel.coin_collect"), std::to_string(INT32_MIN));
  EXPECT_EQ(raw("coin_collect"), "<null>");
}

TEST_F(LocalStorageStoreTest, AWrittenZeroIsPresent) {
  store.write("Sound", 0);
  EXPECT_TRUE(store.has("Sound"));
  EXPECT_EQ(store.read("Sound"), 0);
}

TEST_F(LocalStorageStoreTest, ValuesThatAreNoInt32ReadZeroAndCountAsAbsent) {
  struct Case {
    // 2147483648 and -2147483649 lie one past each end of int32. "12abc" and " 5" would get
    // through a lenient parse such as strtol.
    const char* text;
  } cases[] = {{"abc"}, {""}, {"12abc"}, {"1.5"}, {"2147483648"}, {"-2147483649"}, {"99999999999"}, {" 5"}};
  for (const Case& c : cases) {
    put("quorvel.Player2", c.text);
    EXPECT_EQ(store.read("Player2"), 0) << '"' << c.text << '"';
    EXPECT_FALSE(store.has("Player2")) << '"' << c.text << '"';
  }
  put("quorvel.Player2", "-17");
  EXPECT_EQ(store.read("Player2"), -17);
}

TEST_F(LocalStorageStoreTest, AllListsOnlyTheGamesKeysSortedAndSkipsUnreadableOnes) {
  put("other.app", "5");
  put("quorvel.garbage", "x");
  store.write("LevelPlayed", 4);
  store.write("coin_collect", 250);
  store.write("Player1", 1);
  // Byte order puts capitals before lower case, so coin_collect comes last although it was written
  // before Player1.
  const std::vector<std::pair<std::string, int32_t>> expected{
      {"LevelPlayed", 4}, {"Player1", 1}, {"coin_collect", 250}};
  EXPECT_EQ(store.all(), expected);
}

TEST_F(LocalStorageStoreTest, ProgressPreferencesAndRecordsKeepTheirOwnKeysAcrossALaunch) {
  {
    // The scope destroys the first set of stores, so the values read below must come from
    // localStorage.
    auto opened = web::openBrowserStore();
    opened.store->write("Sound", 1);
    opened.preferences->write("Vibration", 0);
    opened.records->write("Best7", 42);
  }
  EXPECT_EQ(raw("quorvel.pref.Vibration"), "0");
  EXPECT_EQ(raw("quorvel.record.Best7"), "42");
  auto again = web::openBrowserStore();
  EXPECT_EQ(again.preferences->read("Vibration"), 0);
  EXPECT_TRUE(again.preferences->has("Vibration"));
  EXPECT_EQ(again.records->read("Best7"), 42);
  // Each lists only its own: removing one store's key leaves the others' alone.
  const std::vector<std::pair<std::string, int32_t>> progress{{"Sound", 1}}, prefs{{"Vibration", 0}};
  // "quorvel.pref.Vibration" also begins with the progress prefix "quorvel.", so a plain prefix
  // match would wrongly list it here.
  EXPECT_EQ(again.store->all(), progress);
  EXPECT_EQ(again.preferences->all(), prefs);
  EXPECT_FALSE(again.store->has("Vibration"));
  again.store->remove("Vibration");
  EXPECT_EQ(raw("quorvel.pref.Vibration"), "0");
}

TEST_F(LocalStorageStoreTest, ARefusedWriteThrowsNamingTheKeyAndKeepsTheOldValue) {
  store.write("coin_collect", 100);
  EM_ASM({ globalThis.storageFull = true; });
  try {
    store.write("coin_collect", 200);
    FAIL() << "a write the browser refused passed as done";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("coin_collect"), std::string::npos) << e.what();
  }
  EM_ASM({ globalThis.storageFull = false; });
  EXPECT_EQ(store.read("coin_collect"), 100);
}

TEST_F(LocalStorageStoreTest, BlockedStorageThrowsOnEveryAccess) {
  // Reads throw too, so blocked storage can't be mistaken for a missing key, which reads 0.
  EM_ASM({ globalThis.storageBlocked = true; });
  EXPECT_THROW(store.read("Sound"), std::runtime_error);
  EXPECT_THROW(store.has("Sound"), std::runtime_error);
  EXPECT_THROW(store.write("Sound", 1), std::runtime_error);
  EXPECT_THROW(store.all(), std::runtime_error);
}

TEST_F(LocalStorageStoreTest, TheLaunchFallsBackToMemoryWhenThePageMayNotUseStorage) {
  {
    auto opened = web::openBrowserStore();
    EXPECT_TRUE(opened.persistent);
    opened.store->write("Sound", 1);
    EXPECT_EQ(raw("quorvel.Sound"), "1");
    EXPECT_EQ(raw("quorvel.~probe"), "<null>");  // the check leaves nothing behind
  }
  EM_ASM({ globalThis.storageBlocked = true; });
  auto opened = web::openBrowserStore();
  EXPECT_FALSE(opened.persistent);
  EXPECT_NE(opened.message.find("until the page closes"), std::string::npos) << opened.message;
  // Storage is still blocked here, so a localStorage store would throw on this write.
  opened.store->write("Sound", 0);  // progress still works for the session
  EXPECT_TRUE(opened.store->has("Sound"));
}

}  // namespace
