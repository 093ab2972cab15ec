#pragma once

namespace pp {

// How hard a SQLite commit waits for the disk. In WAL mode, kNormal keeps every committed
// transaction through a crash of the process; kFull also through a power loss or OS crash.
enum class SqliteSync { kNormal, kFull };

}  // namespace pp
