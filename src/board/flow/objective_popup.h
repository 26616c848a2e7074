// Shows the level's objectives before play and carries them to their panel: the guide does, or else the boss.
#pragma once

#include "board/record.h"

namespace puffmere {

class ObjectivePopup : public Record {
public:
    // A touch cuts the guide short. The boss takes his time.
    Routine show();

private:
    Routine guidePopup();
    Ref<Object> copyPanelInto(Object& cloud) const;
    void flyAway(Object& copy);
    void updateCloudOpecity(float alpha) const;
    Routine bossPopup();

    Ref<Object> objectiveInstruction;
};

inline ObjectivePopup& objectivePopup() { return record<ObjectivePopup>(); }

}  // namespace puffmere
