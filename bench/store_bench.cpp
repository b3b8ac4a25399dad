// One durable progress write (and one read) through our store, beside the same operation done on
// SQLite directly with the same pragmas and a prepared statement: the gap is our overhead.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/sqlite/sqlite_store.h"

namespace {
namespace fs = std::filesystem;

// On the real disk, not in memory: the sync on every commit is what a write costs.
struct TempDir {
  // mkdtemp overwrites the six X's in place, so it needs the string's writable buffer, and `path`
  // is taken only after the call.
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "quorvel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path = pattern;
  }
  // Callers declare the directory before the database, so the database is destroyed first and its
  // file is closed by the time the tree is removed.
  ~TempDir() { fs::remove_all(path); }
  fs::path path;
};

constexpr const char* kKey = "coin_collect";

// The hand-written equivalent of the store: same table, pragmas and statements.
struct RawDb {
  // Needs a file without a `progress` table, since the CREATE has no IF NOT EXISTS. The table must
  // exist before the two prepares, which compile against it.
  explicit RawDb(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_busy_timeout(db, 10000);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
                 "CREATE TABLE progress(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL "
                 "CHECK (value BETWEEN -2147483648 AND 2147483647)) WITHOUT ROWID, STRICT",
                 nullptr, nullptr, nullptr);
    // With one key throughout, the first step inserts the row and every later one takes the
    // conflict branch and updates it.
    sqlite3_prepare_v3(db,
                       "INSERT INTO progress(key, value) VALUES (?1, ?2) "
                       "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                       -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
    sqlite3_prepare_v3(db, "SELECT value FROM progress WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &select,
                       nullptr);
  }
  // Statements go before the connection: sqlite3_close_v2 would otherwise keep it open until the
  // last one is finalized.
  ~RawDb() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(select);
    sqlite3_close_v2(db);
  }
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* select = nullptr;
};

void BM_StoreWriteDurable(benchmark::State& state) {
  TempDir dir;
  engine::SqliteStore store(dir.path / "progress.db");
  int32_t value = 0;
  // Counts 1, 2, 3 and so on, so each write changes the stored value.
  for (auto _ : state) store.write(kKey, ++value);
  state.SetItemsProcessed(state.iterations());
}
// Wall time, because waiting for the disk to sync uses hardly any CPU time.
BENCHMARK(BM_StoreWriteDurable)->UseRealTime();

void BM_RawSqliteWriteDurable(benchmark::State& state) {
  TempDir dir;
  RawDb raw(dir.path / "progress.db");
  int32_t value = 0;
  for (auto _ : state) {
    // SQLITE_STATIC lets SQLite use the key without copying it, which holds because the literal
    // outlives the statement.
    sqlite3_bind_text(raw.upsert, 1, kKey, -1, SQLITE_STATIC);
    sqlite3_bind_int(raw.upsert, 2, ++value);
    if (sqlite3_step(raw.upsert) != SQLITE_DONE) state.SkipWithError(sqlite3_errmsg(raw.db));
    // A stepped statement must be reset before it can be bound again in the next pass.
    sqlite3_reset(raw.upsert);
    sqlite3_clear_bindings(raw.upsert);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteWriteDurable)->UseRealTime();

void BM_StoreRead(benchmark::State& state) {
  TempDir dir;
  engine::SqliteStore store(dir.path / "progress.db");
  store.write(kKey, 300);
  for (auto _ : state) benchmark::DoNotOptimize(store.read(kKey));
}
BENCHMARK(BM_StoreRead);

void BM_RawSqliteRead(benchmark::State& state) {
  TempDir dir;
  RawDb raw(dir.path / "progress.db");
  // The key here must equal `kKey`, or the select finds no row and the benchmark is skipped with
  // an error.
  sqlite3_exec(raw.db, "INSERT INTO progress VALUES ('coin_collect', 300)", nullptr, nullptr, nullptr);
  for (auto _ : state) {
    sqlite3_bind_text(raw.select, 1, kKey, -1, SQLITE_STATIC);
    if (sqlite3_step(raw.select) != SQLITE_ROW) state.SkipWithError(sqlite3_errmsg(raw.db));
    // Read before the reset, which ends the current row.
    benchmark::DoNotOptimize(sqlite3_column_int(raw.select, 0));
    sqlite3_reset(raw.select);
    sqlite3_clear_bindings(raw.select);
  }
}
BENCHMARK(BM_RawSqliteRead);

}  // namespace
