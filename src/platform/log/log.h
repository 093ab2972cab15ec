#pragma once
// The engine's diagnostic log: plain lines, no levels. Every line goes to standard error, to the
// log file once one is set, and to the sink once one is set; a trace line skips standard error.
// Safe to call from any thread.
#include <filesystem>
#include <functional>
#include <string_view>

namespace pp {

// Writes `line` followed by a line feed. A line feed inside `line` is written as given.
void Log(std::string_view line);

// A developer's trace, too frequent for the terminal: the log file and the sink only.
void LogTrace(std::string_view line);

// Appends every later line to `file` (created with its folder when missing). An empty path
// closes the current file. A file that cannot be opened is reported on standard error.
void SetLogFile(const std::filesystem::path& file);

// Every later line is also handed to `sink` (without the line feed); nullptr removes it. The
// sink runs under the log's lock, so it must not call Log itself.
void SetLogSink(std::function<void(std::string_view)> sink);

}  // namespace pp
