// "GameData.dat": the stored coin balance, the one-way flags, and the count and lock of each power.
// Every change is saved at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/powers.h"
#include "engine/core/event.h"
#include "engine/storage/preferences.h"
#include "save/saved_file.h"

namespace pugi {
class xml_node;
}

namespace puffmere {

namespace prefs {
// The powers that a player left on this computer when another signed in here, given back with their files when they
// are back: the cloud keeps no stock of them.
inline const engine::StringPref ReturningPowerStock{"ReturningPowerStock"};
}  // namespace prefs

// The element of the power with this id in a document of the file's shape, or an empty node.
pugi::xml_node findPower(pugi::xml_node root, int id);

// All but Coin are flags, 0 or 1.
enum class GameField { Coin, AnyInAppDone, DoubleBalloonsInApp, ExtraTimeInApp, RateUsDone, FBFirstLogin };
// By its element's name in the file.
std::optional<GameField> gameFieldNamed(std::string_view name);

class GameData {
public:
    GameData();

    void load();
    // Back to what a new player has.
    void Delete_UserData();

    int GetGameDataField(GameField field) const;
    bool isSet(GameField flag) const { return GetGameDataField(flag) == 1; }
    void setGameDataField(GameField field, int value);

    int getPowerCount(GameRewardType power) const;
    // True once the power is unlocked.
    bool getPowerStatus(GameRewardType power) const;
    void setPowerCount(GameRewardType power, int count, bool unlocked);
    void setPowerStatus(GameRewardType power, bool unlocked);
    // Takes some away for a negative amount, down to none. The lock stays as it is.
    void addPower(GameRewardType power, int amount);

    // Locks and unlocks the toolbar powers to suit the last unlocked level.
    void Update_Power_Status();
    // After that, for whoever shows the locks or unlocks a power in a way of its own.
    static inline engine::Event<> OnPowerStatusUpdated;
    // Remembers in the preferences how many of each the player began with.
    void GetDefaultPowerCount() const;

    // Each power's count and lock as a text that outlives the file, as "7:5:1,9:3:0".
    std::string powerStock() const;

private:
    struct Power {
        int count = 0;
        bool unlocked = false;
    };
    static constexpr size_t fieldCount = static_cast<size_t>(GameField::FBFirstLogin) + 1;

    // Takes the stock that the player left here, once.
    void takeReturningStock();
    // Takes what the document has; false when that is not everything.
    bool read(const pugi::xml_document& document);
    bool save() const;

    SavedFile file_;
    std::array<int, fieldCount> fields_{};
    std::array<Power, powerTable.size()> powers_{};
};

}  // namespace puffmere
