// The native feedback submission of PelmFeedbackService: checks, multipart body, request and
// reply. The page address and the shared resolution rules are in PelmFeedbackService.cpp.

#include "pelmkit/core/text/PelmByteFormatter.h"
#include "pelmkit/core/net/PelmCurlHTTPSession.h"
#include "pelmkit/core/feedback/PelmFeedbackError.h"
#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUUID.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <limits>
#include <system_error>

namespace pelm {
namespace {

constexpr std::string_view kCRLF = "\r\n";
constexpr std::int64_t kBytesPerMB = 1048576;

using Fields = std::vector<std::pair<std::string, std::string>>;

bool isPlausibleEmail(const std::string& email) {
    return email.find('@') != std::string::npos && email.find('.') != std::string::npos &&
           unicode::graphemeCount(email) >= 5;
}

void checkForm(const PelmFeedbackForm& form) {
    if (!isPlausibleEmail(unicode::trimmed(form.email))) {
        throw PelmFeedbackError::invalidEmail();
    }
    if (unicode::graphemeCount(unicode::trimmed(form.message)) < 10) {
        throw PelmFeedbackError::messageTooShort();
    }
    if (static_cast<std::int64_t>(form.screenshots.size()) > PelmFeedbackService::maxScreenshots) {
        throw PelmFeedbackError::tooManyScreenshots(PelmFeedbackService::maxScreenshots);
    }
    for (const PelmFeedbackScreenshot& screenshot : form.screenshots) {
        if (static_cast<std::int64_t>(screenshot.data.size()) >
            PelmFeedbackService::maxScreenshotBytes) {
            throw PelmFeedbackError::screenshotTooLarge(PelmFeedbackService::maxScreenshotBytes /
                                                        kBytesPerMB);
        }
    }
}

std::string endpointOrFail(const PelmFeedbackForm& form) {
    std::string endpoint = PelmFeedbackService::resolvedBaseURL(form.baseURL) + "/api/v1/feedback";
    if (!PelmFeedbackService::isAcceptedAddress(endpoint)) {
        throw PelmFeedbackError::invalidEndpoint();
    }
    return endpoint;
}

std::string subjectOrReplacement(const PelmFeedbackForm& form) {
    std::string subject = unicode::trimmed(form.subject);
    if (unicode::graphemeCount(subject) < 3) {
        return form.appName + " \u2014 " + title(form.kind, form.language);
    }
    return subject;
}

Fields formFields(const PelmFeedbackForm& form) {
    return {
        {"type", std::string(toRawValue(form.kind))},
        {"program_slug", form.kind == PelmFeedbackKind::newApp
                             ? std::string("new_app")
                             : PelmFeedbackService::normalizedAppSlug(form.appName)},
        {"program_name", form.appName},
        {"email", unicode::trimmed(form.email)},
        {"sender_name", unicode::trimmed(form.senderName)},
        {"subject", subjectOrReplacement(form)},
        {"message", unicode::trimmed(form.message)},
        {"app_version", form.version.shortVersion},
        {"os_info", PelmFeedbackService::currentOSDescription()},
        {"locale", std::string(form.language.rawValue())},
        {"source", "desktop_app"},
    };
}

// Quotation marks and line breaks would end the header line or the quoted name early.
std::string safeFilename(std::string filename) {
    std::erase_if(filename, [](char c) { return c == '"' || c == '\r' || c == '\n'; });
    return filename;
}

PelmHTTPResponse sendOrFail(PelmHTTPSession& session, const PelmHTTPRequest& request) {
    try {
        return session.send(request);
    } catch (const std::exception& error) {
        throw PelmFeedbackError::networkFailure(error.what());
    }
}

// JSON integers, and numbers with a zero fraction that fit, as the platform's number bridging
// reads them.
std::optional<std::int64_t> integerMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end()) {
        return std::nullopt;
    }
    if (found->is_number_integer()) {
        return found->is_number_unsigned() &&
                       found->get<std::uint64_t>() >
                           static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::nullopt
                   : std::optional<std::int64_t>(found->get<std::int64_t>());
    }
    if (found->is_number_float()) {
        const double value = found->get<double>();
        constexpr double limit = 9223372036854775808.0;
        if (std::isfinite(value) && std::trunc(value) == value && value >= -limit &&
            value < limit) {
            return static_cast<std::int64_t>(value);
        }
    }
    return std::nullopt;
}

