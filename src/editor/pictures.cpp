/*
 * Turns the editor's codes and names into sprite names, where an empty string means that there is
 * no picture. A cell code is split by layersOf, and its cover decides before its jelly. A piece
 * code is found by counting from the first code of its colour family, or in a table of single
 * pieces. An editor name goes through the aliases first and then the atlas. No state is kept
 * between calls.
 */
#include "editor/pictures.h"

#include <fmt/format.h>

#include "editor/board_edits.h"
#include "engine/render/atlas.h"
#include "level/cell_code.h"

namespace puffmere::editor {
namespace {

// Indexed by the number of stone layers, so the order matters and slot 0 stays empty.
constexpr const char* stones[]{"", "SingleStoneBlock", "DoubleStoneBlock", "TrippleStoneBlock", "FourthStoneBlock"};

// The kinds that come in the seven colours, by their first code.
struct ColourFamily {
    // A family covers first to first + 6, so two families must start at least seven codes apart.
    int first;
    const char* sprite;  // "{}" takes the colour
};
constexpr ColourFamily colourFamilies[]{
    {1, "Candy_{}"},      {21, "Candy_{}_Blast"}, {28, "Candy_{}_Selected"}, {35, "Candy_{}_lock"},
    {42, "Candy_{}_key"}, {76, "Candy_{}_ObjB"},  {98, "Candy_{}_bag3"},     {107, "flutter-wing{}"},
    {115, "robotDown{}"}, {122, "colorStand{}"},  {129, "Candy_{}_Mystery"}, {136, "powerCharger{}"},
};

// Codes 0, 19 and 89 are neither here nor in a colour range, so they get no picture.
constexpr std::pair<int, const char*> singlePieces[]{
    {8, "butterflyMain"},
    {9, "Licorice"},
    {10, "SpecialCandy"},
    {11, "Rock"},
    {12, "objFrog"},
    {13, "Candy_6_Stripe_Side"},
    {14, "Candy_6_Stripe_Up"},
    {15, "Candy_6_Wrapper"},
    {16, "PowerBreak1"},
    {17, "Candy_6_Fish_Time"},
    {18, "Candy_6_Fish_Moves"},
    {20, "mine"},
    {49, "objFish"},
    {50, "dragon-balloon"},
    {51, "bugPositive"},
    {52, "bugNagative"},
    {53, "eggPositive"},
    {54, "eggNegative"},
    {83, "teddy"},
    {84, "jumperObj"},
    {85, "BeeObj"},
    {86, "doubleCounter"},
    {87, "ShellGeneratorObj"},
    {88, "cakeBox"},
    {90, "objRocket"},
    {91, "balloonEaterObj"},
    {92, "ArrowPower"},
    {93, "dart1"},
    {94, "dart2"},
    {95, "objSpider"},
    {96, "Licorice2"},
    {97, "dynamite"},
    {105, "objStar"},
    {106, "star-moon"},
    {114, "objBubbleFish"},
};

// The editor's own names for pictures that the game draws under another.
constexpr std::pair<std::string_view, std::string_view> aliases[]{
    {"BeeInJar", "BeeObj"},
    {"ShellGenerator", "ShellGeneratorObj"},
    {"locker-object-1", "objLocker"},
    {"butterfly", "butterflyMain"},
    {"Candy_6_TimeAdd", "Candy_6_Fish_Time"},
    {"Candy_6_MoveAdd", "Candy_6_Fish_Moves"},
    {"Health_2", "DoubleStoneBlock"},
    {"Health_4", "SingleStoneBlock"},
    {"Health_5", "WiredBlock"},
    {"DoubleJelly_Candy", "DoubleJelly"},
    {"Jelly_Candy", "Jelly"},
    {"StrongJelly", "DoubleJelly"},
    {"SpecialRock", "objFrog"},  // the frog, which the files call a special rock
    {"counterObject", "dynamite"},
    {"dart-doubble", "dart2"},
    {"oneLayer", "objLayer"},
    {"twoLayer", "objLayer"},
    {"threeLayer", "objLayer"},
    {"fourLayer", "5-layer-obj"},
    {"fiveLayer", "5-layer-obj"},
    {"sixLayer", "objSixLayer"},
};

}  // namespace

std::string cellPicture(int code) {
    // Tested before the range, so the tool has its picture whatever its number.
    if (code == teleportTool) return "portal-in";
    if (code < 0 || code >= cellCodeLimit) return "";
    const CellCode cell = static_cast<CellCode>(code);
    const CellLayers layers = layersOf(cell);
    switch (layers.cover) {
        // Five or more layers are drawn as four, which also keeps the index inside the table.
        case Cover::Stone: return stones[std::clamp(layers.coverLayers, 0, 4)];
        case Cover::Layered: return "objSixLayer";
        case Cover::Jam:
        case Cover::JamSource: return "jam";
        case Cover::Wire: return "WiredBlock";
        case Cover::Web: return "spider1";
        case Cover::Cloud: return fmt::format("cloud-{}", code - number(CellCode::Cloud1) + 1);
        // Only a cell with none of the covers above goes on to its jelly; a covered cell shows the
        // cover alone.
        default: break;
    }
    if (layers.jellyLayers == 2) return "DoubleJelly";
    if (layers.jellyLayers == 1) return "Jelly";
    return "";
}

std::string piecePicture(int code) {
    for (const auto& [first, sprite] : colourFamilies) {
        // The pattern is picked at run time, so fmt cannot check it while compiling and needs
        // fmt::runtime. Code 30 gives 30 - 28 + 1 = 3, thus Candy_3_Selected.
        if (code >= first && code < first + 7) return fmt::format(fmt::runtime(sprite), code - first + 1);
    }
    // Stripes and wrappers of each colour, three codes a colour.
    if (code >= 55 && code <= 75) {
        constexpr const char* looks[]{"Candy_{}_Stripe_Side", "Candy_{}_Stripe_Up", "Candy_{}_Wrapper"};
        // Code 59 is 4 past 55: 4 % 3 = 1 picks the upward stripe and 4 / 3 + 1 = 2 the colour.
        return fmt::format(fmt::runtime(looks[(code - 55) % 3]), (code - 55) / 3 + 1);
    }
    for (const auto& [each, sprite] : singlePieces) {
        if (each == code) return sprite;
    }
    return "";
}

std::string creatorPicture(std::string_view name) {
    // An alias wins over a sprite of the same name, and its target is not checked against the
    // atlas.
    for (const auto& [alias, sprite] : aliases) {
        if (alias == name) return std::string(sprite);
    }
    return engine::atlas::has(name) ? std::string(name) : "";
}

}  // namespace puffmere::editor
