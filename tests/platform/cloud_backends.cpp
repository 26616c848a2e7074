/*
 * Builds the cloud backends that tests open by name, and can also switch the game itself onto the
 * remote client. An embedded backend works in a temporary folder of its own; a remote one first
 * needs both server processes running, then owns them together with the client that talks to them.
 * When the servers are not installed or do not start, an empty result passes up through each step
 * to the caller.
 */
#include "platform/cloud_backends.h"

#include "engine/core/paths.h"
#include "platform/cloud_settings.h"
#include "platform/curl_http.h"
#include "platform/local_http.h"
#include "platform/remote_cloud.h"
#include "platform/test_server.h"
#include "support/folders.h"

namespace puffmere {
namespace {

class EmbeddedBackend : public CloudBackend {
public:
    // The base gets references to stores that are not constructed yet, which is sound only because
    // it keeps the references and calls nothing through them.
    EmbeddedBackend() : CloudBackend(tables_, objects_) { setCloudFolder(folder_.path()); }

private:
    engine::TemporaryFolder folder_;
    RestoredFolders restored_;
    EmbeddedTableStore tables_;
    EmbeddedObjectStore objects_;
};

// The storage server checks signatures with these keys; the table server takes any.
const AwsCredentials serverKeys{"S3RVER", "S3RVER"};

// The remote client, signed and over real web requests, against the independent servers, which it keeps running.
class RemoteBackend : public CloudBackend {
public:
    RemoteBackend(std::unique_ptr<Http> http, CloudServers servers)
        : RemoteBackend(std::move(http), std::move(servers), std::make_shared<CredentialSource>(serverKeys)) {}

    RemoteObjectStore* remoteObjects() override { return &objects_; }
    Http* web() override { return http_.get(); }
    std::string storageUrl() const override { return servers_.storage->url(); }

private:
    // A constructor of its own gives both stores the same credential source. The addresses are
    // read from the member, since the parameter has been moved from by then.
    RemoteBackend(std::unique_ptr<Http> http, CloudServers servers, std::shared_ptr<CredentialSource> keys)
        : CloudBackend(tables_, objects_),
          http_(std::move(http)),
          servers_(std::move(servers)),
          tables_(*http_, keys, {servers_.tables->url(), "us-east-1"}, "test_"),
          objects_(*http_, keys, {servers_.storage->url(), "us-east-1"}, true) {}

    // The order matters: the stores are built from the client and the servers' addresses, so they
    // are constructed after both and destroyed before them.
    std::unique_ptr<Http> http_;
    CloudServers servers_;
    RemoteTableStore tables_;
    RemoteObjectStore objects_;
};

std::unique_ptr<CloudBackend> openRemote() {
    auto servers = startCloudServers();
    if (!servers) return nullptr;
    return std::make_unique<RemoteBackend>(makeCurlHttp(), std::move(*servers));
}

}  // namespace

// Defaulted here, where TestServer is a complete type, because the header only declares it and a
// unique_ptr must see the whole type to delete it.
CloudServers::CloudServers() = default;
CloudServers::CloudServers(CloudServers&&) noexcept = default;
CloudServers::~CloudServers() = default;

std::filesystem::path installedCloudServers() {
    auto folder = cloudServersFolder();
    // Only the variable's presence counts, whatever its value. The failure is recorded without
    // stopping, so callers still get the empty path.
    if (folder.empty() && std::getenv("PUFFMERE_CLOUD_SERVERS_REQUIRED"))
        ADD_FAILURE() << "the independent servers are required but not installed in build/cloud-servers";
    return folder;
}

std::optional<CloudServers> startCloudServers() {
    const auto folder = installedCloudServers();
    if (folder.empty()) return std::nullopt;
    // Keeps curl from sending the loopback requests through a configured proxy; it stays set for
    // the rest of the process.
    setenv("no_proxy", "*", 1);
    const std::string script = (folder / "serve.js").string();
    CloudServers servers;
    servers.buckets = std::make_unique<engine::TemporaryFolder>();
    servers.tables = std::make_unique<TestServer>(std::vector<std::string>{"node", script, "tables", "{port}"});
    servers.storage = std::make_unique<TestServer>(std::vector<std::string>{
        "node", "--openssl-legacy-provider", script, "storage", "{port}", servers.buckets->path().string()});
    if (!servers.tables->running() || !servers.storage->running()) {
        ADD_FAILURE() << "the independent servers are installed but do not start";
        return std::nullopt;
    }
    return servers;
}

// Only the addresses are taken from the servers, so the caller must keep them running while this
// lives.
RemoteCloudInUse::RemoteCloudInUse(const CloudServers& servers) {
    HttpPort::install(makeCurlHttp());
    CloudSettings settings;
    settings.remote = true;
    settings.tables = {servers.tables->url(), "us-east-1"};
    settings.tablePrefix = "game_";
    settings.storage = {servers.storage->url(), "us-east-1"};
    settings.pathStyle = true;
    settings.credentials = serverKeys;
    installCloud(settings);
}

RemoteCloudInUse::~RemoteCloudInUse() {
    TableStorePort::install(nullptr);
    ObjectStorePort::install(nullptr);
    HttpPort::install(nullptr);
}

std::vector<std::string> cloudBackendNames() { return {"embedded", "remote"}; }

std::unique_ptr<CloudBackend> openCloudBackend(const std::string& name) {
    if (name == "embedded") return std::make_unique<EmbeddedBackend>();
    if (name == "remote") return openRemote();
    return nullptr;
}

}  // namespace puffmere
