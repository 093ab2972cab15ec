#pragma once
// The saved-key store: integers and texts under case-sensitive text keys.
#include <string>
#include <string_view>

namespace pp {

enum class PrefKind { None, Int, Text };

// A key holds either an int or a text. Reading a key as the other kind, or an absent key, gives
// the caller's default. A value stored is seen by every later read in the same run.
class IPrefsStore {
 public:
  virtual ~IPrefsStore() = default;

  virtual int GetInt(std::string_view key, int def) const = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual std::string GetString(std::string_view key, std::string_view def) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual PrefKind KindOf(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  // Makes every write so far durable now.
  virtual void Save() = 0;
  // Called by the loop at the end of every frame: makes every write of that frame durable.
  virtual void EndFrame() = 0;
  // False while writes cannot reach the disk (disk full, read-only folder, I/O error, no usable
  // file): the store keeps them in memory and the game tells the player that progress cannot be
  // saved. A store that keeps values in memory by design is always durable.
  virtual bool durable() const = 0;
};

}  // namespace pp
