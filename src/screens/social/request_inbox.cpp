// The requests that friends have sent: a life or a move to take, an ask for either to answer. A handled request is
// gone from the popup, from the list and from the network. Each row's button carries its request, and one answer
// runs at a time.
#include "core/ink.h"
#include "core/lives.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "core/touch_gate.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "locale/locale_manager.h"
#include "locale/locale_text.h"
#include "screens/social/social_widgets.h"
#include "social/facebook_helper.h"
#include "social/request_texts.h"

namespace puffmere {

const engine::IntPref GetExtraMovesPref{"GetExtraMoves"};

namespace {

constexpr float emptyListWait = 2;
// How much longer a slow read of the requests keeps the popup loading before it says that there are none.
constexpr float slowReadWait = 8;

// What a row of each kind says and its button shows.
struct InboxKind {
    std::string_view kind;
    std::string_view message;
    // Empty where the template's stays.
    std::string_view colour, label, icon;
};

constexpr InboxKind inboxKinds[] = {
    {sendLife, "txt_fbmsglifeaccept", {}, {}, {}},
    {askLife, "txt_fbmsglifesend", "sky", "txt_send", {}},
    {sendMove, "txt_fbmsgmoveaccept", {}, {}, "icon-moves"},
    {askMove, "txt_fbmsgmovesend", "sky", "txt_send", "icon-moves"},
};

const InboxKind* inboxKind(std::string_view kind) {
    const auto found = std::ranges::find(inboxKinds, kind, &InboxKind::kind);
    return found == std::end(inboxKinds) ? nullptr : &*found;
}

}  // namespace

class FB_MessageBox : public Popup {
    struct MsgLife {
        std::string request_id;
        std::string sender_uid;
        std::string data;
        std::string SenderName;
    };

    void onCreate() override {
        closeOn("btn-close", {.delay = 0.5f});
        onPress("btn-invite", [this] { OnInviteClick(); }, {.delay = 0.5f});
        listenWhileLive(FacebookHelper::OnCheckAppRequest, [this] { showLateRequests(); });
    }

    void onEnable() override {
        shown_ = false;
        loading_.start(*this);
        restart(Facebook_EmailLoading(), "Facebook_EmailLoading");
    }

    void onDisable() override { FacebookHelper::Instance().AppRequestClose(true); }

    Routine Facebook_EmailLoading() {
        FacebookHelper& social = FacebookHelper::Instance();
        if (social.lstappRequestsData.empty()) {
            social.CheckAppRequest();
            co_await realSeconds(emptyListWait);
            // A slow network: the popup goes on loading rather than say that nobody has sent anything.
            for (float waited = 0; waited < slowReadWait && social.isReadingRequests(); waited += 0.1f)
                co_await realSeconds(0.1f);
        }
        copyRequests();
        co_await realSeconds(0.5f);
        social.AppRequestClose(false);
        Facebook_EmailMessage();
        shown_ = true;
    }

    void copyRequests() {
        MsgAppRequestData.clear();
        for (const FbAppRequestData& request : FacebookHelper::Instance().lstappRequestsData)
            MsgAppRequestData.push_back({request.request_id, request.sender_uid, request.data, request.SenderName});
    }

    // Requests that a slower read brings once the popup has said that there are none are shown then.
    void showLateRequests() {
        if (!shown_ || busy_ || !MsgAppRequestData.empty() || FacebookHelper::Instance().lstappRequestsData.empty())
            return;
        copyRequests();
        Facebook_EmailMessage();
    }

    void Facebook_EmailMessage() {
        loading_.stop();
        Object& content = part("Content-FBFriends");
        content.destroyChildren();
        if (MsgAppRequestData.empty()) return showInvitePanel();
        setShown("InviteFriendContainer", false);
        setShown("FBMoveContainer", true);
        for (size_t i = 0; i < MsgAppRequestData.size(); ++i) {
            const MsgLife& item = MsgAppRequestData[i];
            const InboxKind* look = inboxKind(item.data);
            Object& row = instantiate("Prefabs/Popups/p_FBMessageContainer", content);
            row.name = "FB_MessageContainer_" + std::to_string(i);
            showFriendPicture(row.child("img-fbuserframe/FBLevelFRImg"), item.sender_uid);
            const std::string name = shownName(item.SenderName, 1000, 1000);
            row.get<Text>("txt-message").setText(GetLocaleString(look->message, name));
            if (!look->colour.empty()) colourButton(row.child("btn_msg"), look->colour);
            if (!look->label.empty()) row.get<LocaleText>("btn_msg/Text").SetLocaleTextID(look->label);
            if (!look->icon.empty()) row.get<Image>("btn_msg/Image").setSprite(look->icon);
            listen(row.get<Button>("btn_msg").clicked,
                   [this, id = item.request_id, button = Ref(&row.child("btn_msg"))] {
                       press(*this, button, [this, id] { Facebook_BtnClickMessage(id); }, {.delay = 0, .lock = 1});
                   });
        }
    }

