#include "pelmkit/core/process/PelmProcessRunner.h"

#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>
#include <chrono>
#include <climits>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>

extern char** environ;

namespace pelm {
namespace {

// Raw system calls: glibc 2.36's <sys/pidfd.h> lacks C linkage and cannot be used from C++.
int openPidfd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0U));
}

int sendSignal(int pidfd, int signalNumber) {
    return static_cast<int>(syscall(SYS_pidfd_send_signal, pidfd, signalNumber, nullptr, 0U));
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Result and error

std::string PelmProcessResult::stdoutString() const {
    return unicode::sanitizedUTF8(stdoutBytes);
}

std::string PelmProcessResult::stderrString() const {
    return unicode::sanitizedUTF8(stderrBytes);
}

PelmProcessError PelmProcessError::binaryNotFound(std::string name) {
    return PelmProcessError(Case::binaryNotFound, std::move(name), 0);
}

PelmProcessError PelmProcessError::nonZeroExit(std::int32_t code, std::string message) {
    return PelmProcessError(Case::nonZeroExit, std::move(message), code);
}

PelmProcessError PelmProcessError::cancelled() {
    return PelmProcessError(Case::cancelled, std::string(), 0);
}

std::string PelmProcessError::errorDescription() const {
    switch (case_) {
        case Case::binaryNotFound:
            return pelmText("Required executable '" + text_ + "' was not found.",
                            "Gerekli '" + text_ + "' aracı bulunamadı.");
        case Case::nonZeroExit: {
            std::string trimmedMessage = unicode::trimmed(text_);
            if (trimmedMessage.empty()) {
                // Deliberately English in every language: it stands in for a tool's own message.
                return "Process exited with code " + std::to_string(code_) + ".";
            }
            return trimmedMessage;
        }
        case Case::cancelled:
            return pelmText("Operation cancelled.", "İşlem iptal edildi.");
    }
    return {};
}

const char* PelmProcessError::what() const noexcept {
    try {
        whatText_ = errorDescription();
        return whatText_.c_str();
    } catch (...) {
        return "PelmProcessError";
    }
}

// ---------------------------------------------------------------------------------------------
// Cancellation token

// The runner attaches file descriptors it owns and detaches them, under `lock`, before it closes
// them; so cancel() never touches a descriptor number that has since been reused.
struct PelmProcessCancellation::Impl {
    mutable std::mutex lock;
    bool cancelled = false;
    int pidfd = -1;   // the running child, until it has been reaped
    int wakeFd = -1;  // an eventfd the run polls, so a cancel ends a run stuck on its pipes

    void signalAttachedLocked() const {
        if (pidfd >= 0) {
            // A pidfd names exactly our child: even a reused pid is never hit.
            sendSignal(pidfd, SIGTERM);
        }
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
        }
    }

    // Returns whether the token was already cancelled; in that case the new descriptors have
    // been told at once, which closes the window between the first check and the launch.
    bool attach(int newPidfd, int newWakeFd) {
        std::lock_guard guard(lock);
        if (newPidfd >= 0) {
            pidfd = newPidfd;
        }
        if (newWakeFd >= 0) {
            wakeFd = newWakeFd;
        }
        if (cancelled) {
            signalAttachedLocked();
        }
        return cancelled;
    }

    void detachChild() {
        std::lock_guard guard(lock);
        pidfd = -1;
    }

    void detachAll() {
        std::lock_guard guard(lock);
        pidfd = -1;
        wakeFd = -1;
    }
};

PelmProcessCancellation::PelmProcessCancellation() : impl_(std::make_unique<Impl>()) {}

PelmProcessCancellation::~PelmProcessCancellation() = default;

bool PelmProcessCancellation::isCancelled() const {
    std::lock_guard guard(impl_->lock);
    return impl_->cancelled;
}

void PelmProcessCancellation::cancel() {
    std::lock_guard guard(impl_->lock);
    impl_->cancelled = true;
    impl_->signalAttachedLocked();
}

// ---------------------------------------------------------------------------------------------
// Runner

