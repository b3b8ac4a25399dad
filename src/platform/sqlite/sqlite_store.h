// The desktop progress store: one SQLite file in the player's data folder, every write on disk
// before it returns, and a recovery path for files that cannot be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/store.h"

// Kept opaque so that including this header never pulls SQLite into the rest of the game.
struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Why a store file could not be opened. Unreadable files are not a store (garbage, truncated,
/// wrong schema) and may be moved aside; unavailable ones (no permission, locked, no space) are
/// left alone because the file itself may be fine.
class StoreOpenError : public std::runtime_error {
 public:
  enum class Kind { Unreadable, Unavailable };
  StoreOpenError(Kind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
  /// Whether the file is damaged or merely out of reach.
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

/// Holds `progress.lock` in a data folder for as long as it lives: one running game per folder.
class DataDirLock {
 public:
  /// Takes the lock, or returns null with `why` set when another process holds it or it cannot be made.
  static std::shared_ptr<DataDirLock> acquire(const std::filesystem::path& dataDir, std::string& why);
  ~DataDirLock();
  DataDirLock(const DataDirLock&) = delete;
  DataDirLock& operator=(const DataDirLock&) = delete;

 private:
  explicit DataDirLock(int fd) : fd_(fd) {}
  int fd_;
};

/// A store in one SQLite file. Opening checks the file and its schema (creating both when the
/// file is new or empty); a read or write that SQLite fails throws std::runtime_error, so a
/// write never reports success it did not have. Several instances may share one file: a
/// writer waits for another's lock instead of failing.
class SqliteStore final : public Store {
 public:
  /// How long a write waits for another instance holding the file's lock before it fails.
  static constexpr int kBusyTimeoutMs = 10000;
  /// Pages the write-ahead log may hold before they are copied back into the file.
  static constexpr int kCheckpointPages = 4;
  /// Bytes the log is cut back to after it was copied back.
  static constexpr int kJournalLimitBytes = 32 * 1024;

  /// ReadOnly reads the file with its log; FileOnly reads the file alone, ignoring any log.
  enum class Access { ReadWrite, ReadOnly, FileOnly };

  /// Opens or creates `file`, whose values live in `table`; throws StoreOpenError when it is not a
  /// usable store. ReadOnly opens only an existing file and throws on every write; it changes
  /// nothing in or beside a file whose log holds nothing (see readStoreCopy for one that does).
  explicit SqliteStore(const std::filesystem::path& file, Access access = Access::ReadWrite,
                       std::string table = "progress");
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int32_t read(std::string_view key) override;
  void write(std::string_view key, int32_t value) override;
  bool has(std::string_view key) override;
  std::vector<StoreValue> all() override;
  /// One transaction: a process killed at any moment leaves all of `values` stored or none.
  void writeAll(std::span<const StoreValue> values) override;
  void remove(std::string_view key) override;

  /// The file this store lives in.
  const std::filesystem::path& file() const { return file_; }
  /// Rows another tool stored against the table's rules (not a 32-bit integer), as stored: they
  /// read as never written, the other keys stay.
  const std::vector<std::pair<std::string, std::string>>& invalidValues() const { return invalid_; }
  /// Whether the file was created (or found empty) by this open rather than holding a store already.
  bool createdFresh() const { return createdFresh_; }
  /// Keeps `lock` as long as this store lives.
  void holdLock(std::shared_ptr<DataDirLock> lock) { lock_ = std::move(lock); }

 private:
  [[noreturn]] void fail(const std::string& action, int rc) const;

  std::filesystem::path file_;
  std::string table_;
  std::vector<std::pair<std::string, std::string>> invalid_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* read_ = nullptr;
  sqlite3_stmt* write_ = nullptr;
  sqlite3_stmt* has_ = nullptr;
  sqlite3_stmt* all_ = nullptr;
  sqlite3_stmt* remove_ = nullptr;
  bool createdFresh_ = false;
  std::shared_ptr<DataDirLock> lock_;  // released after the file is closed
};

/// What opening the progress store came to.
enum class StoreOpenOutcome {
  Opened,      ///< an existing store was read
  Created,     ///< no store existed; a new one was started
  Recovered,   ///< the file was unreadable, was moved aside, and a new store was started
  MemoryOnly,  ///< no file could be used; progress lives in memory for this session only
};

/// The progress store together with one line for the debug log saying what happened.
struct OpenStoreResult {
  std::unique_ptr<Store> store;  ///< never null
  StoreOpenOutcome outcome = StoreOpenOutcome::Opened;
  std::string message;                              ///< one human-readable line, always set
  std::optional<std::filesystem::path> movedAside;  ///< where an unreadable file was put
  /// Keys another tool stored against the store's rules, with the value as stored: dropped alone.
  std::vector<std::pair<std::string, std::string>> dropped;
};

/// Every valid key of a store file, read without making or changing any file in its folder: a log
/// that holds changes is read from a copy in a temporary folder, or, where none can be made, left
/// out (`note` says so). Throws StoreOpenError when the file is no readable store.
struct StoreCopy {
  std::vector<StoreValue> values;
  std::vector<std::pair<std::string, std::string>> invalid;  ///< rows against the rules, as stored
  std::string note;                                          ///< what could not be read, if anything
};
StoreCopy readStoreCopy(const std::filesystem::path& file, const std::string& table);

/// The stores of a data folder: `progress.db`, `preferences.db` and `records.db`.
struct DataFolderStores {
  OpenStoreResult progress;
  OpenStoreResult preferences;
  OpenStoreResult records;
};

/// Opens `dataDir/progress.db`, `preferences.db` and `records.db`, creating the folder when missing. An unreadable file
/// is renamed to `progress.db.unreadable-YYYYMMDD-HHMMSS` beside it (its -wal and -shm with it), never deleted, and a
/// fresh store is started. A store file that is a symbolic link is never followed, and gives a memory-only store. A
/// file that can be read but not written (a read-only one, a full disk, a folder whose lock another running game holds)
/// gives a memory-only store holding a copy of its keys. A value another tool stored against the rules is dropped alone
/// (`dropped`). Never throws for a bad or missing file.
DataFolderStores openDataFolder(const std::filesystem::path& dataDir);
/// The progress half of openDataFolder.
OpenStoreResult openProgressStore(const std::filesystem::path& dataDir);

/// What `--show-progress` found: the keys of `dataDir/progress.db`, read without changing
/// anything, or why there are none.
struct ProgressListing {
  bool readable = false;                                    ///< a store file was found and read
  std::vector<std::pair<std::string, int32_t>> keys;        ///< the values the game reads
  std::vector<std::pair<std::string, std::string>> stored;  ///< every row, its value as stored
  std::string message;                                      ///< where it looked and what it found, one line
};
ProgressListing listProgress(const std::filesystem::path& dataDir);

/// The folder that holds the player's data: the `--data-dir` value when given, else
/// `$XDG_DATA_HOME/quorvel` when that is an absolute path, else `$HOME/.local/share/quorvel`.
/// Throws std::runtime_error when none of these can be found.
std::filesystem::path resolveDataDir(const std::optional<std::string>& cliDataDir);

}  // namespace engine
