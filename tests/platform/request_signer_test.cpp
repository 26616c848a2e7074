// The signer against the examples that the services' own documentation publishes, with their keys, times and
// expected signatures.
#include "platform/request_signer.h"
#include "platform/http.h"

#include "support/test.h"

namespace puffmere {
namespace {

using testing::HasSubstr;

std::string signatureOf(const std::string& authorization) { return authorization.substr(authorization.rfind('=') + 1); }

// 2015-08-30 12:36:00 UTC, and the keys of the published signature test suite.
const AwsCredentials suiteKeys{"AKIDEXAMPLE", "wJalrXUtnFEMI/K7MDENG+bPxRfiCYEXAMPLEKEY"};
const SigningScope suiteScope{"us-east-1", "service", 1440938160};

TEST(RequestSigner, MatchesThePublishedSuite) {
    struct Case {
        std::string name, method, url, signature;
    };
    for (const Case& test : std::vector<Case>{
             {"get-vanilla", "GET", "https://example.amazonaws.com/",
              "5fa00fa31553b73ebf1942676e86291e8372ff2a2260956d9b8aae1d763fbf31"},
             {"post-vanilla", "POST", "https://example.amazonaws.com/",
              "5da7c1a2acd57cee7505fc6676e4e544621c30862966e37dddb68e92efbe5d6b"},
             {"get-vanilla-query-order-key-case", "GET", "https://example.amazonaws.com/?Param2=value2&Param1=value1",
              "b97d918cfa904a5beff61c982a1b6f458b799221646efd99d3219ec94cdf2500"},
         }) {
        SigningRequest request{test.method, test.url, {}, signer::sha256Hex("")};
        signer::signHeaders(request, suiteKeys, suiteScope);
        EXPECT_EQ(signatureOf(request.headers.back().second), test.signature) << test.name;
        EXPECT_THAT(request.headers.back().second,
                    HasSubstr("Credential=AKIDEXAMPLE/20150830/us-east-1/service/aws4_request, "
                              "SignedHeaders=host;x-amz-date, Signature="))
            << test.name;
    }
}

// The storage service's examples: 2013-05-24 00:00:00 UTC in us-east-1.
const AwsCredentials storageKeys{"AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY"};
const SigningScope storageScope{"us-east-1", "s3", 1369353600};
const std::string emptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

TEST(RequestSigner, MatchesTheStorageServicesHeaderExamples) {
    struct Case {
        std::string name, method, url;
        HttpHeaders headers;
        std::string payload, signature;
    };
    const std::string put = "Welcome to Amazon S3.";
    for (const Case& test : std::vector<Case>{
             {"GET Object",
              "GET",
              "https://examplebucket.s3.amazonaws.com/test.txt",
              {{"Range", "bytes=0-9"}},
              "",
              "f0e8bdb87c964420e857bd35b5d6ed310bd44f0170aba48dd91039c6036bdb41"},
             {"PUT Object",
              "PUT",
              "https://examplebucket.s3.amazonaws.com/test%24file.text",
              {{"Date", "Fri, 24 May 2013 00:00:00 GMT"}, {"x-amz-storage-class", "REDUCED_REDUNDANCY"}},
              put,
              "98ad721746da40c64f1a55b78f14c238d841ea1380cd77a1b5971af0ece108bd"},
             {"GET Bucket Lifecycle",
              "GET",
              "https://examplebucket.s3.amazonaws.com/?lifecycle",
              {},
              "",
              "fea454ca298b7da1c68078a5d1bdbfbbe0d65c699e0f91ac7a200a0136783543"},
             {"GET Bucket (List Objects)",
              "GET",
              "https://examplebucket.s3.amazonaws.com/?max-keys=2&prefix=J",
              {},
              "",
              "34b48302e7b5fa45bde8084f4b7868a86f0a534bc59db6670ed5711ef69dc6f7"},
         }) {
        SigningRequest request{test.method, test.url, test.headers, signer::sha256Hex(test.payload)};
        request.headers.emplace_back("x-amz-content-sha256", request.payloadHash);
        signer::signHeaders(request, storageKeys, storageScope);
        EXPECT_EQ(signatureOf(request.headers.back().second), test.signature) << test.name;
    }
}

TEST(RequestSigner, MatchesTheStorageServicesPresignedExample) {
    const SigningRequest request{
        "GET", "https://examplebucket.s3.amazonaws.com/test.txt", {}, std::string(signer::unsignedPayload)};
    const std::string url = signer::presign(request, storageKeys, storageScope, 86400);
    EXPECT_EQ(url,
              "https://examplebucket.s3.amazonaws.com/test.txt?X-Amz-Algorithm=AWS4-HMAC-SHA256"
              "&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2Faws4_request"
              "&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-SignedHeaders=host"
              "&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404");
}

TEST(RequestSigner, MatchesTheStorageServicesChunkedExample) {
    const std::string payload(66560, 'a');
    SigningRequest request{"PUT",
                           "https://s3.amazonaws.com/examplebucket/chunkObject.txt",
                           {{"x-amz-storage-class", "REDUCED_REDUNDANCY"},
                            {"Content-Encoding", "aws-chunked"},
                            {"Content-Length", std::to_string(signer::chunkedLength(payload.size(), 65536))},
                            {"x-amz-content-sha256", std::string(signer::streamingPayload)},
                            {"x-amz-decoded-content-length", "66560"}},
                           {}};
    EXPECT_EQ(signer::chunkedLength(payload.size(), 65536), 66824u);
    const signer::ChunkedBody chunked = signer::signChunked(request, storageKeys, storageScope, payload);
    EXPECT_EQ(chunked.seedSignature, "4f232c4386841ef735655705268965c44a0e4690baa4adea153f7db9fa80a0a9");
    EXPECT_THAT(chunked.chunkSignatures,
                testing::ElementsAre("ad80c730a21e5b8d04586a2213dd63b9a0e99e0e2307b0ade35a65485a288648",
                                     "0055627c9e194cb4542bae2aa5492e3c1575bbb81b612b7d234b86a503ef5497",
                                     "b6c6ea8a5354eaf15b3cb7646744f4275b71ea724fed81ceb9323e279d449df9"));
    EXPECT_EQ(chunked.body.size(), 66824u);
    EXPECT_TRUE(chunked.body.starts_with("10000;chunk-signature=ad80c730"));
    EXPECT_TRUE(chunked.body.ends_with(
        "0;chunk-signature=b6c6ea8a5354eaf15b3cb7646744f4275b71ea724fed81ceb9323e279d449df9\r\n\r\n"));
}

TEST(RequestSigner, AddsTheSessionTokenAndEncodesStrictly) {
    SigningRequest request{"POST", "http://127.0.0.1:8000/", {}, signer::sha256Hex("{}")};
    signer::signHeaders(request, {"id", "secret", "token"}, {"eu-west-1", "dynamodb", 0});
    EXPECT_THAT(request.headers, testing::Contains(std::pair<std::string, std::string>("Host", "127.0.0.1:8000")));
    EXPECT_THAT(request.headers,
                testing::Contains(std::pair<std::string, std::string>("X-Amz-Security-Token", "token")));
    EXPECT_THAT(request.headers.back().second, HasSubstr("SignedHeaders=host;x-amz-date;x-amz-security-token,"));
    EXPECT_THAT(request.headers.back().second, testing::Not(HasSubstr("secret")));
    EXPECT_EQ(percentEncode("a b+c/d~é"), "a%20b%2Bc%2Fd~%C3%A9");
    EXPECT_EQ(percentEncode("folder/Level 1.xml", true), "folder/Level%201.xml");
}

}  // namespace
}  // namespace puffmere
