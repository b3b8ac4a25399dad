// The SQLite progress store: values, durability across a killed process, damaged files, and
// two instances of the game sharing one file.
#include "platform/sqlite/sqlite_store.h"

#include "platform/engine/guarded_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>

namespace engine {
namespace {
namespace fs = std::filesystem;

// Drives the store from three sides: SqliteStore on one file, openProgressStore on a folder, and
// listProgress, which must leave the folder as it was. Tests prepare a folder with raw bytes, a
// plain SQLite connection or a store they close again, then open it and compare outcome, message
// and values. Deaths of the process and refused writes happen in forked children, which report
// back through exit codes, a signal or a pipe. A store from openProgressStore holds its folder
// while it lives, so tests reset it before they expect a reopening to succeed.
fs::path makeTempDir() {
  std::string pattern = (fs::temp_directory_path() / "quorvel-store-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it gets the string's own buffer and
  // the same string is then the folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// Binary mode keeps the bytes exact for the before-and-after comparisons. A file that cannot be
// opened reads as an empty string, not as an error.
std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void spit(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Runs `body` in a forked child and returns its exit code; a throw or a signal is a failure code.
int inChild(const std::function<int()>& body) {
  // The child gets a copy of the test's memory, so limits, signal settings and open stores of the
  // body stay out of the parent. A gtest check failing in there would not reach the parent's
  // results, which is why bodies return codes.
  const pid_t pid = fork();
  if (pid == 0) {
    int code = 100;
    try {
      code = body();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "child process: %s\n", e.what());
      code = 101;
    }
    // _exit ends the child here: no return into the copied test runner, no fixture teardown that
    // would delete the folder the parent still needs.
    _exit(code);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A signal's number is moved up by 200 to keep it apart from the codes a body returns: a child
  // killed by SIGKILL, signal 9, gives 209.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 200 + WTERMSIG(status);
}

// Changes the file behind the store's back, for states SqliteStore would not write itself. It
// returns void because ASSERT_EQ leaves the function with a plain return.
void rawExec(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
}

// Gives the first column of the first row. If opening, preparing or stepping fails, the chain of
// conditions stops there and the result is an empty string.
std::string rawText(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_open(file.c_str(), &db) == SQLITE_OK && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
  }
  // The statement goes before the connection: sqlite3_close refuses to close while a statement is
  // still open. Both calls accept null, so this also serves the paths that failed early.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// Gives each test a folder of its own. Stores that are locals of the test body are closed before
// TearDown removes the folder. The aliases below reuse this fixture under other suite names.
class StoreFileTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = makeTempDir(); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path file() const { return dir_ / "progress.db"; }
  fs::path dir_;
};

using SqliteStoreTest = StoreFileTest;

TEST_F(SqliteStoreTest, MissingKeyReadsZeroAndIsAbsent) {
  SqliteStore store(file());
  EXPECT_TRUE(store.createdFresh());
  store.write("Player1", 1);
  // Reading an absent key gives 0, the same as a stored 0, so has() is what tells the two apart.
  // The read must not create the key either, which the count of one below confirms.
  EXPECT_EQ(store.read("coin_collect"), 0);
  EXPECT_FALSE(store.has("coin_collect"));
  EXPECT_TRUE(store.has("Player1"));
  EXPECT_EQ(store.all().size(), 1u);
}

TEST_F(SqliteStoreTest, WrittenValuesReplaceEarlierOnesAndSurviveReopen) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"levelNumber", 3},
      {"coin_collect", 0},
      {"Sound", -1},
      {"lowest", INT32_MIN},
      {"highest", INT32_MAX},
      {"", 7},
      {"x'); DROP TABLE progress; --", 42},  // keys are bound, never spliced into SQL
      {"Zug\xC3\xA4", 5},
  };
  {
    SqliteStore store(file());
    for (const auto& [key, value] : cases) {
      // ~value can never equal value: 0 is preceded by -1, and INT32_MIN by INT32_MAX. A second
      // write that was ignored would therefore show.
      store.write(key, ~value);  // an earlier, different value that the second write must replace
      store.write(key, value);
      EXPECT_EQ(store.read(key), value) << key;
    }
  }
  SqliteStore reopened(file());
  EXPECT_FALSE(reopened.createdFresh());
  auto expected = cases;
  // all() must list keys in byte order, which is how std::string compares: the empty key first,
  // then \"Sound\" and the \"Zug\" key, then the lowercase ones from \"coin_collect\" on.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(reopened.all(), expected);
  for (const auto& [key, value] : cases) {
    EXPECT_TRUE(reopened.has(key)) << key;
    EXPECT_EQ(reopened.read(key), value) << key;
  }
}

TEST_F(SqliteStoreTest, WriteSurvivesKillOfTheProcessRightAfterItReturns) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    // This store is never destroyed: the child sleeps until it is killed, so nothing that closing
    // would do can help the values reach the file.
    SqliteStore store(file());
    store.write("coin_collect", 300);
    store.write("LevelPlayed", 4);
    const char done = 'w';
    // The byte goes out after both writes have returned, so the parent cannot kill the child too
    // early.
    if (::write(ready[1], &done, 1) != 1) _exit(1);
    for (;;) pause();
  }
  // With the parent's write end closed, a child that dies early makes the read below return 0 and
  // fail the test. Left open, that read would wait forever.
  close(ready[1]);
  char got = 0;
  ASSERT_EQ(::read(ready[0], &got, 1), 1);
  close(ready[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));

  SqliteStore reopened(file());
  EXPECT_EQ(reopened.read("coin_collect"), 300);
  EXPECT_EQ(reopened.read("LevelPlayed"), 4);
}

