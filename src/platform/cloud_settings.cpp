/*
 * Gathers the cloud's settings from a JSON file and environment variables, and puts the remote
 * cloud's ports in place when they ask for it. readCloudSettings() fills a CloudSettings, which
 * installCloud() checks with incomplete() before it builds anything. What was installed is
 * remembered for the whole process, together with the studio addresses and the records' road. The
 * functions at the end compare that memory with the port now in use, so they leave ports that were
 * installed later alone.
 */
#include "platform/cloud_settings.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/engine.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "platform/remote_cloud.h"

namespace puffmere {
namespace {

using nlohmann::json;

// The entry of the file, unless the environment variable is set.
std::string setting(const json& file, std::string_view section, std::string_view name, const char* variable) {
    // A variable that is set but empty still wins, and so blanks the file's entry. A missing
    // section or entry gives an empty text, while an entry that is neither text nor boolean, such
    // as a number or null, throws below.
    if (const char* value = std::getenv(variable)) return value;
    const auto group = file.find(section);
    if (group == file.end() || !group->is_object()) return {};
    const auto entry = group->find(name);
    if (entry == group->end()) return {};
    if (entry->is_string()) return entry->get<std::string>();
    if (entry->is_boolean()) return entry->get<bool>() ? "true" : "false";
    throw std::runtime_error(fmt::format("the cloud setting {}.{} must be a text", section, name));
}

// Takes off every slash at the end, so "host//" becomes "host". An endpoint of slashes alone
// becomes empty, which incomplete() then reports as missing.
std::string trimmedEndpoint(std::string endpoint) {
    while (endpoint.ends_with('/')) endpoint.pop_back();
    return endpoint;
}

// Tells only whether a secret is set, so that the text of describe() never shows it.
std::string masked(std::string_view secret) { return secret.empty() ? "none" : "(set)"; }

// The remote cloud as installed, for the choice of backend that the player's type makes.
struct InstalledCloud {
    // A copy, since selectCloudEnvironment() chooses between the normal and the test entries long
    // after installCloud() has returned.
    CloudSettings settings;
    // Not owned: the port holds the store. Compare this with the port's current store before
    // following it, because another store may have been installed since.
    RemoteTableStore* tables = nullptr;
    // Null when no identity was made, or when the one made is not a RemoteIdentity.
    RemoteIdentity* identity = nullptr;
};
// The list is a static inside the function, so it is built at the first call and does not depend
// on the order in which globals are set up.
std::vector<std::string>& studioAddressList() {
    static std::vector<std::string> addresses;
    return addresses;
}

bool byProxy = false;
const engine::StartsOver roadStartsOver{[] { byProxy = false; }, engine::Reach::Process};

std::optional<InstalledCloud>& installedCloud() {
    static std::optional<InstalledCloud> installed;
    return installed;
}

}  // namespace

// Gives the missing entries by their names in the file, as in "tables.region, storage.endpoint",
// or nothing when the remote cloud can be built. The keys have three possible sources, and only
// the one in use is checked.
std::optional<std::string> CloudSettings::incomplete() const {
    std::vector<std::string> missing;
    if (tables.endpoint.empty()) missing.push_back("tables.endpoint");
    if (tables.region.empty()) missing.push_back("tables.region");
    if (storage.endpoint.empty()) missing.push_back("storage.endpoint");
    if (storage.region.empty()) missing.push_back("storage.region");
    if (credentialsFromToken) {
        if (webEndpoint.empty()) missing.push_back("web.endpoint");
    } else if (!credentials) {
        // Without fixed keys or the token endpoint, the keys come from the identity service.
        // installCloud() relies on this check when it dereferences the identity it made.
        if (identity.endpoint.empty()) missing.push_back("identity.endpoint");
        if (identityPoolId.empty()) missing.push_back("identity.poolId");
    }
    if (missing.empty()) return std::nullopt;
    std::string text;
    for (const std::string& name : missing) text += (text.empty() ? "" : ", ") + name;
    return text;
}

std::string CloudSettings::describe() const {
    if (!remote) return "the embedded cloud in " + cloudFolder().string();
    return fmt::format(
        "tables {} ({}), prefix \"{}\"; storage {} ({}{}); identity {} ({}), pool {}; web {}, proof {}; keys {}",
        tables.endpoint, tables.region, tablePrefix, storage.endpoint, storage.region, pathStyle ? ", path style" : "",
        identity.endpoint, identity.region, identityPoolId.empty() ? "none" : identityPoolId, webEndpoint,
        masked(webProof),
        credentials            ? "fixed " + masked(credentials->secretAccessKey)
        : credentialsFromToken ? std::string("from the token endpoint")
                               : std::string("from the identity service"));
}

std::filesystem::path cloudSettingsFile() {
    if (const char* file = std::getenv("PUFFMERE_CLOUD_SETTINGS")) return file;
    return engine::dataFolder() / "cloud-settings.json";
}

CloudSettings readCloudSettings() { return readCloudSettings(cloudSettingsFile()); }

CloudSettings readCloudSettings(const std::filesystem::path& file) {
    json content = json::object();
    std::error_code error;
    const bool exists = std::filesystem::exists(file, error);
    // An absent file is no error and leaves the environment and the defaults, but one that cannot
    // be looked up throws. Otherwise a remote setup could turn into the embedded cloud unnoticed.
    if (error)
        throw std::runtime_error(
            fmt::format("the cloud settings cannot be read: {}: {}", file.string(), error.message()));
    if (exists) {
        const auto text = engine::readFile(file);
        if (!text) throw std::runtime_error("the cloud settings cannot be read: " + file.string());
        // With exceptions off, malformed text gives a discarded value, which is not an object
        // either, so one test catches both cases.
        content = json::parse(*text, nullptr, false);
        if (!content.is_object())
            throw std::runtime_error("the cloud settings are not a JSON object: " + file.string());
    }
    const auto top = [&](std::string_view name, const char* variable) {
        if (const char* value = std::getenv(variable)) return std::string(value);
        // Unlike setting(), this passes over an entry that is not a text instead of throwing.
        return content.contains(name) && content[name].is_string() ? content[name].get<std::string>() : std::string();
    };
    CloudSettings settings;
    const std::string backend = top("backend", "PUFFMERE_CLOUD_BACKEND");
    // A misspelt backend stops here rather than falling back to the embedded cloud, which is what
    // an empty one means.
    if (!backend.empty() && backend != "embedded" && backend != "remote")
        throw std::runtime_error("the cloud backend must be embedded or remote, not " + backend);
    settings.remote = backend == "remote";
    settings.tables = {trimmedEndpoint(setting(content, "tables", "endpoint", "PUFFMERE_TABLES_ENDPOINT")),
                       setting(content, "tables", "region", "PUFFMERE_TABLES_REGION")};
    settings.testTables = {trimmedEndpoint(setting(content, "tables", "testEndpoint", "PUFFMERE_TABLES_TEST_ENDPOINT")),
                           setting(content, "tables", "testRegion", "PUFFMERE_TABLES_TEST_REGION")};
    // Only the region is borrowed from the normal tables. An empty test endpoint stays empty, and
    // that is how selectCloudEnvironment() knows that there are no test tables.
    if (settings.testTables.region.empty()) settings.testTables.region = settings.tables.region;
    settings.tablePrefix = setting(content, "tables", "prefix", "PUFFMERE_TABLE_PREFIX");
    settings.storage = {trimmedEndpoint(setting(content, "storage", "endpoint", "PUFFMERE_STORAGE_ENDPOINT")),
                        setting(content, "storage", "region", "PUFFMERE_STORAGE_REGION")};
    // The file may hold true or "true", since setting() turns a boolean into text. Any other text,
    // "1" included, means false.
    settings.pathStyle = setting(content, "storage", "pathStyle", "PUFFMERE_STORAGE_PATH_STYLE") == "true";
    settings.identity = {trimmedEndpoint(setting(content, "identity", "endpoint", "PUFFMERE_IDENTITY_ENDPOINT")),
                         setting(content, "identity", "region", "PUFFMERE_IDENTITY_REGION")};
    settings.identityPoolId = setting(content, "identity", "poolId", "PUFFMERE_IDENTITY_POOL");
    settings.testIdentityPoolId = setting(content, "identity", "testPoolId", "PUFFMERE_IDENTITY_TEST_POOL");
    settings.webEndpoint = setting(content, "web", "endpoint", "PUFFMERE_WEB_ENDPOINT");
    settings.webAddressEndpoint = setting(content, "web", "addressEndpoint", "PUFFMERE_WEB_ADDRESS_ENDPOINT");
    settings.webSupportEndpoint = setting(content, "web", "supportEndpoint", "PUFFMERE_WEB_SUPPORT_ENDPOINT");
    settings.webFriendDataEndpoint = setting(content, "web", "friendDataEndpoint", "PUFFMERE_WEB_FRIEND_DATA_ENDPOINT");
    settings.webProof = setting(content, "web", "proof", "PUFFMERE_WEB_PROOF");
    AwsCredentials keys{setting(content, "credentials", "accessKeyId", "PUFFMERE_ACCESS_KEY_ID"),
                        setting(content, "credentials", "secretAccessKey", "PUFFMERE_SECRET_ACCESS_KEY"),
                        setting(content, "credentials", "sessionToken", "PUFFMERE_SESSION_TOKEN")};
    const std::string addresses = setting(content, "players", "testAddresses", "PUFFMERE_TEST_ADDRESSES");
    // With "a, b" the first comma is at 1 and gives "a"; the next search finds none, is clamped to
    // the size 4 and gives " b", stored as "b"; then `at` is 5 and the loop ends. Empty pieces are
    // dropped.
    for (size_t at = 0; at <= addresses.size();) {
        const size_t comma = std::min(addresses.find(',', at), addresses.size());
        std::string address = addresses.substr(at, comma - at);
        // The parameter is unsigned because std::isspace is undefined for negative values, which
        // bytes beyond ASCII can be as plain char.
        std::erase_if(address, [](unsigned char c) { return std::isspace(c); });
        if (!address.empty()) settings.testAddresses.push_back(std::move(address));
        at = comma + 1;
    }
    const std::string road = setting(content, "web", "road", "PUFFMERE_CLOUD_ROAD");
    if (!road.empty() && road != "direct" && road != "proxy")
        throw std::runtime_error("the records' road is direct or proxy, not " + road);
    settings.proxyRoad = road == "proxy";
    const std::string source = setting(content, "credentials", "source", "PUFFMERE_CREDENTIALS_SOURCE");
    if (!source.empty() && source != "token")
        throw std::runtime_error("the cloud's keys come from fixed settings, the identity service or \"token\", not " +
                                 source);
    settings.credentialsFromToken = source == "token";
    // The token source wins over fixed keys, which are then left out, so `source` has to be read
    // before this. incomplete() and describe() thus see a single source.
    if (!keys.empty() && !settings.credentialsFromToken) settings.credentials = std::move(keys);
    return settings;
}

std::string installCloud(const CloudSettings& settings) {
    // The proof, the addresses and the road are applied before the backend is looked at, so they
    // hold for the embedded cloud too.
    WebEndpointsPort::local().proofText = settings.webProof;
    webProofText() = settings.webProof;
    // Forgotten before anything can throw, so that a failed installation is not taken for a remote
    // cloud that stands.
    installedCloud().reset();
    studioAddressList() = settings.testAddresses;
    byProxy = settings.proxyRoad;
    if (!settings.remote) return settings.describe();
    if (const auto missing = settings.incomplete())
        throw std::runtime_error("the remote cloud's settings lack " + *missing);
    Http& web = http();
    std::unique_ptr<Identity> remoteIdentity;
    std::shared_ptr<CredentialSource> credentials;
    if (settings.credentialsFromToken) {
        // Here the keys come first, because SignedIdentity is built with them, and the identity is
        // optional. In the other branch the identity comes first, since the keys may be drawn from
        // it.
        credentials = std::make_shared<CredentialSource>(CredentialSource::FromTokenEndpoint{});
        if (!settings.identity.endpoint.empty())
            remoteIdentity =
                std::make_unique<SignedIdentity>(web, credentials, settings.identity, settings.identityPoolId);
    } else {
        if (!settings.identity.endpoint.empty())
            remoteIdentity = std::make_unique<RemoteIdentity>(web, settings.identity, settings.identityPoolId);
        credentials = settings.credentials ? std::make_shared<CredentialSource>(*settings.credentials)
                                           : std::make_shared<CredentialSource>(*remoteIdentity);
    }
    auto tables = std::make_unique<RemoteTableStore>(web, credentials, settings.tables, settings.tablePrefix);
    // The raw pointers are taken before the moves below empty the unique_ptrs. The objects keep
    // their addresses when the ports take them over, so the pointers still match.
    installedCloud() = InstalledCloud{settings, tables.get(), dynamic_cast<RemoteIdentity*>(remoteIdentity.get())};
    TableStorePort::install(std::move(tables));
    ObjectStorePort::install(
        std::make_unique<RemoteObjectStore>(web, credentials, settings.storage, settings.pathStyle));
    // Without an identity of its own, the remote cloud leaves the identity port as it was; the
    // same goes for the web port below.
    if (remoteIdentity) IdentityPort::install(std::move(remoteIdentity));
    if (!settings.webEndpoint.empty())
        WebEndpointsPort::install(std::make_unique<RemoteWebEndpoints>(
            web, WebSettings{settings.webEndpoint, settings.webAddressEndpoint, settings.webSupportEndpoint,
                             settings.webFriendDataEndpoint}));
    return settings.describe();
}

}  // namespace puffmere

