/*
 * Reads the list of games from XML on first use and keeps it unchanged for the rest of the
 * program. Callers may therefore hold pointers into it. If the document can't be read, the list is
 * empty and stays so.
 */
#include "services/promotions/promoted_games.h"

#include "core/messages.h"
#include "core/settings.h"
#include "core/xml_parser.h"
#include "platform/http.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

std::vector<PromotedGame> readGames() {
    std::vector<PromotedGame> games;
    const XmlDocument document = XMLParser::ParseXML("promoted_games", FileLocation::ApplicationResource);
    if (!document) return games;
    for (const pugi::xml_node game : document->document_element().children("game")) {
        games.push_back({
            .name = game.attribute("name").value(),
            .package = game.attribute("package").value(),
            .forKids = game.attribute("forKids").as_bool(),
            .IsEnableForAd = game.attribute("IsEnableForAd").as_bool(true),
            .setPriority = game.attribute("setPriority").as_int(1),
        });
    }
    return games;
}

}  // namespace

void PromotedGame::openStorePage() const {
    const std::string store = settings().host("store");
    // Without a store host or a package nothing opens. Encoding keeps an id with special
    // characters within its one parameter.
    if (!store.empty() && !package.empty()) openPage(store + "/details?id=" + percentEncode(package));
}

const std::vector<PromotedGame>& promotedGames() {
    static const std::vector<PromotedGame> games = readGames();
    return games;
}

const PromotedGame* drawAnotherGame(std::string_view lastName, const std::vector<PromotedGame>& games) {
    std::vector<const PromotedGame*> others;
    for (const PromotedGame& game : games)
        if (game.name != lastName) others.push_back(&game);
    // From A, B and C with B last, the draw is between A and C; from A alone, A comes again. The
    // pointer leads into the given vector, which must outlive it.
    if (others.empty()) return games.empty() ? nullptr : &games.front();
    return decorRng().pick(others);
}

}  // namespace puffmere