TEST_F(SqliteStoreTest, FailedWriteThrowsNamingTheKeyAndStoresNothing) {
  // A file-size limit of zero makes the disk refuse every write, as a full disk would.
  const int code = inChild([&] {
    SqliteStore store(file());
    store.write("Player1", 1);
    // By default SIGXFSZ kills a process that writes past its limit. Ignored, the signal lets the
    // write fail with an error, which the store can then report.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    try {
      store.write("coin_collect", 300);
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      const bool named = what.find("\"coin_collect\"") != std::string::npos;
      // 0 means the message holds both the quoted key and the file's path, 2 that one of them is
      // missing. The reopening below runs in the parent, where the limit does not apply.
      return named && what.find(file().string()) != std::string::npos ? 0 : 2;
    }
    return 1;  // the write claimed success
  });
  ASSERT_EQ(code, 0);
  SqliteStore reopened(file());
  EXPECT_EQ(reopened.read("Player1"), 1);
  EXPECT_FALSE(reopened.has("coin_collect"));
}

TEST_F(SqliteStoreTest, TwoOpenStoresOnOneFileSeeEachOthersWrites) {
  constexpr int kRounds = 50;
  {
    SqliteStore first(file());
    SqliteStore second(file());
    size_t keys = 0;
    // The reader reads, then the writer writes again: a reader still holding its earlier view
    // of the file would miss the second key, or fail its own next write.
    auto turn = [&](Store& writer, Store& reader, const std::string& prefix, int value) {
      // An ASSERT in here leaves the lambda alone. The ASSERT_NO_FATAL_FAILURE around each call is
      // what stops the test, so later rounds do not run on a wrong key count.
      writer.write(prefix + "a", value);
      ASSERT_EQ(reader.read(prefix + "a"), value);
      writer.write(prefix + "b", value);
      ASSERT_TRUE(reader.has(prefix + "b"));
      keys += 2;
      ASSERT_EQ(reader.all().size(), keys);
    };
    for (int i = 1; i <= kRounds; ++i) {
      ASSERT_NO_FATAL_FAILURE(turn(first, second, "first" + std::to_string(i), i));
      ASSERT_NO_FATAL_FAILURE(turn(second, first, "second" + std::to_string(i), -i));
    }
  }
  auto opened = openProgressStore(dir_);
  EXPECT_EQ(opened.outcome, StoreOpenOutcome::Opened) << opened.message;
  // The scope above has closed both stores, so this counts what the file holds. Each round has two
  // turns of two keys, so 50 rounds leave 200.
  EXPECT_EQ(opened.store->all().size(), 4u * kRounds);
}

