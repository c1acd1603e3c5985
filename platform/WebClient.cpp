// The desktop's web client, over libcurl (the browser build has its own,
// platform/web/WebClient.cpp).
#include "platform/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/Threads.h"
#include "platform/WebClientRules.h"

namespace engine {
namespace {
// May be called from any thread, any number of times; the set-up runs once. Send calls it too, so
// a request made before this file's own start-up code has run still finds libcurl ready.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl and its TLS library start before main, so that their clean-up at
// exit runs after the thread pool (made later, on first use) has joined its
// workers and freed what each worker's transfers kept.
const bool g_initialisedEarly = (GlobalInit(), true);

// Belongs to one Send call and lives on its stack; OnData reaches it through the CURLOPT_WRITEDATA
// pointer.
struct Transfer {
    std::string body;
    size_t limit = 0;
    bool tooLong = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Tested before appending, so the body never exceeds the limit: with a limit of 1000 and 900
    // bytes held, a piece of 200 is dropped whole. The flag lets Send tell this from other write
    // errors.
    if (t->body.size() + n > t->limit) {
        t->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return WebClient::Cancelled() ? 1 : 0;  // non-zero aborts the transfer
}
}  // namespace

// Blocks until the transfer ends. Each call makes and frees its own curl handle, so calls on
// several workers share no handle.
WebResponse WebClient::Send(const WebRequest& request) {
    if (auto refused = detail::RefuseWebRequest(request)) return *refused;
    WebResponse response;
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the web client could not start";
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    curl_slist* headers = nullptr;
    // curl copies each string into the list, so the temporary may go at once; the list itself must
    // last until the transfer is over.
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowPlainHttp ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    // Keeps curl from using signals for timeouts, which would not suit a process with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A day at most: a larger or non-finite limit would not fit curl's long.
    const double timeoutMs = std::isfinite(request.timeoutSeconds)
                                 ? std::clamp(request.timeoutSeconds * 1000.0, 1.0, 86'400'000.0)
                                 : 86'400'000.0;
    // The lower bound of 1 ms matters because curl reads 0 as no time limit.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    // Refuses an answer whose announced length is too great before its body is read; OnData
    // catches those that announce none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    // Progress calls are off by default, and without them OnProgress could not abort a transfer.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying, so the request must stay unchanged until the
        // transfer ends. The size is given separately, so the body may contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    response.body = std::move(transfer.body);
    if (code != CURLE_OK) {
        // Asked first, because an abort by OnProgress would otherwise be reported as a plain curl
        // error.
        if (Cancelled()) {
            response.cancelled = true;
            response.error = "cancelled: the game is quitting";
        } else if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "the answer is longer than " + std::to_string(request.maxResponseBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            response.error = "no answer within " + std::to_string(long(timeoutMs / 1000.0)) + " s";
        } else {
            response.error = curl_easy_strerror(code);
        }
        response.body.clear();
        return response;
    }
    // Reached for error statuses such as 404 too: curl counts a complete answer as success
    // whatever its status.
    detail::FinishWebResponse(response);
    return response;
}

void WebClient::SendAsync(const WebRequest& request, std::function<void(WebResponse)> done) {
    // The request is copied into the work, since the caller's may be gone before a worker starts.
    // With an empty `done` the request is still sent and its answer dropped.
    ThreadPool::Shared().Submit([request, done = std::move(done)]() mutable {
        WebResponse response = Send(request);
        if (done) MainThreadQueue::Post([response = std::move(response), done = std::move(done)]() mutable {
            done(std::move(response));
        });
    });
}

}  // namespace engine
