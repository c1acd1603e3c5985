#include "platform/WebClient.h"

#include <curl/curl.h>

#include <mutex>

namespace engine {
namespace {
std::atomic<bool> g_cancelled{false};

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// libcurl and its TLS library start before main, so that their clean-up at
// exit runs after the thread pool (made later, on first use) has joined its
// workers and freed what each worker's transfers kept.
const bool g_initialisedEarly = (GlobalInit(), true);

struct Transfer {
    std::string body;
    size_t limit = 0;
    bool tooLong = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->body.size() + n > t->limit) {
        t->tooLong = true;
        return 0;  // ends the transfer with a write error
    }
    t->body.append(data, n);
    return n;
}

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return g_cancelled.load() ? 1 : 0;  // non-zero aborts the transfer
}
}  // namespace

void WebClient::CancelAll() { g_cancelled = true; }
bool WebClient::Cancelled() { return g_cancelled; }
void WebClient::ResetCancel() { g_cancelled = false; }

WebResponse WebClient::Send(const WebRequest& request) {
    WebResponse response;
    if (g_cancelled) {
        response.cancelled = true;
        response.error = "cancelled: the game is quitting";
        return response;
    }
    const bool https = request.url.rfind("https://", 0) == 0;
    const bool http = request.url.rfind("http://", 0) == 0;
    if (!https && !(http && request.allowPlainHttp)) {
        response.error = "refused: only https addresses are requested";
        return response;
    }
    GlobalInit();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "the web client could not start";
        return response;
    }
    Transfer transfer;
    transfer.limit = request.maxResponseBytes;
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.allowPlainHttp ? "http,https" : "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, request.caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(request.timeoutSeconds * 1000.0));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxResponseBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    response.body = std::move(transfer.body);
    if (code != CURLE_OK) {
        if (g_cancelled) {
            response.cancelled = true;
            response.error = "cancelled: the game is quitting";
        } else if (transfer.tooLong || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "the answer is longer than " + std::to_string(request.maxResponseBytes) + " bytes";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            response.error = "no answer within " + std::to_string(int(request.timeoutSeconds)) + " s";
        } else {
            response.error = curl_easy_strerror(code);
        }
        response.body.clear();
        return response;
    }
    if (response.status < 200 || response.status > 299) {
        response.error = std::string(StatusName(response.status)) + " " + response.body;
        return response;
    }
    response.ok = true;
    return response;
}

const char* WebClient::StatusName(long status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 303: return "See Other";
        case 307: return "Temporary Redirect";
        case 308: return "Permanent Redirect";
        case 400: return "Bad Request";
        case 401: return "Unauthorized";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        case 504: return "Gateway Timeout";
        default: return "HTTP error";
    }
}

}  // namespace engine
