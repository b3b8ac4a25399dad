// The store on a disk that loses power. A file layer under SQLite keeps every write in memory until
// its file is synced; a cut throws the unsynced writes away, or keeps a random part of them as a
// disk's write-back may, and the store is opened again from what reached the "disk".
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/sqlite/sqlite_store.h"

namespace fs = std::filesystem;

namespace {

// What the disk and the page cache hold of one file. Creating and deleting files count as
// durable at once; only contents and sizes wait for a sync.
struct FileImage {
  std::string view;                   // what reads see
  bool dirty = false;                 // view differs from the disk
  std::vector<sqlite3_int64> blocks;  // blocks written since the last sync
};

class PowerCutDisk;

struct CutFile {
  sqlite3_file base;  // first: SQLite sees this
  PowerCutDisk* disk;
  sqlite3_file* real;  // the default layer's handle, stored right after this struct
  std::string name;
};

class PowerCutDisk {
 public:
  static constexpr sqlite3_int64 kBlock = 4096;

  explicit PowerCutDisk(unsigned seed) : rng_(seed) {
    real_ = sqlite3_vfs_find(nullptr);
    vfs_ = *real_;
    vfs_.zName = "power-cut";
    vfs_.pAppData = real_->pAppData;
    vfs_.szOsFile = static_cast<int>(sizeof(CutFile) + static_cast<size_t>(real_->szOsFile));
    vfs_.xOpen = &PowerCutDisk::open;
    vfs_.xDelete = &PowerCutDisk::remove;
    self() = this;
    sqlite3_vfs_register(&vfs_, 1);
  }
  ~PowerCutDisk() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
    self() = nullptr;
  }
  PowerCutDisk(const PowerCutDisk&) = delete;
  PowerCutDisk& operator=(const PowerCutDisk&) = delete;

  /// Cuts the power after `ops` more writes, truncations, syncs and deletions.
  void armCut(long ops) { opsLeft_ = ops; }
  bool powered() const { return powered_; }
  /// Power off now: what was not synced is lost, but for a random part of it the disk wrote back.
  void cut() {
    powered_ = false;
    opsLeft_ = -1;
    ++cuts_;
    for (auto& [name, img] : images_) {
      if (!img.dirty || coin()) continue;
      writeBack(name, img);
    }
  }
  /// Power on: the page cache is gone, files read what reached the disk.
  void restore() {
    images_.clear();
    powered_ = true;
  }
  long cuts() const { return cuts_; }

 private:
  static PowerCutDisk*& self() {
    static PowerCutDisk* d = nullptr;
    return d;
  }
  bool coin() { return std::uniform_int_distribution<int>(0, 1)(rng_) == 1; }

  // True when this operation finds the power already off or is the one the cut falls on.
  bool tick() {
    if (!powered_) return true;
    if (opsLeft_ >= 0 && opsLeft_-- == 0) cut();
    return !powered_;
  }

  FileImage& image(CutFile* f) {
    auto it = images_.find(f->name);
    if (it != images_.end()) return it->second;
    FileImage img;
    sqlite3_int64 size = 0;
    f->real->pMethods->xFileSize(f->real, &size);
    img.view.resize(static_cast<size_t>(size));
    if (size > 0) f->real->pMethods->xRead(f->real, img.view.data(), static_cast<int>(size), 0);
    return images_.emplace(f->name, std::move(img)).first->second;
  }

  // The disk gets some of the written blocks as the view holds them, and perhaps the new size.
  void writeBack(const std::string& name, FileImage& img) {
    FILE* out = std::fopen(name.c_str(), "r+b");
    if (!out) return;
    const auto size = static_cast<sqlite3_int64>(img.view.size());
    for (sqlite3_int64 b : img.blocks) {
      if (coin() || b * kBlock >= size) continue;
      const auto n = static_cast<size_t>(std::min(kBlock, size - b * kBlock));
      std::fseek(out, static_cast<long>(b * kBlock), SEEK_SET);
      std::fwrite(img.view.data() + b * kBlock, 1, n, out);
    }
    std::fclose(out);
    if (coin()) fs::resize_file(name, img.view.size());
  }

  void sync(CutFile* f, FileImage& img) {
    sqlite3_file* real = f->real;
    const auto size = static_cast<sqlite3_int64>(img.view.size());
    real->pMethods->xTruncate(real, size);
    std::sort(img.blocks.begin(), img.blocks.end());
    img.blocks.erase(std::unique(img.blocks.begin(), img.blocks.end()), img.blocks.end());
    for (sqlite3_int64 b : img.blocks) {
      if (b * kBlock >= size) continue;
      const auto n = static_cast<int>(std::min(kBlock, size - b * kBlock));
      real->pMethods->xWrite(real, img.view.data() + b * kBlock, n, b * kBlock);
    }
    img.blocks.clear();
    img.dirty = false;
  }

