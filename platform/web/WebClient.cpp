// The browser build's web client: the page's XMLHttpRequest, TLS and
// certificates being the browser's. The request blocks the calling thread as
// the desktop's does; this build has no worker threads, so that is the page's
// main thread, for as long as the answer takes (the browser's own time limit;
// a timeout can not be set on such a request). caFile does not apply.
#include "platform/WebClient.h"

#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/WebClientRules.h"

namespace {

// Sends the request; answers the status (0: no answer, the reason kept for
// XhrTake) and keeps the body for XhrTake.
EM_JS(int, XhrSend, (const char* method, const char* url, const char* headers, const char* body, int bodyLength), {
    Module.wriggleXhr = { text: "", error: "" };
    try {
        var xhr = new XMLHttpRequest();
        xhr.open(UTF8ToString(method), UTF8ToString(url), false);
        JSON.parse(UTF8ToString(headers)).forEach(function(h) { xhr.setRequestHeader(h[0], h[1]); });
        xhr.send(bodyLength > 0 ? HEAPU8.slice(body, body + bodyLength) : null);
        Module.wriggleXhr.text = xhr.responseText || "";
        if (xhr.status === 0) Module.wriggleXhr.error = "no answer (the address could not be reached or refused this page)";
        return xhr.status;
    } catch (e) {
        Module.wriggleXhr.error = "no answer (" + e.message + ")";
        return 0;
    }
});

// The bytes the last XhrSend kept (the body, or with `error` set, the
// reason): with a null buffer, how many; else copied into it.
EM_JS(int, XhrTake, (int error, char* buffer, int capacity), {
    var text = error ? Module.wriggleXhr.error : Module.wriggleXhr.text;
    if (!buffer) return lengthBytesUTF8(text);
    stringToUTF8(text, buffer, capacity);
    return 0;
});

std::string Take(bool error) {
    std::string text(size_t(XhrTake(error, nullptr, 0)), '\0');
    if (!text.empty()) XhrTake(error, text.data(), int(text.size()) + 1);
    return text;
}

}  // namespace

namespace engine {

WebResponse WebClient::Send(const WebRequest& request) {
    if (auto refused = detail::RefuseWebRequest(request)) return *refused;
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : request.headers) headers.push_back({name, value});
    const bool post = request.method == "POST";
    WebResponse response;
    response.status = XhrSend(request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
                              post ? request.body.data() : nullptr, post ? int(request.body.size()) : 0);
    if (response.status == 0) {
        response.error = Take(true);
        return response;
    }
    response.body = Take(false);
    if (response.body.size() > request.maxResponseBytes) {
        response.body.clear();
        response.error = "the answer is longer than " + std::to_string(request.maxResponseBytes) + " bytes";
        return response;
    }
    detail::FinishWebResponse(response);
    return response;
}

}  // namespace engine
