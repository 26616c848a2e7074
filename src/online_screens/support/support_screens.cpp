// The three forms with which the player writes to the makers: a support request, a word about the coins of a purchase
// that the cloud did not confirm, and a comment on the game.
#include "backend/common_loading.h"
#include "backend/email_address.h"
#include "backend/records/support_request.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/touch_gate.h"
#include "engine/core/text.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/text_field.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"
#include "services/support_comment.h"

namespace puffmere {
namespace {

// The order counts: an index here is also the number in the names option-0 to option-3 and the
// value of dropdownIndex. The first entry is the prompt, which OnSend does not take for a choice.
constexpr std::array<std::string_view, 4> queryTypes{"txt_support_type1", "txt_support_type2", "txt_support_type3",
                                                     "txt_support_type4"};
constexpr Rgba promptColour{0.69f, 0.57f, 0.66f, 1};
constexpr Rgba choiceColour{0.56f, 0.38f, 0.52f, 1};
constexpr float answerPatience = Constants::DefaultThresoldTime;

// Blanks after the text stay, so "  good " gives "good ". Text that is empty or all blanks needs
// its own case, since substr throws when its start is npos.
std::string withoutLeadingBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

void showConnectionMessage() { ShowMessage("txt_note", "common_msg_1"); }

// Changes the look alone; the handlers of the dimmed buttons therefore check the text again when
// pressed.
void dim(Object& button, bool dimmed) { button.get<Image>().tint = Rgba{}.withAlpha(dimmed ? 0.5f : 1); }

}  // namespace

// OnSend raises the warnings under the fields, and the change handlers lower them as the player
// fills each one in. A request that is out may meet both of its ends, the patience timer and then
// a late answer, so each of them takes the loading sign away by itself.
class SupportScreen : public Popup {
public:
    std::vector<std::string> dropdownOptions;
    int dropdownIndex = 0;

    // Qualified, because the bare name would find this member and call itself without end.
    static bool IsEmail(std::string_view address) { return puffmere::IsEmail(address); }

    // Also run by onEnable to set the label again. The options must be filled by then, as at()
    // throws on an index past the end. Index 0 brings back the prompt's colour and leaves a
    // standing warning alone.
    void Dropdown_ChangedIndex(int index) {
        dropdownIndex = index;
        setShown("Options", false);
        Text& label = part<Text>("txtDropdownPlaceholder");
        label.setText(dropdownOptions.at(static_cast<size_t>(index)));
        label.tint = index == 0 ? promptColour : choiceColour;
        if (index != 0) setShown("DropDownFailed", false);
    }

    void OnValueChange() {
        // Two characters are enough to lower the warning; whether they make an address is judged
        // in OnSend.
        if (engine::trim(email().value()).size() > 1) setShown("EmailFailed", false);
        if (!message().value().empty()) setShown("ContentFailed", false);
        if (dropdownIndex != 0) setShown("DropDownFailed", false);
    }

    void OnSend() {
        if (!isInternetAvailable()) return showConnectionMessage();
        const std::string address(engine::trim(email().value()));
        const bool valid = address.size() > 1 && IsEmail(address);
        // All three warnings are set before the return below, so a single press marks every field
        // still wanting instead of the first one found.
        setShown("EmailFailed", !valid);
        setShown("ContentFailed", message().value().empty());
        setShown("DropDownFailed", dropdownIndex == 0);
        if (dropdownIndex == 0 || !valid || message().value().empty()) return;
        // Set before the request goes out, so that the answer, however soon it comes, finds the
        // timer there to cancel. The name is what answered() cancels it by.
        after(answerPatience, [this] { StartThresholdTimerForDeductCoins(); }, "StartThresholdTimerForDeductCoins");
        EnableCommonLoading();
        // The kind of request goes out as the text the list shows, not as its id.
        InsertSupportData(address, dropdownOptions.at(static_cast<size_t>(dropdownIndex)), message().value(),
                          guarded<RequestStatus>(life(), [this](RequestStatus status) { answered(status); }));
    }

    // No answer in time: the request stays out, and a late answer is still heard.
    void StartThresholdTimerForDeductCoins() {
        DisableCommonLoading();
        showConnectionMessage();
    }

protected:
    void onCreate() override {
        for (std::string_view field : {"EmailText", "MessageText"})
            listen(part<TextField>(field).changed, [this](const std::string&) { OnValueChange(); });
        onPress("btn-close", [this] { close(); }, {.delay = 0.5f});
        onPress("SendButton", [this] { OnSend(); }, {.delay = 0.5f});
        onPress("dropdown", [this] { setShown("Options", !part("Options").activeSelf()); }, {.delay = 0});
        for (int index = 0; index < static_cast<int>(queryTypes.size()); ++index)
            onPress(fmt::format("option-{}", index), [this, index] { Dropdown_ChangedIndex(index); }, {.delay = 0});
    }

    // The texts are fetched anew at each opening and must be in place before the last call, which
    // looks one of them up. dropdownIndex is not reset, so an earlier choice is shown again.
    void onEnable() override {
        email().focus();
        dropdownOptions.clear();
        for (std::string_view id : queryTypes) dropdownOptions.push_back(GetLocaleString(id));
        for (size_t index = 0; index < dropdownOptions.size(); ++index)
            setString(fmt::format("option-{}/Label", index), dropdownOptions[index]);
        Dropdown_ChangedIndex(dropdownIndex);
    }

private:
    TextField& email() const { return part<TextField>("EmailText"); }
    TextField& message() const { return part<TextField>("MessageText"); }

