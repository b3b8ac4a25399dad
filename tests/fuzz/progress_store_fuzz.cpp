// A progress.db of any bytes: the store opens it, moves it aside or falls back to memory, and its
// values can then be listed, read and written.
#include <filesystem>

#include "fuzz_input.h"
#include "platform/sqlite/sqlite_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto dir = fuzz::scratchDir() / "data";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  fuzz::inputFile(data, size, "data/progress.db");
  auto opened = engine::openProgressStore(dir);
  for (const auto& [key, value] : opened.store->all()) {
    if (opened.store->read(key) != value || !opened.store->has(key)) __builtin_trap();
  }
  opened.store->write("coin_collect", 7);
  if (opened.store->read("coin_collect") != 7) __builtin_trap();
  return 0;
}
