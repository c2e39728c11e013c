/*
 * Serves HTTP on a background thread and answers each GET from a path table that the test fills.
 * The constructor binds the port, starts the thread and returns once the loop is running, so url()
 * can be used at once. Tests may call route() while requests are being served, because one mutex
 * guards the table on both sides. The destructor ends the loop before it joins the thread.
 */
#include "ConfigServer.h"

#include <httplib.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace hunt::testing {

struct ConfigServer::Impl {
    struct Answer {
        std::string body;
        int status;
        std::chrono::milliseconds delay;
    };
    httplib::Server server;
    std::mutex mutex;
    std::map<std::string, Answer> routes;
    int port = 0;
    std::thread thread;
};

ConfigServer::ConfigServer() : m(std::make_unique<Impl>()) {
    m->server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Impl::Answer answer;
        {
            std::lock_guard lock(m->mutex);
            auto it = m->routes.find(req.path);
            if (it == m->routes.end()) {
                res.status = 404;
                return;
            }
            // Copied so that the lock is released before the delay: a slow answer then holds up
            // neither route() nor requests for other paths.
            answer = it->second;
        }
        std::this_thread::sleep_for(answer.delay);
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
    });
    m->port = m->server.bind_to_any_port("127.0.0.1");
    if (m->port < 0) throw std::runtime_error("the test server could not take a port on 127.0.0.1");
    // Bound and listening already: connections wait in the backlog until the loop takes them.
    m->thread = std::thread([this] { m->server.listen_after_bind(); });
    // A stop that comes before the loop runs is lost and the loop never ends: wait for it.
    while (!m->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

ConfigServer::~ConfigServer() {
    // Makes listen_after_bind() return; without it the join would wait forever.
    m->server.stop();
    m->thread.join();
}

void ConfigServer::route(const std::string& path, std::string body, int status,
                         std::chrono::milliseconds delay) {
    std::lock_guard lock(m->mutex);
    m->routes[path] = {std::move(body), status, delay};
}

std::string ConfigServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m->port) + path;
}

}  // namespace hunt::testing
