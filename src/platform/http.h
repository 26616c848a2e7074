// Web requests. Every answer comes in a later frame, on the main thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace puffmere {

struct HttpRequest {
    std::string url;
    // With a body the request is a POST, otherwise a GET.
    std::optional<std::string> body = {};
    std::vector<std::pair<std::string, std::string>> headers = {};
    // For the whole exchange.
    float timeoutSeconds = 30;
    // Another method, such as PUT or DELETE, in place of the one that the body implies.
    std::string method = {};
};

struct HttpResponse {
    // 0 when no answer came; `error` then says why.
    int status = 0;
    std::string body = {};
    std::string error = {};
    // With no answer: set when the request had gone out, so that the server may have carried it out.
    bool requestSent = false;

    bool ok() const { return status >= 200 && status < 300; }
};

class Http {
public:
    using Done = std::function<void(const HttpResponse&)>;

    virtual ~Http() = default;

    virtual void send(HttpRequest request, Done done) = 0;
};

Http& http();

// Text made safe for one segment of a path, or one name or value of a query or form: the unreserved characters
// kept, every other byte as %XX; "/" too unless `keepSlash`, for a path of several segments.
std::string percentEncode(std::string_view text, bool keepSlash = false);

// Names and values as a form sends them: name=value&name=value, each percent-encoded.
template <class Fields>
std::string formBody(const Fields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += percentEncode(name) + "=" + percentEncode(value);
    }
    return body;
}

}  // namespace puffmere
