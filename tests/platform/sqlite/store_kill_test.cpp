// The store killed mid-write: a child process makes the game's coin, purchase and level writes and
// reports each before and after it; the parent kills it at a random moment and checks that every
// write reported done is on disk and the file still opens.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "platform/sqlite/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

enum Key : uint8_t { kCoins, kPlayer2, kPlayer3, kLevelPlayed, kLevelNumber, kKeyCount };
const char* const kNames[kKeyCount] = {"coin_collect", "Player2", "Player3", "LevelPlayed", "levelNumber"};

struct Record {
  uint8_t done;  // 0: about to write, 1: the write returned
  uint8_t key;
  int32_t value;
};

// The child: the game's write pattern, forever. Each record is one pipe write, which is atomic.
[[noreturn]] void writeProgress(const fs::path& file, int out, unsigned seed) {
  try {
    engine::SqliteStore store(file);
    std::mt19937 rng(seed);
    auto put = [&](Key k, int32_t v) {
      Record r{0, k, v};
      if (::write(out, &r, sizeof r) != sizeof r) _exit(3);
      store.write(kNames[k], v);
      r.done = 1;
      if (::write(out, &r, sizeof r) != sizeof r) _exit(3);
    };
    for (;;) {
      switch (rng() % 3) {
        case 0:  // coins earned at a finish
          put(kCoins, store.read(kNames[kCoins]) + 25);
          break;
        case 1: {  // a train bought: the price off the balance, then the train owned
          const Key train = rng() % 2 ? kPlayer2 : kPlayer3;
          put(kCoins, store.read(kNames[kCoins]) - 100);
          put(train, 1);
          break;
        }
        default:  // a level opened
          put(kLevelPlayed, store.read(kNames[kLevelPlayed]) + 1);
          put(kLevelNumber, store.read(kNames[kLevelPlayed]));
          break;
      }
    }
  } catch (...) {
    _exit(2);
  }
}

bool readRecord(int fd, Record& r, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, timeoutMs) <= 0) return false;
  return ::read(fd, &r, sizeof r) == static_cast<ssize_t>(sizeof r);
}

TEST(StoreKillTest, KillsDuringProgressWritesLoseNoFinishedWrite) {
  const fs::path dir = fs::temp_directory_path() / ("quorvel-kill-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "progress.db";
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);

  std::map<uint8_t, int32_t> done;  // what each key must read: the last write reported done
  int kills = 0, midWrite = 0;
  for (; kills < 300; ++kills) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      writeProgress(file, fds[1], static_cast<unsigned>(rng()));
    }
    ::close(fds[1]);

    // Let it finish a random number of writes, then kill it a random few microseconds later.
    const int waitFor = static_cast<int>(rng() % 12);
    bool inWrite = false;  // a write was begun and not reported done
    Record pending{};
    auto take = [&](const Record& r) {
      if (r.done) done[r.key] = r.value;
      inWrite = !r.done;
      pending = r;
    };
    Record r{};
    for (int finished = 0; finished < waitFor && readRecord(fds[0], r, 5000);) {
      take(r);
      finished += r.done;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(rng() % 3000));
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, exit " << WEXITSTATUS(status);
    while (readRecord(fds[0], r, 0)) take(r);
    ::close(fds[0]);
    midWrite += inWrite;

    std::optional<engine::SqliteStore> store;
    try {
      store.emplace(file);
    } catch (const engine::StoreOpenError& e) {
      FAIL() << "after kill " << kills << ": " << e.what();
    }
    for (uint8_t k = 0; k < kKeyCount; ++k) {
      const int32_t now = store->read(kNames[k]);
      const auto it = done.find(k);
      const int32_t before = it == done.end() ? 0 : it->second;
      if (inWrite && pending.key == k && now == pending.value) {
        done[k] = now;  // the write cut short had landed
        continue;
      }
      ASSERT_EQ(now, before) << kNames[k] << " after kill " << kills;
    }
  }
  EXPECT_EQ(kills, 300);
  EXPECT_GT(midWrite, 30) << "too few kills fell inside a write to say much";
  fs::remove_all(dir);
}

}  // namespace
