#include "pelmkit/core/net/PelmCurlHTTPSession.h"

#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

namespace pelm {
namespace {

struct EasyHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

void initialiseCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

using SteadyClock = std::chrono::steady_clock;

// One transfer's state, shared by curl's callbacks. A callback never lets an exception through
// curl's C frames: it keeps it here, stops the transfer and the caller throws it afterwards.
struct Transfer {
    const PelmHTTPRequest& request;
    PelmHTTPStreamReceiver* receiver = nullptr;  // absent: collect the whole reply
    CURL* handle = nullptr;
    PelmHTTPResponse response;
    bool headDelivered = false;
    bool stoppedByReceiver = false;
    bool bodyTooLarge = false;
    std::exception_ptr receiverFailure;
    // curl's own low-speed check averages over whole seconds, which would stretch a short
    // time-out; this one ends the transfer once no byte has moved for the request's time-out.
    SteadyClock::time_point started = SteadyClock::now();
    SteadyClock::time_point lastProgress = started;
    curl_off_t lastDownloaded = 0;
    curl_off_t lastUploaded = 0;
    bool idleExpired = false;
    bool totalExpired = false;
    bool stopRequested = false;
};

template <class Step>
bool runReceiverStep(Transfer& transfer, Step step) {
    try {
        if (!step()) {
            transfer.stoppedByReceiver = true;
            return false;
        }
        return true;
    } catch (...) {
        transfer.receiverFailure = std::current_exception();
        return false;
    }
}

int checkProgress(void* userData, curl_off_t /*downloadTotal*/, curl_off_t downloaded,
                  curl_off_t /*uploadTotal*/, curl_off_t uploaded) {
    auto& transfer = *static_cast<Transfer*>(userData);
    if (transfer.receiver != nullptr &&
        !runReceiverStep(transfer, [&] { return transfer.receiver->shouldContinue(); })) {
        return 1;
    }
    if (transfer.request.stop.stop_requested()) {
        transfer.stopRequested = true;
        return 1;
    }
    const auto now = SteadyClock::now();
    const std::optional<std::chrono::milliseconds>& total = transfer.request.totalTimeout;
    if (total && now - transfer.started > *total) {
        transfer.totalExpired = true;
        return 1;
    }
    if (downloaded != transfer.lastDownloaded || uploaded != transfer.lastUploaded) {
        transfer.lastDownloaded = downloaded;
        transfer.lastUploaded = uploaded;
        transfer.lastProgress = now;
        return 0;
    }
    const auto limit = transfer.request.timeout;
    transfer.idleExpired = limit.count() > 0 && now - transfer.lastProgress > limit;
    return transfer.idleExpired ? 1 : 0;
}

// A status line starts a new header block (an interim 100 reply comes before the final one);
// other lines are "Name: value" fields.
std::size_t collectHeaderLine(char* data, std::size_t size, std::size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    const std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        transfer.response.headers.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
        transfer.response.headers.emplace_back(unicode::trimmed(line.substr(0, colon)),
                                               unicode::trimmed(line.substr(colon + 1)));
    }
    return size * count;
}

int responseStatus(CURL* handle) {
    long statusCode = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &statusCode);
    return static_cast<int>(statusCode);
}

bool deliverHead(Transfer& transfer) {
    transfer.headDelivered = true;
    return runReceiverStep(transfer, [&] {
        return transfer.receiver->receiveHead(responseStatus(transfer.handle),
                                              transfer.response.headers);
    });
}

std::size_t receiveBody(char* data, std::size_t size, std::size_t count, void* userData) {
    auto& transfer = *static_cast<Transfer*>(userData);
    const std::string_view bytes(data, size * count);
    if (transfer.receiver == nullptr) {
        if (transfer.response.body.size() + bytes.size() > transfer.request.maximumBodySize) {
            transfer.bodyTooLarge = true;
            return 0;
        }
        transfer.response.body.append(bytes);
        return bytes.size();
    }
    if (!transfer.headDelivered && !deliverHead(transfer)) {
        return 0;
    }
    return runReceiverStep(transfer, [&] { return transfer.receiver->receiveBody(bytes); })
               ? bytes.size()
               : 0;
}

void check(CURLcode code) {
    if (code != CURLE_OK) {
        throw PelmHTTPTransferError(curl_easy_strerror(code));
    }
}

// Whether curl is handed a body (of any length) for the request.
bool sendsBody(const PelmHTTPRequest& request) {
    return request.method != "GET" || !request.body.empty();
}

std::unique_ptr<curl_slist, HeaderListDeleter> headerList(const PelmHTTPRequest& request) {
    curl_slist* list = nullptr;
    auto append = [&list](const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) {
            curl_slist_free_all(list);
            throw PelmHTTPTransferError("Out of memory");
        }
        list = grown;
    };
    for (const auto& [name, value] : request.headers) {
        append(name + ": " + value);
    }
    // Without this, curl pauses large bodies for a 100-continue that plain servers never send.
    append("Expect:");
    // curl labels every body it sends, even an empty one, as a form unless told otherwise; a
    // request sends only the header fields its caller chose.
    if (sendsBody(request) && !headerValue(request.headers, "Content-Type")) {
        append("Content-Type:");
    }
    return std::unique_ptr<curl_slist, HeaderListDeleter>(list);
}

