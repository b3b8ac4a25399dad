// The SQLite progress store, the factory that opens it in the data folder (moving unreadable
// files aside), and where that folder is.
#include "platform/sqlite/sqlite_store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kSchemaVersion = 1;
// "QRVL": marks the file as ours, so another program's SQLite file is not mistaken for progress.
constexpr int kApplicationId = 0x5152564C;
// STRICT and the CHECK keep every stored value a 32-bit integer, whoever wrote the row.
std::string createSql(const std::string& table) {
  return "CREATE TABLE " + table +
         "(key TEXT PRIMARY KEY NOT NULL, "
         "value INTEGER NOT NULL CHECK (value BETWEEN -2147483648 AND 2147483647)) WITHOUT ROWID, STRICT";
}
// Another tool may still have stored a value the game does not keep (checks switched off): such a
// row reads as never stored, and the keys beside it stay.
constexpr const char* kValid = "typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647";

struct Statements {
  std::string read, has, write, all, remove, invalid;
};
Statements statementsFor(const std::string& t) {
  return {"SELECT value FROM " + t + " WHERE key = ?1 AND " + kValid,
          "SELECT 1 FROM " + t + " WHERE key = ?1 AND " + kValid,
          "INSERT INTO " + t + "(key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value",
          "SELECT key, value FROM " + t + " WHERE " + kValid + " ORDER BY key",
          "DELETE FROM " + t + " WHERE key = ?1",
          "SELECT key, CAST(value AS TEXT) FROM " + t + " WHERE NOT (" + kValid + ") ORDER BY key"};
}

// The checker's lines that speak of a value another tool stored against the table's rules, not of a
// damaged file: those rows are set aside one by one instead.
bool isBadValueLine(const std::string& line, const std::string& table) {
  return line == "CHECK constraint failed in " + table || line.starts_with("non-INTEGER value in " + table + ".") ||
         line.starts_with("NULL value in " + table + ".");
}

bool isDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// A statement left stepped keeps a read snapshot open, which would hide other instances'
// writes and hold back checkpoints: every use ends in a reset.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void bindKey(sqlite3_stmt* stmt, std::string_view key) {
  if (key.size() > static_cast<size_t>(INT_MAX)) throw std::length_error("progress store: key too long");
  // An empty view may have no data pointer, and a null pointer would bind SQL NULL, not "".
  sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

fs::path withSuffix(const fs::path& p, const std::string& suffix) {
  fs::path out = p;
  out += suffix;
  return out;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Whether a log beside `file` may hold changes the file does not have yet (an empty one holds none).
bool logHoldsChanges(const fs::path& file) {
  for (const char* side : {"-wal", "-journal"}) {
    std::error_code ec;
    const fs::path log = withSuffix(file, side);
    if (!present(log)) continue;
    const auto size = fs::file_size(log, ec);
    if (ec || size > 0) return true;
  }
  return false;
}

// A path as an SQLite file: URI, with the characters that URIs give a meaning escaped.
std::string fileUri(const fs::path& file) {
  std::string out = "file:";
  for (const char c : file.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      out += buf;
    } else {
      out += c;
    }
  }
  return out;
}

// Runs the statements used while opening; failures become StoreOpenError naming the file.
class Opener {
 public:
  Opener(sqlite3* db, const fs::path& file) : db_(db), file_(&file) {}

  [[noreturn]] void unreadable(const std::string& reason) const {
    throw StoreOpenError(StoreOpenError::Kind::Unreadable, file_->string() + " cannot be read: " + reason);
  }
  [[noreturn]] void unavailable(const std::string& reason) const {
    throw StoreOpenError(StoreOpenError::Kind::Unavailable, file_->string() + " cannot be used: " + reason);
  }
  [[noreturn]] void failed(int rc) const {
    const std::string reason = sqlite3_errmsg(db_);
    if (isDamage(rc)) unreadable(reason);
    unavailable(reason);
  }