namespace {

constexpr std::size_t kTailLimit = 32768;
constexpr std::size_t kReadChunk = 65536;

class UniqueFd {
  public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            reset(std::exchange(other.fd_, -1));
        }
        return *this;
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            close(fd_);
        }
        fd_ = fd;
    }

  private:
    int fd_ = -1;
};

[[noreturn]] void throwErrno(int error, const std::string& what) {
    throw std::system_error(error, std::system_category(), what);
}

struct Pipe {
    UniqueFd read;
    UniqueFd write;
};

// Close-on-exec on both ends: a child started meanwhile by another thread must not inherit a
// write end, or our drain would wait for that unrelated child to end.
Pipe makePipe() {
    std::array<int, 2> ends{};
    if (pipe2(ends.data(), O_CLOEXEC) != 0) {
        throwErrno(errno, "pipe2");
    }
    return Pipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// The child's environment block: this process's environment with the overlay applied, or,
// without an overlay, this process's own block untouched.
class EnvironmentBlock {
  public:
    explicit EnvironmentBlock(const std::optional<std::map<std::string, std::string>>& overlay) {
        if (!overlay) {
            return;
        }
        std::map<std::string, std::string> merged;
        for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            const std::size_t equals = text.find('=');
            if (equals == std::string_view::npos) {
                continue;
            }
            // The first entry of a name wins, as getenv() sees it.
            merged.emplace(std::string(text.substr(0, equals)),
                           std::string(text.substr(equals + 1)));
        }
        for (const auto& [name, value] : *overlay) {
            merged.insert_or_assign(name, value);
        }
        entries_.reserve(merged.size());
        for (const auto& [name, value] : merged) {
            entries_.push_back(name + "=" + value);
        }
        pointers_.reserve(entries_.size() + 1);
        for (std::string& entry : entries_) {
            pointers_.push_back(entry.data());
        }
        pointers_.push_back(nullptr);
    }

    char* const* get() const { return pointers_.empty() ? environ : pointers_.data(); }

  private:
    std::vector<std::string> entries_;
    std::vector<char*> pointers_;
};

class SpawnFileActions {
  public:
    SpawnFileActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnFileActions(const SpawnFileActions&) = delete;
    SpawnFileActions& operator=(const SpawnFileActions&) = delete;
    posix_spawn_file_actions_t* get() { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_{};
};

class SpawnAttributes {
  public:
    SpawnAttributes() { posix_spawnattr_init(&attributes_); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    posix_spawnattr_t* get() { return &attributes_; }

  private:
    posix_spawnattr_t attributes_{};
};

void check(int result, const char* what) {
    if (result != 0) {
        throwErrno(result, what);
    }
}

// An ignored SIGTERM or SIGPIPE survives exec, and so does a blocked signal: a child that
// inherited them from us could not be cancelled, or would not end when its reader goes away.
void resetChildSignals(posix_spawnattr_t* attributes) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    check(posix_spawnattr_setsigdefault(attributes, &defaults), "posix_spawnattr_setsigdefault");
    check(posix_spawnattr_setsigmask(attributes, &emptyMask), "posix_spawnattr_setsigmask");
    check(posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK),
          "posix_spawnattr_setflags");
}

struct LaunchRequest {
    const std::filesystem::path& executable;
    const std::vector<std::string>& arguments;
    const std::optional<std::filesystem::path>& workingDirectory;
    char* const* environment;
    int stdoutWrite;
    int stderrWrite;
};

