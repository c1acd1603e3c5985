// The browser build's web client: the page's fetch, TLS and certificates
// being the browser's (caFile does not apply). Requests run in the background
// and their answers come back in the frame loop; each has its timeout (the
// fetch is aborted then), so no request can hold the game up. Redirects are
// not followed, as on the desktop.
#include "platform/WebClient.h"

#include <emscripten.h>

#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Threads.h"
#include "platform/WebClientRules.h"

namespace {

struct Pending {
    engine::WebRequest request;
    std::function<void(engine::WebResponse)> done;
    std::string body;   // the answer's bytes, written by the page
    std::string error;  // why no answer came, written by the page
};

std::map<int, Pending>& InFlight() {
    static std::map<int, Pending> pending;
    return pending;
}

// Starts request `id`; the page calls wriggle_web_answer_buffer to place
// the answer (or the reason there is none), then wriggle_web_answered.
EM_JS(void, FetchStart,
      (int id, const char* method, const char* url, const char* headers, const char* body, int bodyLength,
       int timeoutMs, int maxBytes),
      {
          var finish = function(status, bytes, error) {
              if (error !== null) {
                  bytes = new TextEncoder().encode(error);
              }
              var where = Module['_wriggle_web_answer_buffer'](id, bytes.length, error !== null ? 1 : 0);
              if (where) HEAPU8.set(bytes, where);
              Module['_wriggle_web_answered'](id, status, error !== null ? 1 : 0);
          };
          var init = {
              method: UTF8ToString(method),
              headers: JSON.parse(UTF8ToString(headers)),
              redirect: 'manual',
              cache: 'no-store',
              credentials: 'omit',
          };
          if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
          var address = UTF8ToString(url);
          var timedOut = false;
          var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
          if (controller) init.signal = controller.signal;
          var timer = setTimeout(function() {
              timedOut = true;
              if (controller) controller.abort();
          }, timeoutMs);
          var seconds = Math.round(timeoutMs / 1000);
          fetch(address, init)
              .then(function(response) {
                  if (response.type === 'opaqueredirect')
                      throw new Error('a redirect, which is not followed');
                  var length = Number(response.headers.get('Content-Length'));
                  if (length > maxBytes) throw new RangeError('too long');
                  return response.arrayBuffer().then(function(buffer) {
                      if (buffer.byteLength > maxBytes) throw new RangeError('too long');
                      return [response.status, new Uint8Array(buffer)];
                  });
              })
              .then(function(answer) {
                  clearTimeout(timer);
                  if (timedOut) finish(0, null, 'no answer within ' + seconds + ' s');
                  else finish(answer[0], answer[1], null);
              })
              .catch(function(e) {
                  clearTimeout(timer);
                  if (timedOut) finish(0, null, 'no answer within ' + seconds + ' s');
                  else if (e instanceof RangeError) finish(0, null, 'the answer is longer than ' + maxBytes + ' bytes');
                  else finish(0, null, 'no answer (' + (e && e.message ? e.message : String(e)) + ')');
              });
      });

}  // namespace

// Where the page puts the answer's bytes (error: the reason there is none).
extern "C" EMSCRIPTEN_KEEPALIVE char* wriggle_web_answer_buffer(int id, int length, int error) {
    auto it = InFlight().find(id);
    if (it == InFlight().end() || length <= 0) return nullptr;
    std::string& target = error ? it->second.error : it->second.body;
    target.assign(size_t(length), '\0');
    return target.data();
}

// The answer to request `id` is in place: it goes to the frame loop.
extern "C" EMSCRIPTEN_KEEPALIVE void wriggle_web_answered(int id, int status, int error) {
    auto it = InFlight().find(id);
    if (it == InFlight().end()) return;
    Pending pending = std::move(it->second);
    InFlight().erase(it);
    engine::WebResponse response;
    if (engine::WebClient::Cancelled()) {
        response.cancelled = true;
        response.error = "cancelled: the game is quitting";
    } else if (error) {
        response.error = pending.error.empty() ? std::string("no answer") : pending.error;
    } else {
        response.status = status;
        response.body = std::move(pending.body);
        engine::detail::FinishWebResponse(response);
    }
    if (pending.done)
        engine::MainThreadQueue::Post([response = std::move(response), done = std::move(pending.done)]() mutable {
            done(std::move(response));
        });
}

namespace engine {

WebResponse WebClient::Send(const WebRequest& request) {
    if (auto refused = detail::RefuseWebRequest(request)) return *refused;
    WebResponse response;
    response.error = "refused: the page's only thread does not wait for answers (the request goes by SendAsync)";
    return response;
}

void WebClient::SendAsync(const WebRequest& request, std::function<void(WebResponse)> done) {
    if (auto refused = detail::RefuseWebRequest(request)) {
        if (done) MainThreadQueue::Post([response = *refused, done = std::move(done)]() mutable {
            done(std::move(response));
        });
        return;
    }
    static int nextId = 0;
    const int id = ++nextId;
    Pending& pending = InFlight()[id];
    pending.request = request;
    pending.done = std::move(done);
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [name, value] : request.headers) headers[name] = value;
    const bool post = request.method == "POST";
    const double timeoutMs = std::max(1.0, request.timeoutSeconds * 1000.0);
    FetchStart(id, request.method.c_str(), request.url.c_str(), headers.dump().c_str(),
               post ? pending.request.body.data() : nullptr, post ? int(request.body.size()) : 0,
               timeoutMs > 2e9 ? 2000000000 : int(timeoutMs),
               request.maxResponseBytes > 0x7fffffff ? 0x7fffffff : int(request.maxResponseBytes));
}

}  // namespace engine
