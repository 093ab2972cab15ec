#pragma once

#include <string>

namespace pp {

// Copies the SQLite database at `from` to the file `to` with SQLite's online backup API: one
// consistent snapshot holding every commit made before it began, taken while the server goes on
// writing. The copy is written beside `to`, synced, and renamed into place, in rollback-journal
// mode so that it is one self-contained file. Throws StoreError.
void BackupSqlite(const std::string& from, const std::string& to);

// Checks that `file` is a sound score database (SQLite's integrity check, a schema version this
// server knows) and copies it over the database at `to`. Throws StoreError.
void RestoreSqlite(const std::string& file, const std::string& to);

}  // namespace pp
