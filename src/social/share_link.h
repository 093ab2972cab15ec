#pragma once
// Shares the store link (`Modules::linkStoreNow`) with the cross-promotion picture through the
// social network service; the menu's share button reaches it through the share seam.
#include "state/modules.h"

namespace pp {

struct SocialResult;

// Operations on the shared state: they read and write its fields by their own names.
class ShareLink : Modules {
 public:
  static void ClickShareFB();

 private:
  static void RewardShareFB(const SocialResult& result);
};

}  // namespace pp