  void exec(const char* sql) const {
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) failed(rc);
  }

  // Every row of a query as text columns, or the error code.
  int tryRows(const char* sql, std::vector<std::vector<std::string>>& out) const {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      auto& row = out.emplace_back();
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
        row.emplace_back(text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))) : "");
      }
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  std::vector<std::vector<std::string>> rows(const char* sql) const {
    std::vector<std::vector<std::string>> out;
    if (const int rc = tryRows(sql, out); rc != SQLITE_OK) failed(rc);
    return out;
  }

  // Switching a file into WAL needs it to itself, and SQLite answers "busy" at once instead of
  // waiting: two games starting together on a new file retry here, up to the busy timeout.
  std::string switchToWal() const {
    constexpr int kRetryMs = 5;
    for (int waited = 0;; waited += kRetryMs) {
      std::vector<std::vector<std::string>> out;
      const int rc = tryRows("PRAGMA journal_mode=WAL", out);
      if (rc == SQLITE_OK) return out.empty() || out[0].empty() ? std::string() : out[0][0];
      if ((rc & 0xff) != SQLITE_BUSY || waited >= SqliteStore::kBusyTimeoutMs) failed(rc);
      sqlite3_sleep(kRetryMs);
    }
  }

  std::string text(const char* sql) const {
    auto r = rows(sql);
    return r.empty() || r[0].empty() ? std::string() : r[0][0];
  }

  long number(const char* sql) const { return std::strtol(text(sql).c_str(), nullptr, 10); }

  sqlite3_stmt* prepare(const char* sql) const {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr);
    if (rc != SQLITE_OK) failed(rc);
    return stmt;
  }

 private:
  sqlite3* db_;
  const fs::path* file_;
};

}  // namespace

SqliteStore::SqliteStore(const fs::path& file, Access access, std::string table)
    : file_(file), table_(std::move(table)) {
  const bool readOnly = access != Access::ReadWrite;
  const std::string create = createSql(table_);
  const Statements sql = statementsFor(table_);
  Opener op(db_, file_);
  // A file SQLite may only read would be opened read-only and every write would fail; worse,
  // the -shm it made would inherit the file's mode and keep the store read-only after the
  // player fixed the file. Checked before SQLite touches anything.
  if (!readOnly && present(file) && ::access(file.c_str(), W_OK) != 0) {
    const std::string why = std::strerror(errno);
    throw StoreOpenError(StoreOpenError::Kind::Unavailable,
                         file.string() + " cannot be used: the file cannot be written (" + why + ")");
  }
  int flags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW;
  std::string name = file.string();
  if (readOnly) {
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    // Without a log that holds something the file alone has every value, and an immutable read
    // makes and changes no file beside it.
    const bool immutable = access == Access::FileOnly || !logHoldsChanges(file);
    name = fileUri(file) + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
  } else {
    flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  }
  const int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  op = Opener(db_, file_);
  try {
    if (rc != SQLITE_OK) op.failed(rc);
    if (!readOnly && sqlite3_db_readonly(db_, "main") == 1) op.unavailable("the file can only be read here");
    // A second running game on the same file waits for the lock rather than failing.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Everything is checked before anything is written, so a file found unreadable is moved
    // aside exactly as it was. Garbage fails here already, at the first read of the header. The full
    // check, not the quick one: a key out of order reads as never stored, and only it sees that.
    // A value stored against the table's rules is no damage to the file: only that key is dropped.
    const auto check = op.rows("PRAGMA integrity_check");
    std::string damage;
    for (const auto& row : check) {
      const std::string line = row.empty() ? std::string() : row[0];
      if (line == "ok" || isBadValueLine(line, table_)) continue;
      damage = line.empty() ? std::string("no result") : line;
      break;
    }
    if (check.empty()) damage = "no result";
    if (!damage.empty()) op.unreadable("damaged (" + damage + ")");
    // Returns whether the file is still empty and needs the table; throws when it is not ours.
    auto needsTable = [&] {
      const long appId = op.number("PRAGMA application_id");
      const long version = op.number("PRAGMA user_version");
      const auto objects = op.rows("SELECT type, name, sql FROM sqlite_schema ORDER BY name");
      if (objects.empty() && appId == 0 && version == 0) return true;
      if (appId != kApplicationId) op.unreadable("it is not a " + table_ + " file of this game");
      if (version != kSchemaVersion) {
        op.unreadable("its " + table_ + " format is version " + std::to_string(version) + ", this game reads version " +
                      std::to_string(kSchemaVersion));
      }
      if (objects.size() != 1 || objects[0] != std::vector<std::string>{"table", table_, create}) {
        op.unreadable("its tables are not the " + table_ + " table this game writes");
      }
      return false;
    };
    op.exec("BEGIN");
    const bool empty = needsTable();
    if (!empty) {
      for (auto& row : op.rows(sql.invalid.c_str()))
        if (row.size() == 2) invalid_.emplace_back(std::move(row[0]), std::move(row[1]));
    }
    op.exec("COMMIT");
    if (readOnly) {
      // An empty file holds no keys; the statements need the table, so there are none.
      if (!empty) {
        read_ = op.prepare(sql.read.c_str());
        has_ = op.prepare(sql.has.c_str());
        all_ = op.prepare(sql.all.c_str());
      }
      return;
    }

    const std::string mode = op.switchToWal();
    if (mode != "wal") op.unavailable("the write-ahead log cannot be used here (journal mode \"" + mode + "\")");
    // FULL syncs the log on every commit: a write has reached the disk when it returns.
    op.exec("PRAGMA synchronous=FULL");
    // A log of a few pages, copied back into the file often and cut back to its limit: a long run
    // keeps the files a few tens of KB, and the space the log keeps is reused on a full disk.
    op.exec(("PRAGMA wal_autocheckpoint=" + std::to_string(kCheckpointPages)).c_str());
    op.exec(("PRAGMA journal_size_limit=" + std::to_string(kJournalLimitBytes)).c_str());

    if (empty) {
      // Immediate, and checked again inside: another game starting on the same new file may
      // have created the table since.
      op.exec("BEGIN IMMEDIATE");
      if (needsTable()) {
        op.exec(create.c_str());
        op.exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        op.exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        createdFresh_ = true;
      }
      op.exec("COMMIT");
    }

    read_ = op.prepare(sql.read.c_str());
    write_ = op.prepare(sql.write.c_str());
    remove_ = op.prepare(sql.remove.c_str());
    has_ = op.prepare(sql.has.c_str());
    all_ = op.prepare(sql.all.c_str());
  } catch (...) {
    // A damaged file is left exactly as found, its log included, for whoever looks at it later.
    if (db_) sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    for (sqlite3_stmt* s : {read_, write_, has_, all_, remove_}) sqlite3_finalize(s);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw;
  }
}

