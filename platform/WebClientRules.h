#pragma once
// What every web client does the same, whatever carries the request
// (libcurl on the desktop, the browser in the browser build).
#include <optional>

#include "platform/WebClient.h"

namespace engine::detail {

// The answer for a request that is not to be sent: the game is quitting, or
// the address is not https (nor plain http where that is allowed). Nothing
// when it may go.
std::optional<WebResponse> RefuseWebRequest(const WebRequest& request);

// Completes an answer that arrived whole: ok on a 2xx status, else the
// status's name and the body as the error.
void FinishWebResponse(WebResponse& response);

}  // namespace engine::detail
