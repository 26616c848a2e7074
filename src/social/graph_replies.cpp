/*
 * Turns the network's JSON replies into plain records without trusting their shape. replyObject
 * rejects a reply that is unreadable or carries an error, readList walks the "data" array of the
 * rest, and a small lambda for each record type picks the fields through idOf, textOf and scoreOf.
 * A lambda returns an empty optional to have its element passed over. readSuccess parses for
 * itself, because its reply may be a bare boolean.
 */
#include "social/graph_replies.h"

#include <nlohmann/json.hpp>

namespace puffmere {
namespace {

using Json = nlohmann::json;

// A reply object that carries no error of the network's own.
std::optional<Json> replyObject(std::string_view body) {
    // With exceptions turned off, a text that is not JSON gives a discarded value, which is not an
    // object and so fails the next check.
    Json reply = Json::parse(body, nullptr, false);
    if (!reply.is_object() || reply.contains("error")) return std::nullopt;
    return reply;
}

// An id comes as text, but some services write it as a number.
std::optional<std::string> idOf(const Json& element, std::string_view key = "id") {
    const auto found = element.find(key);
    if (found == element.end()) return std::nullopt;
    // An empty text is no id: it falls through both checks and gives nothing.
    if (found->is_string() && !found->get_ref<const std::string&>().empty()) return found->get<std::string>();
    // The number 12345 becomes "12345", so ids compare as text whichever way they were sent.
    if (found->is_number_integer()) return std::to_string(found->get<std::int64_t>());
    return std::nullopt;
}

std::optional<std::string> textOf(const Json& element, std::string_view key) {
    const auto found = element.find(key);
    if (found == element.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The limits are applied before the cast, since converting a double that does not fit an int is
// undefined. So -5 gives 0, 12.7 gives 12 and 3e9 gives 2000000000; a missing score or one sent as
// text gives 0.
int scoreOf(const Json& element) {
    const auto found = element.find("score");
    if (found == element.end() || !found->is_number()) return 0;
    const double score = found->get<double>();
    return score < 0 ? 0 : score > 2e9 ? 2'000'000'000 : static_cast<int>(score);
}

// Walks the "data" list of a list reply, reading each element that is an object.
template <class Record, class Read>
std::vector<Record> readList(std::string_view body, Read read) {
    // An empty result can mean a failed reply as well as a list with nothing in it; callers cannot
    // tell the two apart from here.
    std::vector<Record> records;
    const std::optional<Json> reply = replyObject(body);
    if (!reply) return records;
    const auto data = reply->find("data");
    if (data == reply->end() || !data->is_array()) return records;
    for (const Json& element : *data)
        if (element.is_object())
            if (std::optional<Record> record = read(element)) records.push_back(std::move(*record));
    return records;
}

}  // namespace

std::optional<MeClass> readMe(std::string_view body) {
    const std::optional<Json> reply = replyObject(body);
    if (!reply) return std::nullopt;
    std::optional<std::string> id = idOf(*reply);
    if (!id) return std::nullopt;
    // Only the id is required: a missing name becomes empty, and score keeps its default of 0.
    return MeClass{std::move(*id), textOf(*reply, "name").value_or("")};
}

std::vector<FriendsClass> readFriends(std::string_view body) {
    std::vector<FriendsClass> friends = readList<FriendsClass>(body, [](const Json& element) {
        std::optional<std::string> id = idOf(element);
        std::optional<std::string> name = textOf(element, "name");
        // Both the id and the name are required here, though the name may be an empty text.
        return id && name ? std::optional(FriendsClass{std::move(*id), std::move(*name)}) : std::nullopt;
    });
    // An id is listed once.
    std::vector<FriendsClass> once;
    // The first entry of an id wins and the order of the reply is kept.
    for (FriendsClass& friendRow : friends)
        if (std::ranges::find(once, friendRow.uid, &FriendsClass::uid) == once.end())
            once.push_back(std::move(friendRow));
    return once;
}

std::vector<InvitableFriends> readInvitableFriends(std::string_view body) {
    std::vector<InvitableFriends> friends = readList<InvitableFriends>(body, [](const Json& element) {
        std::optional<std::string> id = idOf(element);
        std::optional<std::string> name = textOf(element, "name");
        if (!id || !name) return std::optional<InvitableFriends>();
        // The address is optional. A friend whose picture is missing or has another shape is still
        // listed, with an empty url.
        std::string url;
        if (const auto picture = element.find("picture"); picture != element.end() && picture->is_object())
            if (const auto data = picture->find("data"); data != picture->end() && data->is_object())
                url = textOf(*data, "url").value_or("");
        return std::optional(InvitableFriends{std::move(*id), std::move(*name), std::move(url)});
    });
    std::vector<InvitableFriends> once;
    for (InvitableFriends& friendRow : friends)
        if (std::ranges::find(once, friendRow.uid, &InvitableFriends::uid) == once.end())
            once.push_back(std::move(friendRow));
    return once;
}

std::vector<AppRequestsClass> readAppRequests(std::string_view body) {
    return readList<AppRequestsClass>(body, [](const Json& element) {
        std::optional<std::string> id = idOf(element);
        const auto from = element.find("from");
        // The request's id, the sender's id and the data text are required, since sorting and
        // deleting rely on them. The sender's name, the message and the time fall back to empty
        // text.
        if (!id || from == element.end() || !from->is_object()) return std::optional<AppRequestsClass>();
        std::optional<std::string> sender = idOf(*from);
        std::optional<std::string> data = textOf(element, "data");
        if (!sender || !data) return std::optional<AppRequestsClass>();
        return std::optional(AppRequestsClass{std::move(*id), std::move(*sender), textOf(*from, "name").value_or(""),
                                              textOf(element, "message").value_or(""), std::move(*data),
                                              textOf(element, "created_time").value_or("")});
    });
}

std::vector<ScoresClass> readScores(std::string_view body) {
    return readList<ScoresClass>(body, [](const Json& element) {
        // The id and name sit inside "user", while the score stands beside it in the element
        // itself.
        const auto user = element.find("user");
        if (user == element.end() || !user->is_object()) return std::optional<ScoresClass>();
        std::optional<std::string> id = idOf(*user);
        if (!id) return std::optional<ScoresClass>();
        return std::optional(ScoresClass{std::move(*id), textOf(*user, "name").value_or(""), scoreOf(element)});
    });
}

std::optional<std::string> readPictureUrl(std::string_view body) {
    const std::optional<Json> reply = replyObject(body);
    if (!reply) return std::nullopt;
    const auto data = reply->find("data");
    if (data == reply->end() || !data->is_object()) return std::nullopt;
    if (data->value("is_silhouette", false)) return std::nullopt;
    std::optional<std::string> url = textOf(*data, "url");
    if (!url || url->empty()) return std::nullopt;
    return url;
}

bool readSuccess(std::string_view body) {
    const Json reply = Json::parse(body, nullptr, false);
    if (reply.is_boolean()) return reply.get<bool>();
    // The default of null makes a missing key fail the boolean check. That check must come before
    // reply["success"], because reading a missing key of a const object is undefined. The text
    // "true" in quotes does not count as success.
    return reply.is_object() && reply.value("success", Json()).is_boolean() && reply["success"].get<bool>();
}

}  // namespace puffmere
