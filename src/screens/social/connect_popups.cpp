// The small popups around a login: connecting while it is open, connected for a moment after it, connect-failed
// after a failure; and, for the service of this machine, the sheet that asks who signs in.
#include <optional>

#include "core/messages.h"
#include "core/popup.h"
#include "core/touch_gate.h"
#include "engine/core/text.h"
#include "engine/render/atlas.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/text_field.h"
#include "platform/local_social_service.h"
#include "social/social_display.h"

namespace puffmere {
namespace {

constexpr std::string_view connecting = "Prefabs/Popups/p_FBConnecting";
constexpr std::string_view connected = "Prefabs/Popups/p_FBConnected";
constexpr float connectingLimit = 15;
constexpr float connectedShown = 3;
constexpr float deviceCodeLimit = 420;

Routine LoginStatusDialogue(bool loggedIn, int errorCode);

class s_FBConnectScreen : public SocialDisplay {
public:
    Ref<Object> CurrentFBScreen;
    std::string screenName;

    void ConnectingDialogue() override {
        if (CurrentFBScreen) return;
        CurrentFBScreen = windows().SpawnPrefabFromResources(connecting);
        if (!CurrentFBScreen) return;
        controller().afterReal(connectingLimit, [this] { destroyPopup(); }, "destroyPopup");
    }

    void destroyPopup() {
        touchGate().EnableTouch();
        if (CurrentFBScreen) CurrentFBScreen->destroy();
        CurrentFBScreen = nullptr;
    }

    void OnClosePressed() {
        if (!CurrentFBScreen || CurrentFBScreen->name != screenName) return;
        CurrentFBScreen->destroy();
        CurrentFBScreen = nullptr;
    }

    void LoginStatusDialogue(bool loggedIn, int errorCode) override {
        // The last status told is the one that shows.
        controller().stop("LoginStatusDialogue");
        controller().start(puffmere::LoginStatusDialogue(loggedIn, errorCode), "LoginStatusDialogue");
    }

    void signInSheet(std::optional<SocialAccount> kept,
                     std::function<void(std::optional<SocialAccount>)> answer) override;

    // The code stands in the connecting popup, under the page that has opened in the browser.
    void deviceCode(std::optional<std::pair<std::string, std::string>> codeAndPage) override {
        if (!codeAndPage || !CurrentFBScreen) return;
        const Ref<Object> code = CurrentFBScreen->findDeep("txt-code");
        const Ref<Object> note = CurrentFBScreen->findDeep("txt-codeNote");
        if (code) code->get<Text>().setText(codeAndPage->first);
        if (code) code->show();
        if (note) note->show();
        // The player takes longer than a moment to enter a code.
        controller().cancelCalls("destroyPopup");
        controller().afterReal(deviceCodeLimit, [this] { destroyPopup(); }, "destroyPopup");
    }
};

s_FBConnectScreen& connectScreen() {
    static s_FBConnectScreen screen;
    return screen;
}

const bool installed = (installSocialDisplay(&connectScreen()), true);

Routine LoginStatusDialogue(bool loggedIn, int errorCode) {
    s_FBConnectScreen& screen = connectScreen();
    controller().cancelCalls("destroyPopup");
    touchGate().DisableTouchForDelay(2);
    co_await seconds(1);
    if (errorCode == 2) {
        if (screen.CurrentFBScreen) screen.CurrentFBScreen->destroy();
        screen.CurrentFBScreen = nullptr;
        ShowMessage("txt_note", "txt_fbloginerror");
        co_return;
    }
    // The connecting popup was never shown, or has timed out: the answer came too late for a status.
    if (!screen.CurrentFBScreen) co_return;
    screen.CurrentFBScreen->destroy();
    screen.CurrentFBScreen = nullptr;
    co_await seconds(0.2f);
    if (loggedIn) {
        screen.CurrentFBScreen = windows().SpawnPrefabFromResources(connected);
        if (!screen.CurrentFBScreen) co_return;
        screen.screenName = screen.CurrentFBScreen->name;
        controller().afterReal(connectedShown, [] { connectScreen().OnClosePressed(); }, "OnClosePressed");
    } else {
        showFacebookConnectFailed();
    }
}

// Asks who plays on this machine. It says plainly that no account is contacted, lists the players who have signed in
// here, the device's own first, and lets a new one give a name. A name that one of them has is that player.
class s_LocalSignIn : public Popup {
public:
    void ask(std::optional<SocialAccount> kept, std::function<void(std::optional<SocialAccount>)> answer) {
        kept_ = std::move(kept);
        answer_ = std::move(answer);
        // The button that led here may have closed the gate until the login ends, and the login waits for this
        // sheet: it takes touches after the moment that any new popup waits.
        touchGate().DisableTouchForDelay();
        players_ = LocalSocialService::players();
        if (kept_) {
            const auto own = std::ranges::find(players_, kept_->id, &SocialAccount::id);
            if (own == players_.end())
                players_.insert(players_.begin(), *kept_);
            else
                std::rotate(players_.begin(), own, own + 1);
        }
        showPlayers();
    }

private:
    void onCreate() override {
        onPress("btn-signin", [this] { signIn(); }, {.delay = 0.3f});
        closeOn("btn-close", {.delay = 0.3f});
    }
    void onDestroy() override { reply(std::nullopt); }