SqliteStore::~SqliteStore() {
  for (sqlite3_stmt* s : {read_, write_, has_, all_, remove_}) sqlite3_finalize(s);
  sqlite3_close_v2(db_);
  lock_.reset();  // only once the file is closed may another game take it
}

void SqliteStore::fail(const std::string& action, int rc) const {
  std::string what = table_ + " store: " + action + " failed in " + file_.string() + ": " + sqlite3_errmsg(db_);
  if ((rc & 0xff) == SQLITE_BUSY) what += " (another copy of the game kept the file locked)";
  throw std::runtime_error(what);
}

int32_t SqliteStore::read(std::string_view key) {
  if (!read_) return 0;  // an empty file opened read-only
  ResetOnExit reset{read_};
  bindKey(read_, key);
  const int rc = sqlite3_step(read_);
  if (rc == SQLITE_DONE) return 0;
  if (rc != SQLITE_ROW) fail("reading \"" + std::string(key) + "\"", rc);
  return static_cast<int32_t>(sqlite3_column_int64(read_, 0));  // the table's CHECK keeps it in range
}

void SqliteStore::write(std::string_view key, int32_t value) {
  if (!write_) throw std::runtime_error(table_ + " store: " + file_.string() + " is open for reading only");
  ResetOnExit reset{write_};
  bindKey(write_, key);
  sqlite3_bind_int(write_, 2, value);
  const int rc = sqlite3_step(write_);
  if (rc != SQLITE_DONE) fail("writing \"" + std::string(key) + "\"", rc);
}

