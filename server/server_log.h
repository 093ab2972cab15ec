#pragma once

#include <string>
#include <string_view>

namespace pp {

enum class LogLevel { kError, kWarning, kInfo };

// The time as ISO 8601 in UTC with milliseconds: "2026-12-23T00:49:17.955Z".
std::string UtcTimestamp();

// True when `journalStream` (the JOURNAL_STREAM variable systemd sets, "DEVICE:INODE") names
// the file open on `fd`: that stream goes to the journal, which adds its own time.
bool StreamIsJournal(const char* journalStream, int fd);

// One line of the server log: "TIME LEVEL message", or for the journal "<PRIORITY>message",
// the syslog priority prefix the journal reads the level from.
std::string FormatLogLine(LogLevel level, std::string_view message, bool journal);

// The server's own log: standard error until OpenServerLog names a file. Safe from any thread.
// Lines are written whole, each with its time (none under the journal) and level.
bool OpenServerLog(const std::string& target);  // "-": standard error; else a file to append to
// Opens the log file again by its name (after logrotate moved it); on failure keeps the old one.
bool ReopenServerLog();
void Log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));

}  // namespace pp
