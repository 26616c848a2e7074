/*
 * Builds the popups that a player meets in the gift event, from its start through a look into a
 * box and a box won to its end, and lets one lead to the next through the map's queue. They work
 * on the shared state of giftEvent(): the start and winner popups clear their own flag as they are
 * created, and later read the flags again to queue what is due next. The look into a box goes
 * another way, since showGiftBoxPopup opens it directly and then fills it with show().
 */
#include "map/gifts/gift_popups.h"

#include "backend/data_base_manager.h"
#include "backend/tournament_counters.h"
#include "core/market.h"
#include "core/popup.h"
#include "core/screen_roles.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "events/reward_row.h"
#include "events/reward_share.h"
#include "locale/locale_manager.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

const IntPref goldBoxesWon{"gift_Event_completed_count"};

constexpr Press atOnce{.delay = 0};

// Without a map the entry is dropped, because the queue belongs to the map.
void queueOnMap(PopupQueue entry) {
    if (controller().map) controller().map->AddDetailsInPopupList(std::move(entry));
}

void queuePopup(std::string_view path, PopupPriority priority) { queueOnMap({std::string(path), priority, {}, {}}); }

// A box that is still to be had is closed and names its level; one that was claimed stands open.
void showBoxRow(const Panel& popup) {
    // Both groups are set for each type, one the opposite of the other, so the row comes out right
    // whatever the template shows at first.
    for (const GiftboxType type : giftboxTypes) {
        const std::string slot = fmt::format("Boxes/{}/", giftboxName(type));
        const LevelGiftEventRewards* box = giftEvent().box(type);
        for (const char* name : {"treasure_box_close", "Text-level"}) popup.setShown(slot + name, box != nullptr);
        for (const char* name : {"treasure_box_open", "Image-rays", "Image-Check"}) popup.setShown(slot + name, !box);
        if (box) popup.setText(slot + "Text-level", "txt_level", box->shownLevel());
    }
}

class LevelGiftEventStart : public Popup {
    void onCreate() override {
        // Cleared as soon as the popup exists, or PopupChecks would request it again on its next
        // run.
        giftEvent().doShowStartScreen = false;
        analytics().LogScreenName(ScreenName::gift_tournament_start);
        showBoxRow(*this);
        closeOn("btn-ok", atOnce);
        closeOn("btn-close");
        listen(LevelGiftEventController::OnLevelGiftEventCompleted, [this] { close(); });
    }

    // Only now is this on the window stack, which makes the map wait with what follows.
    void onStart() override {
        // When the end is due already, its popup is queued and no boxes are dropped.
        if (giftEvent().doShowCloseScreen) return queuePopup(giftPopups::over, PopupPriority::RuntimeCondition);
        const auto dropBoxes = [] { controller().map->SetLevelGiftboxes(0, true); };
        // This entry is an action and not a popup: its name lets the queue tell duplicates apart,
        // and the lambda looks up the map only when its turn comes.
        queueOnMap({"SetLevelGiftboxes", PopupPriority::RuntimeCondition, {}, dropBoxes});
    }
};
REGISTER_COMPONENT(LevelGiftEventStart);

class LevelGiftEventScreen : public Popup {
public:
    void show(GiftboxType type) {
        // Stands before the lookup, so it runs even when there is no box and the popup closes
        // again.
        UpdateGiftButtonClick(prefs::GiftEventId.get());
        const LevelGiftEventRewards* box = giftEvent().box(type);
        if (!box) return close();
        setText("levelInfoText", "txtGiftEventScreen", box->shownLevel());
        part<Image>("Giftbox").setSprite(fmt::format("gift-chest-{}", giftboxName(type)));
        showRewards(part("PowerMainObject"), box->Rewards);
    }

private:
    void onCreate() override {
        analytics().LogScreenName(ScreenName::gift_tournament_tap);
        closeOn("btn-ok", atOnce);
        closeOn("btn-close");
        listen(LevelGiftEventController::OnLevelGiftTimerStopped, [this] { close(); });
    }
};
REGISTER_COMPONENT(LevelGiftEventScreen);