void SqliteStore::writeAll(std::span<const StoreValue> values) {
  if (values.empty()) return;
  if (values.size() == 1) return write(values[0].first, values[0].second);
  if (!write_) throw std::runtime_error(table_ + " store: " + file_.string() + " is open for reading only");
  // Immediate: the write lock is taken before anything is read, so the commit cannot be refused as busy.
  if (const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK)
    fail("starting a change", rc);
  try {
    for (const auto& [key, value] : values) write(key, value);
    if (const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); rc != SQLITE_OK)
      fail("saving a change", rc);
  } catch (...) {
    // A failed COMMIT may leave the transaction open; nothing of it may stay half-kept.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteStore::remove(std::string_view key) {
  if (!remove_) throw std::runtime_error(table_ + " store: " + file_.string() + " is open for reading only");
  ResetOnExit reset{remove_};
  bindKey(remove_, key);
  const int rc = sqlite3_step(remove_);
  if (rc != SQLITE_DONE) fail("removing \"" + std::string(key) + "\"", rc);
}

bool SqliteStore::has(std::string_view key) {
  if (!has_) return false;
  ResetOnExit reset{has_};
  bindKey(has_, key);
  const int rc = sqlite3_step(has_);
  if (rc == SQLITE_ROW) return true;
  if (rc != SQLITE_DONE) fail("looking up \"" + std::string(key) + "\"", rc);
  return false;
}

std::vector<std::pair<std::string, int32_t>> SqliteStore::all() {
  std::vector<std::pair<std::string, int32_t>> out;
  if (!all_) return out;
  ResetOnExit reset{all_};
  int rc;
  while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
    out.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(all_, 0))),
                     static_cast<int32_t>(sqlite3_column_int64(all_, 1)));
  }
  if (rc != SQLITE_DONE) fail("listing the keys", rc);
  return out;
}

std::shared_ptr<DataDirLock> DataDirLock::acquire(const fs::path& dataDir, std::string& why) {
  const fs::path file = dataDir / "progress.lock";
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    why = "cannot make the lock file " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  // flock, not fcntl locks: those are per process, so a second store in one process would pass.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int err = errno;
    ::close(fd);
    why = err == EWOULDBLOCK ? "another running game holds the progress in " + dataDir.string() + " (its " +
                                   file.filename().string() + ")"
                             : "cannot lock " + file.string() + ": " + std::strerror(err);
    return nullptr;
  }
  return std::shared_ptr<DataDirLock>(new DataDirLock(fd));
}

// The file stays: removing it could let a game starting now lock a name another has just unlinked.
DataDirLock::~DataDirLock() { ::close(fd_); }

namespace {

// A link at any of the store's names would put the player's progress wherever it points.
std::optional<fs::path> linkAmongStoreFiles(const fs::path& file) {
  for (const char* side : {"", "-wal", "-shm", "-journal"}) {
    std::error_code ec;
    const fs::path p = withSuffix(file, side);
    if (fs::symlink_status(p, ec).type() == fs::file_type::symlink) return p;
  }
  return std::nullopt;
}

// A -shm that only an earlier read-only run could write (it takes the mode of the file it
// indexes) keeps the store read-only after the player has fixed that file. It holds nothing
// durable, and with the folder locked nobody else uses it: it is given its file's mode back.
void repairSharedMemoryFile(const fs::path& file) {
  const fs::path shm = withSuffix(file, "-shm");
  struct stat db {
  }, sh{};
  if (::lstat(file.c_str(), &db) != 0 || ::lstat(shm.c_str(), &sh) != 0 || !S_ISREG(sh.st_mode)) return;
  if (::access(file.c_str(), W_OK) == 0 && ::access(shm.c_str(), W_OK) != 0) ::chmod(shm.c_str(), db.st_mode & 07777);
}

// Renames the unreadable file, and its logs and index, to a dated name that no file holds yet.
// Returns the new name of the main file.
fs::path moveAside(const fs::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);

