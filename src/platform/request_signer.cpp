#include "platform/request_signer.h"

#include <fmt/chrono.h>

#include <algorithm>
#include <ranges>

#include "engine/core/text.h"
#include "engine/engine.h"
#include "engine/storage/cipher.h"
#include "platform/http.h"

namespace puffmere::signer {
namespace {

namespace cipher = engine::cipher;

constexpr std::string_view algorithm = "AWS4-HMAC-SHA256";

struct Address {
    std::string host;  // with its port, as the Host header carries it
    std::string path;
    std::string query;
};

Address split(std::string_view url) {
    Address address;
    const size_t scheme = url.find("://");
    std::string_view rest = scheme == std::string_view::npos ? url : url.substr(scheme + 3);
    const size_t slash = rest.find_first_of("/?");
    address.host = std::string(rest.substr(0, slash));
    if (slash == std::string_view::npos) {
        address.path = "/";
        return address;
    }
    rest.remove_prefix(slash);
    const size_t question = rest.find('?');
    address.path = std::string(rest.substr(0, question));
    if (address.path.empty()) address.path = "/";
    if (question != std::string_view::npos) address.query = std::string(rest.substr(question + 1));
    return address;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string percentDecode(std::string_view text) {
    std::string decoded;
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '%' && at + 2 < text.size() && hexValue(text[at + 1]) >= 0 && hexValue(text[at + 2]) >= 0) {
            decoded += static_cast<char>(hexValue(text[at + 1]) * 16 + hexValue(text[at + 2]));
            at += 2;
        } else {
            decoded += text[at];
        }
    }
    return decoded;
}

// Every name and value encoded strictly, sorted by name and then by value.
std::string canonicalQuery(std::string_view query) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto part : std::views::split(query, '&')) {
        const std::string_view pair(part.begin(), part.end());
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        const std::string_view name = pair.substr(0, equals);
        const std::string_view value = equals == std::string_view::npos ? "" : pair.substr(equals + 1);
        pairs.emplace_back(percentEncode(percentDecode(name)), percentEncode(percentDecode(value)));
    }
    std::ranges::sort(pairs);
    std::string text;
    for (const auto& [name, value] : pairs) {
        if (!text.empty()) text += '&';
        text.append(name).append("=").append(value);
    }
    return text;
}

// Leading and trailing blanks go, and runs of blanks inside become one.
std::string trimmedValue(std::string_view value) {
    std::string result;
    bool blank = false;
    for (const char c : value) {
        if (c == ' ' || c == '\t') {
            blank = !result.empty();
            continue;
        }
        if (blank) result += ' ';
        blank = false;
        result += c;
    }
    return result;
}

// Names in lower case, in order, with the values of one name joined by commas.
std::vector<std::pair<std::string, std::string>> canonicalHeaders(const HttpHeaders& headers) {
    std::vector<std::pair<std::string, std::string>> sorted;
    for (const auto& [name, value] : headers) sorted.emplace_back(engine::lowerCase(name), trimmedValue(value));
    std::ranges::stable_sort(sorted, {}, &std::pair<std::string, std::string>::first);
    std::vector<std::pair<std::string, std::string>> joined;
    for (auto& [name, value] : sorted) {
        if (!joined.empty() && joined.back().first == name)
            joined.back().second += "," + value;
        else
            joined.emplace_back(std::move(name), std::move(value));
    }
    return joined;
}

std::string signedHeaders(const HttpHeaders& headers) {
    std::string names;
    for (const auto& [name, value] : canonicalHeaders(headers)) names += (names.empty() ? "" : ";") + name;
    return names;
}

std::string credentialScope(const SigningScope& scope) {
    return amzDate(scope.time).substr(0, 8) + "/" + scope.region + "/" + scope.service + "/aws4_request";
}

bool hasHeader(const HttpHeaders& headers, std::string_view name) {
    return std::ranges::any_of(headers,
                               [&](const auto& header) { return engine::equalsInAnyCase(header.first, name); });
}

std::string signingKey(const AwsCredentials& credentials, const SigningScope& scope) {
    const std::string date = cipher::hmacSha256("AWS4" + credentials.secretAccessKey, amzDate(scope.time).substr(0, 8));
    const std::string region = cipher::hmacSha256(date, scope.region);
    const std::string service = cipher::hmacSha256(region, scope.service);
    return cipher::hmacSha256(service, "aws4_request");
}

std::string hexLength(std::uint64_t length) { return fmt::format("{:x}", length); }

}  // namespace

std::string sha256Hex(std::string_view bytes) { return cipher::toHex(cipher::sha256(bytes)); }

std::string amzDate(std::int64_t time) { return fmt::format("{:%Y%m%dT%H%M%SZ}", engine::utcCalendar(time)); }

