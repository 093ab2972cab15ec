/*
 * Ties a scratch folder to an object's lifetime, throwing when it cannot be created and ignoring
 * errors when removing it.
 */
#include "temp_dir.h"

#include <stdlib.h>

#include <stdexcept>

namespace pp::test {

TempDir::TempDir() {
  // mkdtemp writes the final name into this array, so it must be writable.
  char pattern[] = "/tmp/pp-scores-test-XXXXXX";
  if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace pp::test