  fs::path target;
  for (int n = 1;; ++n) {
    target = withSuffix(file, ".unreadable-" + std::string(stamp) + (n == 1 ? "" : "-" + std::to_string(n)));
    if (!present(target) && !present(withSuffix(target, "-wal")) && !present(withSuffix(target, "-shm")) &&
        !present(withSuffix(target, "-journal"))) {
      break;
    }
  }
  // All move or none: a log left beside a new empty file would be replayed into it.
  std::vector<std::pair<fs::path, fs::path>> moved;
  try {
    for (const char* side : {"-wal", "-shm", "-journal", ""}) {
      const fs::path from = withSuffix(file, side);
      if (!present(from)) continue;
      fs::rename(from, withSuffix(target, side));
      moved.emplace_back(from, withSuffix(target, side));
    }
  } catch (const fs::filesystem_error&) {
    std::error_code ignored;
    for (const auto& [from, to] : moved) fs::rename(to, from, ignored);
    throw;
  }
  return target;
}

// Which store of the data folder, and how its messages name what it keeps.
struct StoreFile {
  const char* name;   // the file in the data folder
  const char* table;  // the table of its values
  const char* kept;   // what the player would lose: "progress", "settings"
};
constexpr StoreFile kProgressFile{"progress.db", "progress", "progress"};
constexpr StoreFile kPreferencesFile{"preferences.db", "preferences", "settings"};
constexpr StoreFile kRecordsFile{"records.db", "records", "records"};

std::string label(const StoreFile& which) { return std::string(which.table) + " store: "; }

OpenStoreResult memoryOnly(const StoreFile& which, const std::string& reason) {
  return {std::make_unique<MemoryStore>(),
          StoreOpenOutcome::MemoryOnly,
          label(which) + reason + "; " + which.kept + " will not be saved this session",
          std::nullopt,
          {}};
}

// The values of a store file the game could read but not open for writing (a full disk, a file
// made read-only): played on from memory, while every write tries the file again, so space freed or
// a mode given back saves the session's values as soon as the next write or retry comes.
class PendingStoreFile final : public Store {
 public:
  PendingStoreFile(fs::path file, std::string table, std::shared_ptr<DataDirLock> lock,
                   const std::vector<StoreValue>& values)
      : file_(std::move(file)), table_(std::move(table)), lock_(std::move(lock)) {
    for (const auto& [k, v] : values) copy_.write(k, v);
  }
  int32_t read(std::string_view key) override { return copy_.read(key); }
  bool has(std::string_view key) override { return copy_.has(key); }
  std::vector<StoreValue> all() override { return copy_.all(); }
  void write(std::string_view key, int32_t value) override {
    const StoreValue one{std::string(key), value};
    writeAll(std::span(&one, 1));
  }
  void writeAll(std::span<const StoreValue> values) override {
    for (const auto& [k, v] : values) copy_.write(k, v);
    file().writeAll(values);
  }
  void remove(std::string_view key) override {
    copy_.remove(key);
    file().remove(key);
  }

 private:
  SqliteStore& file() {
    if (!file_store_) {
      file_store_ = std::make_unique<SqliteStore>(file_, SqliteStore::Access::ReadWrite, table_);
      file_store_->holdLock(lock_);
    }
    return *file_store_;
  }

  fs::path file_;
  std::string table_;
  std::shared_ptr<DataDirLock> lock_;
  MemoryStore copy_;
  std::unique_ptr<SqliteStore> file_store_;
};

// A store the game may read but not write (a read-only file, a full disk, a folder another game
// holds) still holds the player's values: they are copied into memory to play on. With the
// folder's lock (`lock`), writes go on trying the file; without it, nothing goes back to the file.
OpenStoreResult memoryCopy(const fs::path& file, const StoreFile& which, const std::string& reason,
                           const std::shared_ptr<DataDirLock>& lock = nullptr) {
  OpenStoreResult out = memoryOnly(which, reason);
  std::error_code ec;
  if (fs::symlink_status(file, ec).type() != fs::file_type::regular) return out;
  try {
    StoreCopy read = readStoreCopy(file, which.table);
    if (lock) {
      out.store = std::make_unique<PendingStoreFile>(file, which.table, lock, read.values);
      out.message = label(which) + reason + "; " + which.kept + " will not be saved until the file takes writes again";
    } else {
      auto copy = std::make_unique<MemoryStore>();
      for (const auto& [k, v] : read.values) copy->write(k, v);
      out.store = std::move(copy);
    }
    out.dropped = std::move(read.invalid);
    const size_t n = read.values.size();
    out.message += " (playing on the " + std::to_string(n) + (n == 1 ? " key" : " keys") + " stored there" +
                   (read.note.empty() ? "" : "; " + read.note) + ")";
  } catch (const std::exception& e) {
    out.message += " (nothing stored there could be read either: " + std::string(e.what()) + ")";
  }
  return out;
}

