// The popup that presents the studio's other games on two tabs. It remembers the tab, and the game chosen on each.
#pragma once

#include "core/popup.h"
#include "core/popup_queue.h"

namespace puffmere {

struct PromotedGame;

class NewMoreGamesScreen : public Popup {
public:
    static constexpr std::string_view templatePath = "Prefabs/UIScreeens/MoreGames";

    // Darkens the background further.
    bool isFromLevelCompleteScreen = false;

    // For the map's queue, after a level's result or the no-lives popup.
    static PopupQueue queueEntry();

private:
    struct Tab;

    void onCreate() override;
    void onStart() override;
    void fill(const Tab& tab);
    void OnLayoutChangePressed(const Tab& tab);
    void ActiveSelectedLayout();
    void MarkAsSelected(std::string_view appName);

    static const std::array<Tab, 2>& tabs();
    const Tab* selectedLayout = nullptr;
    const PromotedGame* currentSelectedData = nullptr;
};

// Where an icon stands in a grid whose every row is centred, the first one at height 0.
Vec2 iconPosition(int index, int count, int perRow, Vec2 pitch);

}  // namespace puffmere
