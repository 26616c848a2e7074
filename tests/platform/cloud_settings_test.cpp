/*
 * Writes settings as JSON to a scratch file, reads them back through readCloudSettings and checks
 * the result. Environment variables set by a test override the file, so each case combines a file
 * text with the variables in force at that moment. Those variables belong to the whole process and
 * last through every later read in the same test.
 */
#include "platform/cloud_settings.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/paths.h"
#include "support/remote_cloud.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::HasSubstr;
using testing::Not;

class CloudSettingsTest : public testing::Test {
protected:
    CloudSettings read(std::string_view text) {
        const auto file = folder_.path() / "cloud-settings.json";
        // The unnamed stream closes at the end of this statement, so the text is flushed before
        // the next line reads it. A second call overwrites the first text.
        std::ofstream(file) << text;
        return readCloudSettings(file);
    }
    // Without this, a region or source set by one test would override the file in the next one run
    // in this process.
    void TearDown() override {
        for (const char* variable : {"PUFFMERE_TABLES_REGION", "PUFFMERE_CREDENTIALS_SOURCE"}) unsetenv(variable);
    }

    engine::TemporaryFolder folder_;
};

// A studio's cloud, some of its addresses with a slash at the end.
std::string remote() {
    return remoteCloudSettings({.tables = "https://tables.example/",
                                .storage = "https://storage.example",
                                .web = "https://api.example/",
                                .proof = "the proof text",
                                .accessKeyId = "AKID",
                                .secretAccessKey = "the secret"});
}

TEST_F(CloudSettingsTest, TheFileSaysWhereTheCloudIsAndAVariableWinsOverIt) {
    setenv("PUFFMERE_TABLES_REGION", "us-west-2", 1);
    const CloudSettings settings = read(remote());
    EXPECT_TRUE(settings.remote);
    EXPECT_EQ(settings.tables.endpoint, "https://tables.example");
    EXPECT_EQ(settings.tables.region, "us-west-2");
    ASSERT_TRUE(settings.credentials);
    EXPECT_FALSE(settings.incomplete());
    // What goes to the log names no secret.
    EXPECT_THAT(settings.describe(), Not(HasSubstr("the secret")));
    EXPECT_THAT(settings.describe(), Not(HasSubstr("the proof text")));
    // The region variable is still set here, so a region alone does not make the cloud remote.
    EXPECT_FALSE(read("{}").remote) << "no file entry: the embedded cloud";
    // The list splits at commas into three pieces; the blank middle one is dropped and the others
    // lose their spaces.
    EXPECT_THAT(read(R"({"players": {"testAddresses": " 203.0.113.10, ,203.0.113.11 "}})").testAddresses,
                testing::ElementsAre("203.0.113.10", "203.0.113.11"));
}

TEST_F(CloudSettingsTest, KeysFromTheTokenEndpointNeedTheWebServicesAndReplaceFixedOnes) {
    setenv("PUFFMERE_CREDENTIALS_SOURCE", "token", 1);
    const CloudSettings settings = read(remote());
    EXPECT_TRUE(settings.credentialsFromToken);
    EXPECT_FALSE(settings.credentials) << "one source of keys";
    EXPECT_FALSE(settings.incomplete());
    EXPECT_THAT(settings.describe(), HasSubstr("from the token endpoint"));

    const CloudSettings withoutWeb = read(R"({"backend": "remote", "credentials": {"source": "token"},
        "tables": {"endpoint": "https://t", "region": "r"}, "storage": {"endpoint": "https://s", "region": "r"}})");
    // If nothing were reported, the empty fallback would fail this match.
    EXPECT_THAT(withoutWeb.incomplete().value_or(""), HasSubstr("web.endpoint"));

    // An unknown source throws while reading, whereas a missing endpoint is reported by
    // incomplete().
    setenv("PUFFMERE_CREDENTIALS_SOURCE", "guess", 1);
    EXPECT_THROW(read(remote()), std::runtime_error);
}

}  // namespace
}  // namespace puffmere