std::optional<std::string> textMember(const nlohmann::json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

nlohmann::json replyObject(const std::string& body) {
    nlohmann::json parsed = parseOutsideJSON(body);
    if (parsed.is_object()) {
        return parsed;
    }
    return nlohmann::json::object();
}

PelmFeedbackReceipt receiptOrFail(const PelmHTTPResponse& response, std::size_t screenshotsSent,
                                  PelmLanguage language) {
    if (!response.statusCode) {
        throw PelmFeedbackError::networkFailure("Invalid HTTP response");
    }
    const int status = *response.statusCode;
    const nlohmann::json reply = replyObject(response.body);
    if (status < 200 || status > 299) {
        const std::optional<std::string> message = textMember(reply, "message");
        throw PelmFeedbackError::serverRejected(
            message && !message->empty() ? *message : "HTTP " + std::to_string(status));
    }
    return PelmFeedbackReceipt{
        .referenceCode = textMember(reply, "reference_code").value_or("PELM-FB-OK"),
        .attachmentsCount = integerMember(reply, "attachments_count")
                                .value_or(static_cast<std::int64_t>(screenshotsSent)),
        .message = textMember(reply, "message")
                       .value_or(pelmText("Thank you! Your feedback has been received.",
                                          "Teşekkürler! Geri bildiriminiz bize ulaştı.",
                                          std::nullopt, language)),
    };
}

std::string mimeTypeForExtension(std::string extension) {
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    static const std::vector<std::pair<std::string_view, std::string_view>> kTypes{
        {".png", "image/png"},   {".jpg", "image/jpeg"},  {".jpeg", "image/jpeg"},
        {".gif", "image/gif"},   {".heic", "image/heic"}, {".heif", "image/heif"},
        {".webp", "image/webp"}, {".tif", "image/tiff"},  {".tiff", "image/tiff"},
        {".bmp", "image/bmp"},
    };
    for (const auto& [known, type] : kTypes) {
        if (extension == known) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file, int code) {
    throw std::filesystem::filesystem_error(what, file,
                                            std::error_code(code, std::generic_category()));
}

class ReadOnlyFile {
  public:
    explicit ReadOnlyFile(const std::filesystem::path& file)
        // Non-blocking so that a FIFO planted under the chosen name cannot hang the open.
        : descriptor_(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        if (descriptor_ < 0) {
            throwFileError("cannot open screenshot", file, errno);
        }
    }
    ~ReadOnlyFile() { ::close(descriptor_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    int descriptor() const { return descriptor_; }

  private:
    int descriptor_;
};

// Reads at most `limit` + 1 bytes, so a file that grew after its size was checked is caught
// without reading all of it.
std::string readAtMost(const ReadOnlyFile& file, const std::filesystem::path& path,
                       std::int64_t limit) {
    std::string data;
    char buffer[65536];
    while (static_cast<std::int64_t>(data.size()) <= limit) {
        const ssize_t count = ::read(file.descriptor(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throwFileError("cannot read screenshot", path, errno);
        }
        if (count == 0) {
            break;
        }
        data.append(buffer, static_cast<std::size_t>(count));
    }
    return data;
}

}  // namespace

std::string PelmFeedbackScreenshot::formattedSize() const {
    return PelmByteFormatter::format(static_cast<std::int64_t>(data.size()));
}

namespace PelmFeedbackService {

PelmFeedbackReceipt submit(const PelmFeedbackForm& form, PelmHTTPSession& session,
                           const UploadLimits& limits) {
    checkForm(form);
    PelmHTTPRequest request;
    request.url = endpointOrFail(form);
    const std::string boundary = "PelmFeedback-" + makeUUIDString();
    request.method = "POST";
    request.timeout = requestTimeout;
    request.totalTimeout = limits.totalTimeout;
    request.stop = limits.stop;
    request.headers = {
        {"Content-Type", "multipart/form-data; boundary=" + boundary},
        {"Accept", "application/json"},
        {"User-Agent", "Fennimor/" + form.appName + " PelmKit"},
    };
    request.body = buildMultipartBody(boundary, formFields(form), form.screenshots);
    return receiptOrFail(sendOrFail(session, request), form.screenshots.size(), form.language);
}

PelmFeedbackReceipt submit(const PelmFeedbackForm& form, const UploadLimits& limits) {
    PelmCurlHTTPSession session;
    return submit(form, session, limits);
}

std::string buildMultipartBody(std::string_view boundary, const Fields& fields,
                               const std::vector<PelmFeedbackScreenshot>& screenshots) {
    std::string body;
    const std::string delimiter = "--" + std::string(boundary);
    for (const auto& [name, value] : fields) {
        if (value.empty()) {
            continue;
        }
        body.append(delimiter).append(kCRLF);
        body.append("Content-Disposition: form-data; name=\"").append(name).append("\"");
        body.append(kCRLF).append(kCRLF);
        body.append(value).append(kCRLF);
    }
    for (const PelmFeedbackScreenshot& screenshot : screenshots) {
        body.append(delimiter).append(kCRLF);
        body.append("Content-Disposition: form-data; name=\"screenshots[]\"; filename=\"")
            .append(safeFilename(screenshot.filename))
            .append("\"")
            .append(kCRLF);
        body.append("Content-Type: ").append(screenshot.mimeType).append(kCRLF).append(kCRLF);
        body.append(screenshot.data).append(kCRLF);
    }
    body.append(delimiter).append("--").append(kCRLF);
    return body;
}

PelmFeedbackScreenshot screenshotFromFile(const std::filesystem::path& file) {
    const ReadOnlyFile opened(file);
    struct stat status {};
    if (::fstat(opened.descriptor(), &status) != 0) {
        throwFileError("cannot examine screenshot", file, errno);
    }
    if (!S_ISREG(status.st_mode)) {
        throwFileError("screenshot is not a regular file", file, EINVAL);
    }
    const auto tooLarge = [] {
        return PelmFeedbackError::screenshotTooLarge(maxScreenshotBytes / kBytesPerMB);
    };
    if (status.st_size > maxScreenshotBytes) {
        throw tooLarge();
    }
    std::string data = readAtMost(opened, file, maxScreenshotBytes);
    if (static_cast<std::int64_t>(data.size()) > maxScreenshotBytes) {
        throw tooLarge();
    }
    return PelmFeedbackScreenshot{
        .id = makeUUIDString(),
        .filename = file.filename().string(),
        .mimeType = mimeTypeForExtension(file.extension().string()),
        .data = std::move(data),
    };
}

PelmFeedbackScreenshot screenshotFromPasteboardPNG(std::string pngData,
                                                   std::chrono::system_clock::time_point now) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    return PelmFeedbackScreenshot{
        .id = makeUUIDString(),
        .filename = "clipboard-" + std::to_string(seconds) + ".png",
        .mimeType = "image/png",
        .data = std::move(pngData),
    };
}

}  // namespace PelmFeedbackService

}  // namespace pelm
