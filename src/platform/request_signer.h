// AWS Signature Version 4: the one signer of every request to the table, storage and identity services, in its
// three forms: the Authorization header, a presigned address, and the signed chunks of a streamed upload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace puffmere {

// Temporary or long-lived keys. Never logged, shown or written in the clear.
struct AwsCredentials {
    std::string accessKeyId;
    std::string secretAccessKey;
    std::string sessionToken = {};

    bool empty() const { return accessKeyId.empty() || secretAccessKey.empty(); }
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct SigningRequest {
    std::string method;
    // With its scheme, host, encoded path and encoded query.
    std::string url;
    HttpHeaders headers;
    // The SHA-256 of the body in lowercase hexadecimal, "UNSIGNED-PAYLOAD" or the streaming marker.
    std::string payloadHash;
};

struct SigningScope {
    std::string region;
    std::string service;
    // Seconds since 1970, UTC.
    std::int64_t time = 0;
};

namespace signer {

inline constexpr std::string_view unsignedPayload = "UNSIGNED-PAYLOAD";
inline constexpr std::string_view streamingPayload = "STREAMING-AWS4-HMAC-SHA256-PAYLOAD";

std::string sha256Hex(std::string_view bytes);
// "20130524T000000Z"
std::string amzDate(std::int64_t time);

// Adds Host, X-Amz-Date and (with a session token) X-Amz-Security-Token to the headers, then Authorization.
void signHeaders(SigningRequest& request, const AwsCredentials& credentials, const SigningScope& scope);

// The address with the signature in its query, valid for `expires` seconds.
std::string presign(const SigningRequest& request, const AwsCredentials& credentials, const SigningScope& scope,
                    std::int64_t expires);

// The pieces of the signature, for tests and for the chunked form.
std::string canonicalRequest(const SigningRequest& request);
std::string stringToSign(const SigningRequest& request, const SigningScope& scope);
std::string signature(const AwsCredentials& credentials, const SigningScope& scope, std::string_view stringToSign);

// A streamed upload: signs the headers with the streaming marker (its seed signature), then each chunk chained to
// the one before. The body that results holds the payload in chunks of `chunkSize` and a final empty chunk.
struct ChunkedBody {
    std::string seedSignature;
    std::string body;
    std::vector<std::string> chunkSignatures;
};
// The encoded length, for the Content-Length header, before any chunk is signed.
std::uint64_t chunkedLength(std::uint64_t payloadLength, std::uint64_t chunkSize);
// The request must already carry Content-Encoding, X-Amz-Decoded-Content-Length and Content-Length.
ChunkedBody signChunked(SigningRequest& request, const AwsCredentials& credentials, const SigningScope& scope,
                        std::string_view payload, std::uint64_t chunkSize = 65536);

}  // namespace signer
}  // namespace puffmere
