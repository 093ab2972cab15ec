/*
 * Copies a file's bytes unchanged into a string, binary mode leaving line endings alone.
 */
#include "support/file_text.h"

#include <fstream>
#include <sstream>

namespace pp::test {

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace pp::test
