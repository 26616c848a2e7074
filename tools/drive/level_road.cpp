#include "drive/level_road.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "core/settings.h"
#include "drive/level_server.h"
#include "engine/scene/application.h"
#include "platform/curl_http.h"
#include "platform/local_http.h"

namespace puffmere::driver {
namespace {

// Sends what is meant for the level server to the one on the loopback interface, the rest where it went before.
class LevelRoad : public Http {
public:
    LevelRoad(std::string address, std::unique_ptr<Http> others)
        : address_(std::move(address)), levels_(makeCurlHttp()), others_(std::move(others)) {}

    void send(HttpRequest request, Done done) override {
        const std::string server = settings().host("serverPath");
        if (server.empty() || !request.url.starts_with(server))
            return (others_ ? *others_ : HttpPort::local()).send(std::move(request), std::move(done));
        request.url = address_ + request.url.substr(server.size());
        ++waiting;
        levels_->send(std::move(request), [this, done = std::move(done)](const HttpResponse& response) {
            --waiting;
            done(response);
        });
    }

    int waiting = 0;

private:
    std::string address_;
    std::unique_ptr<Http> levels_, others_;
};

struct Road {
    std::unique_ptr<LevelServer> server;
    LevelRoad* road = nullptr;
};
Road& road() {
    static Road road;
    return road;
}

}  // namespace

void serveLevelsFrom(const std::filesystem::path& folder) {
    if (!std::filesystem::is_directory(folder)) throw std::runtime_error(folder.string() + " is no folder");
    // The loopback server is reached directly, whatever proxy the environment names.
    const char* bypassed = std::getenv("no_proxy");
    setenv("no_proxy", bypassed && *bypassed ? (std::string(bypassed) + ",127.0.0.1").c_str() : "127.0.0.1", 1);
    road().server = std::make_unique<LevelServer>(folder);
    // Another road already installed (the remote cloud's) keeps its requests; without one they go to the stand-in.
    const bool remote = &HttpPort::get() != &HttpPort::local();
    auto levelRoad = std::make_unique<LevelRoad>(road().server->address(), remote ? makeCurlHttp() : nullptr);
    road().road = levelRoad.get();
    HttpPort::install(std::move(levelRoad));
}

std::vector<std::string> levelServerRequests() {
    return road().server ? road().server->takeRequests() : std::vector<std::string>();
}

void awaitLevelServer() {
    if (!road().road || &HttpPort::get() != road().road) return;
    constexpr int quietFrames = 10;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int quiet = 0; quiet < quietFrames && std::chrono::steady_clock::now() < deadline;) {
        quiet = road().road->waiting > 0 ? 0 : quiet + 1;
        if (road().road->waiting > 0) usleep(1000);
        engine::Application::step();
    }
}

}  // namespace puffmere::driver