pid_t launch(const LaunchRequest& request) {
    // The child changes directory before exec, so a relative path must be pinned to ours first.
    const std::filesystem::path executable =
        request.workingDirectory && request.executable.is_relative()
            ? std::filesystem::absolute(request.executable)
            : request.executable;

    SpawnFileActions actions;
    if (request.workingDirectory) {
        check(
            posix_spawn_file_actions_addchdir_np(actions.get(), request.workingDirectory->c_str()),
            "posix_spawn_file_actions_addchdir_np");
    }
    check(posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0),
          "posix_spawn_file_actions_addopen");
    check(posix_spawn_file_actions_adddup2(actions.get(), request.stdoutWrite, STDOUT_FILENO),
          "posix_spawn_file_actions_adddup2");
    check(posix_spawn_file_actions_adddup2(actions.get(), request.stderrWrite, STDERR_FILENO),
          "posix_spawn_file_actions_adddup2");
    // The child gets its three standard streams and nothing else of ours, whoever in this
    // process forgot close-on-exec on a descriptor.
    check(posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1),
          "posix_spawn_file_actions_addclosefrom_np");

    SpawnAttributes attributes;
    resetChildSignals(attributes.get());

    std::string program = executable.string();
    std::vector<std::string> argumentCopies = request.arguments;
    std::vector<char*> argv;
    argv.reserve(argumentCopies.size() + 2);
    argv.push_back(program.data());
    for (std::string& argument : argumentCopies) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.c_str(), actions.get(), attributes.get(),
                                   argv.data(), request.environment);
    if (result != 0) {
        throwErrno(result, program);
    }
    return pid;
}

std::int32_t terminationStatus(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    if (WIFSIGNALED(status)) {
        return WTERMSIG(status);
    }
    return status;
}

// Keeps the token pointing at this run's descriptors for exactly as long as they are open.
class TokenAttachment {
  public:
    explicit TokenAttachment(PelmProcessCancellation* token) : token_(token) {}
    TokenAttachment(const TokenAttachment&) = delete;
    TokenAttachment& operator=(const TokenAttachment&) = delete;
    ~TokenAttachment() { detachAll(); }

    bool attach(int pidfd, int wakeFd) {
        return token_ != nullptr && token_->impl().attach(pidfd, wakeFd);
    }
    void detachChild() {
        if (token_ != nullptr) {
            token_->impl().detachChild();
        }
    }
    void detachAll() {
        if (token_ != nullptr) {
            token_->impl().detachAll();
        }
    }

  private:
    PelmProcessCancellation* token_;
};

// Owns a launched child until it is reaped, and shows it to the token only while it has not
// been reaped. Should the run end early (a callback that throws, an allocation failure), the
// child is killed and reaped rather than left running without a reader or as a zombie.
class Child {
  public:
    Child(pid_t pid, TokenAttachment& attachment)
        : pid_(pid), pidfd_(openPidfd(pid)), attachment_(attachment) {
        if (!pidfd_.valid()) {
            const int error = errno;
            kill(pid_, SIGKILL);
            waitForExit();
            throwErrno(error, "pidfd_open");
        }
        // A cancel that came after the run's first check terminates the child right here.
        attachment_.attach(pidfd_.get(), -1);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (!reaped_) {
            attachment_.detachChild();
            sendSignal(pidfd_.get(), SIGKILL);
            waitForExit();
        }
    }

    int pidfd() const { return pidfd_.get(); }

    std::int32_t reap() {
        // Forget the pidfd first, so a late cancel finds no child to signal.
        attachment_.detachChild();
        const int status = waitForExit();
        if (status < 0) {
            throwErrno(-status, "waitpid");
        }
        return terminationStatus(status);
    }

  private:
    // The raw wait status, or minus the error.
    int waitForExit() noexcept {
        reaped_ = true;
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0) {
            if (errno != EINTR) {
                return -errno;
            }
        }
        return status;
    }

    pid_t pid_;
    UniqueFd pidfd_;
    TokenAttachment& attachment_;
    bool reaped_ = false;
};

// The output of one run. Only the calling thread touches it, so it needs no lock of its own.
class BoundedBuffer {
  public:
    explicit BoundedBuffer(bool keepFullStdout) : keepFullStdout_(keepFullStdout) {}

    void appendStdout(std::string_view chunk) { append(out, chunk, !keepFullStdout_); }
    void appendStderr(std::string_view chunk) { append(err, chunk, true); }

    std::string out;
    std::string err;

  private:
    static void append(std::string& buffer, std::string_view chunk, bool bounded) {
        if (bounded && chunk.size() >= kTailLimit) {
            buffer.assign(chunk.substr(chunk.size() - kTailLimit));
            return;
        }
        buffer.append(chunk);
        if (bounded && buffer.size() > kTailLimit) {
            buffer.erase(0, buffer.size() - kTailLimit);
        }
    }

