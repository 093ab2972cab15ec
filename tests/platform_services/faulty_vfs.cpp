/*
 * Puts a thin layer over SQLite's default VFS that can answer reads and writes with a chosen error
 * code. Register copies the default VFS and replaces its Open, which gives each file the kMethods
 * table; those functions forward to the real file unless a fault is set. The faults are plain
 * globals without a lock, shared by every file opened through this VFS. Register must run before a
 * connection asks for the VFS by name.
 */
#include "faulty_vfs.h"

#include <sqlite3.h>

namespace pp::test {
namespace {

int readFault = SQLITE_OK;
int writeFault = SQLITE_OK;
sqlite3_vfs* base = nullptr;

// The file as SQLite sees it, followed in the same allocation by the default VFS's own file.
struct FaultyFile {
  // Must stay the first member: SQLite holds a pointer to this header, and Real casts it back to
  // the whole FaultyFile.
  sqlite3_file header;
  sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<FaultyFile*>(f)->real;
}

int Close(sqlite3_file* f) {
  return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  // The fault is answered before the real file is touched, so the buffer stays unfilled.
  if (readFault != SQLITE_OK) return readFault;
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (writeFault != SQLITE_OK) return writeFault;
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  // Truncation obeys the write fault too, while Sync, locking and the size query go on working.
  if (writeFault != SQLITE_OK) return writeFault;
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
// The four shared-memory calls are forwarded because SQLite's write-ahead log mode depends on
// them.
int ShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), page, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}

// Version 2: no memory-mapped reads, so every page read passes through Read.
const sqlite3_io_methods kMethods = {2,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     nullptr,
                                     nullptr};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
  auto* file = reinterpret_cast<FaultyFile*>(f);
  // The real file starts right behind this struct, in the extra bytes that Register adds to
  // szOsFile.
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  file->header.pMethods = nullptr;
  int rc = base->xOpen(base, name, file->real, flags, outFlags);
  // SQLite calls xClose whenever pMethods is set, even after a failed open. The header therefore
  // follows the real file's pMethods and not rc, so Close runs exactly when the real file needs
  // it.
  if (file->real->pMethods) file->header.pMethods = &kMethods;
  return rc;
}

sqlite3_vfs vfs;

}  // namespace

void FaultyVfs::Register() {
  // A second call would make a fresh copy over a VFS that may be in use.
  if (base) return;
  base = sqlite3_vfs_find(nullptr);
  // The copy keeps the default functions for deleting, path handling and the rest, so only opened
  // files behave differently.
  vfs = *base;
  vfs.zName = kName;
  vfs.szOsFile = static_cast<int>(sizeof(FaultyFile)) + base->szOsFile;
  vfs.xOpen = Open;
  vfs.pAppData = nullptr;
  sqlite3_vfs_register(&vfs, 0);
}

void FaultyVfs::FailReads(int rc) {
  readFault = rc;
}

void FaultyVfs::FailWrites(int rc) {
  writeFault = rc;
}

void FaultyVfs::Clear() {
  readFault = writeFault = SQLITE_OK;
}

}  // namespace pp::test
