/*
 * Finds a symbol in a shared module by trying two places derived from the running program's path.
 * The first file that loads and exports the symbol wins. Failures along the way are gathered and
 * reported only if no place succeeds.
 */
#include "platform/device/loadable_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace pp {
namespace {

std::vector<std::filesystem::path> Candidates(std::string_view fileName) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path dir = exe.parent_path();
  // For /opt/bin/app these are /opt/bin and then /opt/lib/games/pulp-parade.
  return {dir / fileName, dir.parent_path() / "lib" / "games" / "pulp-parade" / fileName};
}

}  // namespace

void* LoadModuleSymbol(std::string_view fileName, const char* symbol, std::string* why) {
  std::string reasons;
  for (const std::filesystem::path& file : Candidates(fileName)) {
    std::error_code ec;
    // An absent file adds no reason, so the "not found" text below means that no candidate
    // existed.
    if (!std::filesystem::exists(file, ec)) continue;
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* error = dlerror();
      reasons += std::string(reasons.empty() ? "" : "; ") + (error ? error : file.string());
      continue;
    }
    if (void* found = dlsym(module, symbol)) return found;
    reasons += std::string(reasons.empty() ? "" : "; ") + file.string() + " has no " + symbol;
  }
  if (why)
    *why = reasons.empty() ? "module " + std::string(fileName) + " not found beside the program"
                           : reasons;
  return nullptr;
}

}  // namespace pp
