// A server that a test starts on a free loopback port and that stops with it: when this object goes, or when the
// test process dies and the server's input closes.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace puffmere {

class TestServer {
public:
    // Runs the program with the arguments, "{port}" in them replaced by 0, and waits for it to print "ready PORT",
    // the port that it was given. Leaves `running()` false when it cannot start.
    TestServer(const std::vector<std::string>& command, float startSeconds = 20);
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;
    ~TestServer();

    bool running() const { return process_ > 0; }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

private:
    int process_ = -1;
    int input_ = -1;
    int port_ = 0;
};

// The folder of the independent servers that ./check installs; empty when they are not installed. Tests ask
// installedCloudServers(), which also knows whether they must be there.
std::filesystem::path cloudServersFolder();

}  // namespace puffmere
