// The command line of the game binary: informational options, refused values, headless runs and the progress listing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/screen_option.h"
#include "platform/sqlite/sqlite_store.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

struct Result {
  int code;
  std::string out, err;
};

// Runs the built game binary (beside the tests' folder) with `args`.
std::filesystem::path gameBinary() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "quorvel";
}

// `env` is put before the command as NAME='value' pairs; `shell` (shell words ending in "exec ",
// say) before those; `exe` is the game binary to run.
Result cli(const std::vector<std::string>& args, const std::vector<std::string>& env = {},
           const std::string& shell = "", const std::filesystem::path& exe = gameBinary()) {
  const std::string errFile = std::filesystem::temp_directory_path() / ("quorvel-cli-err-" + std::to_string(getpid()));
  std::string cmd = shell;
  for (const auto& e : env) cmd += e.substr(0, e.find('=') + 1) + "'" + e.substr(e.find('=') + 1) + "' ";
  cmd += "'" + exe.string() + "'";
  for (const auto& a : args) cmd += " '" + a + "'";
  cmd += " 2>'" + errFile + "' </dev/null";
  Result r{-1, {}, {}};
  if (std::FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (std::FILE* f = std::fopen(errFile.c_str(), "rb")) {
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.err.append(buf, n);
    std::fclose(f);
  }
  std::filesystem::remove(errFile);
  return r;
}

void spit(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr) << path;
  std::fputs(text.c_str(), f);
  std::fclose(f);
}

class Cli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(gameBinary())) << "build the quorvel target: " << gameBinary();
    char tmpl[] = "/tmp/quorvel-cli-test-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::string dir;
};

TEST_F(Cli, HelpAndVersionPrintAndSucceed) {
  Result v = cli({"--version"});
  EXPECT_EQ(v.code, 0);
  EXPECT_EQ(v.out, std::string("quorvel ") + QUORVEL_VERSION + "\n");
  Result h = cli({"--help"});
  EXPECT_EQ(h.code, 0);
  for (const char* opt : {"--data-dir", "--headless", "--seconds", "--show-progress", "--scenario", "--ads", "--screen",
                          "\"layout\"", "--lang", "--text-size", "--left-handed"})
    EXPECT_NE(h.out.find(opt), std::string::npos) << opt;
  // The languages are the content folder's, listed where --lang is.
  EXPECT_NE(h.out.find("--lang CODE            the language of the game's texts (en, de, es, ru)"), std::string::npos)
      << h.out;
}