void configure(Transfer& transfer, curl_slist* headers, char* errorBuffer) {
    CURL* handle = transfer.handle;
    const PelmHTTPRequest& request = transfer.request;
    // curl's second-based settings stay a backstop behind the exact idle watch; rounded up so a
    // short time-out never turns them off.
    const long idleSeconds =
        static_cast<long>(std::chrono::ceil<std::chrono::seconds>(request.timeout).count());
    check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer));
    check(curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()));
    check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
    check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
    check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers));
    if (sendsBody(request)) {
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(request.body.size())));
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data()));
    }
    // Idle, not total, so that a slow but moving upload of large screenshots completes.
    check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                           static_cast<long>(request.timeout.count())));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, idleSeconds));
    // curl's own total is exact even while it resolves or connects, where the progress watch
    // looks in only about once a second.
    if (request.totalTimeout) {
        check(curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS,
                               static_cast<long>(std::max<std::int64_t>(
                                   1, static_cast<std::int64_t>(request.totalTimeout->count())))));
    }
    check(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkProgress));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer));
    check(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));
    check(curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, collectHeaderLine));
    check(curl_easy_setopt(handle, CURLOPT_HEADERDATA, &transfer));
    check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receiveBody));
    check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer));
    const std::optional<PelmURLComponents> components = PelmURLComponents::parse(request.url);
    if (components && isLoopbackHost(components->host())) {
        check(curl_easy_setopt(handle, CURLOPT_NOPROXY, "*"));
    }
}

std::string megabytes(std::size_t bytes) {
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
}

// Runs the transfer to its end and turns every way it can end badly into an exception.
void perform(Transfer& transfer) {
    initialiseCurlOnce();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    if (!handle) {
        throw PelmHTTPTransferError("Could not create an HTTP transfer");
    }
    transfer.handle = handle.get();
    const auto headers = headerList(transfer.request);
    configure(transfer, headers.get(), errorBuffer);
    if (transfer.request.stop.stop_requested()) {
        throw PelmHTTPTransferStopped();
    }

    transfer.started = SteadyClock::now();
    transfer.lastProgress = transfer.started;
    const CURLcode result = curl_easy_perform(handle.get());
    if (transfer.receiverFailure) {
        std::rethrow_exception(transfer.receiverFailure);
    }
    if (transfer.stoppedByReceiver) {
        return;
    }
    if (transfer.stopRequested) {
        throw PelmHTTPTransferStopped();
    }
    // curl keeps its own clock from a moment after ours and may fire its total a hair early by
    // ours: a time-out that close to the deadline is the deadline.
    const std::optional<std::chrono::milliseconds>& total = transfer.request.totalTimeout;
    constexpr std::chrono::milliseconds kClockSlack{50};
    if (transfer.totalExpired || (total && result == CURLE_OPERATION_TIMEDOUT &&
                                  SteadyClock::now() - transfer.started + kClockSlack >= *total)) {
        throw PelmHTTPTransferTimedOut("The request did not complete within " +
                                       std::to_string(total->count()) + " milliseconds");
    }
    if (transfer.idleExpired) {
        throw PelmHTTPTransferTimedOut("The request timed out after " +
                                       std::to_string(transfer.request.timeout.count()) +
                                       " milliseconds without any data moving");
    }
    if (transfer.bodyTooLarge) {
        throw PelmHTTPTransferError("The reply is larger than " +
                                    megabytes(transfer.request.maximumBodySize) +
                                    " and was not read to its end");
    }
    if (result != CURLE_OK) {
        // The buffer names the detail (host, errno text); the code's text is the fallback.
        const char* description = errorBuffer[0] != '\0' ? errorBuffer : curl_easy_strerror(result);
        if (result == CURLE_OPERATION_TIMEDOUT) {
            throw PelmHTTPTransferTimedOut(description);
        }
        throw PelmHTTPTransferError(description);
    }
    const int status = responseStatus(handle.get());
    if (status > 0) {
        transfer.response.statusCode = status;
    }
    if (transfer.receiver != nullptr && !transfer.headDelivered) {
        if (status <= 0) {
            throw PelmHTTPTransferError("The reply is not an HTTP response");
        }
        deliverHead(transfer);
        if (transfer.receiverFailure) {
            std::rethrow_exception(transfer.receiverFailure);
        }
    }
}

}  // namespace

PelmHTTPResponse PelmCurlHTTPSession::send(const PelmHTTPRequest& request) {
    Transfer transfer{.request = request};
    perform(transfer);
    return std::move(transfer.response);
}

void PelmCurlHTTPSession::stream(const PelmHTTPRequest& request, PelmHTTPStreamReceiver& receiver) {
    Transfer transfer{.request = request, .receiver = &receiver};
    perform(transfer);
}

}  // namespace pelm
