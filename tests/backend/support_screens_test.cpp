/*
 * Plays the support, purchase and feedback forms through the driver as a player would, then looks
 * at the popups on screen and at what reached the embedded cloud. Each test boots on a fresh
 * cloud, opens a form by name, fills fields, sends and lets game time run. Time matters here:
 * several checks sit just before or just after a time-out.
 */
#include <fstream>

#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Returned by value, since the state it is taken from is a temporary. Each call asks the game
// again, so a result is never older than the call.
Json popups() { return drive("state")["popups"]; }
bool shows(std::string_view name) {
    for (const Json& popup : popups())
        if (popup.get<std::string>() == name) return true;
    return false;
}
bool marked(std::string_view mark) { return Object::findActive(mark) != nullptr; }
Json supportRows() { return drive("cloud rows pf_supportdata")["rows"]; }

class SupportForms : public testing::Test {
protected:
    void SetUp() override {
        bootOnAFreshCloud(Consent::Given);
        runFor(3);
    }
    void openForm(std::string_view name) {
        drive(fmt::format("popup {}", name));
        waitForTouch();
        // Reads the request list once before the test acts; the purchase test reads it again at
        // its end and expects it empty.
        drive("cloud requests");
    }
    void fill(std::string_view field, std::string_view text) {
        // The tap comes first so that the typed text goes to this field.
        tapButton(field);
        drive(fmt::format("type {}", text));
    }
    void send() {
        tapButton("SendButton");
        runFor(1);
    }
};

TEST_F(SupportForms, TheSupportFormMarksWhatIsWrongAndSendsNothing) {
    openForm("SupportScreen");
    send();
    EXPECT_TRUE(marked("EmailFailed") && marked("DropDownFailed") && marked("ContentFailed"));
    fill("EmailText", "a");
    fill("MessageText", "help");
    EXPECT_FALSE(marked("ContentFailed")) << "typing clears a mark";
    tapButton("dropdown");
    tapButton("option-1");
    EXPECT_FALSE(marked("DropDownFailed"));
    send();
    EXPECT_TRUE(marked("EmailFailed")) << "one character is no address";
    EXPECT_TRUE(supportRows().empty());
    EXPECT_TRUE(shows("SupportScreen"));
}

TEST_F(SupportForms, AGoodRequestIsStoredAndClosesOnlyTheForm) {
    openForm("SupportScreen");
    fill("EmailText", " ann@example.com ");
    fill("MessageText", " my coins  ");
    tapButton("dropdown");
    tapButton("option-3");
    // The answer is held back past the 10 s limit: 11 s after the send the message is up and the
    // form still open, and the form closes within the next 5 s.
    drive("cloud delay 12");
    send();
    runFor(10);
    EXPECT_TRUE(shows("p_CommonPopup")) << "no answer within 10 s";
    ASSERT_TRUE(runUntil([] { return !shows("SupportScreen"); }, 5)) << "the late answer still closes the form";
    EXPECT_TRUE(shows("p_CommonPopup")) << "and only the form";
    ASSERT_EQ(supportRows().size(), 1u);
    EXPECT_EQ(supportRows()[0]["QueryType"], "Something else");
    EXPECT_EQ(supportRows()[0]["Email"], "ann@example.com") << "the address is trimmed";
    EXPECT_EQ(supportRows()[0]["Comment"], " my coins  ") << "the message is kept as typed";
}

TEST_F(SupportForms, OfflineTheSupportFormShowsTheConnectionMessage) {
    openForm("SupportScreen");
    drive("online off");
    send();
    EXPECT_TRUE(shows("p_CommonPopup"));
    EXPECT_TRUE(shows("SupportScreen"));
}

TEST_F(SupportForms, OnlyTheLastSendOfThePurchaseFormTimesOut) {
    openForm("IAPSupportScreen");
    fill("EmailText", "ann@example.com");
    tapButton("SendButton");
    runFor(3);
    tapButton("SendButton");
    // About 12.5 s after the first send but only 9.5 s after the second, so a time-out still tied
    // to the first would already show. The next 1.5 s take the second to 11 s.
    runFor(9.5f);
    EXPECT_FALSE(shows("p_CommonPopup")) << "the first send's time-out does nothing";
    runFor(1.5f);
    EXPECT_TRUE(shows("p_CommonPopup"));
    EXPECT_THAT(drive("cloud requests")["requests"], testing::IsEmpty()) << "nothing is sent";
}

TEST_F(SupportForms, TheFeedbackIsPostedWithoutItsLeadingBlanksAndTheBackKeyWaitsForTheKeyboard) {
    openForm("p_feedbackPopup");
    tapButton("OkButton");
    EXPECT_TRUE(shows("p_feedbackPopup")) << "an empty comment is not sent";
    tapButton("img-txtBG");
    drive("type x");
    pressBack();
    EXPECT_TRUE(shows("p_feedbackPopup")) << "the keyboard is up";
    drive("enter");
    // Once the text is entered, the back key needs a moment before it closes the popup rather than
    // serving the keyboard.
    runFor(0.6f);
    pressBack();
    runFor(1);
    EXPECT_FALSE(shows("p_feedbackPopup"));

    openForm("p_feedbackPopup");
    drive("type \t Nice game  ");
    tapButton("OkButton");
    runFor(1);
    EXPECT_FALSE(shows("p_feedbackPopup"));
    // Checked first because the directory iterator throws when the folder does not exist.
    ASSERT_TRUE(std::filesystem::exists(cloudFolder() / "feedback"));
    int posts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(cloudFolder() / "feedback")) {
        const Json form = Json::parse(std::ifstream(entry.path()));
        // The typed text starts with a space, a tab and a space; the first stored character must
        // be the N of Nice.
        EXPECT_EQ(form["Comment"].get<std::string>().front(), 'N');
        ++posts;
    }
    // One post in all: neither the empty comment nor the popup left by the back key stored one.
    EXPECT_EQ(posts, 1);
}

}  // namespace
}  // namespace puffmere
