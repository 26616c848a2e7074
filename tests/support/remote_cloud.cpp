/*
 * Builds the settings of a remote cloud as JSON text and saves them in a data folder; tables and
 * storage share one region.
 */
#include "support/remote_cloud.h"

#include <fstream>

#include "support/drive.h"

namespace puffmere {

std::string remoteCloudSettings(const RemoteCloud& cloud) {
    const Json settings = {
        {"backend", "remote"},
        {"tables", {{"endpoint", cloud.tables}, {"region", cloud.region}}},
        {"storage", {{"endpoint", cloud.storage}, {"region", cloud.region}}},
        {"web", {{"endpoint", cloud.web}, {"proof", cloud.proof}}},
        {"credentials", {{"accessKeyId", cloud.accessKeyId}, {"secretAccessKey", cloud.secretAccessKey}}}};
    return settings.dump();
}

void writeRemoteCloudSettings(const std::filesystem::path& data, const RemoteCloud& cloud) {
    // The unnamed stream closes at the end of the statement, so the text has left its buffer on
    // return.
    std::ofstream(data / "cloud-settings.json") << remoteCloudSettings(cloud);
}

}  // namespace puffmere