TEST_F(SqliteStoreTest, TwoProcessesWritingAtOnceLoseNoWrite) {
  constexpr int kWrites = 150;
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  // Both start on a file that does not exist yet, so creating the table races too.
  auto writer = [&](const std::string& prefix, int sign) {
    // prefix and sign are copied because they are parameters of the outer lambda and gone once it
    // returns. The rest is captured by reference and outlives the call.
    return [&, prefix, sign] {
      // A pipe reports its end when every copy of the write end is closed. A child that kept its
      // own copy would block itself in the read below.
      close(go[1]);
      char c;
      if (::read(go[0], &c, 1) != 0) return 3;  // released when the parent closes its end
      SqliteStore store(file());
      for (int i = 1; i <= kWrites; ++i) {
        store.write(prefix + std::to_string(i), sign * i);
        // Both processes keep writing this one row, so they compete for the same key as well as
        // for the file. The numbered keys differ by prefix, which is why the read below can expect
        // an exact value.
        store.write("shared", sign * i);
        if (store.read(prefix + std::to_string(i)) != sign * i) return 4;
      }
      return 0;
    };
  };
  std::vector<pid_t> pids;
  for (auto [prefix, sign] : {std::pair{"up", 1}, std::pair{"down", -1}}) {
    const pid_t pid = fork();
    if (pid == 0) {
      int code = 100;
      try {
        code = writer(prefix, sign)();
      } catch (const std::exception& e) {
        std::fprintf(stderr, "writer %s: %s\n", prefix, e.what());
        code = 101;
      }
      _exit(code);
    }
    pids.push_back(pid);
  }
  // No byte is ever sent. Closing the write end after both forks lets the two children go at about
  // the same moment.
  close(go[0]);
  close(go[1]);
  for (pid_t pid : pids) {
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer status " << status;
  }

  auto opened = openProgressStore(dir_);
  ASSERT_EQ(opened.outcome, StoreOpenOutcome::Opened) << opened.message;
  Store& store = *opened.store;
  // The last write to the shared key is either process's final one; every other key is exact.
  const int32_t shared = store.read("shared");
  // Each process writes its shared value in ascending size and ends with 150 or -150. However the
  // two interleave, the last write is the final one of one of them, so the size is certain and the
  // sign is not.
  EXPECT_EQ(std::abs(shared), kWrites);
  std::vector<std::pair<std::string, int32_t>> expected{{"shared", shared}};
  for (int i = 1; i <= kWrites; ++i) {
    expected.emplace_back("up" + std::to_string(i), i);
    expected.emplace_back("down" + std::to_string(i), -i);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_TRUE(store.all() == expected) << "a key is missing or holds a wrong value";
}

// A store with enough keys to fill several pages, closed so that everything sits in the main file.
void writeFullStore(const fs::path& file) {
  SqliteStore store(file);
  // The keys are 31 to 33 bytes long, about 13 KB of key text in all. Cutting the file in half, or
  // overwriting bytes 4096 to 8191, therefore hits stored content and not just unused space.
  for (int i = 0; i < 400; ++i) store.write("some-fairly-long-progress-key-" + std::to_string(i), i);
}

// "progress.db.unreadable-YYYYMMDD-HHMMSS"
bool isDatedAsideName(const std::string& name) {
  const std::string prefix = "progress.db.unreadable-";
  // The 15 characters after the prefix are eight digits, a dash at index 8 and six digits. The
  // shape is checked, not whether the digits make a real date.
  if (name.size() != prefix.size() + 15 || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (size_t i = 0; i < 15; ++i) {
    const char c = name[prefix.size() + i];
    if (i == 8 ? c != '-' : (c < '0' || c > '9')) return false;
  }
  return true;
}

// One kind of damage. make gets the path of progress.db in an empty folder and must leave a file
// there. name becomes part of the test's name, so it has to be unique and made of letters, digits
// or underscores.
struct BadFileCase {
  const char* name;
  std::function<void(const fs::path& file)> make;
};

const BadFileCase kBadFiles[] = {
    {"GarbageBytes",
     [](const fs::path& f) {
       // The fixed seed gives the same bytes on every run, so a failure can be repeated.
       std::mt19937 random(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(random());
       spit(f, bytes);
     }},
    {"TextFile", [](const fs::path& f) { spit(f, "levelNumber=3\ncoin_collect=900\n"); }},
    {"GarbageWithLeftoverLog",
     [](const fs::path& f) {
       spit(f, std::string(4096, 'g'));
       // += appends to the file name, giving \"progress.db-wal\" beside the store, where / would
       // have named something inside it.
       spit(fs::path(f) += "-wal", std::string(1000, 'w'));
       spit(fs::path(f) += "-shm", std::string(32768, 's'));
     }},
    {"TruncatedStore",
     [](const fs::path& f) {
       writeFullStore(f);
       fs::resize_file(f, fs::file_size(f) / 2);
     }},
    {"CutInsideTheHeader",
     [](const fs::path& f) {
       writeFullStore(f);
       // An SQLite file begins with a header of 100 bytes, so 60 bytes end in the middle of it.
       fs::resize_file(f, 60);
     }},
    {"DamagedPage",
     [](const fs::path& f) {
       writeFullStore(f);
       std::string bytes = slurp(f);
       // The first 4096 bytes, header included, stay intact. The damage shows when the content
       // behind them is read, not when the file is merely recognised.
       for (size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
       spit(f, bytes);
     }},
    {"ForeignDatabase", [](const fs::path& f) { rawExec(f, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"NewerFormat",
     [](const fs::path& f) {
       { SqliteStore store(f); }
       // The braces above close the store first, so this edits a finished file. The database
       // itself stays sound; its format number alone marks it as one this store must not take for
       // its own.
       rawExec(f, "PRAGMA user_version=2");
     }},
    {"AlteredTable",
     [](const fs::path& f) {
       { SqliteStore store(f); }
       rawExec(f, "ALTER TABLE progress ADD COLUMN note TEXT");
     }},
    // Every page reads, but a key sits out of order: looked up, it would read as never stored.
    {"KeysOutOfOrder",
     [](const fs::path& f) {
       {
         SqliteStore store(f);
         store.write("Player1", 1);
         store.write("coin_collect", 900);
       }
       std::string bytes = slurp(f);
       const size_t at = bytes.find("coin_collect");
       ASSERT_NE(at, std::string::npos);
       // The replacement has the same length, so sizes and offsets in the page still agree.
       // \"Aoin_collect\" now sorts before \"Player1\" but still stands after it, and a search by
       // key would look on the wrong side.
       bytes[at] = 'A';
       spit(f, bytes);
     }},
};

class UnreadableStoreFileTest : public StoreFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(UnreadableStoreFileTest, IsMovedAsideAndAFreshStoreStarts) {
  GetParam().make(file());
  // The bytes are taken before anything opens the file, since the test demands that the file moved
  // aside is identical to them.
  const std::string before = slurp(file());
  const fs::path wal = fs::path(file()) += "-wal";
  const bool hadLog = fs::exists(wal);
  const std::string logBefore = hadLog ? slurp(wal) : "";

  auto opened = openProgressStore(dir_);
  ASSERT_EQ(opened.outcome, StoreOpenOutcome::Recovered) << opened.message;
  ASSERT_TRUE(opened.movedAside.has_value());
  const fs::path aside = *opened.movedAside;
  EXPECT_EQ(aside.parent_path(), dir_);
  EXPECT_TRUE(isDatedAsideName(aside.filename().string())) << aside;
  EXPECT_TRUE(slurp(aside) == before) << "the moved file was changed";  // kept byte for byte, not repaired
  if (hadLog) {
    EXPECT_TRUE(slurp(fs::path(aside) += "-wal") == logBefore) << "the moved log was changed";
  }
  EXPECT_NE(opened.message.find(aside.string()), std::string::npos) << opened.message;
  EXPECT_EQ(opened.message.find('\n'), std::string::npos);

  Store& fresh = *opened.store;
  EXPECT_TRUE(fresh.all().empty());
  fresh.write("coin_collect", 300);
  // Closing gives the folder free; a second open while this store lived would run on memory. The
  // next open must report Opened, which shows that recovery happens once and leaves a normal
  // store.
  opened.store.reset();
  auto again = openProgressStore(dir_);
  EXPECT_EQ(again.outcome, StoreOpenOutcome::Opened) << again.message;
  EXPECT_EQ(again.store->read("coin_collect"), 300);
  EXPECT_TRUE(fs::exists(aside));
}

// Names each run after its case, so a failure ends in, say, \"/TextFile\" instead of an index.
INSTANTIATE_TEST_SUITE_P(Cases, UnreadableStoreFileTest, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) { return std::string(info.param.name); });

using OpenProgressStoreTest = StoreFileTest;

TEST_F(OpenProgressStoreTest, CreatesMissingFoldersThenReopensTheSameStore) {
  const fs::path nested = dir_ / "a" / "quorvel";
  auto created = openProgressStore(nested);
  ASSERT_EQ(created.outcome, StoreOpenOutcome::Created) << created.message;
  EXPECT_NE(created.message.find((nested / "progress.db").string()), std::string::npos);
  created.store->write("Player1", 1);
  created.store.reset();
  // WAL mode is recorded in the database file itself, so a plain connection that sets nothing
  // still reports it.
  EXPECT_EQ(rawText(nested / "progress.db", "PRAGMA journal_mode"), "wal");

  auto opened = openProgressStore(nested);
  ASSERT_EQ(opened.outcome, StoreOpenOutcome::Opened) << opened.message;
  EXPECT_EQ(opened.store->read("Player1"), 1);
  EXPECT_FALSE(opened.movedAside);
}

TEST_F(OpenProgressStoreTest, UnusablePlaceFallsBackToMemoryAndMovesNothing) {
  spit(dir_ / "plainfile", "x");
  fs::create_directories(dir_ / "dbIsFolder" / "progress.db");
  fs::create_directories(dir_ / "logIsFolder" / "progress.db-wal");
  // Three ways to be unusable: a parent that is a plain file, a folder where the database belongs,
  // and a folder where its log belongs. None is a damaged store, so nothing may be moved aside.
  for (const fs::path& dataDir : {dir_ / "plainfile" / "quorvel", dir_ / "dbIsFolder", dir_ / "logIsFolder"}) {
    SCOPED_TRACE(dataDir.string());
    auto opened = openProgressStore(dataDir);
    EXPECT_EQ(opened.outcome, StoreOpenOutcome::MemoryOnly);
    EXPECT_NE(opened.message.find("not be saved"), std::string::npos) << opened.message;
    EXPECT_FALSE(opened.movedAside);
    // As the game plays on it: the value stays in memory whether or not the file takes it.
    GuardedStore store(std::move(opened.store));
    store.write("Sound", 1);
    EXPECT_EQ(store.read("Sound"), 1);
  }
  EXPECT_TRUE(fs::is_directory(dir_ / "dbIsFolder" / "progress.db"));
  // Nothing but the folder's lock file and the stores beside the progress join it.
  std::set<std::string> names;
  for (auto& e : fs::directory_iterator(dir_ / "dbIsFolder")) names.insert(e.path().filename().string());
  EXPECT_EQ(names, (std::set<std::string>{"preferences.db", "progress.db", "progress.lock", "records.db"}));
}

TEST_F(OpenProgressStoreTest, ALinkAtAnyStoreNameIsRefusedAndNeverFollowed) {
  const fs::path outside = dir_ / "outside";
  fs::create_directories(outside);
  // Left empty on purpose: anything written through the link would show as a size above zero at
  // the end of the loop.
  spit(outside / "real.db", "");
  const struct {
    const char* name;
    const char* side;
    fs::path target;
  } cases[] = {
      {"dangling link", "", outside / "made-there.db"},
      {"link to a file", "", outside / "real.db"},
      {"link at the log", "-wal", outside / "made-there.db-wal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / (std::string("data-") + c.name);
    fs::create_directories(data);
    // An empty side puts the link at progress.db itself, \"-wal\" puts it at the log's name.
    const fs::path link = fs::path(data / "progress.db") += c.side;
    fs::create_symlink(c.target, link);
    auto opened = openProgressStore(data);
    EXPECT_EQ(opened.outcome, StoreOpenOutcome::MemoryOnly);
    EXPECT_NE(opened.message.find("symbolic link"), std::string::npos) << opened.message;
    opened.store->write("coin_collect", 300);
    // is_symlink looks at the link, not its target, so this shows the link was neither replaced
    // nor moved. The exists checks then show that no file was created where the dangling links
    // point.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(fs::exists(outside / "made-there.db"));
    EXPECT_FALSE(fs::exists(outside / "made-there.db-wal"));
    EXPECT_EQ(fs::file_size(outside / "real.db"), 0u);
  }
}

TEST_F(OpenProgressStoreTest, OneGameAtATimeHoldsAFolderTheNextRunsOnMemoryUntilItCloses) {
  auto first = openProgressStore(dir_);
  ASSERT_EQ(first.outcome, StoreOpenOutcome::Created) << first.message;
  first.store->write("coin_collect", 300);

  auto second = openProgressStore(dir_);
  EXPECT_EQ(second.outcome, StoreOpenOutcome::MemoryOnly);
  EXPECT_NE(second.message.find("another running game holds the progress in " + dir_.string()), std::string::npos)
      << second.message;
  // The second game's read, add, write never reaches the file the first one keeps.
  second.store->write("coin_collect", second.store->read("coin_collect") + 300);
  // 300 + 300 gives 600. Had the second game's own 600 reached the file, this read would have
  // started from it and ended at 900.
  first.store->write("coin_collect", first.store->read("coin_collect") + 300);
  EXPECT_EQ(first.store->read("coin_collect"), 600);

  // Closing the first store is enough to free the folder, although the second one is still open:
  // running on memory, it has no hold on it.
  first.store.reset();
  auto third = openProgressStore(dir_);
  EXPECT_EQ(third.outcome, StoreOpenOutcome::Opened) << third.message;
  EXPECT_EQ(third.store->read("coin_collect"), 600);
}

// Every file of a data folder with its bytes, to show that listing changed none of them.
std::map<std::string, std::string> folderBytes(const fs::path& dir) {
  std::map<std::string, std::string> out;
  // symlink_status does not follow links, so a link is noted as \"<not a file>\" even if it points
  // at one. Names are the map's keys, so an added or removed file shows up as well as a changed
  // one.
  for (auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = fs::is_regular_file(e.symlink_status()) ? slurp(e.path()) : "<not a file>";
  return out;
}

TEST_F(OpenProgressStoreTest, ListingReadsWithoutChangingAnythingAndSaysWhatItFound) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    bool readable;
    const char* says;
  } cases[] = {
      {"saved progress",
       [](const fs::path& d) {
         SqliteStore s(d / "progress.db");
         s.write("coin_collect", 900);
         s.write("LevelPlayed", 2);
       },
       true, ": 2 keys"},
      {"nothing saved yet", [](const fs::path&) {}, false, "no progress store at"},
      {"garbage", [](const fs::path& d) { spit(d / "progress.db", "this is no store"); }, false, "cannot be read"},
      {"a folder", [](const fs::path& d) { fs::create_directories(d / "progress.db"); }, false, "is not a file"},
      {"a link", [](const fs::path& d) { fs::create_symlink(d / "elsewhere.db", d / "progress.db"); }, false,
       "symbolic link"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / c.name;
    fs::create_directories(data);
    c.make(data);
    // Taken after make has closed its store. The comparison below would also catch a lock file,
    // log or shared-memory file left behind by listing.
    const auto before = folderBytes(data);
    const ProgressListing listed = listProgress(data);
    EXPECT_EQ(listed.readable, c.readable);
    EXPECT_NE(listed.message.find(c.says), std::string::npos) << listed.message;
    EXPECT_NE(listed.message.find((data / "progress.db").string()), std::string::npos) << listed.message;
    EXPECT_EQ(folderBytes(data), before);
    if (c.readable) {
      EXPECT_EQ(listed.keys, (std::vector<std::pair<std::string, int32_t>>{{"LevelPlayed", 2}, {"coin_collect", 900}}));
    }
  }
  EXPECT_FALSE(listProgress(dir_ / "no such folder").readable);
  EXPECT_FALSE(fs::exists(dir_ / "no such folder"));
}

// Sets or clears an environment variable for one scope.
class EnvVar {
 public:
  // The old value is copied before the change, because setenv may invalidate the pointer getenv
  // returned. A null value unsets the variable, while \"\" sets it to empty, and the cases below
  // need both. The name is kept as a pointer and must outlive the object; the callers pass
  // literals.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // Empty when the variable was not set before, so the destructor unsets it again instead of
  // leaving it set to nothing.
  std::optional<std::string> old_;
};

TEST(ResolveDataDirStoreTest, PicksCommandLineThenXdgThenHome) {
  struct Case {
    std::optional<std::string> cli;
    const char* xdg;
    const char* home;
    fs::path expected;
  };
  // A path from the command line is taken as it stands, even a relative one, while the other two
  // get \"quorvel\" appended. An empty command line value counts as none, and an empty or relative
  // XDG_DATA_HOME is passed over for HOME.
  const Case cases[] = {
      {"/games/save", "/xdg", "/home/p", "/games/save"},
      {"rel/dir", nullptr, "/home/p", "rel/dir"},
      {std::nullopt, "/xdg", "/home/p", "/xdg/quorvel"},
      {std::nullopt, "", "/home/p", "/home/p/.local/share/quorvel"},
      {std::nullopt, "relative/xdg", "/home/p", "/home/p/.local/share/quorvel"},
      {std::nullopt, nullptr, "/home/p", "/home/p/.local/share/quorvel"},
      {"", nullptr, "/home/p", "/home/p/.local/share/quorvel"},
  };
  for (const Case& c : cases) {
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(resolveDataDir(c.cli), c.expected) << c.cli.value_or("(none)") << " " << (c.xdg ? c.xdg : "(unset)");
  }
  // With no command line value, XDG_DATA_HOME or HOME there is nothing to build a path from, and
  // that must throw rather than yield some default.
  EnvVar xdg("XDG_DATA_HOME", nullptr);
  EnvVar home("HOME", nullptr);
  EXPECT_THROW(resolveDataDir(std::nullopt), std::runtime_error);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The file's only fault is a value another tool stored with the table's checks switched off.
TEST_F(OpenProgressStoreTest, AValueOutOfRangeIsDroppedAloneAndListedAsStored) {
  // All three fit SQLite's 64-bit integers but not int32_t: far above 2147483647, one below
  // -2147483648, and the largest 64-bit value.
  const struct { const char* stored; } cases[] = {{"5000000000"}, {"-2147483649"}, {"9223372036854775807"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    const fs::path data = dir_ / c.stored;
    fs::create_directories(data);
    {
      SqliteStore s(data / "progress.db");
      s.writeAll(std::vector<StoreValue>{{"coin_collect", 900}, {"LevelPlayed", 3}, {"Player2", 1}, {"Sound", 0}});
    }
    rawExec(data / "progress.db", (std::string("PRAGMA ignore_check_constraints=1; UPDATE progress SET value = ") +
                                   c.stored + " WHERE key = 'coin_collect'")
                                      .c_str());

    const ProgressListing listed = listProgress(data);
    ASSERT_TRUE(listed.readable) << listed.message;
    // stored gives the values as text, so a number too large for int32_t appears exactly as the
    // file has it.
    EXPECT_EQ(listed.stored, (std::vector<std::pair<std::string, std::string>>{
                                 {"LevelPlayed", "3"}, {"Player2", "1"}, {"Sound", "0"}, {"coin_collect", c.stored}}));
    EXPECT_NE(listed.message.find("coin_collect is not a value the game keeps"), std::string::npos) << listed.message;

    auto opened = openProgressStore(data);
    // One bad row must not cost the others: the outcome is Opened, not Recovered, and of four keys
    // three are kept.
    ASSERT_EQ(opened.outcome, StoreOpenOutcome::Opened) << opened.message;
    EXPECT_EQ(opened.dropped, (std::vector<std::pair<std::string, std::string>>{{"coin_collect", c.stored}}));
    EXPECT_NE(opened.message.find("the other 3 keys are kept"), std::string::npos) << opened.message;
    EXPECT_FALSE(opened.store->has("coin_collect"));
    EXPECT_EQ(opened.store->read("LevelPlayed"), 3);
    EXPECT_EQ(opened.store->read("Player2"), 1);
    // The game's next balance replaces the bad row, and the file is whole again.
    opened.store->write("coin_collect", 300);
    opened.store.reset();
    // The temporary result closes its store at the end of this statement, before the listing below
    // reads the folder.
    EXPECT_EQ(openProgressStore(data).dropped.size(), 0u);
    EXPECT_EQ(listProgress(data).keys,
              (std::vector<StoreValue>{{"LevelPlayed", 3}, {"Player2", 1}, {"Sound", 0}, {"coin_collect", 300}}));
  }
  EXPECT_TRUE(std::none_of(fs::recursive_directory_iterator(dir_), fs::recursive_directory_iterator(),
                           [](const fs::directory_entry& e) { return isDatedAsideName(e.path().filename()); }));
}

// A game that stopped without closing its store leaves its last writes in the log: they are read,
// from a copy, and not a byte of the folder changes.
TEST_F(OpenProgressStoreTest, ReadingWithoutTheLockSeesTheLogAndChangesNoFile) {
  ASSERT_EQ(inChild([&] {
              auto opened = openProgressStore(dir_);
              opened.store->writeAll(std::vector<StoreValue>{{"coin_collect", 900}, {"LevelPlayed", 3}});
              _exit(0);  // no close, no checkpoint
              // Not reached, but it gives the lambda the int return type that inChild's parameter
              // asks for.
              return 0;
            }),
            0);
  // Makes sure the case is the intended one: without a log that holds something, the listing below
  // would prove nothing about reading it.
  ASSERT_GT(fs::file_size(dir_ / "progress.db-wal"), 0u);
  const auto before = folderBytes(dir_);
  const ProgressListing listed = listProgress(dir_);
  EXPECT_EQ(listed.keys, (std::vector<StoreValue>{{"LevelPlayed", 3}, {"coin_collect", 900}})) << listed.message;
  EXPECT_EQ(folderBytes(dir_), before);

  // A second game beside a running one plays on what is stored, and writes nothing there.
  auto first = openProgressStore(dir_);
  first.store->write("Sound", 1);
  auto second = openProgressStore(dir_);
  EXPECT_EQ(second.outcome, StoreOpenOutcome::MemoryOnly);
  EXPECT_EQ(second.store->read("coin_collect"), 900) << second.message;
  // Sound was written by the first game moments ago and that game is still open, so the second
  // one's starting values include what a running game has just saved.
  EXPECT_EQ(second.store->read("Sound"), 1) << second.message;
  second.store->write("coin_collect", 0);
  EXPECT_EQ(first.store->read("coin_collect"), 900);
}

// A file size limit stands in for a full disk: the store's files may not grow past what they are.
TEST_F(OpenProgressStoreTest, ADiskThatRefusesWritesShowsTheStoredProgressAndSavesOnceItTakesThemAgain) {
  {
    SqliteStore s(file());
    s.writeAll(std::vector<StoreValue>{{"coin_collect", 900}, {"LevelPlayed", 3}});
  }
  // Closing has emptied the log into the main file and removed it. The size taken as the limit
  // below is thus that of a file holding all the progress.
  ASSERT_FALSE(fs::exists(dir_ / "progress.db-wal"));
  const int code = inChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    // The soft limit alone is lowered. The hard limit stays, so the child may raise the soft one
    // again later; a lowered hard limit could not be undone without privileges.
    const rlim_t open = limit.rlim_cur;
    limit.rlim_cur = fs::file_size(file());
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    auto opened = openProgressStore(dir_);
    if (opened.outcome != StoreOpenOutcome::MemoryOnly) return 11;
    GuardedStore store(std::move(opened.store));
    int told = 0, recovered = 0;
    store.onFailure = [&](const std::string&) { ++told; };
    store.onRecovered = [&] { ++recovered; };
    if (store.read("coin_collect") != 900 || store.read("LevelPlayed") != 3) return 12;  // never shown as less
    {
      StoreOperation finish(store);
      store.write("coin_collect", 1200);
      store.write("LevelPlayed", 4);
    }
    store.write("Sound", 0);
    // Three writes have failed to reach the disk by now, yet the player is told once. flushPending
    // still reports failure, and reads give the new 1200, not the stored 900.
    if (told != 1 || store.flushPending() || store.read("coin_collect") != 1200) return 13;
    limit.rlim_cur = open;  // space comes back
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 14;
    // One flush after space returns must save everything, announce the recovery once and add no
    // further failure notice.
    if (!store.flushPending() || recovered != 1 || told != 1) return 15;
    return 0;
  });
  EXPECT_EQ(code, 0);
  // Read by the parent from the file after the child has ended, so the values held back in memory,
  // Sound included, did reach the disk.
  EXPECT_EQ(listProgress(dir_).keys,
            (std::vector<StoreValue>{{"LevelPlayed", 4}, {"Sound", 0}, {"coin_collect", 1200}}));
}

}  // namespace
}  // namespace engine
