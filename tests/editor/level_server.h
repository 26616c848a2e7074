// A level server for the editor's tests, on the loopback interface, in a thread of its own.
#pragma once

#include <httplib.h>

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace puffmere::editor {

// The handler runs on the server's own thread, so it records requests under mutex_, and it looks a
// page up by the exact request path.
class LevelServer {
public:
    LevelServer() {
        server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            // Recorded before the lookup, so requests that end in a 404 are counted too.
            requests.push_back(request.path);
            const auto page = pages.find(request.path);
            if (page == pages.end()) {
                response.status = 404;
                return;
            }
            response.set_content(page->second, "text/xml");
        });
        // Binding before the thread starts makes the port known to address(); the wait below keeps
        // the constructor from returning before the server runs.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LevelServer() {
        // The thread ends only once listening has stopped, so join() must come second.
        server_.stop();
        thread_.join();
    }

    std::string address() const { return fmt::format("http://127.0.0.1:{}", port_); }
    std::size_t requestCount() {
        const std::lock_guard lock(mutex_);
        return requests.size();
    }

    std::map<std::string, std::string> pages;  // set before the first request
    std::vector<std::string> requests;

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
};

}  // namespace puffmere::editor