    bool keepFullStdout_;
};

enum class Stream { out, err };

// Drains both pipes while waiting for the child, all on the calling thread: a child flooding
// either stream never stalls on a full pipe, and no thread is started per run.
class OutputPump {
  public:
    OutputPump(Pipe& out, Pipe& err, Child& child, int wakeFd, BoundedBuffer& buffer,
               const std::function<void(const std::string&)>& onOutput,
               PelmProcessCancellation* deadlineToken,
               std::optional<std::chrono::steady_clock::time_point> deadline)
        : out_(std::move(out.read)),
          err_(std::move(err.read)),
          child_(child),
          wakeFd_(wakeFd),
          deadlineToken_(deadlineToken),
          deadline_(deadline),
          buffer_(buffer),
          onOutput_(onOutput),
          chunk_(std::make_unique_for_overwrite<char[]>(kReadChunk)) {}

    // Returns the child's termination status. Once the child has ended, what is still in the
    // pipes is read to its end; a cancel stops that wait, since a grandchild may hold the pipes
    // open for as long as it likes.
    std::int32_t pump() {
        while (!finished()) {
            pollOnce();
        }
        return status_;
    }

  private:
    bool finished() const { return exited_ && (cancelSeen_ || (!out_.valid() && !err_.valid())); }

    void pollOnce() {
        std::array<pollfd, 4> fds{};
        nfds_t count = 0;
        const auto watch = [&](int fd) {
            if (fd < 0) {
                return -1;
            }
            fds[count] = pollfd{fd, POLLIN, 0};
            return static_cast<int>(count++);
        };
        const int outIndex = watch(out_.get());
        const int errIndex = watch(err_.get());
        const int childIndex = watch(exited_ ? -1 : child_.pidfd());
        const int wakeIndex = watch(cancelSeen_ ? -1 : wakeFd_);

        if (poll(fds.data(), count, pollTimeout()) < 0) {
            if (errno == EINTR) {
                return;
            }
            throwErrno(errno, "poll");
        }
        const auto ready = [&](int index) { return index >= 0 && fds[index].revents != 0; };
        // The pipes before the child: what was already written when the child ended still
        // counts as output of the running child.
        if (ready(outIndex)) {
            readChunk(out_, Stream::out);
        }
        if (ready(errIndex)) {
            readChunk(err_, Stream::err);
        }
        if (ready(childIndex)) {
            status_ = child_.reap();
            exited_ = true;
        }
        if (ready(wakeIndex)) {
            std::uint64_t pending = 0;
            [[maybe_unused]] const ssize_t drained = read(wakeFd_, &pending, sizeof pending);
            cancelSeen_ = true;
        }
    }

    // Milliseconds poll may wait: forever without a deadline; once the deadline has passed, the
    // token is cancelled (which terminates the child and wakes this loop) and the wait is again
    // unbounded, since the wake descriptor now reports at once.
    int pollTimeout() {
        if (!deadline_ || cancelSeen_) {
            return -1;
        }
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(
            *deadline_ - std::chrono::steady_clock::now());
        if (left.count() > 0) {
            return static_cast<int>(
                std::min<std::chrono::milliseconds::rep>(left.count(), INT_MAX));
        }
        deadline_.reset();
        deadlineToken_->cancel();
        return -1;
    }

    void readChunk(UniqueFd& fd, Stream stream) {
        const ssize_t length = read(fd.get(), chunk_.get(), kReadChunk);
        if (length < 0 && (errno == EINTR || errno == EAGAIN)) {
            return;
        }
        if (length <= 0) {
            fd.reset();
            return;
        }
        const std::string_view chunk(chunk_.get(), static_cast<std::size_t>(length));
        if (stream == Stream::out) {
            buffer_.appendStdout(chunk);
        } else {
            buffer_.appendStderr(chunk);
        }
        // After the child has ended only the rest of standard output is still reported.
        const bool reportable = stream == Stream::out || !exited_;
        if (onOutput_ && reportable && unicode::isValidUTF8(chunk)) {
            onOutput_(std::string(chunk));
        }
    }

