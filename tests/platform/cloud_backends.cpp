#include "platform/cloud_backends.h"

#include "engine/core/paths.h"

namespace puffmere {
namespace {

class EmbeddedBackend : public CloudBackend {
public:
    EmbeddedBackend() : CloudBackend(tables_, objects_) { setCloudFolder(folder_.path()); }

private:
    engine::TemporaryFolder folder_;
    EmbeddedTableStore tables_;
    EmbeddedObjectStore objects_;
};

}  // namespace

std::vector<std::string> cloudBackendNames() { return {"embedded"}; }

std::unique_ptr<CloudBackend> openCloudBackend(const std::string& name) {
    if (name == "embedded") return std::make_unique<EmbeddedBackend>();
    return nullptr;
}

}  // namespace puffmere
