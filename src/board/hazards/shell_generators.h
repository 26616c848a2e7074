// The clams that count the moves, and throw shells at plain balloons.
#pragma once

#include "board/record.h"
#include "level/settings/piece_values.h"

namespace puffmere {

// Its health is its piece's, since hits are dealt there.
struct ShellGenerator : ShellGeneratorSetup {
    BlockManager* block = nullptr;
    int Counter = 0;  // moves until it throws
};

class ShellGenerators : public Record {
public:
    void onBoardBuilt() override;

    // Ends when every shell has landed.
    Routine takeTurn();
    // Throws so many shells of one layer and of two at the first of these cells, outside the generators' turn.
    void ShellGeneraterThrow(BlockManager* b, CellList normalBlocks, int onelayer, int twolayer);

private:
    void UpdateShellGeneratorCounter();
    void ShellThrower(BlockManager* b, BlockManager* TargetBlock, int onelayerPro);
    void launch(const BlockManager* from, const BlockManager* to, bool oneLayer);
    Routine ShellGeneraterThrowAfter(bool thrown);

    std::vector<ShellGenerator> ShellGeneratorInfo;
    std::vector<Ref<Object>> flying_;
};

inline ShellGenerators& shellGenerators() { return record<ShellGenerators>(); }

}  // namespace puffmere
