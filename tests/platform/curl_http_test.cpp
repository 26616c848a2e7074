#include "platform/curl_http.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "support/test.h"

namespace puffmere {
namespace {

// A server on the loopback interface that is polled between frames, answers a request that ends in "ping", and hangs
// up on one that ends in "hang up".
class CurlHttpTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("no_proxy", "*", 1);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* general = reinterpret_cast<sockaddr*>(&address);
        ASSERT_EQ(bind(listener_, general, length) | listen(listener_, 4) | getsockname(listener_, general, &length),
                  0);
        url = fmt::format("http://127.0.0.1:{}/echo", ntohs(address.sin_port));
    }
    void TearDown() override {
        close(peer_);
        close(listener_);
    }

    HttpResponse exchange(HttpRequest request) {
        std::optional<HttpResponse> response;
        client_->send(std::move(request), [&](const HttpResponse& answer) { response = answer; });
        EXPECT_FALSE(response) << "answers come in a later frame";
        while (!response) {
            serve();
            usleep(1000);
            Application::step();
        }
        return *response;
    }

    std::string url;
    std::string received;

private:
    void serve() {
        if (peer_ < 0) peer_ = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
        std::array<char, 1024> bytes{};
        const ssize_t count = read(peer_, bytes.data(), bytes.size());
        // A peer that hung up makes way for the next.
        if (count == 0) peer_ = (close(peer_), -1);
        if (count <= 0) return;
        received.append(bytes.data(), static_cast<size_t>(count));
        constexpr std::string_view answer = "HTTP/1.1 201 Created\r\nContent-Length: 4\r\n\r\npong";
        if (received.ends_with("ping")) std::ignore = write(peer_, answer.data(), answer.size());
        if (received.ends_with("hang up")) peer_ = (close(peer_), -1);
    }

    std::unique_ptr<Http> client_ = makeCurlHttp();
    int listener_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int peer_ = -1;
};

TEST_F(CurlHttpTest, PostsABodyWithItsHeaders) {
    const HttpResponse response = exchange({url, "ping", {{"X-One", "1"}, {"X-Two", "2"}}});
    EXPECT_EQ(response.status, 201);
    EXPECT_EQ(response.body, "pong");
    EXPECT_THAT(received, testing::StartsWith("POST /echo"));
    EXPECT_THAT(received, testing::HasSubstr("X-One: 1\r\nX-Two: 2\r\n"));
}

TEST_F(CurlHttpTest, PutsWithAMethodOfItsOwn) {
    const HttpResponse response = exchange({.url = url, .body = "ping", .method = "PUT"});
    EXPECT_EQ(response.status, 201);
    EXPECT_THAT(received, testing::StartsWith("PUT /echo"));
}

// A port that nobody listens on: a socket's own, closed before anyone could connect to it.
std::string refusingUrl() {
    const int lone = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    auto* general = reinterpret_cast<sockaddr*>(&address);
    EXPECT_EQ(bind(lone, general, length) | getsockname(lone, general, &length), 0);
    close(lone);
    return fmt::format("http://127.0.0.1:{}/echo", ntohs(address.sin_port));
}

// Each fails without an answer; only the request that the server received, and may have carried out, counts as sent
// (one that met silence may have gone or not, by the time that it was given).
TEST_F(CurlHttpTest, SilenceFilesRefusalsAndForgedHeadersFail) {
    const struct {
        HttpRequest request;
        std::optional<bool> sent;
    } cases[] = {
        {{.url = url, .timeoutSeconds = 0.2f}, {}},
        {{url, "hang up"}, true},
        {{"file:///etc/passwd"}, false},
        {{url, "ping", {{"X-One", "1\r\nX-Two: 2"}}}, false},
        {{refusingUrl(), "ping"}, false},
    };
    for (const auto& [request, sent] : cases) {
        SCOPED_TRACE(request.url);
        const HttpResponse response = exchange(request);
        EXPECT_EQ(response.status, 0);
        EXPECT_EQ(response.body, "");
        EXPECT_NE(response.error, "");
        if (sent) EXPECT_EQ(response.requestSent, *sent);
    }
}

// A server on a thread of its own, as one on the network is, which answers each request a while after it came: longer
// than one wait of the client for news of its requests.
class SlowServer {
public:
    SlowServer() {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        auto* general = reinterpret_cast<sockaddr*>(&address);
        if ((bind(listener_, general, length) | listen(listener_, 4) | getsockname(listener_, general, &length)) == 0)
            url = fmt::format("http://127.0.0.1:{}/slow", ntohs(address.sin_port));
        thread_ = std::thread([this] { serve(); });
    }
    SlowServer(const SlowServer&) = delete;
    SlowServer& operator=(const SlowServer&) = delete;
    ~SlowServer() {
        stopping_ = true;
        thread_.join();
        close(listener_);
    }

    std::string url;

private:
    void serve() {
        while (!stopping_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (::poll(&waiting, 1, 20) <= 0) continue;
            const int peer = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (peer < 0) continue;
            std::string received;
            std::array<char, 1024> bytes{};
            for (ssize_t count; !received.ends_with("ping") && (count = read(peer, bytes.data(), bytes.size())) > 0;)
                received.append(bytes.data(), static_cast<size_t>(count));
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            constexpr std::string_view answer = "HTTP/1.1 200 OK\r\nContent-Length: 4\r\nConnection: close\r\n\r\npong";
            std::ignore = write(peer, answer.data(), answer.size());
            close(peer);
        }
    }

    int listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

// A frame without a display's pace takes no time in which an answer would come: where it waits for the answers, it
// waits for every request in flight, not for the first news of them, so the frame after a request has all its answers.
TEST(CurlHttp, AFrameThatWaitsForAnswersWaitsForEveryOneInFlight) {
    setenv("no_proxy", "*", 1);
    const SlowServer server;
    ASSERT_FALSE(server.url.empty());
    const std::unique_ptr<Http> client = makeCurlHttp();
    awaitAnswersInUnpacedFrames(true);
    std::vector<HttpResponse> answers;
    for (int request = 0; request < 2; ++request)
        client->send({server.url, "ping"}, [&](const HttpResponse& answer) { answers.push_back(answer); });
    Application::step();
    awaitAnswersInUnpacedFrames(false);
    ASSERT_EQ(answers.size(), 2u) << "the frame went on with requests in flight";
    for (const HttpResponse& answer : answers) {
        EXPECT_EQ(answer.status, 200) << answer.error;
        EXPECT_EQ(answer.body, "pong");
    }
}

}  // namespace
}  // namespace puffmere
