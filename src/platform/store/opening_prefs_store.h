#pragma once
// A store that opens on another thread while the program goes on starting: opening a store
// may wait for the disk (a fresh file is created and synced), and nothing needs the saved keys
// until the scene starts. The first call waits for the opening; the store it opened then
// answers every call. Nothing about durability changes: that is the opened store's.

#include "platform/core/made_on_thread.h"
#include "platform/store/prefs_store.h"

namespace pp {

class OpeningPrefsStore final : public IPrefsStore {
 public:
  using Opener = MadeOnThread<IPrefsStore>::Maker;
  explicit OpeningPrefsStore(Opener open);

  int GetInt(std::string_view key, int def) const override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  PrefKind KindOf(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void Save() override;
  void EndFrame() override;
  bool durable() const override;

 private:
  IPrefsStore& Opened() const;

  mutable MadeOnThread<IPrefsStore> store_;
};

}  // namespace pp
