// The cloud settings of a data folder whose cloud is a studio's own, on the network, rather than the embedded one.
#pragma once

#include <filesystem>
#include <string>

namespace puffmere {

// Where its tables, storage and web services are and the keys that it is reached with. By default at an address that
// nobody answers, for a test that asks nothing of the cloud.
struct RemoteCloud {
    std::string tables = "http://127.0.0.1:9", storage = "http://127.0.0.1:9", web = "http://127.0.0.1:9";
    std::string region = "eu-west-1", proof = "proof", accessKeyId = "id", secretAccessKey = "key";
};

// The settings file's text.
std::string remoteCloudSettings(const RemoteCloud& cloud = {});

// Writes it into the data folder, where the game looks for it.
void writeRemoteCloudSettings(const std::filesystem::path& data, const RemoteCloud& cloud = {});

}  // namespace puffmere
