// Kills a child process at random moments while it runs player operations on a store file, and
// checks what the file holds after each kill.
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

namespace killtest {

struct Tally {
  int killed = 0;    // trials whose child was killed before it was done
  int finished = 0;  // trials whose child ran to its end first
};

/// Runs children of this process until `kills` of them were killed before they were done (or five
/// times as many trials ran). Each calls `operations(ready)`, which calls `ready()` just before its
/// first operation; the child is killed with SIGKILL at a random moment within the operations'
/// usual length after that. `prepare` runs before each trial, `check` after it.
inline Tally killDuringOperations(int kills, unsigned seed, const std::function<void()>& prepare,
                                  const std::function<void(const std::function<void()>& ready)>& operations,
                                  const std::function<void(int trial)>& check) {
  std::chrono::steady_clock::time_point readyAt;
  auto runChild = [&]() -> pid_t {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int out = fds[1];
      try {
        operations([out] {
          const char c = 'r';
          (void)!write(out, &c, 1);
        });
      } catch (...) {
        _exit(3);
      }
      _exit(0);
    }
    close(fds[1]);
    char c = 0;
    const bool ready = read(fds[0], &c, 1) == 1;
    close(fds[0]);
    readyAt = std::chrono::steady_clock::now();
    if (!ready) {
      int status = 0;
      waitpid(pid, &status, 0);
      ADD_FAILURE() << "the child stopped before its operations began";
      return -1;
    }
    return pid;
  };

  // One run to its end measures how long the operations take, so that the kills spread over them.
  prepare();
  const pid_t probe = runChild();
  int status = 0;
  if (probe > 0) waitpid(probe, &status, 0);
  const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - readyAt);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the operations fail even without a kill";
  check(-1);

  // The machine may run slower or faster than during that run: a child that was done before its
  // kill shortens the span the kills are drawn from, a killed one lengthens it a little.
  std::mt19937 random(seed);
  double bound = static_cast<double>(span.count()) + 1;
  Tally tally;
  for (int t = 0; tally.killed < kills && t < 5 * kills && !::testing::Test::HasFatalFailure(); ++t) {
    prepare();
    const pid_t pid = runChild();
    if (pid <= 0) break;
    std::this_thread::sleep_for(
        std::chrono::microseconds(static_cast<long>(std::uniform_real_distribution<double>(0, bound)(random))));
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    if (WIFSIGNALED(status)) {
      ++tally.killed;
      bound *= 1.02;
    } else {
      ++tally.finished;
      bound *= 0.85;
    }
    check(t);
  }
  return tally;
}

}  // namespace killtest