namespace puffmere {

const std::vector<std::string>& studioAddresses() { return studioAddressList(); }

bool cloudIsOnThisComputer() {
    // The remote cloud's ports stand until others are put in their place, as a test's are.
    const auto& installed = installedCloud();
    // Only addresses are compared and the remembered store is not followed, so this holds even
    // after that store has been replaced.
    return !installed || &TableStorePort::get() != installed->tables;
}

bool recordsByProxy() { return byProxy; }
void setRecordsByProxy(bool proxy) { byProxy = proxy; }

// Switches the installed remote cloud between its test and normal services and returns the
// identity pool chosen, or an empty text when there is nothing to switch. Calling it with false
// goes back to the normal ones.
std::string selectCloudEnvironment(bool test) {
    auto& installed = installedCloud();
    // Nothing to choose on the embedded cloud, or once a test has put other ports in place.
    if (!installed || &TableStorePort::get() != installed->tables) return {};
    const CloudSettings& settings = installed->settings;
    // Tables and pool fall back separately: with a test endpoint but no test pool, the tables move
    // while the pool stays the normal one.
    installed->tables->setService(test && !settings.testTables.endpoint.empty() ? settings.testTables
                                                                                : settings.tables);
    const std::string& pool =
        test && !settings.testIdentityPoolId.empty() ? settings.testIdentityPoolId : settings.identityPoolId;
    // The pool is switched only while the installed identity is still the one in use. Otherwise
    // the chosen pool's id is returned and no identity is touched.
    if (installed->identity && &identity() == installed->identity) {
        installed->identity->usePool(pool);
        return installed->identity->poolId();
    }
    return pool;
}

}  // namespace puffmere