    void showPlayers() {
        const bool any = !players_.empty();
        setShown("Avatar", !any);
        setShown("txt-players", any);
        setShown("list-players", any);
        setText("txt-name", any ? "txt_newPlayerName" : "txt_yourName");
        Object& content = part("Content-Players");
        content.destroyChildren();
        for (size_t i = 0; i < players_.size(); ++i) {
            Object& row = instantiate("Prefabs/Popups/p_LocalPlayerRow", content);
            row.name = "player_" + players_[i].id;
            row.get<Text>("txt-username").setText(players_[i].name);
            showOwnPicture(row.child("img-avatar"), players_[i].id);
            row.child("img-kept").setActive(kept_ && players_[i].id == kept_->id);
            const Ref<Object> button = &row;
            listen(row.get<Button>().clicked, [this, button, account = players_[i]] {
                press(*this, button, [this, account] { choose(account); }, {.delay = 0.3f});
            });
        }
    }

    // Each beside the picture that the service keeps of them, so that two of one name are told apart; the drawn face
    // stays where it has none.
    static void showOwnPicture(Object& avatar, const std::string& id) {
        const std::optional<std::filesystem::path> file = LocalSocialService::pictureFile(id);
        const engine::SpriteFrame* picture = file ? engine::atlas::addPicture("sign-in-picture-" + id, *file) : nullptr;
        if (picture) avatar.get<Image>().setSprite(picture->name);
    }

    void signIn() {
        const std::string name(engine::trim(part<TextField>("field-name").value()));
        if (name.empty()) return choose(kept_ ? *kept_ : LocalSocialService::newAccount("Player"));
        const auto known =
            std::ranges::find_if(players_, [&](const SocialAccount& p) { return sameName(p.name, name); });
        choose(known != players_.end() ? *known : LocalSocialService::newAccount(name));
    }

    void choose(SocialAccount account) {
        reply(std::move(account));
        close();
    }

    // Letters that differ only in case name one player.
    static bool sameName(std::string_view a, std::string_view b) { return engine::equalsInAnyCase(a, b); }

    void reply(std::optional<SocialAccount> account) {
        if (auto answer = std::exchange(answer_, {})) answer(std::move(account));
    }

    std::optional<SocialAccount> kept_;
    std::vector<SocialAccount> players_;
    std::function<void(std::optional<SocialAccount>)> answer_;
};
REGISTER_COMPONENT(s_LocalSignIn);

void s_FBConnectScreen::signInSheet(std::optional<SocialAccount> kept,
                                    std::function<void(std::optional<SocialAccount>)> answer) {
    const Ref<s_LocalSignIn> sheet = windows().open<s_LocalSignIn>("Prefabs/Popups/p_LocalSignIn");
    if (!sheet) return answer(std::nullopt);
    sheet->ask(std::move(kept), std::move(answer));
}

}  // namespace
}  // namespace puffmere
