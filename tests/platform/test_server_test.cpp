// The servers that the cloud's tests start: each takes the port that it is given and says, so that tests running
// side by side never race for one.
#include "platform/test_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/cloud_backends.h"

namespace puffmere {
namespace {

TEST(TestServers, TakeThePortThatTheServerSaysItListensOn) {
    // A stand-in that takes its port argument as given and says where it listens.
    const TestServer told({"sh", "-c", "[ \"$0\" = 0 ] && echo ready 4321 && cat", "{port}"});
    ASSERT_TRUE(told.running());
    EXPECT_EQ(told.port(), 4321);
    EXPECT_EQ(told.url(), "http://127.0.0.1:4321");

    const TestServer silent({"sh", "-c", "echo ready; cat"}, 1);
    EXPECT_FALSE(silent.running()) << "a server that names no port is not reachable";
    const TestServer gone({"sh", "-c", "exit 1"}, 1);
    EXPECT_FALSE(gone.running());
}

TEST(TestServers, ManyStartedAtOnceEachListenOnAPortOfTheirOwn) {
    const auto folder = installedCloudServers();
    if (folder.empty()) GTEST_SKIP() << "the independent servers are not installed here";
    const std::string script = (folder / "serve.js").string();
    std::vector<std::unique_ptr<TestServer>> servers;
    for (int i = 0; i < 4; ++i)
        servers.push_back(std::make_unique<TestServer>(std::vector<std::string>{"node", script, "tables", "{port}"}));
    std::set<int> ports;
    for (const auto& server : servers) {
        ASSERT_TRUE(server->running());
        ports.insert(server->port());
    }
    EXPECT_EQ(ports.size(), servers.size());
}

}  // namespace
}  // namespace puffmere
