#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Replaces the file with `bytes`, creating its folder first.
void writeFile(const std::filesystem::path& file, const std::string& bytes);

// The entries of `folder`, in no set order; none when it cannot be listed.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);

// The lines of `text`, without their line ends.
std::vector<std::string> linesOf(const std::string& text);

}  // namespace test_support
