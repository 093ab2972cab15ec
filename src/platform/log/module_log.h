#pragma once
// The log of a backend module (loadable_module.h): a module keeps no log of its own, so its
// Log and LogTrace hand their lines to the game's, through the functions the game gives when
// it opens the module. module_log.cpp stands in for log.cpp inside a module.
#include <string_view>

namespace pp {

struct ModuleLog {
  void (*line)(std::string_view);
  void (*trace)(std::string_view);
};

// Every later Log and LogTrace of the module goes to `host`; before it, lines go to standard
// error.
void UseHostLog(const ModuleLog& host);

}  // namespace pp
