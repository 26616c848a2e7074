// The controller of the level screen: it owns the level's document and its records.
#pragma once

#include "engine/core/run_state.h"

#include "board/records.h"

namespace puffmere {

class GamePlay : public Component {
public:
    // Null while no level is open.
    static inline Ref<GamePlay> instance;
    // Where the level's document came from, as its progress record stores it: "Regular", "Server_Alternate" ...
    static inline std::string LevelType;

    // Keeps the document and lets every record set itself up from it.
    void setUpLevel(LevelDocument document);
    void boardBuilt();

    bool isBoardBuilt() const { return boardBuilt_; }
    const LevelDocument& document() const;
    const RecordList& records() const { return records_; }

    int episodeNo = 0;  // 0 beyond the last episode
    // The level belongs to the themed episode, whose pieces, effects and sounds have "C" variants.
    bool isSpecialEpisode = false;

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool isOpenLevel() const { return instance.get() == this; }

    RecordList records_;
    std::shared_ptr<const LevelDocument> document_;
    bool boardBuilt_ = false;
};

inline const engine::StartsOver gamePlayStartsOver{[] { GamePlay::LevelType.clear(); }};

inline GamePlay& gamePlay() { return *GamePlay::instance; }

// "C" in the themed episode and otherwise empty: the ending of its variants' names.
std::string_view seasonSuffix();

}  // namespace puffmere
