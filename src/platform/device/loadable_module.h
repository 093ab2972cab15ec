#pragma once
// The game's own shared modules: backends built apart from the program (sound through
// SDL_mixer, the network through libcurl) so that their libraries load only when first needed.
// A module is looked for beside the running program (a build tree) and then, installed, in
// ../lib/games/pulp-parade from it. A module once opened stays loaded for the rest of the
// process.
#include <string>
#include <string_view>

namespace pp {

// The address of `symbol` exported by module `fileName` (e.g. "libpp_net_curl.so"), or null
// with the reason in `why`: the module is missing, cannot be loaded, or lacks the symbol.
void* LoadModuleSymbol(std::string_view fileName, const char* symbol, std::string* why);

}  // namespace pp
