// The numbers that single pieces carry. The n-th piece of a kind to be made takes the n-th value of its list, and the
// kind's default when the list has run out.
#pragma once

#include <vector>

namespace puffmere {

struct ShellGeneratorSetup {
    int OnCount = 1;   // moves between two throws
    int ThrowCnt = 1;  // shells a throw
    int SingleShellPro = 50;
    int DoubleShellPro = 50;
    bool operator==(const ShellGeneratorSetup&) const = default;
};

struct PieceValues {
    std::vector<int> LockCountList;  // none is 0
    std::vector<int> PowerChargerCounterList;
    std::vector<int> PowerChargerPowerList;
    std::vector<int> DartCountList;
    std::vector<int> movingObjectOnBoardReverse;  // 1: the robot walks up
    std::vector<int> ColorBlastCountList;
    std::vector<int> ColorGeneratorCountList;
    std::vector<int> BeetleCountList;
    std::vector<int> CounterObjCountList;
    std::vector<int> surprisePowerCountList;
    std::vector<int> RocketDirList;  // 1 up, 2 right, 3 down, 4 left
    std::vector<ShellGeneratorSetup> shellGenerators;
    bool operator==(const PieceValues&) const = default;
};

}  // namespace puffmere
