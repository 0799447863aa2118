#include "pelmkit/core/net/PelmCurlHTTPSession.h"

#include "pelmkit/core/net/PelmURLComponents.h"

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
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

// Watches the byte counts in both directions and ends the transfer once neither has moved for
// the idle time-out. curl's own low-speed check averages over several seconds, which would
// stretch a short time-out; this one is exact to curl's once-a-second progress calls.
struct IdleWatch {
    std::chrono::steady_clock::duration limit;
    std::chrono::steady_clock::time_point lastProgress = std::chrono::steady_clock::now();
    curl_off_t lastDownloaded = 0;
    curl_off_t lastUploaded = 0;
    bool expired = false;
};

int checkIdle(void* userData, curl_off_t /*downloadTotal*/, curl_off_t downloaded,
              curl_off_t /*uploadTotal*/, curl_off_t uploaded) {
    auto& watch = *static_cast<IdleWatch*>(userData);
    const auto now = std::chrono::steady_clock::now();
    if (downloaded != watch.lastDownloaded || uploaded != watch.lastUploaded) {
        watch.lastDownloaded = downloaded;
        watch.lastUploaded = uploaded;
        watch.lastProgress = now;
        return 0;
    }
    watch.expired = watch.limit.count() > 0 && now - watch.lastProgress > watch.limit;
    return watch.expired ? 1 : 0;
}

std::size_t appendToBody(char* data, std::size_t size, std::size_t count, void* userData) {
    static_cast<std::string*>(userData)->append(data, size * count);
    return size * count;
}

void check(CURLcode code) {
    if (code != CURLE_OK) {
        throw PelmHTTPTransferError(curl_easy_strerror(code));
    }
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
    return std::unique_ptr<curl_slist, HeaderListDeleter>(list);
}

void configure(CURL* handle, const PelmHTTPRequest& request, curl_slist* headers,
               std::string& responseBody, char* errorBuffer, IdleWatch& idleWatch) {
    const long idleSeconds = static_cast<long>(request.timeout.count());
    check(curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer));
    check(curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str()));
    check(curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https"));
    check(curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L));
    check(curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L));
    check(curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
    check(curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers));
    if (request.method != "GET" || !request.body.empty()) {
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(request.body.size())));
        check(curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.data()));
    }
    // Idle, not total, so that a slow but moving upload of large screenshots completes. The
    // low-speed check stays as a backstop behind the exact idle watch.
    check(curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, idleSeconds));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L));
    check(curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, idleSeconds));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkIdle));
    check(curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &idleWatch));
    check(curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L));
    check(curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, appendToBody));
    check(curl_easy_setopt(handle, CURLOPT_WRITEDATA, &responseBody));
    const std::optional<PelmURLComponents> components = PelmURLComponents::parse(request.url);
    if (components && isLoopbackHost(components->host())) {
        check(curl_easy_setopt(handle, CURLOPT_NOPROXY, "*"));
    }
}

}  // namespace

PelmHTTPResponse PelmCurlHTTPSession::send(const PelmHTTPRequest& request) {
    initialiseCurlOnce();
    // Declared before the handle, which writes into them until it is cleaned up.
    PelmHTTPResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    IdleWatch idleWatch{request.timeout};
    const std::unique_ptr<CURL, EasyHandleDeleter> handle(curl_easy_init());
    if (!handle) {
        throw PelmHTTPTransferError("Could not create an HTTP transfer");
    }
    const auto headers = headerList(request);
    configure(handle.get(), request, headers.get(), response.body, errorBuffer, idleWatch);

    const CURLcode result = curl_easy_perform(handle.get());
    if (idleWatch.expired) {
        throw PelmHTTPTransferError("The request timed out after " +
                                    std::to_string(request.timeout.count()) +
                                    " seconds without any data moving");
    }
    if (result != CURLE_OK) {
        // The buffer names the detail (host, errno text); the code's text is the fallback.
        throw PelmHTTPTransferError(errorBuffer[0] != '\0' ? errorBuffer
                                                           : curl_easy_strerror(result));
    }
    long statusCode = 0;
    check(curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &statusCode));
    if (statusCode > 0) {
        response.statusCode = static_cast<int>(statusCode);
    }
    return response;
}

}  // namespace pelm
