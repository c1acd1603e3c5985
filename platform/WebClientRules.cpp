/*
 * Refuses a request before it goes out, and sorts a finished answer into success or error. A
 * process-wide cancel flag, set by CancelAll and cleared by ResetCancel, is checked first, so
 * after a cancel each new request is refused until the reset. A sender calls RefuseWebRequest
 * before sending and FinishWebResponse once status and body are in; both report through
 * WebResponse.
 */
#include "platform/WebClientRules.h"

#include <atomic>
#include <string>

namespace engine {
namespace {
// Atomic, so that a cancel on one thread can be read on another without a lock.
std::atomic<bool> g_cancelled{false};
}  // namespace

void WebClient::CancelAll() { g_cancelled = true; }
bool WebClient::Cancelled() { return g_cancelled; }
void WebClient::ResetCancel() { g_cancelled = false; }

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

namespace detail {

std::optional<WebResponse> RefuseWebRequest(const WebRequest& request) {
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
    return std::nullopt;
}

void FinishWebResponse(WebResponse& response) {
    if (response.status < 200 || response.status > 299) {
        // A 404 with the body "gone" gives "Not Found gone".
        response.error = std::string(WebClient::StatusName(response.status)) + " " + response.body;
        return;
    }
    response.ok = true;
}

}  // namespace detail
}  // namespace engine
