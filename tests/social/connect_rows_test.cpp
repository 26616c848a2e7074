/*
 * Checks that the rows offering a login look right and name the right service. The settings row is
 * measured in three login states, comparing the room under its shown parts with the room above
 * them. The invitation texts are compared with the locale's strings, with and without the posting
 * service installed.
 */
#include "engine/render/text.h"
#include "engine/scene/object.h"
#include "locale/locale_manager.h"
#include "social/facebook_helper.h"
#include "support/game.h"
#include "support/posting_service.h"

namespace puffmere {
namespace {

// The room left under the lowest shown part of a row, against the room above its highest.
struct Margins {
    float above, below;
};

Margins marginsOf(const Object& row) {
    // Positions are taken as centres, with y growing upwards. Both edges start at the opposite
    // side of the row, so the first shown child sets them. In a row 100 high, a child 40 high at y
    // 10 gives top 30 and bottom -10, so 20 above and 40 below. With no child shown, both margins
    // are the full height.
    float top = -row.size.y / 2, bottom = row.size.y / 2;
    for (const Ref<Object>& child : row.children()) {
        if (!child->activeSelf()) continue;
        top = std::max(top, child->position.y + child->size.y / 2);
        bottom = std::min(bottom, child->position.y - child->size.y / 2);
    }
    return {row.size.y / 2 - top, bottom + row.size.y / 2};
}

void openSettings() { drive("popup Settings_Common\nwait 1"); }

TEST(ConnectRows, TheSettingsFriendsRowLeavesNoEmptyLineInAnyLoginState) {
    bootGame();
    const auto expectFitted = [](std::string_view state) {
        openSettings();
        const Ref<Object> row = Object::findActive("Facebook-Panel");
        ASSERT_TRUE(row) << state;
        const Margins margins = marginsOf(*row);
        // Only surplus room below counts as an empty line; more room above passes.
        EXPECT_LE(margins.below, margins.above + 4) << state;
        drive("back\nwait 1");
    };
    expectFitted("a guest who never logged in, with the invitation");
    drive("login 1001 Ann\nwait 1");
    // This mark of a first login sets the last state, after logging out, apart from the guest's.
    EXPECT_TRUE((drive("pref FBFirstLogin")["value"] == 1));
    expectFitted("logged in, with the brag switch");
    drive("logout\nwait 1");
    expectFitted("logged out after a first login, with the button alone");
    EXPECT_FALSE(isShown("FBtextContainer"));
}

TEST(ConnectRows, TheSettingsInvitationNamesTheServiceThatIsInUse) {
    bootGame();
    openSettings();
    EXPECT_EQ(textOf("FBtextContainer"), GetLocaleString("txt_loginNoteHere"));
    EXPECT_EQ(textOf("FBtextContainer").find("Facebook"), std::string::npos);
    drive("back\nwait 1");

    // The settings are closed before the service is installed and opened again after it, so the
    // note is read from a fresh opening.
    installPostingService();
    openSettings();
    EXPECT_EQ(textOf("FBtextContainer"), GetLocaleString("txt_loginNote"));
}

TEST(ConnectRows, TheTitlesNoteUnderItsConnectButtonNamesTheServiceThatIsInUse) {
    bootGame();
    const Ref<Object> screen = Object::findActive("MainScreen");
    ASSERT_TRUE(screen);
    // The note is set as the connect button is offered, shown or not.
    const Ref<Object> note = screen->findDeep("txt-loginNote/Text");
    ASSERT_TRUE(note);
    EXPECT_EQ(note->get<Text>().text(), GetLocaleString("txt_loginNoteHere"));
}

}  // namespace
}  // namespace puffmere
