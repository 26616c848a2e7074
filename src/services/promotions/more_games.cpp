/*
 * Fills two tabs with game icons and shows the chosen game's banner above them. onCreate builds
 * both tabs before it activates one, because choosing a game goes through the icons already made.
 * Every choice passes through MarkAsSelected, which stores it, changes the banner and marks the
 * icon; a click on the banner then opens that game's store page. Tabs and games are held by
 * pointer, which works because both lists are static and never change.
 */
#include "services/promotions/more_games.h"

#include "core/ink.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/storage/preferences.h"
#include "services/promotions/promoted_games.h"

namespace puffmere {
namespace {

const StringPref lastTab{"MoreGames_LastSelected", "Other_Games"};

constexpr float lock = 0.7f;
constexpr Press atOnce{.delay = 0, .lock = lock};
constexpr Vec2 iconPitch{160, 170};
constexpr float darkBackground = 0.84f;
constexpr Rgba selectedName{1, 0.87f, 0.149f, 1};
// The children's page gives the top of its banner to a note for their parents.
constexpr Vec2 kidsBannerSize{430, 266};
constexpr Vec2 kidsBannerPosition{0, 24};

}  // namespace

REGISTER_COMPONENT(NewMoreGamesScreen);

// The name is at once the page's object name, part of the tab button's name and the value stored
// as the last tab, so it must match the template.
struct NewMoreGamesScreen::Tab {
    std::string name;
    bool forKids;
    StringPref lastGame;
    IntPref wasOpened;

    std::string title() const { return "tab-" + name; }
};

const std::array<NewMoreGamesScreen::Tab, 2>& NewMoreGamesScreen::tabs() {
    static const std::array<Tab, 2> both{{
        {"Other_Games", false, StringPref("Parent_lastSelectedAppName", "Tumblequay"),
         IntPref("more_Games_GamesLayoutOpend")},
        {"Kids_Games", true, StringPref("Kids_lastSelectedAppName", "Quillby"), IntPref("more_Games_KidsLayoutOpend")},
    }};
    return both;
}

// With 5 icons, 3 to a row and a pitch of 160 by 170, the first row stands at x -160, 0 and 160.
// The second holds only two, so index 3 gets (0 - 0.5) * 160 = -80 and index 4 gets 80, both at y
// -170. perRow must not be 0.
Vec2 iconPosition(int index, int count, int perRow, Vec2 pitch) {
    const int row = index / perRow;
    const int inRow = std::min(perRow, count - row * perRow);
    return Vec2(static_cast<float>(index % perRow) - static_cast<float>(inRow - 1) / 2, -row) * pitch;
}

PopupQueue NewMoreGamesScreen::queueEntry() {
    return {std::string(templatePath),
            PopupPriority::DailyRewards,
            [](Object& popup) { popup.get<NewMoreGamesScreen>().isFromLevelCompleteScreen = true; },
            {}};
}

void NewMoreGamesScreen::onCreate() {
    selectedLayout = &tabs().front();
    // The first tab stays selected if the stored name matches neither.
    for (const Tab& tab : tabs()) {
        fill(tab);
        if (tab.name == lastTab.get()) selectedLayout = &tab;
    }
    closeOn("btn-close", {.lock = lock});
    ActiveSelectedLayout();
}

void NewMoreGamesScreen::onStart() {
    // Read here because queueEntry can set the flag only on a popup that already exists.
    if (isFromLevelCompleteScreen) part("BackLay").opacity = darkBackground;
}

void NewMoreGamesScreen::fill(const Tab& tab) {
    if (tab.forKids) {
        setShown(tab.name + "/Kids_message_banner", true);
        Object& banner = part(tab.name + "/gamebanner");
        banner.size = kidsBannerSize;
        banner.setXY(kidsBannerPosition);
    }
    Object& area = part(tab.name + "/iconArea");
    // An area 500 wide takes 3 icons to a row; one narrower than an icon still takes 1.
    const int perRow = std::max(1, static_cast<int>(area.size.x / iconPitch.x));
    const auto count = static_cast<int>(std::ranges::count(promotedGames(), tab.forKids, &PromotedGame::forKids));
    for (const PromotedGame& game : promotedGames()) {
        if (game.forKids != tab.forKids) continue;
        // The number of children serves as the index, so the area must start empty and the
        // position must be worked out before the icon is added.
        const Vec2 position = iconPosition(area.childCount(), count, perRow, iconPitch);
        Object& icon = instantiate("Adverts/GameIcon", area, {{"game", game.name}});
        // The press handler below finds the icon by this name, and MarkAsSelected compares it to
        // move the border.
        icon.name = game.name;
        icon.setXY(position);
        onPress(game.name, [this, &game] { MarkAsSelected(game.name); }, atOnce);
    }

    onPress(tab.title(), [this, &tab] { OnLayoutChangePressed(tab); }, {.lock = lock});
    // The banner is too large for the usual punch.
    onClick(tab.name + "/gamebanner", [this] {
        // Read at the click, since one banner serves whichever game is selected at the time.
        const PromotedGame* game = currentSelectedData;
        if (game) press(*this, nullptr, [game] { game->openStorePage(); }, {.lock = lock});
    });
}

void NewMoreGamesScreen::OnLayoutChangePressed(const Tab& tab) {
    // Pressing the tab that is already open changes nothing.
    if (std::exchange(selectedLayout, &tab) != &tab) ActiveSelectedLayout();
}

void NewMoreGamesScreen::ActiveSelectedLayout() {
    lastTab.set(selectedLayout->name);
    // Set before the loop, so that the badge of the tab being opened disappears in the same pass.
    selectedLayout->wasOpened.set(1);
    for (const Tab& tab : tabs()) {
        setShown(tab.name, &tab == selectedLayout);
        colourButton(part(tab.title()), &tab == selectedLayout ? "sky" : "grey");
        setShown(tab.title() + "/img_badge", tab.wasOpened.get() == 0);
    }

    // A remembered game may have left the list since.
    const Object& area = part(selectedLayout->name + "/iconArea");
    const std::string last = selectedLayout->lastGame.get();
    // Cleared so that the check below can tell whether the remembered name was accepted; otherwise
    // the other tab's game would pass for a result. On an empty tab it stays null, and the banner
    // ignores clicks.
    currentSelectedData = nullptr;
    MarkAsSelected(last);
    if (!currentSelectedData && area.childCount() > 0) MarkAsSelected(area.child(0).name);
}

void NewMoreGamesScreen::MarkAsSelected(std::string_view appName) {
    const auto game = std::ranges::find(promotedGames(), appName, &PromotedGame::name);
    // An unknown name, or a game of the other tab, leaves the selection and the stored choice as
    // they were.
    if (game == promotedGames().end() || game->forKids != selectedLayout->forKids) return;
    currentSelectedData = &*game;
    selectedLayout->lastGame.set(game->name);

    const Object& page = part(selectedLayout->name);
    page.get<Image>("gamebanner").setSprite(game->bannerSprite());
    for (const Ref<Object>& icon : page.child("iconArea").children()) {
        icon->child("img_border").setActive(icon->name == appName);
        icon->get<Text>("txt_name").tint = icon->name == appName ? selectedName : Rgba{};
    }
}

}  // namespace puffmere
