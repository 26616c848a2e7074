// The social network itself, over its Graph API. On a desktop the login is the device flow: the player reads a short
// code, enters it on the network's page, which opens in the browser, and the game asks until the login is done.
// Dialogs open their pages in the browser. The app id and client token are settings, and none ships; the access token
// is never logged and is kept only in a file that the user alone may read.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/ref.h"
#include "platform/http.h"
#include "platform/social_client.h"

namespace puffmere {

struct GraphSettings {
    // Without a closing slash.
    std::string endpoint = "https://graph.facebook.com";
    std::string dialogEndpoint = "https://www.facebook.com";
    std::string appId;
    std::string clientToken;

    bool complete() const { return !appId.empty() && !clientToken.empty(); }
    // From PUFFMERE_SOCIAL_ENDPOINT, PUFFMERE_SOCIAL_DIALOG_ENDPOINT, PUFFMERE_SOCIAL_APP_ID and
    // PUFFMERE_SOCIAL_CLIENT_TOKEN.
    static GraphSettings fromEnvironment();
};

class GraphSocialClient : public SocialClient, public engine::Tracked {
public:
    // Shows the code of a device login, and where it is entered; called with nothing when the login has ended.
    using ShowCode = std::function<void(std::optional<std::pair<std::string, std::string>> codeAndPage)>;
    // Opens a page in the browser.
    using OpenPage = std::function<bool(const std::string& url)>;

    GraphSocialClient(Http& http, GraphSettings settings, std::filesystem::path tokenFile, OpenPage openPage);

    ShowCode showCode;
    // How long one request may take.
    float requestSeconds = 20;

    void initialise(Reply<SocialInitResult> done) override;
    void logIn(std::vector<std::string> readPermissions, Reply<SocialLoginResult> done) override;
    void logOut() override;
    bool isLoggedIn() const override { return !token_.empty(); }
    std::vector<std::string> permissions() const override { return permissions_; }
    void graph(GraphRequest request, Reply<GraphResult> done) override;
    void gameRequest(GameRequest request, Reply<GameRequestResult> done) override;
    void shareLink(ShareLink share, Reply<DialogResult> done) override;
    void feed(FeedPost post, Reply<DialogResult> done) override;
    void activateApp() override;
    bool reachesAccount() const override { return true; }

private:
    struct Pending;

    void send(GraphMethod method, const std::string& path, std::map<std::string, std::string, std::less<>> fields,
              std::string token, Reply<GraphResult> done);
    void poll(std::shared_ptr<Pending> pending);
    void finishLogin(std::shared_ptr<Pending> pending, std::string token);
    void readPermissions(Reply<bool> done);
    void keepToken();
    std::string appToken() const { return settings_.appId + "|" + settings_.clientToken; }
    std::string dialogUrl(std::string_view dialog, const std::vector<std::pair<std::string, std::string>>& query) const;

    Http& http_;
    GraphSettings settings_;
    std::filesystem::path tokenFile_;
    OpenPage openPage_;
    std::string token_;
    std::vector<std::string> permissions_;
};

// Installs the Graph client, whose pages open with `openPage`, when the settings are complete; says which service is in
// use.
std::string installSocialService(const GraphSettings& settings, GraphSocialClient::OpenPage openPage);

}  // namespace puffmere