TEST_F(Cli, RefusedArgumentsExitWithTwoAndSayWhy) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--frobnicate"}, "unknown option '--frobnicate'"},
      {{"--headless", "--seconds"}, "--seconds needs a number of seconds"},
      {{"--headless", "--seconds", "soon"}, "--seconds needs a number of seconds"},
      {{"--headless", "--seconds", "-1"}, "--seconds needs a number of seconds"},
      {{"--headless", "--seconds", "nan"}, "--seconds needs a number of seconds"},
      {{"--headless", "--seconds", "inf"}, "--seconds needs a number of seconds"},
      {{"--data-dir"}, "--data-dir needs a folder"},
      {{"--content"}, "--content needs a folder"},
      {{"--scenario"}, "--scenario needs a file"},
      {{"--data-dir", "", "--headless", "--seconds", "1"}, "--data-dir needs a folder, not an empty name"},
      {{"--screen", "844x390@3,mouse"}, "--screen needs WxH[@RATIO][,touch]"},
      {{"--lang"}, "--lang needs a language code"},
      {{"--lang", "fr", "--headless", "--seconds", "0"}, "unknown --lang 'fr' (en, de, es, ru)"},
      {{"--lang", "e", "--headless", "--seconds", "0"}, "unknown --lang 'e' (en, de, es, ru)"},
      {{"--text-size", "huge"}, "--text-size needs small, normal or large"},
      {{"--left-handed", "--left-handed"}, "--left-handed is given twice"},
  };
  for (const auto& c : cases) {
    Result r = cli(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

// What --lang, --text-size and --left-handed choose is kept with the preferences, as the settings keep
// it; the progress is untouched by them.
TEST_F(Cli, WhoPlaysOptionsAreKeptAsPreferences) {
  Result run = cli(
      {"--headless", "--seconds", "0.5", "--data-dir", dir, "--lang", "ru", "--text-size", "large", "--left-handed"});
  EXPECT_EQ(run.code, 0) << run.err;
  auto opened = engine::openDataFolder(dir);
  EXPECT_EQ(opened.preferences.store->read("Language"), ('r' << 8) | 'u');
  EXPECT_EQ(opened.preferences.store->read("TextSize"), 2);
  EXPECT_EQ(opened.preferences.store->read("LeftHanded"), 1);
  EXPECT_FALSE(opened.progress.store->has("Language"));
  EXPECT_FALSE(opened.progress.store->has("TextSize"));
}

TEST_F(Cli, AHeadlessRunStopsAfterItsSecondsAndShowProgressListsTheStore) {
  {
    auto opened = engine::openProgressStore(dir);
    opened.store->write("coin_collect", 5000);
    opened.store->write("LevelPlayed", -3);
  }
  Result run = cli({"--headless", "--seconds", "1", "--data-dir", dir});
  EXPECT_EQ(run.code, 0) << run.err;
  Result shown = cli({"--show-progress", "--data-dir", dir});
  EXPECT_EQ(shown.code, 0) << shown.err;
  // Sorted by key, one a line; a second of the boot may have added keys of its own.
  EXPECT_EQ(shown.out.rfind("LevelPlayed=-3\n", 0), 0u) << shown.out;
  EXPECT_NE(shown.out.find("\ncoin_collect=5000\n"), std::string::npos) << shown.out;
}

// The data files come from the folder the launch names: a copy with a broken file stops the launch
// with a message naming the copy's file, not the shipped one.
TEST_F(Cli, ContentFolderComesFromTheCommandLine) {
  namespace fs = std::filesystem;
  const fs::path shipped = fs::path(QUORVEL_SOURCE_CONTENT_DIR);
  const fs::path copy = fs::path(dir) / "content";
  fs::copy(shipped, copy, fs::copy_options::recursive);
  const fs::path level = copy / "levels" / "pattern_01.json";
  std::FILE* f = std::fopen(level.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("{ \"pattern\": ", f);
  std::fclose(f);
  Result broken = cli({"--bot", "1", "--data-dir", dir, "--content", copy.string()});
  EXPECT_NE(broken.code, 0);
  EXPECT_NE(broken.err.find(level.string() + ": not valid JSON"), std::string::npos) << broken.err;
}

TEST_F(Cli, ShowProgressChangesNothingAndExitsOneWithoutAReadableStore) {
  {
    std::FILE* f = std::fopen((dir + "/progress.db").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is no store", f);
    std::fclose(f);
  }
  Result shown = cli({"--show-progress", "--data-dir", dir});
  EXPECT_EQ(shown.code, 1);
  EXPECT_EQ(shown.out, "");
  EXPECT_NE(shown.err.find(dir + "/progress.db cannot be read"), std::string::npos) << shown.err;
  // Listing is no repair: the file stays where and as it is, and nothing joins it.
  std::vector<std::string> names;
  for (auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"progress.db"});
  EXPECT_EQ(std::filesystem::file_size(dir + "/progress.db"), 16u);

  Result none = cli({"--show-progress", "--data-dir", dir + "/never"});
  EXPECT_EQ(none.code, 1);
  EXPECT_NE(none.err.find("no progress store at " + dir + "/never/progress.db"), std::string::npos) << none.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/never"));
}

TEST_F(Cli, EveryModeSaysOnStderrWhenProgressWillNotBeSaved) {
  std::filesystem::create_directories(dir + "/progress.db");  // a folder where the store file belongs
  {
    std::FILE* f = std::fopen((dir + "/empty.json").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("{}", f);
    std::fclose(f);
  }
  const std::vector<std::vector<std::string>> modes = {
      {"--headless", "--seconds", "1"}, {"--scenario", dir + "/empty.json"}, {"--bot", "1"}};
  for (auto args : modes) {
    SCOPED_TRACE(args[0]);
    args.insert(args.end(), {"--data-dir", dir});
    Result r = cli(args);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find(dir + "/progress.db cannot be used"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("progress will not be saved this session"), std::string::npos) << r.err;
  }
}

TEST_F(Cli, ASecondGameOnTheSameFolderSaysAnotherHoldsItAndLeavesItsProgressAlone) {
  auto first = engine::openProgressStore(dir);
  ASSERT_EQ(first.outcome, engine::StoreOpenOutcome::Created) << first.message;
  first.store->write("coin_collect", 300);
  Result second = cli({"--headless", "--seconds", "1", "--data-dir", dir});
  EXPECT_EQ(second.code, 0);
  EXPECT_NE(second.err.find("another running game holds the progress in " + dir), std::string::npos) << second.err;
  EXPECT_EQ(first.store->all(), (std::vector<std::pair<std::string, int32_t>>{{"coin_collect", 300}}));
}

TEST_F(Cli, ADiskThatFillsDuringPlayEndsNoMenuOperationAndIsToldOnce) {
  { engine::openProgressStore(dir); }
  // More keys than the log can take under the file size limit below (the seeds are one change): writes
  // fail from the seeds on.
  std::string store;
  for (int i = 0; i < 3000; ++i)
    store += (i ? ", " : "") + std::string("\"filler") + std::to_string(i) + "\": " + std::to_string(i);
  const std::string scenario = dir + "/full.json";
  std::FILE* f = std::fopen(scenario.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fprintf(f, "%s",
               ("{\"store\": {" + store + R"(},
    "steps": [
      {"wait": 4.5},
      {"expect": {"scene": "MainMenu", "store.filler29": 29, "value.StoreNotice.text": {"contains": "Progress cannot be saved"}}},
      {"call": "GuiManager.play"},
      {"press": "GuiManager.selectBtn"},
      {"expect": {"store.CurrentPlayer": 0, "active.GuiManager.LevelPanel": true}},
      {"press": "GuiManager.levels[0]"},
      {"wait": 1.1},
      {"closeInterstitial": true},
      {"wait": 11},
      {"expect": {"scene": "GamePlay", "store.levelNumber": 1}}
    ]})")
                   .c_str());
  std::fclose(f);
  // A file size limit stands in for a full disk: 80 blocks (40 or 80 KiB, as the shell counts)
  // hold the log's index but only a few log frames.
  Result r = cli({"--scenario", scenario, "--data-dir", dir}, {}, "trap '' XFSZ; ulimit -f 80; exec ");
  EXPECT_EQ(r.code, 0) << r.out << r.err;
  const std::string told = "progress cannot be saved: ";
  const size_t at = r.err.find(told);
  ASSERT_NE(at, std::string::npos) << r.err;
  EXPECT_EQ(r.err.find(told, at + 1), std::string::npos) << "told more than once:\n" << r.err;
  EXPECT_NE(r.err.find(dir + "/progress.db"), std::string::npos) << r.err;
}

// Root writes any file whatever its mode, so a root test runs the game as nobody: only then
// does a read-only file refuse it. The second case has a log but no index beside the file (a
// restored copy, say), so even reading it makes an index, with the read-only file's mode.
TEST_F(Cli, AReadOnlyStoreIsReadThePlayerIsToldOnceAndOnceFixedItSavesAgain) {
  namespace fs = std::filesystem;
  const bool root = geteuid() == 0;
  const std::string asPlayer = root ? "exec setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  const std::string played = dir + "/played.json", fixed = dir + "/fixed.json";
  spit(played, R"({"steps": [
      {"wait": 4.5},
      {"expect": {"scene": "MainMenu", "store.coin_collect": 300, "value.StoreNotice.text": {"contains": "cannot be written"}}},
      {"call": "GuiManager.play"},
      {"press": "GuiManager.selectBtn"},
      {"expect": {"active.GuiManager.LevelPanel": true}},
      {"press": "GuiManager.levels[0]"},
      {"wait": 1.1},
      {"closeInterstitial": true},
      {"wait": 11},
      {"expect": {"scene": "GamePlay", "store.levelNumber": 1}}
    ]})");
  spit(fixed, R"({"store": {"coin_collect": 450}, "steps": [{"wait": 4.5}, {"expect": {"scene": "MainMenu"}}]})");

  // The player may not be able to read the checkout (a clone in a private home folder): the game
  // and its data files run from a copy in the test's own folder, which the player is given.
  fs::path game = gameBinary();
  if (root) {
    fs::create_directories(dir + "/game");
    fs::copy_file(game, dir + "/game/quorvel");
    fs::copy(QUORVEL_SOURCE_CONTENT_DIR, dir + "/game/content", fs::copy_options::recursive);
    for (auto& e : fs::recursive_directory_iterator(dir + "/game"))
      ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0);
    ASSERT_EQ(lchown((dir + "/game").c_str(), 65534, 65534), 0);
    game = dir + "/game/quorvel";
  }

  for (const bool logWithoutIndex : {false, true}) {
    SCOPED_TRACE(logWithoutIndex ? "a log without its index" : "a closed store");
    const std::string data = dir + (logWithoutIndex ? "/restored" : "/closed");
    const fs::path db = data + "/progress.db", shm = data + "/progress.db-shm";
    if (logWithoutIndex) {
      // A process that ends without closing the store leaves the write in the log.
      const pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        auto opened = engine::openProgressStore(data);
        opened.store->write("coin_collect", 300);
        _exit(0);
      }
      int status = 0;
      waitpid(pid, &status, 0);
      ASSERT_TRUE(fs::exists(data + "/progress.db-wal"));
      fs::remove(shm);
    } else {
      engine::openProgressStore(data).store->write("coin_collect", 300);
    }
    if (root) {
      for (const std::string& p : {dir, played, fixed}) ASSERT_EQ(lchown(p.c_str(), 65534, 65534), 0) << p;
      for (auto& e : fs::recursive_directory_iterator(data)) ASSERT_EQ(lchown(e.path().c_str(), 65534, 65534), 0);
      ASSERT_EQ(lchown(data.c_str(), 65534, 65534), 0);
    }
    fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // The progress on file is what the player sees and plays on; what the game writes stays in memory.
    Result r = cli({"--scenario", played, "--data-dir", data}, {}, asPlayer, game);
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    const size_t told = r.err.find("not be saved");
    ASSERT_NE(told, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not be saved", told + 1), std::string::npos) << "told more than once:\n" << r.err;
    EXPECT_EQ(r.err.find("cannot be saved"), std::string::npos) << "told more than once:\n" << r.err;
    EXPECT_NE(r.err.find(db.string() + " cannot be used: the file cannot be written"), std::string::npos) << r.err;
    auto listed = engine::listProgress(data);
    EXPECT_EQ(listed.keys, (std::vector<std::pair<std::string, int32_t>>{{"coin_collect", 300}})) << listed.message;

    // The player makes the file writable again: from the next launch on, progress is saved.
    fs::permissions(db, fs::perms::owner_write, fs::perm_options::add);
    Result again = cli({"--scenario", fixed, "--data-dir", data}, {}, asPlayer, game);
    EXPECT_EQ(again.code, 0) << again.out << again.err;
    EXPECT_EQ(again.err.find("saved"), std::string::npos) << again.err;
    listed = engine::listProgress(data);
    ASSERT_TRUE(listed.readable) << listed.message;
    EXPECT_NE(std::find(listed.keys.begin(), listed.keys.end(), std::pair<std::string, int32_t>{"coin_collect", 450}),
              listed.keys.end())
        << listed.message;
    if (fs::exists(shm)) {
      EXPECT_NE(fs::status(shm).permissions() & fs::perms::owner_write, fs::perms::none);
    }
  }
}

TEST_F(Cli, ConflictingOrIgnoredOptionsAreRefusedWithTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  const Case cases[] = {
      {{"--headless", "--screenshot", "a.png"}, "--headless and --screenshot cannot be used together"},
      {{"--bot", "1", "--scenario", "a.json"}, "--scenario and --bot cannot be used together"},
      {{"--bot-ignore-signals", "--screenshot", "a.png"},
       "--screenshot and --bot-ignore-signals cannot be used together"},
      {{"--show-progress", "--bot", "1"}, "--show-progress and --bot cannot be used together"},
      {{"--show-progress", "--ads", "nofill"}, "--ads and --show-progress cannot be used together"},
      {{"--seconds", "3"}, "--seconds works only with --headless"},
      {{"--headless", "--seconds", "3", "--scenario", "a.json"}, "--seconds and --scenario cannot be used together"},
      {{"--bot", "1", "--headless", "--seconds", "3"}, "--seconds and --bot cannot be used together"},
      {{"--at", "2"}, "--at works only with --screenshot"},
      {{"--headless", "--render-scale", "0.7"}, "--render-scale works only in the window or with --screenshot"},
      {{"--scenario", "a.json", "--render-scale", "auto"}, "--render-scale works only in the window or with"},
      {{"--render-scale", "1.5"}, "--render-scale needs a share from 0.25 to 1, or auto"},
      {{"--render-scale", "0.1"}, "--render-scale needs a share from 0.25 to 1, or auto"},
      {{"--scenario", "a.json", "--scenario", "b.json"}, "--scenario is given twice"},
      {{"--data-dir", "a", "--data-dir", "b", "--show-progress"}, "--data-dir is given twice"},
      {{"--replay", "a.qrun", "--bot", "1"}, "--bot and --replay cannot be used together"},
      {{"--replay", "a.qrun", "--data-dir", "d"}, "--replay takes its progress and ads from the run"},
      {{"--screenshot", "a.png", "--replay", "a.qrun", "--scenario", "b.json"},
       "--replay and --scenario cannot be used together"},
      {{"--record", "d", "--show-progress"}, "--record works only with --bot, --scenario"},
      {{"--record", "d", "--headless"}, "--record works only with --bot, --scenario"},
      {{"--record", ""}, "--record needs a folder"},
      {{"--headless", "--trace-digests"}, "--trace-digests works only with --replay, --bot or --scenario"},
  };
  for (const auto& c : cases) {
    Result r = cli(c.args);
    EXPECT_EQ(r.code, 2) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(Cli, HeadlessWithoutSecondsSaysItRunsUntilInterrupted) {
  Result r = cli({"--headless", "--data-dir", dir}, {}, "timeout -s INT 2 ");
  EXPECT_NE(r.err.find("running headless until interrupted"), std::string::npos) << r.err;
  Result timed = cli({"--headless", "--seconds", "1", "--data-dir", dir});
  EXPECT_EQ(timed.err.find("until interrupted"), std::string::npos) << timed.err;
}

TEST_F(Cli, ABrokenSettingsFileStopsTheLaunchNamingTheFile) {
  const std::filesystem::path content = std::filesystem::path(dir) / "content";
  const struct {
    const char* file;
    const char* text;
  } cases[] = {{"ads.json", ""}, {"ads.json", "{\"appId\": "}, {"menu.json", ""}, {"menu.json", "[]"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " holding '" + c.text + "'");
    std::filesystem::remove_all(content);
    std::filesystem::copy(QUORVEL_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::FILE* f = std::fopen((content / c.file).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(c.text, f);
    std::fclose(f);
    Result r =
        cli({"--headless", "--seconds", "1", "--data-dir", dir + "/data"}, {"QUORVEL_CONTENT_DIR=" + content.string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find((content / c.file).string() + ": "), std::string::npos) << r.err;
  }
}

// A window launch builds the game while its window opens: the shot comes out, and a broken data file
// still stops the launch naming the file (the build's error reaches the main thread).
TEST_F(Cli, AWindowLaunchBuildsItsGameWhileTheWindowOpensAndABrokenFileStillStopsIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display to open a window on";
  // The software GL driver keeps allocations of its own to the end; an address-checked build would
  // call them leaks of the game's (its other checks stay on).
  const std::string driverLeaks = "ASAN_OPTIONS=detect_leaks=0";
  const std::string shot = dir + "/shot.png";
  Result good = cli({"--screenshot", shot, "--at", "0.2"}, {"ALSOFT_DRIVERS=null", driverLeaks});
  if (good.err.find("cannot open a window") != std::string::npos) GTEST_SKIP() << good.err;
  EXPECT_EQ(good.code, 0) << good.err;
  EXPECT_TRUE(std::filesystem::exists(shot));

  const std::filesystem::path content = std::filesystem::path(dir) / "content";
  std::filesystem::copy(QUORVEL_SOURCE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  spit((content / "menu.json").string(), "[]");
  Result bad = cli({"--screenshot", dir + "/bad.png", "--at", "0.2"},
                   {"ALSOFT_DRIVERS=null", driverLeaks, "QUORVEL_CONTENT_DIR=" + content.string()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find((content / "menu.json").string() + ": "), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(dir + "/bad.png"));

  Result full = cli({"--screenshot", "/dev/full", "--at", "0.2"}, {"ALSOFT_DRIVERS=null", driverLeaks});
  EXPECT_EQ(full.code, 1);
  EXPECT_NE(full.err.find("cannot write /dev/full: No space left on device"), std::string::npos) << full.err;
}

// A file the player asked for is there whole or the run says it is not; a scenario is read no
// further than a data file's size.
TEST_F(Cli, FilesWrittenOnRequestAreWholeOrTheRunFails) {
  const std::string dump = dir + "/layout.json";
  const struct {
    const char* name;
    std::string target, shell, says;
  } cases[] = {
      {"a full device", "/dev/full", "", "cannot write /dev/full: No space left on device"},
      // A file size limit below the dump's size stands in for a disk that fills while it is written.
      {"a disk that fills", dump, "trap '' XFSZ; ulimit -f 2; exec ", "cannot write " + dump + ": File too large"},
      {"no such folder", dir + "/none/layout.json", "", "No such file or directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    spit(dir + "/dump.json", R"({"steps": [{"wait": 5}, {"layout": ")" + c.target + R"("}]})");
    Result r = cli({"--scenario", dir + "/dump.json"}, {}, c.shell);
    EXPECT_EQ(r.code, 1) << r.out << r.err;
    EXPECT_NE((r.out + r.err).find(c.says), std::string::npos) << r.out << r.err;
  }
  // Nothing cut is left behind, and nothing half-written beside it.
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"dump.json"});
  spit(dir + "/dump.json", R"({"steps": [{"wait": 5}, {"layout": ")" + dump + R"("}]})");
  Result whole = cli({"--scenario", dir + "/dump.json"});
  EXPECT_EQ(whole.code, 0) << whole.err;
  EXPECT_GT(std::filesystem::file_size(dump), 1024u);  // larger than the limit above (two blocks of 512)

  // A memory limit guards the machine should the cap ever go; sanitizers reserve more address space
  // than any such limit allows, so there a time limit stands in.
  Result endless = cli({"--scenario", "/dev/zero"}, {}, kSanitized ? "exec timeout 60 " : "ulimit -v 4000000; exec ");
  EXPECT_EQ(endless.code, 2);
  EXPECT_NE(endless.err.find("scenario /dev/zero: larger than"), std::string::npos) << endless.err;
}

}  // namespace

namespace {

TEST(ScreenOption, ReadsSizeRatioAndTouchAndRefusesTheRest) {
  struct Case {
    const char* text;
    bool ok;
    float w, h, ratio;
    bool touch;
    std::array<float, 4> safe{};
  };
  const Case cases[] = {
      {"1280x720", true, 1280, 720, 1, false},
      {"844x390@3,touch", true, 844, 390, 3, true},
      {"915x412@2.625,touch", true, 915, 412, 2.625f, true},
      {"1366x1024@2", true, 1366, 1024, 2, false},
      {"800x600,touch", true, 800, 600, 1, true},
      {"800", false, 0, 0, 0, false},
      {"800x", false, 0, 0, 0, false},
      {"x600", false, 0, 0, 0, false},
      {"800x600@", false, 0, 0, 0, false},
      {"800x600@0", false, 0, 0, 0, false},
      {"800x600@-2", false, 0, 0, 0, false},
      {"800x600,mouse", false, 0, 0, 0, false},
      {"100x100", false, 0, 0, 0, false},
      {"nanxinf", false, 0, 0, 0, false},
      {"873x393@2.75,touch,safe=44:0:44:21", true, 873, 393, 2.75f, true, {44, 0, 44, 21}},
      {"873x393,safe=0:0:44.5:21,touch", true, 873, 393, 1, true, {0, 0, 44.5f, 21}},
      {"1280x720,safe=0:24:0:0", true, 1280, 720, 1, false, {0, 24, 0, 0}},
      {"873x393,safe=44:0:44", false, 0, 0, 0, false},
      {"873x393,safe=44:0:44:21:3", false, 0, 0, 0, false},
      {"873x393,safe=44:-1:44:21", false, 0, 0, 0, false},
      {"873x393,safe=a:0:0:0", false, 0, 0, 0, false},
      {"873x393,safe=", false, 0, 0, 0, false},
      {"873x393,touch,touch", false, 0, 0, 0, false},
      {"873x393,safe=0:0:0:0,safe=1:1:1:1", false, 0, 0, 0, false},
      {"873x393,safe=400:0:400:0", false, 0, 0, 0, false},  // nothing left between the insets
  };
  for (const Case& c : cases) {
    auto s = app::parseScreen(c.text);
    ASSERT_EQ(s.has_value(), c.ok) << c.text;
    if (!s) continue;
    EXPECT_EQ(s->size.x, c.w) << c.text;
    EXPECT_EQ(s->size.y, c.h) << c.text;
    EXPECT_EQ(s->ratio, c.ratio) << c.text;
    EXPECT_EQ(s->touch, c.touch) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s->safe[i], c.safe[static_cast<size_t>(i)]) << c.text << " inset " << i;
  }
}

}  // namespace

namespace {

// The store's files stay small through a long run: under a file size limit of 64 KiB, far below what
// an unbounded log reaches in this many levels, every level is saved.
TEST_F(Cli, ALongRunKeepsTheStoreSmallAndSavesEveryLevel) {
  // Enough levels to outgrow the limit many times over with an unbounded log; fewer under the
  // sanitizers, which play each level several times slower (the release build checks the bound).
  constexpr int kLevels = kSanitized ? 10 : 40;
  Result r =
      cli({"--bot", "1-" + std::to_string(kLevels), "--data-dir", dir}, {}, "trap '' XFSZ; ulimit -f 128; exec ");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err.find("cannot be saved"), std::string::npos) << r.err;
  const auto listed = engine::listProgress(dir);
  const std::map<std::string, int32_t> keys(listed.keys.begin(), listed.keys.end());
  EXPECT_EQ(keys.at("coin_collect"), 300 * kLevels) << listed.message;
  EXPECT_EQ(keys.at("LevelPlayed"), kLevels) << listed.message;
  // The stores' files and the levels' best runs (best-runs/) alike.
  for (auto& e : std::filesystem::recursive_directory_iterator(dir))
    if (e.is_regular_file()) {
      EXPECT_LE(std::filesystem::file_size(e.path()), 64u * 1024) << e.path();
    }
}

// --record and --replay: the bot's runs reproduce from their files; a file that cannot be played exits 2
// naming the file and what is wrong, a run that plays otherwise than recorded exits 1.
TEST_F(Cli, RecordedRunsReplayAndBrokenFilesAreNamedWithWhatIsWrong) {
  const std::string runs = dir + "/runs";
  Result bot = cli({"--bot", "1,2", "--record", runs});
  ASSERT_EQ(bot.code, 0) << bot.err;
  EXPECT_NE(bot.out.find("\"stars\": "), std::string::npos) << bot.out;
  const std::string file = runs + "/level-2.qrun";
  Result ok = cli({"--replay", file});
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_NE(ok.out.find("{\"level\": 2, \"result\": \"finished\", \"game_seconds\": "), std::string::npos) << ok.out;
  EXPECT_NE(ok.out.find("\"reproduced\": true}"), std::string::npos) << ok.out;

  std::string good;
  {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) good.append(buf, n);
    std::fclose(f);
  }
  ASSERT_GT(good.size(), 40u);
  auto flipped = [&](size_t at) {
    std::string b = good;
    b[at] = static_cast<char>(b[at] ^ 0x10);
    return b;
  };
  std::string newer = good;
  newer[4] = 9;
  const struct {
    const char* what;
    std::string bytes;
    const char* message;
  } broken[] = {
      {"empty", "", "empty"},
      {"another kind of file", "{\"steps\": []}", "not a recorded run"},
      {"another version", newer, "of version 9: this build plays version 1"},
      {"cut in the frames", good.substr(0, good.size() / 2), "cut short"},
      {"cut before the checksum", good.substr(0, good.size() - 2), "cut short"},
      {"a byte changed near the end", flipped(good.size() - 6), "damaged"},
      {"bytes after the end", good + "xx", "damaged"},
  };
  for (const auto& b : broken) {
    const std::string path = dir + "/broken.qrun";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(b.bytes.data(), 1, b.bytes.size(), f);
    std::fclose(f);
    Result r = cli({"--replay", path});
    EXPECT_EQ(r.code, 2) << b.what << ": " << r.out << r.err;
    EXPECT_NE(r.err.find(path), std::string::npos) << b.what << ": " << r.err;
    EXPECT_NE(r.err.find(b.message), std::string::npos) << b.what << ": " << r.err;
    EXPECT_TRUE(r.out.empty()) << b.what << ": " << r.out;
  }
  Result missing = cli({"--replay", dir + "/none.qrun"});
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find(dir + "/none.qrun"), std::string::npos) << missing.err;
}

}  // namespace
