// Tells a player who throws a dart in a level without a boss why nothing happens. It is no tutorial: the level goes on
// as it was.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

class HelpPowerBtn : public Component {
public:
    static void open();

protected:
    void onCreate() override;
    void onDisable() override;

private:
    void finishThisHelp();
};

}  // namespace puffmere