std::string canonicalRequest(const SigningRequest& request) {
    const Address address = split(request.url);
    std::string text = request.method;
    text.append("\n").append(address.path).append("\n").append(canonicalQuery(address.query)).append("\n");
    for (const auto& [name, value] : canonicalHeaders(request.headers))
        text.append(name).append(":").append(value).append("\n");
    return text + "\n" + signedHeaders(request.headers) + "\n" + request.payloadHash;
}

std::string stringToSign(const SigningRequest& request, const SigningScope& scope) {
    return std::string(algorithm) + "\n" + amzDate(scope.time) + "\n" + credentialScope(scope) + "\n" +
           sha256Hex(canonicalRequest(request));
}

std::string signature(const AwsCredentials& credentials, const SigningScope& scope, std::string_view text) {
    return cipher::toHex(cipher::hmacSha256(signingKey(credentials, scope), text));
}

void signHeaders(SigningRequest& request, const AwsCredentials& credentials, const SigningScope& scope) {
    if (!hasHeader(request.headers, "host")) request.headers.emplace_back("Host", split(request.url).host);
    if (!hasHeader(request.headers, "x-amz-date")) request.headers.emplace_back("X-Amz-Date", amzDate(scope.time));
    if (!credentials.sessionToken.empty() && !hasHeader(request.headers, "x-amz-security-token"))
        request.headers.emplace_back("X-Amz-Security-Token", credentials.sessionToken);
    const std::string signed_ = signature(credentials, scope, stringToSign(request, scope));
    request.headers.emplace_back(
        "Authorization",
        fmt::format("{} Credential={}/{}, SignedHeaders={}, Signature={}", algorithm, credentials.accessKeyId,
                    credentialScope(scope), signedHeaders(request.headers), signed_));
}

std::string presign(const SigningRequest& request, const AwsCredentials& credentials, const SigningScope& scope,
                    std::int64_t expires) {
    SigningRequest signing = request;
    if (!hasHeader(signing.headers, "host")) signing.headers.emplace_back("Host", split(request.url).host);
    std::string url = signing.url;
    url += url.find('?') == std::string::npos ? "?" : "&";
    url += "X-Amz-Algorithm=" + std::string(algorithm) +
           "&X-Amz-Credential=" + percentEncode(credentials.accessKeyId + "/" + credentialScope(scope)) +
           "&X-Amz-Date=" + amzDate(scope.time) + "&X-Amz-Expires=" + std::to_string(expires);
    if (!credentials.sessionToken.empty()) url += "&X-Amz-Security-Token=" + percentEncode(credentials.sessionToken);
    url += "&X-Amz-SignedHeaders=" + percentEncode(signedHeaders(signing.headers));
    signing.url = url;
    return url + "&X-Amz-Signature=" + signature(credentials, scope, stringToSign(signing, scope));
}

std::uint64_t chunkedLength(std::uint64_t payloadLength, std::uint64_t chunkSize) {
    // Each chunk: its size in hexadecimal, ";chunk-signature=", 64 digits, CRLF, the data, CRLF.
    constexpr std::uint64_t signatureLength = 17 + 64 + 2 + 2;
    std::uint64_t total = 0;
    for (std::uint64_t rest = payloadLength; rest > 0;) {
        const std::uint64_t size = std::min(rest, chunkSize);
        total += hexLength(size).size() + signatureLength + size;
        rest -= size;
    }
    return total + 1 + signatureLength;
}

ChunkedBody signChunked(SigningRequest& request, const AwsCredentials& credentials, const SigningScope& scope,
                        std::string_view payload, std::uint64_t chunkSize) {
    request.payloadHash = std::string(streamingPayload);
    signHeaders(request, credentials, scope);
    const std::string& authorization = request.headers.back().second;
    ChunkedBody chunked;
    chunked.seedSignature = authorization.substr(authorization.rfind('=') + 1);
    const std::string emptyHash = sha256Hex("");
    std::string previous = chunked.seedSignature;
    const auto addChunk = [&](std::string_view data) {
        const std::string text = "AWS4-HMAC-SHA256-PAYLOAD\n" + amzDate(scope.time) + "\n" + credentialScope(scope) +
                                 "\n" + previous + "\n" + emptyHash + "\n" + sha256Hex(data);
        previous = signature(credentials, scope, text);
        chunked.chunkSignatures.push_back(previous);
        chunked.body += hexLength(data.size()) + ";chunk-signature=" + previous + "\r\n";
        chunked.body.append(data);
        chunked.body += "\r\n";
    };
    for (size_t at = 0; at < payload.size(); at += chunkSize) addChunk(payload.substr(at, chunkSize));
    addChunk({});
    return chunked;
}

}  // namespace puffmere::signer
