#include "support/folders.h"

#include <fstream>

#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"

namespace puffmere {

RestoredFolders::RestoredFolders()
    : content_(engine::contentFolder()), data_(engine::dataFolder()), cloud_(cloudFolder()) {}

RestoredFolders::~RestoredFolders() {
    // Only what changed, so that content laid over with files of a test's own stays as it was.
    if (engine::contentFolder() != content_) engine::setContentFolder(content_);
    const bool dataChanged = engine::dataFolder() != data_;
    if (dataChanged) engine::setDataFolder(data_);
    // The cloud beside another data folder is another cloud, even when no folder was chosen for it.
    if (dataChanged || cloudFolder() != cloud_) setCloudFolder(cloud_);
}

std::string bytesOnDisk(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

CloudBesideDevice::CloudBesideDevice(std::string_view device) : cloud_(root_.path() / "cloud") {
    setCloudFolder(cloud_);
    engine::setDataFolder(root_.path() / device);
}

}  // namespace puffmere
