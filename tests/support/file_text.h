#pragma once
// Shared by the test suites: a whole file read as text.

#include <filesystem>
#include <string>

namespace pp::test {

// The whole of a file, or empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

}  // namespace pp::test
