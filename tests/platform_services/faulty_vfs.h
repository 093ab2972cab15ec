#pragma once
// An SQLite VFS over the default one that fails reads or writes on request: I/O errors and a
// full disk where no real device can be made to fail.
namespace pp::test {

class FaultyVfs {
 public:
  static constexpr const char* kName = "pp-faulty";
  // Registers the VFS (once; never as the default).
  static void Register();
  // From now on every read, or every write and truncation, of any file answers `rc`;
  // SQLITE_OK ends the fault.
  static void FailReads(int rc);
  static void FailWrites(int rc);
  static void Clear();
};

}  // namespace pp::test