// What a message says of values another tool stored that the game does not keep.
std::string droppedClause(const std::vector<std::pair<std::string, std::string>>& dropped, size_t kept) {
  if (dropped.empty()) return "";
  std::string out = "; ";
  for (size_t i = 0; i < dropped.size(); ++i)
    out += (i ? ", " : "") + dropped[i].first + " (stored as " + dropped[i].second + ")";
  out += dropped.size() == 1 ? " is not a value this game keeps and reads as never saved"
                             : " are not values this game keeps and read as never saved";
  return out + "; the other " + std::to_string(kept) + (kept == 1 ? " key is" : " keys are") + " kept";
}

OpenStoreResult openStoreFile(const fs::path& file, const StoreFile& which, const std::shared_ptr<DataDirLock>& lock) {
  std::string damage;
  try {
    auto store = std::make_unique<SqliteStore>(file, SqliteStore::Access::ReadWrite, which.table);
    store->holdLock(lock);
    if (store->createdFresh()) {
      return {std::move(store),
              StoreOpenOutcome::Created,
              label(which) + "started new " + which.kept + " in " + file.string(),
              std::nullopt,
              {}};
    }
    const size_t keys = store->all().size();
    auto dropped = store->invalidValues();
    const std::string count = std::to_string(keys) + (keys == 1 ? " key" : " keys");
    std::string message = label(which) + "opened " + file.string() + " (" + count + ")" + droppedClause(dropped, keys);
    return {std::move(store), StoreOpenOutcome::Opened, std::move(message), std::nullopt, std::move(dropped)};
  } catch (const StoreOpenError& e) {
    if (e.kind() == StoreOpenError::Kind::Unavailable) return memoryCopy(file, which, e.what(), lock);
    damage = e.what();
  } catch (const std::runtime_error& e) {
    return memoryCopy(file, which, e.what(), lock);  // listing the keys of a file that opened cleanly failed
  }

  fs::path aside;
  try {
    aside = moveAside(file);
  } catch (const fs::filesystem_error& e) {
    return memoryOnly(which, damage + "; moving it aside failed: " + e.code().message());
  }
  try {
    auto store = std::make_unique<SqliteStore>(file, SqliteStore::Access::ReadWrite, which.table);
    store->holdLock(lock);
    return {std::move(store),
            StoreOpenOutcome::Recovered,
            label(which) + damage + "; moved it to " + aside.string() + " and started new " + which.kept,
            aside,
            {}};
  } catch (const StoreOpenError& e) {
    return memoryOnly(which, damage + "; moved it to " + aside.string() + ", but " + e.what());
  }
}

// One store of the data folder. Without the folder's lock (`why` says why) the store is only read.
OpenStoreResult openInFolder(const fs::path& dataDir, const StoreFile& which, const std::shared_ptr<DataDirLock>& lock,
                             const std::string& why) {
  const fs::path file = dataDir / which.name;
  if (const auto link = linkAmongStoreFiles(file))
    return memoryOnly(which, link->string() + " is a symbolic link; the game keeps " + which.kept +
                                 " only in a file of its own there");
  if (!lock) return memoryCopy(file, which, why);
  repairSharedMemoryFile(file);
  return openStoreFile(file, which, lock);
}

}  // namespace

