#pragma once

// Marks a file or folder immutable (as `chattr +i` does) for the length of a scope: nothing may
// replace, rename, write or remove it, nor make anything in the folder, root included. Only a
// process allowed to set the flag (root, with CAP_LINUX_IMMUTABLE) on a file system that keeps it
// can; `applied()` says whether it was, so that a test can skip itself where it is not.

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#if defined(__linux__)
#include <linux/fs.h>
#endif

#include <filesystem>

namespace test_support {

class ScopedImmutable {
  public:
    explicit ScopedImmutable(std::filesystem::path path) : path_(std::move(path)) {
        applied_ = setImmutable(true);
    }
    ~ScopedImmutable() { release(); }
    ScopedImmutable(const ScopedImmutable&) = delete;
    ScopedImmutable& operator=(const ScopedImmutable&) = delete;

    bool applied() const { return applied_; }
    void release() {
        if (applied_) {
            setImmutable(false);
            applied_ = false;
        }
    }

  private:
    bool setImmutable(bool on) const {
#if defined(__linux__)
        const int descriptor = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        int flags = 0;
        bool done = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return done;
#else
        (void)on;
        return false;
#endif
    }

    std::filesystem::path path_;
    bool applied_ = false;
};

}  // namespace test_support
