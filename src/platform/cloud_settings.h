// Where the cloud is: the embedded one by default, or any service that speaks the table, storage and identity
// services' protocols. Everything comes from the settings file, and an environment variable overrides each entry;
// no endpoint, region, pool or key is built in.
//
//     {"backend": "remote",
//      "tables":   {"endpoint": "https://dynamodb.us-west-2.amazonaws.com", "region": "us-west-2", "prefix": "",
//                   "testEndpoint": "https://dynamodb.ap-south-1.amazonaws.com", "testRegion": "ap-south-1"},
//      "storage":  {"endpoint": "https://s3.us-west-2.amazonaws.com", "region": "us-west-2", "pathStyle": false},
//      "identity": {"endpoint": "https://cognito-identity.us-west-2.amazonaws.com", "region": "us-west-2",
//                   "poolId": "us-east-1:...", "testPoolId": "us-east-1:..."},
//      "web":      {"endpoint": "https://api.example.com/puffmere/", "proof": "...", "road": "direct"},
//      "credentials": {"accessKeyId": "...", "secretAccessKey": "...", "sessionToken": "..."},
//      "players":  {"testAddresses": "203.0.113.10, 203.0.113.11"}}
//
// Without "credentials" the keys come from the identity service; with "credentials": {"source": "token"}, from the
// maker's token endpoint below the web API base.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/request_signer.h"

namespace puffmere {

struct ServiceSettings {
    std::string endpoint;  // without a closing slash
    std::string region;
};

struct CloudSettings {
    bool remote = false;
    ServiceSettings tables;
    // The tables of the test backend, for the studio's test players; the live ones when not set.
    ServiceSettings testTables;
    // Put before every table name, so that several games or stages share one account.
    std::string tablePrefix;
    ServiceSettings storage;
    // Buckets as the first part of the path rather than of the host name.
    bool pathStyle = false;
    ServiceSettings identity;
    std::string identityPoolId;
    // The pool of the test backend's players; the live pool when not set.
    std::string testIdentityPoolId;
    // The maker's web services: the API base, and the hosts of the address lookup, the feedback form and the legacy
    // friend-data scripts where they differ from it.
    std::string webEndpoint, webAddressEndpoint, webSupportEndpoint, webFriendDataEndpoint;
    // What the proofs of the token and credential requests are made with. Kept like a key.
    std::string webProof;
    std::optional<AwsCredentials> credentials;
    // The studio's public addresses: a device seen from one of them is a test player's.
    std::vector<std::string> testAddresses;
    // "token": temporary keys from the maker's token endpoint (web.endpoint, with web.proof) in place of fixed ones
    // or the identity service's.
    bool credentialsFromToken = false;
    // "web.road": "proxy" sends the player's records by the maker's table proxy (web.endpoint) in place of the table
    // service; "direct", the default, by the table service.
    bool proxyRoad = false;

    // What is missing for the remote cloud, or nothing.
    std::optional<std::string> incomplete() const;
    // For the log: every entry, the keys masked.
    std::string describe() const;
};

// The file is PUFFMERE_CLOUD_SETTINGS, or cloud-settings.json in the data folder; a missing file is no error.
std::filesystem::path cloudSettingsFile();
// Throws with the reason when the file is there and cannot be read.
CloudSettings readCloudSettings(const std::filesystem::path& file);
CloudSettings readCloudSettings();

// Puts the remote cloud's ports in place when the settings ask for it and are complete; otherwise the embedded cloud
// stays. Says which, for the log.
std::string installCloud(const CloudSettings& settings);

// Whether the cloud in use is the embedded one, in a folder of this computer, rather than a remote service.
bool cloudIsOnThisComputer();

// Whether the player's records go by the maker's table proxy: as the settings in use say, or as chosen since.
bool recordsByProxy();
void setRecordsByProxy(bool proxy);

// The studio's addresses of the settings in use (they also serve the embedded cloud).
const std::vector<std::string>& studioAddresses();

// The backend that the player's type selects: for a test player the test twin of the tables and of the identity pool,
// where the settings have them, and the live ones otherwise. Table requests from now on go there; the identity keeps
// the pool of its first use. Gives the identity pool in use (empty for the embedded cloud, which has one backend).
std::string selectCloudEnvironment(bool test);

}  // namespace puffmere