StoreCopy readStoreCopy(const fs::path& file, const std::string& table) {
  auto readAll = [&table](const fs::path& f, SqliteStore::Access access) {
    SqliteStore store(f, access, table);
    return StoreCopy{store.all(), store.invalidValues(), ""};
  };
  if (!logHoldsChanges(file)) return readAll(file, SqliteStore::Access::ReadOnly);
  // The log's changes are read from a copy: reading them in place would make or change the index
  // beside the file, and could not at all where nothing may be written.
  std::string pattern = (fs::temp_directory_path() / "quorvel-read-XXXXXX").string();
  if (mkdtemp(pattern.data())) {
    const fs::path dir = pattern;
    const fs::path copy = dir / file.filename();
    std::error_code ec;
    StoreCopy out;
    bool copied = true;
    for (const char* side : {"", "-wal", "-journal"}) {
      const fs::path from = withSuffix(file, side);
      if (present(from) && !fs::copy_file(from, withSuffix(copy, side), ec)) copied = false;
    }
    std::string why = ec ? ec.message() : "";
    if (copied) {
      try {
        out = readAll(copy, SqliteStore::Access::ReadOnly);
      } catch (const std::exception& e) {
        copied = false;
        why = e.what();
      }
    }
    fs::remove_all(dir, ec);
    if (copied) return out;
    // A damaged store fails the same way from its own file below, which names it.
    if (why.find(" cannot be read: ") != std::string::npos) return readAll(file, SqliteStore::Access::FileOnly);
  }
  // Nowhere to copy to (a full disk, say): the file alone, without the last changes its log holds.
  StoreCopy out = readAll(file, SqliteStore::Access::FileOnly);
  out.note = "its newest changes wait in " + withSuffix(file, "-wal").filename().string() + " and could not be read";
  return out;
}

DataFolderStores openDataFolder(const fs::path& dataDir) {
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  if (ec) {
    const std::string why = "cannot create the folder " + dataDir.string() + ": " + ec.message();
    return {memoryOnly(kProgressFile, why), memoryOnly(kPreferencesFile, why), memoryOnly(kRecordsFile, why)};
  }
  std::string busy;
  std::shared_ptr<DataDirLock> lock = DataDirLock::acquire(dataDir, busy);
  // Each store keeps the lock; once both have let it go, another game may take the folder.
  auto progress = openInFolder(dataDir, kProgressFile, lock, busy);
  auto preferences = openInFolder(dataDir, kPreferencesFile, lock, busy);
  auto records = openInFolder(dataDir, kRecordsFile, lock, busy);
  return {std::move(progress), std::move(preferences), std::move(records)};
}

OpenStoreResult openProgressStore(const fs::path& dataDir) { return std::move(openDataFolder(dataDir).progress); }

ProgressListing listProgress(const fs::path& dataDir) {
  const fs::path file = dataDir / kProgressFile.name;
  ProgressListing out;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(file, ec);
  if (ec || st.type() == fs::file_type::not_found) {
    out.message = "no progress store at " + file.string() + " (nothing has been saved there)";
  } else if (st.type() == fs::file_type::symlink) {
    out.message = file.string() + " is a symbolic link; the game never follows one to find progress";
  } else if (st.type() != fs::file_type::regular) {
    out.message = file.string() + " is not a file, so it holds no progress";
  } else {
    try {
      StoreCopy read = readStoreCopy(file, kProgressFile.table);
      out.keys = std::move(read.values);
      out.readable = true;
      for (const auto& [k, v] : out.keys) out.stored.emplace_back(k, std::to_string(v));
      for (const auto& row : read.invalid) out.stored.push_back(row);
      std::sort(out.stored.begin(), out.stored.end());
      const size_t n = out.stored.size();
      out.message = "progress store " + file.string() + ": " + std::to_string(n) + (n == 1 ? " key" : " keys");
      if (!read.invalid.empty()) {
        out.message += " (";
        for (size_t i = 0; i < read.invalid.size(); ++i) out.message += (i ? ", " : "") + read.invalid[i].first;
        out.message += read.invalid.size() == 1 ? " is not a value the game keeps: it reads as never saved)"
                                                : " are not values the game keeps: they read as never saved)";
      }
      if (!read.note.empty()) out.message += "; " + read.note;
    } catch (const std::exception& e) {
      out.message = e.what();
    }
  }
  return out;
}

fs::path resolveDataDir(const std::optional<std::string>& cliDataDir) {
  if (cliDataDir && !cliDataDir->empty()) return fs::path(*cliDataDir);
  // Relative values are invalid by the XDG rules and are ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "quorvel";
  const char* home = std::getenv("HOME");
  if (home && *home) return fs::path(home) / ".local" / "share" / "quorvel";
  throw std::runtime_error("cannot find a folder to keep progress in: HOME is not set; pass --data-dir DIR");
}

}  // namespace engine
