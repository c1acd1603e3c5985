/*
 * Makes a throwaway certificate authority and server certificate, then runs a Python server as a
 * child process. The two sides talk through files in one temporary folder: the server writes its
 * port and the requests, the test writes the answer. A failed start leaves the port at 0 and a
 * reason in _problem.
 */
#include "HttpsServer.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "support/Command.h"

#ifndef WRIGGLE_TEST_SOURCE_DIR
#error "WRIGGLE_TEST_SOURCE_DIR names the folder of https_server.py"
#endif

namespace sdk_testing {
namespace fs = std::filesystem;

HttpsServer::HttpsServer() {
    const std::string d = _dir.Path().string();
    // The steps are chained with &&, so the first failure ends the chain; the braces send the
    // error output of them all to one place.
    const std::string make =
        "{ cd '" + d + "' && printf 'subjectAltName=IP:127.0.0.1\\n' > ext.cnf"
        " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=WriggleTestAuthority -addext basicConstraints=critical,CA:TRUE"
        " -addext keyUsage=critical,keyCertSign,cRLSign -keyout ca.key -out ca.pem"
        " && openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj /CN=127.0.0.1"
        " -keyout server.key -out server.csr"
        " && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2"
        " -extfile ext.cnf -out server.pem; } 2>&1";
    testing_support::CommandRun made = testing_support::RunCommand(make);
    if (made.status != 0) {
        _problem = "openssl could not make the certificates: " + made.out;
        return;
    }
    const std::string script = std::string(WRIGGLE_TEST_SOURCE_DIR) + "/https_server.py";
    _pid = fork();
    if (_pid == 0) {
        execlp("python3", "python3", script.c_str(), d.c_str(), (char*)nullptr);
        // Reached only if python3 could not be started. _exit ends the child without running the
        // parent's exit handlers.
        _exit(127);
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < until) {
        std::ifstream in(_dir / "port");
        // Fails while the file is missing or still empty, and the loop tries again.
        if (in >> _port) return;
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            // The child has been reaped, so the destructor must not signal that id.
            _pid = -1;
            _problem = "the test server exited at once";
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    _problem = "the test server did not start";
}

HttpsServer::~HttpsServer() {
    if (_pid > 0) {
        kill(_pid, SIGKILL);
        waitpid(_pid, nullptr, 0);
    }
}

void HttpsServer::SetAnswer(const ServerAnswer& answer) {
    nlohmann::json reply = {{"status", answer.status}, {"body", answer.body},     {"delay", answer.delay},
                           {"location", answer.location}, {"repeat", answer.repeat}};
    // The temporary stream closes at the end of this statement. The rename then swaps in a
    // complete file, so the server does not read half an answer.
    std::ofstream(_dir / "answer.json.tmp") << reply.dump();
    fs::rename(_dir / "answer.json.tmp", _dir / "answer.json");
}

std::vector<std::string> HttpsServer::Requests() const {
    std::vector<std::string> lines;
    std::ifstream in(_dir / "requests.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace sdk_testing