  static PowerCutDisk& of(sqlite3_file* f) { return *reinterpret_cast<CutFile*>(f)->disk; }
  static CutFile* cf(sqlite3_file* f) { return reinterpret_cast<CutFile*>(f); }

  static int open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    PowerCutDisk& d = *self();
    auto* f = cf(file);
    f->base.pMethods = nullptr;
    f->disk = &d;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(CutFile));
    new (&f->name) std::string(name ? name : "");
    if (!name || !d.powered_) {
      f->name.~basic_string();
      return SQLITE_CANTOPEN;  // no temporary files in the store; a dead machine opens nothing
    }
    const int rc = d.real_->xOpen(d.real_, name, f->real, flags, outFlags);
    if (rc != SQLITE_OK) {
      f->name.~basic_string();
      return rc;
    }
    static const sqlite3_io_methods methods = {
        2,  // shared memory, but no memory-mapped reads that would go around the page cache
        &PowerCutDisk::close,
        &PowerCutDisk::read,
        &PowerCutDisk::write,
        &PowerCutDisk::truncate,
        &PowerCutDisk::syncFile,
        &PowerCutDisk::fileSize,
        &PowerCutDisk::lock,
        &PowerCutDisk::unlock,
        &PowerCutDisk::checkReserved,
        &PowerCutDisk::control,
        &PowerCutDisk::sectorSize,
        &PowerCutDisk::characteristics,
        &PowerCutDisk::shmMap,
        &PowerCutDisk::shmLock,
        &PowerCutDisk::shmBarrier,
        &PowerCutDisk::shmUnmap,
        nullptr,
        nullptr};
    f->base.pMethods = &methods;
    d.image(f);
    return SQLITE_OK;
  }

  static int remove(sqlite3_vfs*, const char* name, int dirSync) {
    PowerCutDisk& d = *self();
    if (d.tick()) return SQLITE_IOERR_DELETE;
    d.images_.erase(name);
    return d.real_->xDelete(d.real_, name, dirSync);
  }

  static int close(sqlite3_file* file) {
    auto* f = cf(file);
    const int rc = f->real->pMethods->xClose(f->real);
    f->name.~basic_string();
    return rc;
  }
  static int read(sqlite3_file* file, void* buf, int amount, sqlite3_int64 offset) {
    const std::string& v = of(file).image(cf(file)).view;
    const auto size = static_cast<sqlite3_int64>(v.size());
    const sqlite3_int64 have = std::clamp<sqlite3_int64>(size - offset, 0, amount);
    if (have > 0) std::memcpy(buf, v.data() + offset, static_cast<size_t>(have));
    if (have == amount) return SQLITE_OK;
    std::memset(static_cast<char*>(buf) + have, 0, static_cast<size_t>(amount - have));
    return SQLITE_IOERR_SHORT_READ;
  }
  static int write(sqlite3_file* file, const void* buf, int amount, sqlite3_int64 offset) {
    PowerCutDisk& d = of(file);
    if (d.tick()) return SQLITE_IOERR_WRITE;
    FileImage& img = d.image(cf(file));
    const auto end = static_cast<size_t>(offset + amount);
    if (img.view.size() < end) img.view.resize(end);
    std::memcpy(img.view.data() + offset, buf, static_cast<size_t>(amount));
    for (sqlite3_int64 b = offset / kBlock; b <= (offset + amount - 1) / kBlock; ++b) img.blocks.push_back(b);
    img.dirty = true;
    return SQLITE_OK;
  }
  static int truncate(sqlite3_file* file, sqlite3_int64 size) {
    PowerCutDisk& d = of(file);
    if (d.tick()) return SQLITE_IOERR_TRUNCATE;
    FileImage& img = d.image(cf(file));
    img.view.resize(static_cast<size_t>(size));
    img.dirty = true;
    return SQLITE_OK;
  }
  static int syncFile(sqlite3_file* file, int) {
    PowerCutDisk& d = of(file);
    if (d.tick()) return SQLITE_IOERR_FSYNC;
    d.sync(cf(file), d.image(cf(file)));
    return SQLITE_OK;
  }
  static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
    *size = static_cast<sqlite3_int64>(of(file).image(cf(file)).view.size());
    return SQLITE_OK;
  }
  static sqlite3_file* r(sqlite3_file* file) { return cf(file)->real; }
  static int lock(sqlite3_file* f, int l) { return r(f)->pMethods->xLock(r(f), l); }
  static int unlock(sqlite3_file* f, int l) { return r(f)->pMethods->xUnlock(r(f), l); }
  static int checkReserved(sqlite3_file* f, int* out) { return r(f)->pMethods->xCheckReservedLock(r(f), out); }
  static int control(sqlite3_file* f, int op, void* arg) {
    // Size hints and chunked growth would change the disk's file behind the page cache.
    if (op == SQLITE_FCNTL_SIZE_HINT || op == SQLITE_FCNTL_CHUNK_SIZE) return SQLITE_OK;
    if (op == SQLITE_FCNTL_MMAP_SIZE) return SQLITE_NOTFOUND;
    return r(f)->pMethods->xFileControl(r(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return r(f)->pMethods->xSectorSize(r(f)); }
  static int characteristics(sqlite3_file* f) { return r(f)->pMethods->xDeviceCharacteristics(r(f)); }
  static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return r(f)->pMethods->xShmMap(r(f), region, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    return r(f)->pMethods->xShmLock(r(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { r(f)->pMethods->xShmBarrier(r(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) { return r(f)->pMethods->xShmUnmap(r(f), deleteFlag); }

  sqlite3_vfs* real_ = nullptr;
  sqlite3_vfs vfs_{};
  std::map<std::string, FileImage> images_;
  std::mt19937 rng_;
  bool powered_ = true;
  long opsLeft_ = -1;
  long cuts_ = 0;
};

// The writes the game makes: coins, owned trains, levels, settings.
const std::vector<std::string> kKeys = {"coin_collect", "Player2",     "Player3",       "Player4",
                                        "LevelPlayed",  "levelNumber", "CurrentPlayer", "Sound"};

TEST(PowerCutTest, CommittedValuesSurviveAThousandCutsAndEveryStoreOpens) {
  const fs::path dir = fs::temp_directory_path() / ("quorvel-power-cut-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "progress.db";
  // A failure names its seed; QUORVEL_POWER_CUT_SEED replays it.
  const char* replay = std::getenv("QUORVEL_POWER_CUT_SEED");
  const unsigned seed = replay ? static_cast<unsigned>(std::stoul(replay)) : std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 rng(seed);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };

  PowerCutDisk disk(seed ^ 0x9e3779b9u);
  std::map<std::string, int32_t> committed;
  long lostValues = 0, unreadable = 0, cutsInWrites = 0;

  for (int cycle = 0; cycle < 1000; ++cycle) {
    // Sometimes a new player: the cut may then fall while the store is being created.
    const bool fresh = cycle == 0 || pick(0, 19) == 0;
    if (fresh) {
      for (const char* side : {"", "-wal", "-shm", "-journal"}) fs::remove(fs::path(file.string() + side));
      disk.restore();  // forgets the cached views of the files just removed
      committed.clear();
      disk.armCut(pick(0, 12));
    }
    std::optional<engine::SqliteStore> store;
    try {
      store.emplace(file);
    } catch (const engine::StoreOpenError& e) {
      if (disk.powered()) {
        ADD_FAILURE() << "cycle " << cycle << ": " << e.what();
        if (e.kind() == engine::StoreOpenError::Kind::Unreadable) ++unreadable;
        break;
      }
    }
    if (store && !fresh) {
      for (const auto& [key, value] : committed) {
        if (store->read(key) != value) {
          ++lostValues;
          ADD_FAILURE() << "cycle " << cycle << ": " << key << " reads " << store->read(key) << ", committed " << value;
        }
      }
    }
    std::optional<std::pair<std::string, int32_t>> inFlight;
    if (store) {
      if (!fresh) disk.armCut(pick(0, 60));
      const int writes = pick(1, 16);
      for (int w = 0; w < writes && disk.powered(); ++w) {
        inFlight.emplace(kKeys[static_cast<size_t>(pick(0, static_cast<int>(kKeys.size()) - 1))], pick(-5, 1 << 30));
        try {
          store->write(inFlight->first, inFlight->second);
          committed[inFlight->first] = inFlight->second;
          inFlight.reset();
        } catch (const std::runtime_error&) {
          ASSERT_FALSE(disk.powered()) << "a write failed with the power on";
          ++cutsInWrites;
        }
      }
      store.reset();  // closing checkpoints, and the cut may fall there too
    }
    // The cycle's work is done: the power goes now if it has not gone yet.
    if (disk.powered()) disk.cut();
    disk.restore();
    if (inFlight) {
      // The write that was cut may or may not have landed: either is sound, nothing else is.
      engine::SqliteStore check(file);
      const auto& [key, value] = *inFlight;
      const int32_t now = check.read(key);
      const auto before = committed.find(key);
      if (check.has(key) && now == value) {
        committed[key] = value;
      } else if (before == committed.end() ? check.has(key) : now != before->second) {
        ++lostValues;
        ADD_FAILURE() << "cycle " << cycle << ": the cut write of " << key << " left " << now;
      }
    }
  }

  EXPECT_EQ(lostValues, 0);
  EXPECT_EQ(unreadable, 0);
  EXPECT_EQ(disk.cuts(), 1000);
  EXPECT_GT(cutsInWrites, 100) << "too few cuts fell inside a write to say much";
  fs::remove_all(dir);
}

}  // namespace
