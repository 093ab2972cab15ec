#pragma once
// Shared by the test suites: a whole file read as text.

#include <filesystem>
#include <string>

namespace pp::test {

// The bytes of `file`; empty when it cannot be read.
std::string ReadFileText(const std::filesystem::path& file);

}  // namespace pp::test
