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

// A raw system call: glibc 2.36's <sys/pidfd.h> lacks C linkage and cannot be used from C++.
int openPidfd(pid_t pid) {
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0U));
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

// The token only wakes the run: the run itself ends its child, so that the escalation from
// SIGTERM to SIGKILL and the wait for the child have one owner. The runner attaches the wake
// descriptor it owns and detaches it, under `lock`, before it closes it; so cancel() never touches
// a descriptor number that has since been reused.
struct PelmProcessCancellation::Impl {
    mutable std::mutex lock;
    bool cancelled = false;
    int wakeFd = -1;  // an eventfd the run polls

    void wakeLocked() const {
        if (wakeFd >= 0) {
            const std::uint64_t one = 1;
            [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
        }
    }

    // Returns whether the token was already cancelled; in that case the run has been woken at
    // once, which closes the window between the first check and the launch.
    bool attach(int newWakeFd) {
        std::lock_guard guard(lock);
        wakeFd = newWakeFd;
        if (cancelled) {
            wakeLocked();
        }
        return cancelled;
    }

    void detach() {
        std::lock_guard guard(lock);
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
    impl_->wakeLocked();
}

// ---------------------------------------------------------------------------------------------
// Runner

namespace {

constexpr std::size_t kTailLimit = 32768;
constexpr std::size_t kReadChunk = 65536;
// How long a cancelled child has to end on SIGTERM before it is killed.
constexpr std::chrono::seconds kTerminationGrace{1};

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
// The child leads a process group of its own, so that ending a run reaches whatever the child
// started too (a grandchild holding our pipes would otherwise keep running, and keep the run
// waiting).
void setUpChildAttributes(posix_spawnattr_t* attributes) {
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGPIPE);
    sigset_t emptyMask;
    sigemptyset(&emptyMask);
    check(posix_spawnattr_setsigdefault(attributes, &defaults), "posix_spawnattr_setsigdefault");
    check(posix_spawnattr_setsigmask(attributes, &emptyMask), "posix_spawnattr_setsigmask");
    check(posix_spawnattr_setpgroup(attributes, 0), "posix_spawnattr_setpgroup");
    check(posix_spawnattr_setflags(
              attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP),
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
    setUpChildAttributes(attributes.get());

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

// Keeps the token pointing at this run's wake descriptor for exactly as long as it is open.
class TokenAttachment {
  public:
    explicit TokenAttachment(PelmProcessCancellation* token) : token_(token) {}
    TokenAttachment(const TokenAttachment&) = delete;
    TokenAttachment& operator=(const TokenAttachment&) = delete;
    ~TokenAttachment() { detach(); }

    bool attach(int wakeFd) { return token_ != nullptr && token_->impl().attach(wakeFd); }
    void detach() {
        if (token_ != nullptr) {
            token_->impl().detach();
        }
    }

  private:
    PelmProcessCancellation* token_;
};

// Owns a launched child until it is reaped. The child leads a process group of its own, whose
// number is its pid: the number cannot name another group while the child is unreaped or any
// process of its group lives. Should the run end early (a callback that throws, an allocation
// failure), the group is killed and the child reaped rather than left running without a reader
// or as a zombie.
class Child {
  public:
    explicit Child(pid_t pid) : pid_(pid), pidfd_(openPidfd(pid)) {
        if (!pidfd_.valid()) {
            const int error = errno;
            signalGroup(SIGKILL);
            waitForExit();
            throwErrno(error, "pidfd_open");
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (!reaped_) {
            signalGroup(SIGKILL);
            waitForExit();
        }
    }

    // Readable once the child has ended.
    int pidfd() const { return pidfd_.get(); }

    void signalGroup(int signalNumber) const { kill(-pid_, signalNumber); }

    // Asks the whole group to end; a stopped process is continued, so that it can.
    void terminateGroup() const {
        signalGroup(SIGTERM);
        signalGroup(SIGCONT);
    }

    // The termination status; reaps the child the first time.
    std::int32_t reap() {
        if (!reaped_) {
            const int status = waitForExit();
            if (status < 0) {
                throwErrno(-status, "waitpid");
            }
            status_ = terminationStatus(status);
        }
        return status_;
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
    bool reaped_ = false;
    std::int32_t status_ = 0;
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
// either stream never stalls on a full pipe, and no thread is started per run. A cancel (or the
// deadline) asks the child's group to end with SIGTERM and, should the child still be there after
// a short grace, kills the group: a child that ignores SIGTERM or is stopped never holds the run.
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

    // Returns once the child has ended and what is still in the pipes has been read to its end;
    // after a kill it no longer waits for the pipes, which a process outside the child's group may
    // hold open for as long as it likes.
    void pump() {
        while (!finished()) {
            pollOnce();
            killAfterTheGrace();
        }
    }

  private:
    bool finished() const { return exited_ && (killed_ || (!out_.valid() && !err_.valid())); }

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
        const int wakeIndex = watch(killAt_ || killed_ ? -1 : wakeFd_);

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
            exited_ = true;
            // Reaped at once, as a child that ended on its own should be (a grandchild may be
            // waiting for it to be gone); while its group is being ended the run keeps it
            // unreaped, so that the group's number stays ours until the end.
            if (!killAt_ && !killed_) {
                child_.reap();
            }
        }
        if (ready(wakeIndex)) {
            std::uint64_t pending = 0;
            [[maybe_unused]] const ssize_t drained = read(wakeFd_, &pending, sizeof pending);
            child_.terminateGroup();
            killAt_ = std::chrono::steady_clock::now() + kTerminationGrace;
        }
    }

    void killAfterTheGrace() {
        if (killAt_ && std::chrono::steady_clock::now() >= *killAt_) {
            child_.signalGroup(SIGKILL);
            killAt_.reset();
            killed_ = true;
        }
    }

    // Milliseconds poll may wait: until the grace ends, else until the deadline, else forever.
    // Once the deadline has passed the token is cancelled, which wakes this loop at once.
    int pollTimeout() {
        if (deadline_ && std::chrono::steady_clock::now() >= *deadline_) {
            deadline_.reset();
            deadlineToken_->cancel();
        }
        const std::optional<std::chrono::steady_clock::time_point> until =
            killAt_ ? killAt_ : deadline_;
        if (!until) {
            return -1;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
        return static_cast<int>(
            std::clamp<std::chrono::milliseconds::rep>(left.count(), 0, INT_MAX));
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
    // Set while the group has been asked to end and the grace runs.
    std::optional<std::chrono::steady_clock::time_point> killAt_;
    bool killed_ = false;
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
    if (attachment.attach(wakeFd.get())) {
        // Cancelled since the first check: nothing has been started yet, so start nothing.
        throw PelmProcessError::cancelled();
    }

    Child child(launch(LaunchRequest{executable, arguments, options.workingDirectory,
                                     environment.get(), out.write.get(), err.write.get()}));
    // Only the child may keep the write ends, or the pipes would never report their end.
    out.write.reset();
    err.write.reset();

    BoundedBuffer buffer(options.captureFullStdout);
    OutputPump pump(out, err, child, wakeFd.get(), buffer, options.onOutput, token.get(),
                    options.deadline);
    pump.pump();
    attachment.detach();

    const bool cancelled = token && token->isCancelled();
    if (cancelled) {
        // Whatever the child started and left behind goes with it.
        child.signalGroup(SIGKILL);
    }
    const std::int32_t exitCode = child.reap();
    if (cancelled) {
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
