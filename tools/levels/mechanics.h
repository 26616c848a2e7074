// Everything that a level can be made of: when the player meets it, what it goes with, and how it is laid out.
#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace puffmere::levels {

class Draft;

enum class Role {
    Goal,      // always an objective
    Obstacle,  // an objective when it leads, and otherwise now and then
    Extra,     // never one
};

// Mechanics are laid out in this order, so that the large find room and jelly lies under all else.
enum class Stage { Rules, Ground, Figures, Covers, Pieces, Floor, Orders };

using Traits = unsigned;
namespace trait {
inline constexpr Traits byMoves = 1 << 0;    // it acts or arrives as moves are counted
inline constexpr Traits pest = 1 << 1;       // it spoils the board as the level goes on
inline constexpr Traits large = 1 << 2;      // it takes much room
inline constexpr Traits traveller = 1 << 3;  // it needs a clear way across the board
inline constexpr Traits route = 1 << 4;      // it changes the ways that pieces take
inline constexpr Traits clutter = 1 << 5;    // it falls among the balloons
inline constexpr Traits help = 1 << 6;       // it works for the player
inline constexpr Traits stony = 1 << 7;
}  // namespace trait

struct Mechanic {
    std::string_view name;
    int debut;   // the level that teaches it
    int tip;     // the loading tip about it, if there is one
    int weight;  // how often it returns; one without any comes only where the plan puts it
    Role role;
    Stage stage;
    void (*layOut)(Draft&);
    Traits traits = 0;
    Traits shuns = 0;

    bool goesWith(const Mechanic& other) const {
        return this != &other && !(shuns & other.traits) && !(traits & other.shuns);
    }
    bool isBoss() const { return name == "clown" || name == "jester"; }
};

// In the order of their debuts.
const std::vector<Mechanic>& mechanics();
// Throws for a name that is none.
const Mechanic& mechanic(std::string_view name);
bool knows(const Draft& draft, std::string_view name);

using Recipe = std::vector<const Mechanic*>;
Recipe parseRecipe(std::string_view text);

// The families that make up the list.
std::span<const Mechanic> cellMechanics();
std::span<const Mechanic> pieceMechanics();
std::span<const Mechanic> creatureMechanics();
std::span<const Mechanic> ruleMechanics();

}  // namespace puffmere::levels
