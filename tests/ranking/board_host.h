#pragma once
// The game scene headless against a score server on a loopback port (the real pulp-scores or a
// stub): launching with that server, stepping frames until the screen has what a test waits
// for, and reading the leaderboard's rows.
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "ranking/score_requests.h"
#include "support/host_test.h"

namespace pp {

class LeadBoard;

namespace test {

// Every line logged while it lives.
class LogLines {
 public:
  LogLines();
  ~LogLines();
  // Lines containing `part`.
  int Count(const std::string& part) const;
  std::vector<std::string> lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

// An opaque PNG of `width` x `height`, a colour ramp whose lower-left pixel is red, as bytes or as
// a file.
std::string PngBytes(int width, int height);
void WritePng(const std::filesystem::path& file, int width, int height);
void WriteJpeg(const std::filesystem::path& file, int width, int height);

class BoardHostTest : public HostTest {
 protected:
  // Starts the game on this test's data folder; a second launch keeps the saved keys and starts
  // the shared state afresh, as a new process would.
  void Launch(const std::string& serverBase, nlohmann::json settings = nlohmann::json::object());
  // Frames of 1/60 s until `done` holds. Answers come in wall-clock time while game time runs
  // far ahead; the wall-clock bound only keeps a broken build from hanging.
  bool StepUntil(const std::function<bool()>& done);
  // A player's tap on the menu's leaderboard button.
  void OpenBoard();
  // Steps until no request is in flight and no picture is being made, and the routines have
  // looked at what arrived; false when that never happens.
  bool Settle();

  LeadBoard& board() const;
  GameObject& List(ScoreTier tier) const;
  // Rows shown in a tier: the first row and its copies that are not being destroyed.
  int RowCount(ScoreTier tier) const;
  GameObject& Row(ScoreTier tier, int i) const;
  static GameObject& Child(GameObject& o, const std::string& name);
  static GameObject& ChildAt(GameObject& o, int i);
  static std::string TextOf(GameObject& o);
  static std::string SpriteOf(GameObject& o);
  std::string Text(const std::string& id) const;
  std::string Sprite(const std::string& id) const;
};

}  // namespace test
}  // namespace pp
