// The desktop opener gets the address as one argument, never through a shell.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/window/url_opener.h"

namespace {

namespace fs = std::filesystem;

class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folders.
    dir_ = fs::temp_directory_path() / ("quorvel-opener-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    // A stand-in opener that writes its arguments, one a line.
    program_ = (dir_ / "opener").string();
    // The quoted "$@" keeps each argument whole, so spaces inside an address do not split it. The
    // temporary stream closes at the end of this statement, leaving the script complete before it
    // is run.
    std::ofstream(program_) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                            << (dir_ / "args").string() << "\"\n";
    chmod(program_.c_str(), 0755);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Polls for up to 200 * 10 ms = 2 s. The shell creates the file before the loop fills it, so its
  // existence is not enough: wait then blocks until this process has no children left. If the file
  // never appears, the result is an empty string.
  std::string args() {
    for (int i = 0; i < 200 && !fs::exists(dir_ / "args"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    while (wait(nullptr) > 0) {
    }
    std::ifstream in(dir_ / "args");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::string program_;
};

TEST_F(Opener, PassesTheAddressAsOneArgumentWithNothingRun) {
  // Spaces, a semicolon, substitutions and quotes would each change the outcome if a shell parsed
  // the address; the touch would leave a file behind.
  const std::string url = "https://example.test/a?b=1&c=2;touch " + (dir_ / "pwned").string() + " $(id) `id` 'q\"";
  std::string error;
  ASSERT_TRUE(window::openUrl(url, error, program_.c_str())) << error;
  EXPECT_EQ(args(), url + "\n");
  EXPECT_FALSE(fs::exists(dir_ / "pwned"));
}

TEST_F(Opener, RefusesWhatIsNotAWebAddress) {
  // The last entry starts like a web address, so a check of the prefix alone would let its newline
  // through.
  for (const char* bad : {"file:///etc/passwd", "--help", "javascript:alert(1)", "", "https://x.test/\nrm -rf /"}) {
    std::string error;
    EXPECT_FALSE(window::openUrl(bad, error, program_.c_str())) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
  EXPECT_FALSE(fs::exists(dir_ / "args"));
}

TEST_F(Opener, SaysWhenTheOpenerCannotStart) {
  std::string error;
  EXPECT_FALSE(window::openUrl("https://example.test/", error, "/nonexistent/opener"));
  EXPECT_NE(error.find("cannot start"), std::string::npos) << error;
}

TEST_F(Opener, OpensTheGamesOwnPagesAndNoOtherFile) {
  const fs::path pages = dir_ / "content";
  // The subfolder must exist both for the folder case and for the path that goes through it and
  // back.
  fs::create_directories(pages / "sub");
  std::ofstream(pages / "privacy.html") << "<title>Privacy</title>";
  std::ofstream(dir_ / "outside.html") << "x";
  const std::string root = "file://" + pages.string();
  struct Case {
    std::string url;
    bool opens;
  };
  const Case cases[] = {
      {root + "/privacy.html", true},
      {root + "/sub/../privacy.html", true},
      {root + "/missing.html", false},
      {root + "/sub", false},              // a folder, not a page
      {root + "/../outside.html", false},  // beside the pages, not among them
      {"file://" + dir_.string() + "/outside.html", false},
      {"file:///etc/passwd", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Without this, args() would find the previous case's file at once and could return the old
    // address.
    fs::remove(dir_ / "args");
    std::string error;
    EXPECT_EQ(window::openUrl(c.url, error, program_.c_str(), root), c.opens) << error;
    if (c.opens) {
      // The address arrives as it was given, with its ".." still in place.
      EXPECT_EQ(args(), c.url + "\n");
    } else {
      EXPECT_FALSE(error.empty());
    }
  }
  // Without the pages' folder no file address opens at all.
  std::string error;
  EXPECT_FALSE(window::openUrl(root + "/privacy.html", error, program_.c_str()));
}

}  // namespace
