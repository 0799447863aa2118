#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace pelm {

// Whole-file replacement that a reader never sees half done, and setting a file aside under a
// name of its own, for files that more than one process rewrites. Failures throw
// std::filesystem::filesystem_error naming the path and the system's error; callers that report
// failures otherwise translate it, or use the overloads that fill a std::error_code.
namespace PelmAtomicFile {

// How the temporary file beside the target is named. Every form begins with
// temporaryNamePrefix(target, naming); the random part after it keeps two writers apart.
enum class TemporaryNaming {
    // ".<name>.XXXXXX": six letters and digits, as mkstemp(3) makes them.
    sixRandomCharacters,
    // ".<name>.tmp-1a2b3c4d": eight lower-case hexadecimal digits.
    tmpAndEightHexDigits,
    // ".<name>.<8-4-4-4-12 upper-case hexadecimal digits>", shaped like a UUID.
    uuidShaped,
};

struct Options {
    TemporaryNaming naming = TemporaryNaming::sixRandomCharacters;
    // The new file's permissions, given to open(2), so the umask narrows them; with
    // `exactPermissions` they are set afterwards as they are, whatever the umask.
    mode_t permissions = 0600;
    bool exactPermissions = false;
    // Flushes the file to the disk before the rename and the folder after it, so that a crash
    // leaves the old or the new content and never an empty file.
    bool flushToDisk = true;
    // Runs once the new content is complete, just before it is renamed over the target. What it
    // throws abandons the write (the temporary file is removed) and reaches the caller as is.
    std::function<void()> beforeReplacing;
};

// The part of a temporary file's name that follows from the target: ".<name>." or
// ".<name>.tmp-". The one place that knows it, so that leftovers of a crashed writer can be
// recognised by the same rule that made them.
std::string temporaryNamePrefix(const std::filesystem::path& target, TemporaryNaming naming);

// Removes the temporary files that writers of `target` left behind when they were killed before
// their rename: the regular files beside it whose names have exactly the form `naming` makes
// (the prefix, then a random part of that length and alphabet), so that no file of the user's is
// touched. Only a writer that holds the lock every writer of `target` takes may call this: the
// temporary file of a writer still at work looks just the same. Returns how many were removed; a
// file that cannot be removed is left for the next writer.
std::size_t removeLeftoverTemporaries(const std::filesystem::path& target, TemporaryNaming naming);

// Replaces `target` with `bytes` so that a reader sees the old or the new content, never a mix:
// the bytes go to a freshly created file of a unique name in the same folder (which must
// exist), which is then renamed over `target`. A fixed temporary name would let two processes
// writing at once interleave their bytes in one file and rename the mix into place. On failure
// the temporary file is removed and the target is left as it was.
void replace(const std::filesystem::path& target, std::string_view bytes, const Options& options);
// The same, with a failure of the file system in `error` instead of an exception.
void replace(const std::filesystem::path& target, std::string_view bytes, const Options& options,
             std::error_code& error);

// Whether replace() could put a new `target` in place, asked before work that must not begin
// unless it can: a temporary file is created beside the target as a replacement creates one and
// removed again, and a target the file system marks immutable or append-only (which no rename
// may replace, whatever its permissions say) is refused. A folder that does not exist yet passes:
// whoever writes makes it. Throws std::filesystem::filesystem_error naming `target`, and its
// folder as the second path when the folder refused the temporary file.
void checkReplaceable(const std::filesystem::path& target, TemporaryNaming naming);

enum class AsideMode {
    // The file leaves its name.
    move,
    // The file keeps its name too (a hard link), so that a rename which follows replaces it
    // without a moment in which nothing has that name. On a file system without hard links the
    // file is moved instead.
    keepName,
};

struct SetAsideResult {
    std::filesystem::path keptAs;
    // Whether the file still has its own name as well.
    bool nameKept = false;
};

// Gives `file` the name `preferredName` in the same folder, or `preferredName` + "-2", "-3", ...
// when that name is taken; never replaces an existing file.
SetAsideResult setAside(const std::filesystem::path& file, const std::string& preferredName,
                        AsideMode mode);

// Makes a rename or removal in `folder` durable, so a crash cannot bring back the old name. A
// folder that cannot be synced (some file systems refuse) is no reason to fail a change that has
// already taken place, so nothing is reported.
void syncFolder(const std::filesystem::path& folder);

}  // namespace PelmAtomicFile

}  // namespace pelm
