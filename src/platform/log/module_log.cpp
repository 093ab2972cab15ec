/*
 * Forwards lines through two function pointers that UseHostLog sets; while they are null, Log
 * writes to standard error and LogTrace drops its line.
 */
#include "platform/log/module_log.h"

#include <atomic>
#include <cstdio>

#include "platform/log/log.h"

namespace pp {
namespace {

std::atomic<void (*)(std::string_view)> g_line{nullptr};
std::atomic<void (*)(std::string_view)> g_trace{nullptr};

void ToStandardError(std::string_view line) {
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace

void UseHostLog(const ModuleLog& host) {
  g_line = host.line;
  g_trace = host.trace;
}

void Log(std::string_view line) {
  // Loaded once, so the test and the call see the same pointer.
  if (auto* f = g_line.load()) return f(line);
  ToStandardError(line);
}

void LogTrace(std::string_view line) {
  if (auto* f = g_trace.load()) f(line);
}

}  // namespace pp
