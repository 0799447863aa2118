#pragma once

#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/core/feedback/PelmFeedbackKind.h"
#include "pelmkit/core/feedback/PelmFeedbackReceipt.h"
#include "pelmkit/core/feedback/PelmFeedbackScreenshot.h"
#include "pelmkit/core/net/PelmHTTPSession.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelm {

// What the native feedback form hands over for one submission.
struct PelmFeedbackForm {
    std::string appName;
    PelmAppVersion version;
    PelmFeedbackKind kind = PelmFeedbackKind::general;
    std::string email;
    std::string senderName;
    std::string subject;
    std::string message;
    std::vector<PelmFeedbackScreenshot> screenshots;
    PelmLanguage language = PelmLanguage::en;
    // Absent: the environment, the user defaults or the built-in address decide.
    std::optional<std::string> baseURL;
};

// The feedback page on the maker's website and the native submission to its feedback endpoint.
// Stateless: every call reads the environment, the user defaults and the bundle afresh.
//
// Personal data only ever goes to an address of the form https://host/... (or, for tests and
// local servers, http:// to a loopback host); any other base address, however it was
// configured, gives no page address and fails a submission with invalidEndpoint before anything
// is sent.
namespace PelmFeedbackService {

inline constexpr std::string_view defaultBaseURL = "https://fennimor.com";
inline constexpr std::string_view baseURLDefaultsKey = "com.fennimor.feedbackBaseURL";
inline constexpr std::string_view baseURLEnvironmentVariable = "FENNIMOR_FEEDBACK_BASE_URL";
inline constexpr std::int64_t maxScreenshots = 5;
inline constexpr std::int64_t maxScreenshotBytes = 5242880;
inline constexpr std::chrono::seconds requestTimeout{25};
// The whole upload, from connecting to the reply's last byte. The idle time-out alone lets a
// server that drips its reply hold the form without end; two minutes still carry five
// screenshots of 5 MiB over a slow line.
inline constexpr std::chrono::seconds requestTotalTimeout{120};

// What ends an upload besides the idle time-out.
struct UploadLimits {
    std::chrono::milliseconds totalTimeout = requestTotalTimeout;
    // A stop request from another thread (the application quitting) ends the upload within
    // about a second, as a networkFailure.
    std::stop_token stop;
};

// Whether personal data may go to `address`: an absolute https address with a host, or an http
// address whose host is this machine's loopback interface.
bool isAcceptedAddress(std::string_view address);

// The override, else FENNIMOR_FEEDBACK_BASE_URL, else the user default, else defaultBaseURL; the
// first that is not blank wins and is returned trimmed and without slashes at either end.
std::string resolvedBaseURL(const std::optional<std::string>& override);

// The bundle's display name, else its name, else the process name, else `fallback` as passed
// (PelmBundle::resolvedAppName, which the kit's other units use directly).
std::string resolvedCurrentAppName(const PelmBundle& bundle, const std::string& fallback);

// Lower-cased, keeping only letters, marks and digits: "Dovrel Studio 2" gives "dovrelstudio2".
std::string normalizedAppSlug(std::string_view text);

// What the feedback page is told about the system it was sent from: its name, its version and
// the processor architecture, as "<name> <version> (<architecture>)". The name and version come
// from the os-release file (NAME and VERSION_ID); without one, from the kernel's name and
// release; the architecture is the kernel's machine name.
struct PelmSystemIdentity {
    std::string osReleaseText;  // the os-release file's text; empty when there is none
    std::string kernelName;     // uname's sysname ("Linux")
    std::string kernelRelease;  // uname's release ("6.1.0-18-amd64")
    std::string machine;        // uname's machine ("x86_64", "aarch64")
};
std::string osDescription(const PelmSystemIdentity& system);
// The running system's (/etc/os-release, else /usr/lib/os-release, and uname): for example
// "Debian GNU/Linux 12 (x86_64)".
std::string currentOSDescription();

// The feedback page for the application, with the kind, source, system, application slug and
// version as query items; absent when the base address is not an acceptable address.
std::optional<std::string> webFeedbackURL(const std::string& appName, const PelmAppVersion& version,
                                          PelmFeedbackKind kind, PelmLanguage language,
                                          const std::optional<std::string>& baseURL);

// Receives an address to show in the user's browser.
using URLOpener = std::function<void(const std::string& url)>;

// Opens the page in the default browser; does nothing when there is no page address. An empty
// opener means xdg-open.
void openInBrowser(const std::string& appName, const PelmAppVersion& version, PelmFeedbackKind kind,
                   PelmLanguage language, const std::optional<std::string>& baseURL,
                   const URLOpener& opener = {});

// Checks the form, sends it as one multipart form to "<base>/api/v1/feedback" and reads the
// server's receipt. Blocks until the reply has arrived, the total deadline has passed or a stop is
// requested. Every failure is a PelmFeedbackError; a failed check sends nothing.
PelmFeedbackReceipt submit(const PelmFeedbackForm& form, PelmHTTPSession& session,
                           const UploadLimits& limits = {});
// The same over the real network.
PelmFeedbackReceipt submit(const PelmFeedbackForm& form, const UploadLimits& limits = {});

// The multipart/form-data body (RFC 7578): fields with an empty value are left out, then one
// "screenshots[]" part per screenshot. Every line ends in CR LF.
std::string buildMultipartBody(std::string_view boundary,
                               const std::vector<std::pair<std::string, std::string>>& fields,
                               const std::vector<PelmFeedbackScreenshot>& screenshots);

// A screenshot from an image file the user chose. The size is checked before anything is read:
// a file larger than maxScreenshotBytes fails with screenshotTooLarge. Throws
// std::filesystem::filesystem_error when the file cannot be examined or read.
PelmFeedbackScreenshot screenshotFromFile(const std::filesystem::path& file);

// A screenshot from PNG data taken off the pasteboard: a new id, the name
// "clipboard-<seconds since 1970>.png" and the type "image/png". No size check here; submit
// makes it.
PelmFeedbackScreenshot screenshotFromPasteboardPNG(
    std::string pngData,
    std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

}  // namespace PelmFeedbackService

}  // namespace pelm
