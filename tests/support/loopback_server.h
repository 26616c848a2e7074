// A web server on a free loopback port, in a thread of its own, for a test that stands in for a service on the network.
#pragma once

#include <httplib.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace puffmere {

class LoopbackServer {
public:
    using Answer = std::function<void(const httplib::Request&, httplib::Response&)>;

    // Every GET, POST and DELETE goes to `answer`, one request a connection, so that many at once never wait for an
    // idle one to time out. The test's web clients reach it directly, past any proxy.
    explicit LoopbackServer(const Answer& answer) {
        server_.set_keep_alive_max_count(1);
        server_.Get(".*", answer);
        server_.Post(".*", answer);
        server_.Delete(".*", answer);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        setenv("no_proxy", "*", 1);
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;
    ~LoopbackServer() {
        server_.stop();
        thread_.join();
    }

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace puffmere
