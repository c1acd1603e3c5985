#pragma once
// The web client: one request at a time per call, over libcurl (the browser's
// fetch in the browser build). Send blocks the calling thread (run it on a
// worker); SendAsync blocks nothing and is what game code on the main thread
// uses, the browser build having no worker to wait on. Certificates are always verified; a CA
// file can be named (tests trust their own authority that way), but there is
// no way to switch verification off. Redirects are not followed: a 3xx answer
// is a failed request like any other non-2xx one.
#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct WebRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;  // POST only
    double timeoutSeconds = 100.0;
    // An answer longer than this fails the request.
    size_t maxResponseBytes = 1 << 20;
    // Plain http is refused unless this is set (the remote-config stand-in
    // may read a local address); https is always allowed.
    bool allowPlainHttp = false;
    // A PEM file of trusted authorities, added to nothing: when set, only
    // these are trusted. Empty: the system's store.
    std::string caFile;
};

struct WebResponse {
    bool ok = false;   // a 2xx status with a whole body
    long status = 0;   // 0 when no answer came
    std::string body;  // the answer (also on a non-2xx status)
    std::string error; // why it failed: the status name and body, or the transfer's error
    bool cancelled = false;  // ended by CancelAll
};

class WebClient {
public:
    // Performs the request. Never throws. In the browser build, where the
    // only thread is the page's, it refuses (a request there would stop the
    // game until the answer came, with no time limit the browser allows).
    static WebResponse Send(const WebRequest& request);

    // Starts the request and returns at once; `done` gets the answer on the
    // main thread, in the frame loop, within the request's timeout (a failed,
    // timed-out or cancelled request is an answer too). Never throws.
    static void SendAsync(const WebRequest& request, std::function<void(WebResponse)> done);

    // Ends every request in flight (and every later one) at once: used when
    // the game quits, so no worker waits out a timeout.
    static void CancelAll();
    static bool Cancelled();
    // Lets requests run again (a new game session in tests).
    static void ResetCancel();

    // The reason phrase of an HTTP status ("Internal Server Error").
    static const char* StatusName(long status);
};

}  // namespace engine
