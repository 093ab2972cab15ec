// The browser's handler for an address: a new tab, which the page may refuse (a blocked pop-up).
#include <emscripten.h>

#include "platform/device/url_launcher.h"
#include "platform/log/log.h"

namespace pp {
namespace {

// clang-format off
EM_JS(int, pp_open_address, (const char* url), {
  // With "noopener" the answer is null even when the tab opened: only a throw is a refusal.
  try {
    window.open(UTF8ToString(url), '_blank', 'noopener');
    return 1;
  } catch (e) {
    return 0;
  }
});
// clang-format on

}  // namespace

bool LaunchSystemUrlHandler(const std::string& url) {
  if (!pp_open_address(url.c_str())) {
    Log("open address: the browser refused to open " + url);
    return false;
  }
  return true;
}

}  // namespace pp