class LevelGiftEventClose : public Popup {
    void onCreate() override {
        analytics().LogScreenName(ScreenName::gift_tournament_closed);
        showBoxRow(*this);
        closeOn("btn-ok", {.delay = 0.5f});
        closeOn("btn-close");
        // Comes after showBoxRow, so the row shows the boxes as they stood before this call.
        giftEvent().CallOnGiftTimerComplete();
    }
};
REGISTER_COMPONENT(LevelGiftEventClose);

// The box is granted as this opens, so every way out keeps its rewards.
class LevelGiftEventWinner : public Popup {
    void onCreate() override {
        giftEvent().doShowRewardScreen = false;
        analytics().LogScreenName(ScreenName::gift_tournament_rewards);
        analytics().SetUserProperty(UserProperty::EventPlayers, UserPropertyType::Gift);
        closeOn("btn-claim");
        closeOn("btn-close");
        offerShare();

        // Without a box nothing is shown, reported or claimed, and after(0) keeps the close out of
        // onCreate. With one, show and report must read it before ClaimLevelGift changes the
        // event's state.
        const LevelGiftEventRewards* box = giftEvent().GetCompletedLevelRewardDetails();
        if (!box) return after(0, [this] { close(); });
        show(*box);
        report(box->GiftType);
        giftEvent().ClaimLevelGift();
    }

    // The map takes no second popup of this name while the first exists.
    void onDestroy() override {
        // The controller runs this because the popup is going away, so the lambda captures nothing
        // of it. If both flags are set, the winner is queued first, and equal priorities keep
        // their order.
        controller().afterReal(0, [] {
            if (giftEvent().doShowRewardScreen) queuePopup(giftPopups::winner, PopupPriority::Gift);
            if (giftEvent().doShowCloseScreen) queuePopup(giftPopups::over, PopupPriority::Gift);
        });
    }

    void show(const LevelGiftEventRewards& box) {
        part<Image>("Body/Base").setSprite(fmt::format("gift-chest-base-{}", giftboxName(box.GiftType)));
        part<Image>("Body/Lid").setSprite(fmt::format("gift-chest-lid-{}", giftboxName(box.GiftType)));
        showRewards(part("PowerMainObject"), box.Rewards);
        // The exchange reads the template's scale as the target and sets the current one to zero
        // in the same step. The lid is triggered at 0.4 s, the rewards start to grow at 0.8 s and
        // are at full size at 1.2 s.
        scaleTo(part("PowerMainObject"), std::exchange(part("PowerMainObject").scale, Vec2(0)), 0.4f)
            .delay(0.8f)
            .ease(Ease::OutBack);
        audio::play("gift-box-won");
        after(0.4f, [this] { part<Animator>("Giftbox").trigger("open"); });
    }

    static void report(GiftboxType type) {
        // The enum's value is shifted by one for the report, so a type of value 0 goes out as
        // gift_1.
        analytics().Gift_Achieved(fmt::format("gift_{}", static_cast<int>(type) + 1));
        if (type == GiftboxType::Gold) analytics().SetUserProperty_New("gift", std::to_string(goldBoxesWon.add()));
    }

    void offerShare() {
        setShown("btn-share", market().ISFACEBOOKAVAILABLE);
        // The component sits on the popup's own object, so the reference held by the press handler
        // lasts as long as the popup does.
        auto& share = object().add<RewardShare>();
        const auto OnShareButton = [&share] {
            share.share(GetLocaleString("txtRewardFbMsgGift"), GetLocaleString("txtRewardFbTitle"));
        };
        onPress("btn-share", OnShareButton, {.delay = 0.5f});
        listen(share.shared, [this] { close(); });
    }
};
REGISTER_COMPONENT(LevelGiftEventWinner);

}  // namespace

// Does nothing if the window fails to open; for a type without a box, show() closes it again.
void showGiftBoxPopup(GiftboxType type) {
    if (const auto popup = windows().open<LevelGiftEventScreen>("Prefabs/Popups/LevelGiftEventScreen"))
        popup->show(type);
}

}  // namespace puffmere
