#pragma once
// Sends what is written to standard error to /dev/null while alive, for library calls known to
// print their own diagnostics there. Only for short calls on start-up: other threads' lines
// are dropped as well meanwhile.
namespace pp {

class QuietStderr {
 public:
  QuietStderr();
  ~QuietStderr();
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;  // the original standard error, restored at the end
};

}  // namespace pp
