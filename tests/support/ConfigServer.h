#pragma once
// ConfigServer: a real HTTP server on 127.0.0.1 and a free port, for the remote configuration's
// tests. Each route answers with a fixed body and status after an optional delay.
//
//   ConfigServer server;
//   server.route("/config", R"({"ads": false})");
//   settings.set("remoteConfig.url", server.url("/config"));

#include <chrono>
#include <memory>
#include <string>

namespace hunt::testing {

class ConfigServer {
public:
    ConfigServer();
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    /// Answers GET `path` with `body` and `status`, `delay` after the request came in.
    void route(const std::string& path, std::string body, int status = 200,
               std::chrono::milliseconds delay = std::chrono::milliseconds(0));
    std::string url(const std::string& path) const;

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace hunt::testing
