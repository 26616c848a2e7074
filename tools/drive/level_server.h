// A level server on the loopback interface, in a thread of its own, for the editor's tests and the driver: it
// answers with the pages put into it, or with the files of a folder.
#pragma once

#include <fmt/format.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace puffmere {

class LevelServer {
public:
    explicit LevelServer(std::filesystem::path folder = {}) : folder_(std::move(folder)) {
        server_.Get(R"(/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            const std::lock_guard lock(mutex_);
            requests.push_back(request.path);
            const auto page = pages.find(request.path);
            if (page != pages.end()) return response.set_content(page->second, "text/xml");
            if (const std::optional<std::string> file = fromFolder(request.path))
                return response.set_content(*file, "text/xml");
            response.status = 404;
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LevelServer() {
        server_.stop();
        thread_.join();
    }

    std::string address() const { return fmt::format("http://127.0.0.1:{}", port_); }
    std::size_t requestCount() {
        const std::lock_guard lock(mutex_);
        return requests.size();
    }
    // The paths asked for since this was last called.
    std::vector<std::string> takeRequests() {
        const std::lock_guard lock(mutex_);
        return std::exchange(requests, {});
    }

    std::map<std::string, std::string> pages;  // set before the first request
    std::vector<std::string> requests;

private:
    // Only what lies inside the folder: a path that climbs out of it is not found.
    std::optional<std::string> fromFolder(const std::string& path) const {
        if (folder_.empty()) return std::nullopt;
        const std::filesystem::path relative = std::filesystem::path(path).relative_path().lexically_normal();
        if (relative.empty() || *relative.begin() == "..") return std::nullopt;
        std::ifstream file(folder_ / relative, std::ios::binary);
        if (!file || std::filesystem::is_directory(folder_ / relative)) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    std::filesystem::path folder_;
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    int port_ = 0;
};

}  // namespace puffmere