    void showInvitePanel() {
        setShown("FBMoveContainer", false);
        setShown("InviteFriendContainer", true);
        showFriendPicture(part("InviteFriendContainer/p_FBFriendContainer/FBLevelFRImg"),
                          FacebookHelper::Instance().MeId);
    }

    // By the request's id, so the answer acts on the request whose button was pressed, wherever its row stands now.
    void Facebook_BtnClickMessage(const std::string& requestId) {
        if (busy_) return;
        const auto item = std::ranges::find(MsgAppRequestData, requestId, &MsgLife::request_id);
        if (item == MsgAppRequestData.end()) return;
        FacebookHelper& social = FacebookHelper::Instance();
        if (!social.isUserLoggedIn()) return showNoConnection();
        // A copy: handling the request takes its row from the list.
        const MsgLife request = *item;  // NOLINT(performance-unnecessary-copy-initialization)
        if (request.data == sendLife) return Facebook_AcceptLife(request.request_id);
        if (request.data == sendMove) return Facebook_AccpetMove(request.request_id);
        const bool life = request.data == askLife;
        busy_ = true;
        if (life) prefs::LifeSentFromMessage.set(1);
        const RequestOrigin origin = life ? RequestOrigin::InboxLife : RequestOrigin::InboxMoves;
        sendRequest(origin, {request.sender_uid}, [self = Ref(this), id = request.request_id](bool sent) {
            if (!self) return;
            self->busy_ = false;
            if (sent) self->start(self->Facebook_MoveUp(id), "Facebook_MoveUp");
        });
    }

    void Facebook_AcceptLife(const std::string& requestId) {
        if (lives().Energy() >= Lives::Full_Energy) {
            touchGate().DisableTouchForDelay(0.25f);
            ShowMessage("txt_note", "txt_FBFullEnergy");
            return;
        }
        takeGift(requestId, [] { lives().EnergyPlus(1); });
    }

    void Facebook_AccpetMove(const std::string& requestId) {
        // Counted, and kept; no level draws on them yet.
        takeGift(requestId, [] { GetExtraMovesPref.set(++profile().GetExtraMoves); });
    }

    // A gift is the account's once: it is given only when this device's delete is the one that took it from the
    // network, also when the popup has closed by then. One that another device of the player's took meanwhile only
    // leaves the popup; one that the network did not hear of stays, to be taken later.
    void takeGift(const std::string& requestId, std::function<void()> give) {
        busy_ = true;
        FacebookHelper::Instance().takeRequest(
            requestId, [self = Ref(this), requestId, give = std::move(give)](bool taken, bool gone) {
                if (taken) {
                    give();
                    engine::preferences().saveSoon();
                }
                if (!self) return;
                self->busy_ = false;
                if (taken || gone) self->start(self->Facebook_MoveUp(requestId, false), "Facebook_MoveUp");
            });
    }

    // The handled request goes from the popup, the list and the network at once (a gift is gone from the network
    // already); a moment later the rows below close up, and taps wait until they have settled.
    Routine Facebook_MoveUp(std::string requestId, bool deleteOnNetwork = true) {
        const auto item = std::ranges::find(MsgAppRequestData, requestId, &MsgLife::request_id);
        if (item == MsgAppRequestData.end()) co_return;
        busy_ = true;
        const size_t index = static_cast<size_t>(item - MsgAppRequestData.begin());
        if (const Ref<Object> row = part("Content-FBFriends").find("FB_MessageContainer_" + std::to_string(index))) {
            row->name = "deleteContainer";
            row->destroy();
        }
        FacebookHelper& social = FacebookHelper::Instance();
        if (deleteOnNetwork && std::ranges::find(social.lstappRequestsData, requestId, &FbAppRequestData::request_id) !=
                                   social.lstappRequestsData.end())
            social.deleteRequest(requestId);
        MsgAppRequestData.erase(item);
        social.AppRequestClose(false);
        co_await realSeconds(0.05f);
        if (MsgAppRequestData.empty()) {
            // The player's picture only if it has already come; no loader is started here.
            setShown("FBMoveContainer", false);
            setShown("InviteFriendContainer", true);
            if (const ServerFriendsData* me = social.friendRow(social.MeId); me && me->isImageLoaded)
                showFriendPicture(part("InviteFriendContainer/p_FBFriendContainer/FBLevelFRImg"), social.MeId);
            co_await realSeconds(0.5f);
        } else {
            Facebook_EmailMessage();
            co_await realSeconds(0.4f);
            co_await realSeconds(0.5f);
        }
        busy_ = false;
    }

    void OnInviteClick() {
        close();
        if (const Ref<Object> map = Object::findActive("EpisodeScreen"))
            if (auto* screen = map->tryGet<MapScreen>()) screen->OnSendLifeButtonPressed();
    }

    std::vector<MsgLife> MsgAppRequestData;
    bool busy_ = false;
    // The list has been shown since the popup opened.
    bool shown_ = false;
    SocialLoading loading_;
};
REGISTER_COMPONENT(FB_MessageBox);

}  // namespace puffmere
