// The player's saved progress: the data folder's enciphered files as the game reads them, a game-data field, a
// level's best result and a purchase history, each written through the game's own records.
#include <pugixml.hpp>

#include "core/constants.h"
#include "core/data_encryptor.h"
#include "core/date_time.h"
#include "core/profile.h"
#include "core/social_side.h"
#include "core/xml_parser.h"
#include "drive/commands.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"

namespace puffmere::driver {
namespace {

Json elementOf(const pugi::xml_node& element) {
    Json attributes = Json::object();
    for (const pugi::xml_attribute attribute : element.attributes()) attributes[attribute.name()] = attribute.value();
    Json children = Json::array();
    for (const pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element) children.push_back(elementOf(child));
    Json node{{"name", element.name()}, {"attributes", std::move(attributes)}, {"children", std::move(children)}};
    if (const std::string_view text = element.text().get(); !text.empty()) node["text"] = text;
    return node;
}

// The file as the game takes it: deciphered and parsed, or its copy where the file will not do.
void showSaved(const std::string& name, Json& answer) {
    const std::optional<std::filesystem::path> path = pathInside(dataFolder(), name);
    if (!path) fail("{} is not a file of the data folder", name);
    for (const auto& [place, found] : {std::pair(*path, "file"), std::pair(copyOf(*path), "copy")}) {
        const std::optional<std::string> bytes = readFile(place);
        const std::optional<std::string> text = bytes ? DataEncryptor::Decrypt(*bytes) : std::nullopt;
        const XmlDocument document = text ? XMLParser::parseText(*text) : nullptr;
        if (!document) continue;
        answer["from"] = found;
        answer["text"] = *text;
        answer["document"] = elementOf(document->document_element());
        return;
    }
    fail("{} is missing, or neither it nor its copy can be read", name);
}

void setSaved(const Arguments& arguments) {
    const std::string file = arguments.word(1);
    if (file != "GameData.dat") fail("only GameData.dat has fields that this sets, not {}", file);
    const std::optional<GameField> field = gameFieldNamed(arguments.word(2));
    if (!field) fail("GameData.dat has no field {}", arguments.word(2));
    gameData().game.setGameDataField(*field, arguments.integer(3));
}

// "saved FILE" shows a file; "saved set GameData.dat FIELD VALUE" sets one of its fields.
void saved(const Arguments& arguments, Json& answer) {
    if (arguments.word(0) == "set") {
        setSaved(arguments);
        return showSaved(arguments.word(1), answer);
    }
    gameData();  // the files are written as the game starts
    showSaved(arguments.rest(0), answer);
}

// The best result of a level that the player has reached, as the result screens keep it.
void record(const Arguments& arguments, Json& answer) {
    const int level = arguments.integer(0);
    const int stars = arguments.integer(1);
    const int score = arguments.integer(2);
    LevelProgress& levels = gameData().levels;
    if (level < 1 || level > levels.highestLevel()) fail("level {} is not reached yet", level);
    if (stars < 0 || stars > 3) fail("a level has 0 to 3 stars, not {}", stars);
    if (score < 0) fail("a score cannot be negative");
    LevelData& data = *levels.CreateNode(level, 1, false);
    data.LevelStar = stars;
    data.LevelScore = score;
    data.Substitute = 0;  // the player's own now
    if (!levels.Commit()) fail("the level records could not be saved");
    answer["stars"] = levels.GetLevelData(level)->LevelStar;
    answer["score"] = levels.GetLevelData(level)->LevelScore;
}

void reportPurchases(Json& answer) {
    const PurchaseLog& log = gameData().purchases;
    Json purchases = Json::array();
    for (const PurchaseDetails& purchase : log.all())
        purchases.push_back({{"id", purchase.Id},
                             {"sku", purchase.Sku},
                             {"price", purchase.Price},
                             {"date", purchase.Purchase_Date},
                             {"level", purchase.LevelNumber},
                             {"balance", purchase.Balance},
                             {"reason", purchase.Reason}});
    answer["purchases"] = std::move(purchases);
    answer["payingType"] = payingTypeName(log.PayingUserType);
    answer["highest"] = log.HighestInApp;
}

bool isShortDate(std::string_view date) {
    int parts = 0;
    for (const std::string_view part : split(date, '/')) {
        if (part.empty() || !std::ranges::all_of(part, [](char c) { return c >= '0' && c <= '9'; })) return false;
        ++parts;
    }
    return parts == 3 && parseDateTime(date);  // a day that its month has
}

// "purchases" shows the log; "purchases add PRODUCT PRICE [DATE]" adds a purchase made before, on DATE (month/day/
// year, today by default), as a purchase taken over from the cloud's log is added: no topic, no upload.
void purchases(const Arguments& arguments, Json& answer) {
    PurchaseLog& log = gameData().purchases;
    if (arguments.count() > 0) {
        if (arguments.word(0) != "add") fail("purchases takes add PRODUCT PRICE [DATE], not {}", arguments.word(0));
        const std::string price = arguments.word(2);
        if (!parseFloat(price)) fail("{} is not a price", price);
        const std::string date = arguments.count() > 3 ? arguments.word(3) : shortDateText(toLocal(utcNow()));
        if (!isShortDate(date)) fail("{} is not a date such as 3/7/2020", date);
        const int level = profile().LastUnlockedLevel;
        const LevelData* progress = gameData().levels.GetLevelData(level);
        log.CreatePurchaseNodeFromOldData({.Sku = arguments.word(1),
                                           .Price = price,
                                           .Purchase_Date = date,
                                           .LevelNumber = level,
                                           .Balance = profile().Coins,
                                           .Reason = reasonStorePurchase,
                                           .FbLogin = socialSide().isUserLoggedIn(),
                                           .CurrentEpisode = GetEpisodeNumberFromLevelNumber(level),
                                           .LevelRetry = progress ? progress->LevelRetry : 0});
        log.ReadPurchaseDetails(false);
    }
    reportPurchases(answer);
}

const Commands commands{
    {"saved", saved},
    {"record", record},
    {"purchases", purchases},
};

}  // namespace
}  // namespace puffmere::driver
