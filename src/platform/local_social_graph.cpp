/*
 * Answers requests in the style of a social network's graph from files on this machine.
 * answerGraph() splits the path, puts the player's id in place of "me", and then serves deletes,
 * posts and reads, the reads by the last segment of the path. Stored requests are read from their
 * folder again whenever they are needed, while changes go through the caller's `writes`. A failure
 * carries both a fault for the program and an error body in JSON.
 */
#include "platform/local_social_graph.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <ranges>

#include <nlohmann/json.hpp>

#include "platform/local_social_pictures.h"
#include "platform/local_social_players.h"

namespace puffmere::local_social {
namespace {

using Json = nlohmann::json;

constexpr int defaultPageSize = 25;
constexpr int largestPage = 5000;

// Both accessors rely on the checks in storedRequests(): reading a missing "from" of a constant
// object is undefined, and value() throws on a value of another type.
struct StoredRequest {
    Json object;
    std::string from() const { return object["from"].value("id", ""); }
    std::string to() const { return object.value("to", ""); }
};

// Every request still on the way, oldest first.
std::vector<StoredRequest> storedRequests() {
    std::vector<StoredRequest> requests;
    for (const std::string& id : namesIn(requestsFolder(), ".json")) {
        std::optional<Json> object = readObject(requestsFolder() / (id + ".json"));
        // A file of the wrong shape is passed over, so that one damaged request does not make
        // every list fail. A missing key reads as null here, which is no string either.
        if (!object || !object->contains("from") || !(*object)["from"].is_object() ||
            !(*object)["from"].value("id", Json()).is_string() || !object->value("to", Json()).is_string() ||
            !object->value("id", Json()).is_string() || !object->value("created_time", Json()).is_string())
            continue;
        requests.push_back({std::move(*object)});
    }
    // The times are compared as text, which is the order of time as long as they share one format.
    // Equal times keep the order in which the files were listed.
    std::ranges::stable_sort(requests, {}, [](const StoredRequest& r) { return r.object.value("created_time", ""); });
    return requests;
}

Json graphError(std::string_view message, std::string_view type, int code) {
    return {{"error", {{"message", message}, {"type", type}, {"code", code}}}};
}

struct Query {
    std::vector<std::string> segments;
    std::map<std::string, std::string, std::less<>> parameters;
};

// "/v19.0/me/friends?limit=10&after=20" as its segments and parameters.
Query parsePath(std::string_view path) {
    Query query;
    const size_t mark = path.find('?');
    const std::string_view route = path.substr(0, mark);
    // Empty parts are dropped, so a leading, doubled or closing slash makes no segment.
    for (const auto part : std::views::split(route, '/'))
        if (!part.empty()) query.segments.emplace_back(part.begin(), part.end());
    // A version needs both the "v" and a dot: "v19.0" goes, while an id such as "v7" stays.
    if (!query.segments.empty() && query.segments.front().starts_with('v') &&
        query.segments.front().find('.') != std::string::npos)
        query.segments.erase(query.segments.begin());
    if (mark == std::string_view::npos) return query;
    for (const auto pair : std::views::split(path.substr(mark + 1), '&')) {
        const std::string_view text(pair.begin(), pair.end());
        const size_t equals = text.find('=');
        // The first of two equal names wins, as emplace does not replace: "limit=10&limit=50"
        // gives 10. A name without "=" gets an empty value.
        query.parameters.emplace(std::string(text.substr(0, equals)), equals == std::string_view::npos
                                                                          ? std::string()
                                                                          : std::string(text.substr(equals + 1)));
    }
    return query;
}

int whole(const Query& query, std::string_view name, int fallback) {
    const auto found = query.parameters.find(name);
    if (found == query.parameters.end()) return fallback;
    int value = 0;
    const auto [end, error] = std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
    // The whole text has to be a number from 0 up that fits an int; "10x", "-1" and an empty value
    // give the fallback.
    return error == std::errc() && end == found->second.data() + found->second.size() && value >= 0 ? value : fallback;
}

// One page of the list, with the cursors of the network; a cursor that is not one of ours starts again at the top.
Json page(const std::vector<Json>& all, const Query& query, std::string_view route) {
    // A limit of 0 becomes 1, and one of 9000 becomes 5000.
    const int limit = std::clamp(whole(query, "limit", defaultPageSize), 1, largestPage);
    int start = whole(query, "after", 0);
    // A cursor equal to the size is kept and gives an empty page, the end of the list; only one
    // beyond it starts again.
    if (start > static_cast<int>(all.size())) start = 0;
    const int end = std::min(static_cast<int>(all.size()), start + limit);
    Json reply = {{"data", Json::array()}};
    for (int index = start; index < end; ++index) reply["data"].push_back(all[static_cast<size_t>(index)]);
    if (!all.empty()) {
        reply["paging"] = {{"cursors", {{"before", std::to_string(start)}, {"after", std::to_string(end)}}}};
        // With 30 entries and no parameters, the first page holds 0 to 24 and its next link says
        // after=25. The second ends at 30 and has no next link, which tells the reader to stop.
        if (end < static_cast<int>(all.size()))
            reply["paging"]["next"] = fmt::format("{}?limit={}&after={}", route, limit, end);
    }
    return reply;
}

Json pictureOf(const Player& player, SocialFiles::Writes& writes) {
    const std::string url = pictureUrl(player, writes);
    // An empty URL is what marks a player without a picture.
    return {{"data", {{"url", url}, {"is_silhouette", url.empty()}}}};
}

Json requestReply(const StoredRequest& request) {
    Json reply = request.object;
    // The file holds the recipient as a bare id, while the reply has an object with id and name.
    // The name is left out when that player cannot be read.
    reply.erase("to");
    reply["to"] = {{"id", request.to()}};
    if (const auto recipient = readPlayer(request.to())) reply["to"]["name"] = recipient->name;
    return reply;
}

}  // namespace

GraphResult graphFailure(SocialFault fault, std::string_view message, std::string_view type, int code) {
    return {{fault, std::string(message)}, graphError(message, type, code).dump()};
}

GraphResult answerGraph(const GraphRequest& request, const SocialAccount& me, SocialFiles::Writes& writes) {
    Query query = parsePath(request.path);
    // From here on "me" and the player's own id are the same, so the checks below compare ids
    // only.
    for (std::string& segment : query.segments)
        if (segment == "me") segment = me.id;
    const std::vector<std::string>& at = query.segments;
    if (at.empty() || at.size() > 2)
        return graphFailure(SocialFault::Service, "Unsupported request", "GraphMethodException", 100);
    const std::string route = fmt::format("{}{}", at.size() == 1 ? "me" : "me/", at.size() == 1 ? "" : at[1]);

    if (request.method == GraphMethod::Delete) {
        if (at.size() != 1)
            return graphFailure(SocialFault::Service, "Unsupported delete", "GraphMethodException", 100);
        for (const StoredRequest& stored : storedRequests()) {
            if (stored.object.value("id", "") != at[0]) continue;
            // Only the sender and the recipient may delete a request. Others get the same answer
            // as for an id that does not exist.
            if (stored.to() != me.id && stored.from() != me.id) break;
            // Another device of the player's may have deleted it since it was listed: only one delete succeeds. The
            // device gives a gift when its delete succeeds, so the answer waits until a power cut cannot bring the
            // request back.
            writes.remove(requestsFolder() / (at[0] + ".json"), true);
            return {{}, R"({"success":true})"};
        }
        return graphFailure(SocialFault::Service, "Unknown request", "GraphMethodException", 100);
    }

    if (request.method == GraphMethod::Post) {
        if (at.size() != 2 || at[0] != me.id || at[1] != "scores")
            return graphFailure(SocialFault::Service, "Unsupported post", "GraphMethodException", 100);
        const auto field = request.fields.find("score");
        std::int64_t score = 0;
        if (field == request.fields.end() ||
            std::from_chars(field->second.data(), field->second.data() + field->second.size(), score).ptr !=
                field->second.data() + field->second.size())
            return graphFailure(SocialFault::Service, "(#100) Score must be a number", "OAuthException", 100);
        // The new score replaces the old one even when it is lower. A player with no record yet
        // gets one made from the account.
        changePlayer(writes, me.id, [me, score](std::optional<Player> player) {
            if (!player) player = Player{me.id, me.name, {}, true};
            player->score = score;
            return *player;
        });
        return {{}, "true"};
    }

    const std::string& subject = at[0];
    if (at.size() == 1) {
        // An id is tried as a player first, then as a request. A stranger's id passes neither test
        // and ends in the same failure as an unknown one, so the answer does not tell that the
        // player exists.
        if (const auto player = readPlayer(subject); player && (subject == me.id || areFriends(me.id, subject)))
            return {{}, Json{{"id", player->id}, {"name", player->name}}.dump()};
        for (const StoredRequest& stored : storedRequests())
            if (stored.object.value("id", "") == subject && (stored.to() == me.id || stored.from() == me.id))
                return {{}, requestReply(stored).dump()};
        return graphFailure(SocialFault::Service, "Unsupported get request", "GraphMethodException", 100);
    }

    const std::string& edge = at[1];
    if (edge == "picture") {
        const auto player = readPlayer(subject);
        if (!player || (subject != me.id && !areFriends(me.id, subject)))
            return graphFailure(SocialFault::Service, "Unsupported get request", "GraphMethodException", 100);
        return {{}, pictureOf(*player, writes).dump()};
    }
    if (edge == "scores") {
        std::vector<Player> ranked;
        if (const auto own = readPlayer(me.id)) ranked.push_back(*own);
        // The player's own id gives one row at most; any other subject adds the friends who play,
        // and is not itself looked up.
        if (subject != me.id)
            for (Player& player : friendsOf(me.id))
                if (player.plays) ranked.push_back(std::move(player));
        // Highest first, and stable: as the player's own row was put in first, it stands above
        // friends with the same score.
        std::ranges::stable_sort(ranked, std::greater{}, &Player::score);
        std::vector<Json> rows;
        rows.reserve(ranked.size());
        for (const Player& player : ranked)
            rows.push_back({{"user", {{"id", player.id}, {"name", player.name}}}, {"score", player.score}});
        return {{}, page(rows, query, route).dump()};
    }
    // Pictures and scores have been answered above, so this refuses each remaining edge of another
    // player, known or not.
    if (subject != me.id)
        return graphFailure(SocialFault::Refused, "Only the player's own lists can be read", "OAuthException", 200);
    if (edge == "friends" || edge == "invitable_friends") {
        // The two edges split one list of friends by whether they play: those who do are
        // "friends", the rest can be invited and come with a picture.
        const bool playing = edge == "friends";
        std::vector<Json> rows;
        for (const Player& player : friendsOf(me.id)) {
            if (player.plays != playing) continue;
            Json row = {{"id", player.id}, {"name", player.name}};
            if (!playing) row["picture"] = pictureOf(player, writes);
            rows.push_back(std::move(row));
        }
        return {{}, page(rows, query, route).dump()};
    }
    if (edge == "apprequests") {
        std::vector<Json> rows;
        // Only what was sent to the player is listed, oldest first; requestsSentBy() gives the
        // other direction.
        for (const StoredRequest& stored : storedRequests())
            if (stored.to() == me.id) rows.push_back(requestReply(stored));
        return {{}, page(rows, query, route).dump()};
    }
    return graphFailure(SocialFault::Service, "Unknown path components: /" + edge, "OAuthException", 2500);
}

// Each entry is the same JSON text that reading that request by its id gives, oldest first and
// without pages.
std::vector<std::string> requestsSentBy(std::string_view id) {
    std::vector<std::string> sent;
    for (const StoredRequest& stored : storedRequests())
        if (stored.from() == id) sent.push_back(requestReply(stored).dump());
    return sent;
}

}  // namespace puffmere::local_social