    UniqueFd out_;
    UniqueFd err_;
    Child& child_;
    int wakeFd_;
    PelmProcessCancellation* deadlineToken_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    BoundedBuffer& buffer_;
    const std::function<void(const std::string&)>& onOutput_;
    std::unique_ptr<char[]> chunk_;
    bool exited_ = false;
    bool cancelSeen_ = false;
    std::int32_t status_ = 0;
};

UniqueFd makeWakeFd() {
    UniqueFd fd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!fd.valid()) {
        throwErrno(errno, "eventfd");
    }
    return fd;
}

}  // namespace

namespace PelmProcessRunner {

PelmProcessResult run(const std::filesystem::path& executable,
                      const std::vector<std::string>& arguments,
                      const PelmProcessRunOptions& options) {
    // Our own reference: the caller's options may drop theirs while the child runs. A deadline
    // without a token gets a token of its own, so that it ends the run the way a cancel does.
    const std::shared_ptr<PelmProcessCancellation> token =
        options.cancellation || !options.deadline ? options.cancellation
                                                  : std::make_shared<PelmProcessCancellation>();
    if (token && token->isCancelled()) {
        throw PelmProcessError::cancelled();
    }

    const EnvironmentBlock environment(options.environment);
    Pipe out = makePipe();
    Pipe err = makePipe();
    const UniqueFd wakeFd = token ? makeWakeFd() : UniqueFd();
    TokenAttachment attachment(token.get());
    if (attachment.attach(-1, wakeFd.get())) {
        // Cancelled since the first check: nothing has been started yet, so start nothing.
        throw PelmProcessError::cancelled();
    }

    Child child(launch(LaunchRequest{executable, arguments, options.workingDirectory,
                                     environment.get(), out.write.get(), err.write.get()}),
                attachment);
    // Only the child may keep the write ends, or the pipes would never report their end.
    out.write.reset();
    err.write.reset();

    BoundedBuffer buffer(options.captureFullStdout);
    OutputPump pump(out, err, child, wakeFd.get(), buffer, options.onOutput, token.get(),
                    options.deadline);
    const std::int32_t exitCode = pump.pump();
    attachment.detachAll();

    if (token && token->isCancelled()) {
        throw PelmProcessError::cancelled();
    }
    return PelmProcessResult{exitCode, std::move(buffer.out), std::move(buffer.err)};
}

}  // namespace PelmProcessRunner

// ---------------------------------------------------------------------------------------------
// Tool locator

namespace {

bool isExecutableFile(const std::filesystem::path& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// Absolute entries only: a relative entry would make the tool found depend on whatever the
// current directory happens to be, which lets a file dropped there stand in for the tool.
std::vector<std::filesystem::path> pathDirectories() {
    std::vector<std::filesystem::path> directories;
    const char* path = std::getenv("PATH");
    if (path == nullptr) {
        return directories;
    }
    std::string_view rest(path);
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view piece = rest.substr(0, colon);
        if (!piece.empty() && piece.front() == '/') {
            directories.emplace_back(piece);
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return directories;
}

}  // namespace

namespace PelmBinaryLocator {

std::optional<std::filesystem::path> locate(
    const std::string& name, const std::optional<std::filesystem::path>& bundleResourceFolder,
    const std::vector<std::string>& extraSearchDirectories) {
    std::vector<std::filesystem::path> directories;
    if (bundleResourceFolder) {
        directories.push_back(*bundleResourceFolder / "bin");
        directories.push_back(*bundleResourceFolder);
    }
    directories.insert(directories.end(), extraSearchDirectories.begin(),
                       extraSearchDirectories.end());
    for (const char* fixed : {"/opt/homebrew/bin", "/usr/local/bin", "/usr/bin", "/bin"}) {
        directories.emplace_back(fixed);
    }
    for (std::filesystem::path& directory : pathDirectories()) {
        directories.push_back(std::move(directory));
    }

    for (const std::filesystem::path& directory : directories) {
        std::filesystem::path candidate = directory / name;
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace PelmBinaryLocator

}  // namespace pelm
