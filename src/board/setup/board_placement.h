// Where the board stands on the screen: its scale, and its camera in either orientation.
#pragma once

#include "board/record.h"

namespace puffmere {

class BoardPlacement : public Record {
public:
    void setUp(const LevelDocument& document) override;

    // Brings the board's object back to the origin, leaving what lies on it at the height it had.
    void setBoardCamPos();
    static void resetZ(Object& piece) { piece.position.z = 0; }

protected:
    void onCreate() override;

private:
    void SetBoardPosition();
};

inline BoardPlacement& boardPlacement() { return record<BoardPlacement>(); }

}  // namespace puffmere