    // Cancelling the timer keeps the connection message from following an answer already received.
    // On a failure the form stays open with its text, ready for another try.
    void answered(RequestStatus status) {
        touchGate().DisableTouchForDelay(1);
        cancelCalls("StartThresholdTimerForDeductCoins");
        DisableCommonLoading();
        // Only this form closes, never whatever stands on top of it.
        if (status == RequestStatus::Success) return close();
        showConnectionMessage();
    }
};
REGISTER_COMPONENT(SupportScreen);

// Each press of the send button takes a number from totalRequest and carries it through its wait,
// which lets a wait find out whether a newer press has overtaken it.
class IAPSupportScreen : public PurchasePopup {
public:
    int purchasedCoins = 0;
    std::string purchasedSku;
    int totalRequest = 0;

    // Only keeps the values. The labels are written by showCoins half a second after the form is
    // enabled, so the purchase has to be given before then.
    void showPurchase(std::string_view sku, int coins) override {
        purchasedSku = sku;
        purchasedCoins = coins;
    }

    void OnValueChange() { dim(part("SendButton"), !isValid()); }

    // Nothing is sent: after a valid address the form waits, and then says that the connection failed.
    Routine OnSend(int requestCount) {
        co_await realSeconds(0.5f);
        if (!isInternetAvailable()) {
            showConnectionMessage();
            co_return;
        }
        // The address is read after the half second, as it stands then. One that fails the check
        // ends the attempt without a message.
        if (IsEmail(engine::trim(email().value()))) start(StartThresholdTimerForDeductGems(requestCount));
    }

    Routine StartThresholdTimerForDeductGems(int requestCount) {
        co_await realSeconds(DataBaseManager::DefaultRequestTime);
        // Only the newest press may speak. After two quick presses totalRequest is 2: the wait
        // numbered 1 ends here, while the one numbered 2 goes on, moves the count to 3 and shows
        // the one message.
        if (requestCount != totalRequest) co_return;
        totalRequest = requestCount + 1;
        DisableCommonLoading();
        showConnectionMessage();
    }

protected:
    void onCreate() override {
        listen(email().changed, [this](const std::string&) { OnValueChange(); });
        onPress("btn-close", [this] { close(); }, {.delay = 0.5f});
        onPress("SendButton", [this] { start(OnSend(++totalRequest)); }, {.delay = 0});
    }

    void onEnable() override {
        email().focus();
        dim(part("SendButton"), true);
        start(showCoins());
    }

private:
    TextField& email() const { return part<TextField>("EmailText"); }
    // Trimmed first, so a blank typed or pasted around the address does not count against it.
    bool isValid() const {
        const std::string address(engine::trim(email().value()));
        return address.size() > 1 && IsEmail(address);
    }
    Routine showCoins() {
        co_await realSeconds(0.5f);
        setString("Content-Coin/Text", std::to_string(purchasedCoins));
        setCounted("txt-message", "txt_iapsupport_msg", purchasedCoins);
    }
};
REGISTER_COMPONENT(IAPSupportScreen);

// IsEditingTextField holds the form open while the player types: as long as it is set, neither the
// back key nor OnRemoveCalled closes it. Sending a comment and the close button clear it at once,
// the end of editing after a delay.
class s_feedbackpopup : public Popup {
public:
    bool IsEditingTextField = false;
    int purchaseCount = 0;

    void OnValueChange() {
        IsEditingTextField = true;
        dim(part("OkButton"), engine::trim(comment().value()).empty());
    }

    void OnEndEditTextField() {
        // Drops the call left by an earlier end of editing, so the half second counts from the
        // latest one.
        cancelCalls("disableEditing");
        afterReal(0.5f, [this] { IsEditingTextField = false; }, "disableEditing");
    }

    // Closes in either case, but sends nothing when only blanks were typed. The button's handler
    // already keeps such text out, so that case is left for other callers.
    void OnFeedbackClick() {
        const std::string text = withoutLeadingBlanks(comment().value());
        if (!text.empty()) {
            CallCommnetFunc(text, purchaseCount);
            IsEditingTextField = false;
        }
        close();
    }

    bool ignoresBack() const override { return IsEditingTextField; }
    void OnRemoveCalled() override {
        if (!IsEditingTextField) close();
    }

protected:
    void onCreate() override {
        listen(comment().changed, [this](const std::string&) { OnValueChange(); });
        listen(comment().ended, [this](const std::string&) { OnEndEditTextField(); });
        onPress("OkButton", [this] {
            if (!engine::trim(comment().value()).empty()) OnFeedbackClick();
        });
        onPress("btn-close", [this] {
            IsEditingTextField = false;
            close();
        });
    }

    void onEnable() override {
        analytics().LogScreenName(ScreenName::review_feedback);
        // Taken once at opening and sent along with the comment.
        purchaseCount = gameData().purchases.GetTotalPurchase();
        dim(part("OkButton"), true);
        comment().focus();
    }

private:
    TextField& comment() const { return part<TextField>("img-txtBG"); }
};
REGISTER_COMPONENT(s_feedbackpopup);

}  // namespace puffmere
