// The small popups around a login: connecting while it is open, connected for a moment after it, connect-failed
// after a failure; and, for the service of this machine, the sheet that asks who signs in.
#include <optional>

#include "app/core/messages.h"
#include "app/core/popup.h"
#include "app/core/touch_gate.h"
#include "engine/render/text.h"
#include "engine/ui/text_field.h"
#include "platform/local_social_service.h"
#include "social/social_display.h"

namespace puffmere {
namespace {

constexpr std::string_view connecting = "Prefabs/Popups/p_FBConnecting";
constexpr std::string_view connected = "Prefabs/Popups/p_FBConnected";
constexpr std::string_view connectFailed = "Prefabs/Popups/p_FBConnectFailed";
constexpr float connectingLimit = 15;
constexpr float connectedShown = 3;
constexpr float deviceCodeLimit = 420;

Routine LoginStatusDialogue(bool loggedIn, int errorCode);

// One slot, CurrentFBScreen, holds the connecting popup first and the connected one later. Timers
// with fixed names empty it, so a later step can cancel a pending one by name.
class s_FBConnectScreen : public SocialDisplay {
public:
    Ref<Object> CurrentFBScreen;
    // The name of the connected popup, kept so that its closing timer can tell it from another
    // popup in the slot.
    std::string screenName;

    void ConnectingDialogue() override {
        if (CurrentFBScreen) return;
        CurrentFBScreen = windows().SpawnPrefabFromResources(connecting);
        if (!CurrentFBScreen) return;
        controller().afterReal(connectingLimit, [this] { destroyPopup(); }, "destroyPopup");
    }

    // Touch is let go even when no popup is left to remove.
    void destroyPopup() {
        touchGate().EnableTouch();
        if (CurrentFBScreen) CurrentFBScreen->destroy();
        CurrentFBScreen = nullptr;
    }

    void OnClosePressed() {
        // The timer can fire after a new login has put a connecting popup in the slot; an object
        // with another name is left alone.
        if (!CurrentFBScreen || CurrentFBScreen->name != screenName) return;
        CurrentFBScreen->destroy();
        CurrentFBScreen = nullptr;
    }

    void LoginStatusDialogue(bool loggedIn, int errorCode) override {
        // The namespace is needed: a plain LoginStatusDialogue would find this member and not the
        // routine.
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
        // Seven minutes take the place of the fifteen seconds. The name stays the same, so the
        // login's answer cancels this timer as well.
        controller().afterReal(deviceCodeLimit, [this] { destroyPopup(); }, "destroyPopup");
    }
};

s_FBConnectScreen& connectScreen() {
    // A static that lasts to the end of the program, so the timers above may capture `this`. It is
    // made on first use, in time for the initializer below.
    static s_FBConnectScreen screen;
    return screen;
}

// Initialized for its effect: it registers the display while the program's statics are set up. The
// comma gives the variable its value.
const bool installed = (installSocialDisplay(&connectScreen()), true);

Routine LoginStatusDialogue(bool loggedIn, int errorCode) {
    s_FBConnectScreen& screen = connectScreen();
    // Without this the timeout could take the popup away during the waits below.
    controller().cancelCalls("destroyPopup");
    touchGate().DisableTouchForDelay(2);
    co_await seconds(1);
    // Comes before the check for an open popup, so this error is told even when the connecting
    // popup has gone.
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
        // This popup is not put in the slot, so neither timer closes it.
        windows().open(connectFailed);
    }
}

// Asks who plays on this machine. It says plainly that no account is contacted.
class s_LocalSignIn : public Popup {
public:
    void ask(std::optional<SocialAccount> kept, std::function<void(std::optional<SocialAccount>)> answer) {
        kept_ = std::move(kept);
        answer_ = std::move(answer);
        if (kept_) part<TextField>("field-name").setValue(kept_->name);
    }

private:
    void onCreate() override {
        onPress("btn-signin", [this] { signIn(); }, {.delay = 0.3f});
        closeOn("btn-close", {.delay = 0.3f});
    }
    // Covers each way of closing the sheet without signing in: whoever asked then hears that there
    // is no account.
    void onDestroy() override { reply(std::nullopt); }

    void signIn() {
        std::string name = part<TextField>("field-name").value();
        // An emptied field falls back to the kept name, or to "Player" when no account was kept.
        if (name.empty()) name = kept_ ? kept_->name : "Player";
        // A kept account is copied whole and only its name is replaced, so a new name does not
        // make it another account.
        SocialAccount account = kept_ ? *kept_ : LocalSocialService::newAccount(name);
        account.name = name;
        // The reply must come before close(): onDestroy would otherwise answer first, with no
        // account.
        reply(account);
        close();
    }

    void reply(std::optional<SocialAccount> account) {
        // The callback is taken out before it is called, so it runs at most once, even if the call
        // itself leads back here.
        if (auto answer = std::exchange(answer_, {})) answer(std::move(account));
    }

    std::optional<SocialAccount> kept_;
    std::function<void(std::optional<SocialAccount>)> answer_;
};
REGISTER_COMPONENT(s_LocalSignIn);

void s_FBConnectScreen::signInSheet(std::optional<SocialAccount> kept,
                                    std::function<void(std::optional<SocialAccount>)> answer) {
    const Ref<s_LocalSignIn> sheet = windows().open<s_LocalSignIn>("Prefabs/Popups/p_LocalSignIn");
    // If the sheet cannot be opened, the answer comes at once, so the login is not left waiting.
    if (!sheet) return answer(std::nullopt);
    sheet->ask(std::move(kept), std::move(answer));
}

}  // namespace
}  // namespace puffmere
