// The map's queue of popups and deferred actions, which are shown one at a time, lowest priority value first.
#pragma once

#include "map/map_part.h"

namespace puffmere {

class PopupList : public MapPart {
public:
    // On an idle map the entry runs at once, whatever its priority. One whose name is waiting already is dropped.
    void add(PopupQueue entry);
    // Goes on with what has piled up while the map was busy.
    void resume();
    void clear();

protected:
    void onCreate() override;
    void onEnable() override { clear(); }
    void onDisable() override { clear(); }

private:
    static bool isStageFree();
    void run(float timeDelay);
    Routine ExecutePopupListData(float timeDelay);

    std::vector<PopupQueue> lst_popups;
    // From an entry's turn until it has opened its popup or done its work.
    bool IsPopupFlowRunning = false;
};

}  // namespace puffmere
