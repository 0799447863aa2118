/*
 * Gives tests a scratch folder that removes itself, a process-wide gtest environment that repoints
 * HOME and related variables at such a folder, and helpers that read and write whole files as raw
 * bytes. The environment is registered when the header's inline variable is initialised, so
 * including the header is enough; gtest calls SetUp before the first test and TearDown after the
 * last.
 */
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>

namespace pelm::testing {

class TemporaryDirectory {
  public:
    TemporaryDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "pelmkit-test-XXXXXX").string();
        // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer
        // ending in exactly that suffix; on failure errno carries the reason into the exception.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::system_error(errno, std::generic_category(), "mkdtemp");
        }
        path_ = pattern;
    }
    ~TemporaryDirectory() {
        // Errors are swallowed so the destructor never throws, and a folder that is already gone
        // is not a problem.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // Copying is deleted so two owners never remove the same folder.
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// Points HOME, the XDG folders and the preference store at a fresh folder for the whole test
// program, so nothing can reach the real home folder or the user's defaults.
class IsolatedHomeEnvironment : public ::testing::Environment {
  public:
    void SetUp() override {
        home_ = std::make_unique<TemporaryDirectory>();
        const std::filesystem::path& root = home_->path();
        // The final 1 overwrites any value inherited from the shell that started the tests.
        setenv("HOME", root.c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
        setenv("DOVREL_PREFERENCES_DIR", (root / "preferences").c_str(), 1);
    }
    void TearDown() override { home_.reset(); }

  private:
    std::unique_ptr<TemporaryDirectory> home_;
};

// An inline variable has one instance across every translation unit that includes the header, so
// the environment is registered once.
inline ::testing::Environment* const isolatedHome =
    ::testing::AddGlobalTestEnvironment(new IsolatedHomeEnvironment);

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream input(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, not an error, because the iterators see
    // end of input at once.
    return std::string((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // Truncation replaces earlier content; the parent folder must already exist, since a failed
    // open writes nothing and reports nothing.
    std::ofstream output(path, std::ios::binary | std::ios::trunc);
    output << bytes;
}

}  // namespace pelm::testing
