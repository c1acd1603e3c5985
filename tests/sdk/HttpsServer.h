#pragma once
// A real HTTPS server on 127.0.0.1 for the exchange tests: a certificate
// authority made for the test with openssl, a server certificate it signed
// for 127.0.0.1, and https_server.py serving what the test sets.
#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace sdk_testing {

struct ServerAnswer {
    ServerAnswer(int status_ = 200, std::string body_ = {}, double delay_ = 0.0, std::string location_ = {},
                 int repeat_ = 0)
        : status(status_), body(std::move(body_)), delay(delay_), location(std::move(location_)), repeat(repeat_) {}
    int status = 200;
    std::string body;
    double delay = 0.0;
    std::string location;
    int repeat = 0;
};

class HttpsServer {
public:
    HttpsServer();
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    // Whether the authority, the certificate and the server are up (the
    // reason is in Problem() otherwise).
    bool Ok() const { return _port > 0; }
    const std::string& Problem() const { return _problem; }
    int Port() const { return _port; }
    std::string Host() const { return "127.0.0.1:" + std::to_string(_port); }
    std::filesystem::path CaFile() const { return _dir / "ca.pem"; }

    void SetAnswer(const ServerAnswer& answer);
    // The requests received so far, each a JSON object as text.
    std::vector<std::string> Requests() const;

private:
    testing_support::TempDir _dir;
    pid_t _pid = -1;
    int _port = 0;
    std::string _problem;
};

}  // namespace sdk_testing
