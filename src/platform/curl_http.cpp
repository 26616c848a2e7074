/*
 * Runs web requests on one curl multi handle, driven from the frame loop. send() wraps a request
 * in a Transfer and hands it to curl; at the start of a frame poll() moves the transfers along,
 * finish() notes how each one ended, and deliver() runs the callbacks. A request that cannot even
 * start takes the same way out, so its callback also comes from a later poll() and not from inside
 * send().
 */
#include "platform/curl_http.h"

#include <curl/curl.h>

#include "engine/core/version.h"
#include "engine/engine.h"

namespace puffmere {
namespace {

constexpr long connectTimeoutSeconds = 10;
// Answers are held in memory; the largest that the game asks for is a short video.
constexpr size_t largestBody = 64 << 20;
bool unpacedFramesAwait = false;

// Curl holds raw pointers into this object (the body buffer, the header list, the request's body
// and the object itself), so it must keep its address until the handle is removed. That is why the
// list of transfers holds pointers.
struct Transfer {
    HttpRequest request;
    Http::Done done;
    HttpResponse response;
    bool finished = false;
    // Curl does not copy the list. Members are destroyed in reverse order, so the handle, declared
    // after it, goes first.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle{curl_easy_init(), curl_easy_cleanup};

    void fail(std::string why) {
        // Replaces the whole response, so a partly received body is dropped too.
        response = {.error = std::move(why)};
        finished = true;
    }
};

size_t receive(char* bytes, size_t /*size*/, size_t count, void* target) {
    std::string& body = *static_cast<std::string*>(target);
    // Taking fewer bytes than offered makes curl abort the transfer with a write error, which
    // finish() then reports as a failure.
    if (body.size() + count > largestBody) return 0;
    body.append(bytes, count);
    return count;
}

bool addHeaders(Transfer& transfer) {
    for (const auto& [name, value] : transfer.request.headers) {
        std::string line = name;
        line.append(": ").append(value);
        // A line break would start a header of its own.
        if (line.find_first_of("\r\n") != std::string::npos) return false;
        curl_slist* longer = curl_slist_append(transfer.headers.get(), line.c_str());
        if (!longer) return false;
        // Appending to a list that has entries gives back the same head. Resetting the pointer to
        // the head it already owns would free the list, so only the first append is stored.
        if (!transfer.headers) transfer.headers.reset(longer);
    }
    return true;
}

bool prepare(Transfer& transfer) {
    CURL* handle = transfer.handle.get();
    if (!handle || !addHeaders(transfer)) return false;
    const HttpRequest& request = transfer.request;
    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    // The limit for the whole transfer, connecting included. Curl takes 0 as no limit at all, so
    // 0.0004 s, which rounds to 0 ms, becomes 1 ms; 2.5 s becomes 2500.
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(request.timeoutSeconds * 1000)));
    const std::string agent = fmt::format("Puffmere/{}", engine::appVersion());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, transfer.headers.get());
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, receive);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer.response.body);
    curl_easy_setopt(handle, CURLOPT_PRIVATE, &transfer);
    // Replaces only the method's name. With no method given curl picks it: POST when there is a
    // body, GET otherwise.
    if (!request.method.empty()) curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.body) {
        // The size is given because a body may contain zero bytes. Curl reads the body from the
        // request in place, without a copy.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body->size()));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body->data());
    }
    return true;
}

class CurlHttp : public Http, public engine::Tracked {
public:
    CurlHttp() {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        engine::Application::frameBegan.subscribe(this, [this] { poll(); });
    }
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;
    ~CurlHttp() override {
        // The order matters: handles leave the multi handle before they are freed, and both go
        // before curl's global cleanup. Requests still in flight are dropped without their
        // callbacks being called.
        for (const auto& transfer : transfers_) curl_multi_remove_handle(multi_, transfer->handle.get());
        transfers_.clear();
        curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    void send(HttpRequest request, Done done) override {
        Transfer& transfer = *transfers_.emplace_back(std::make_unique<Transfer>());
        transfer.request = std::move(request);
        transfer.done = std::move(done);
        if (!prepare(transfer) || curl_multi_add_handle(multi_, transfer.handle.get()) != CURLM_OK)
            transfer.fail("the request cannot be made");
    }

private:
    void poll() {
        if (transfers_.empty()) return;
        int count = 0;
        curl_multi_perform(multi_, &count);
        if (unpacedFramesAwait && !engine::Application::paced && count > 0) {
            const engine::Application::UnpacedWait waiting;
            // Each round sleeps until there is traffic or the silence limit passes, then lets curl
            // work. It ends because every transfer has a time-out.
            while (count > 0) {
                constexpr int longestSilenceMs = 100;
                curl_multi_poll(multi_, nullptr, 0, longestSilenceMs, nullptr);
                curl_multi_perform(multi_, &count);
            }
        }
        while (const CURLMsg* message = curl_multi_info_read(multi_, &count)) {
            // The message is no longer valid once its handle is removed, which finish() does, so
            // its result is passed by value.
            if (message->msg == CURLMSG_DONE) finish(message->easy_handle, message->data.result);
        }
        deliver();
    }

    void finish(CURL* handle, CURLcode result) {
        Transfer* transfer = nullptr;
        long status = 0;
        curl_easy_getinfo(handle, CURLINFO_PRIVATE, &transfer);
        curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
        curl_multi_remove_handle(multi_, handle);
        if (result != CURLE_OK) {
            // Bytes of the request that went out may have reached the server, which may then have carried it out.
            long sent = 0;
            curl_easy_getinfo(handle, CURLINFO_REQUEST_SIZE, &sent);
            transfer->fail(curl_easy_strerror(result));
            // Must follow fail(), which would overwrite it.
            transfer->response.requestSent = sent > 0;
            return;
        }
        // An HTTP error such as 404 is an answer like any other here; only a transfer that broke
        // off counts as failed.
        transfer->response.status = static_cast<int>(status);
        transfer->finished = true;
    }

    // The finished ones leave the list first, since an answer may send new requests.
    void deliver() {
        std::vector<std::unique_ptr<Transfer>> finished;
        for (auto& transfer : transfers_)
            if (transfer->finished) finished.push_back(std::move(transfer));
        // The loop above left null pointers where the finished transfers were.
        std::erase(transfers_, nullptr);
        for (const auto& transfer : finished) {
            // Caught for each answer, so that one throwing callback does not keep the others from
            // theirs.
            try {
                transfer->done(transfer->response);
            } catch (...) {
                engine::reportException("the answer to a web request");
            }
        }
    }

    CURLM* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace

std::unique_ptr<Http> makeCurlHttp() { return std::make_unique<CurlHttp>(); }

void awaitAnswersInUnpacedFrames(bool await) { unpacedFramesAwait = await; }

}  // namespace puffmere
