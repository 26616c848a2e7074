#include "platform/local_social_service.h"

#include <fmt/chrono.h>

#include <charconv>
#include <random>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/engine.h"
#include "engine/sdl/letter_picture.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_cloud.h"
#include "platform/social_files.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr int defaultPageSize = 25;
constexpr int largestPage = 5000;
// The side of a picture that this service makes, in pixels: the network's large picture.
constexpr int pictureSide = 200;

SocialFiles& files() { return SocialFiles::instance(); }

fs::path socialFolder() { return cloudFolder() / "social"; }
fs::path sessionFile() { return engine::dataFolder() / "social-session.json"; }
fs::path playersFolder() { return socialFolder() / "players"; }
fs::path playerFile(std::string_view id) { return playersFolder() / (std::string(id) + ".json"); }
fs::path friendsFolder(std::string_view id) { return socialFolder() / "friends" / std::string(id); }
fs::path requestsFolder() { return socialFolder() / "requests"; }
fs::path picturesFolder() { return socialFolder() / "pictures"; }

// Text that cannot be read, or does not hold an object, counts as missing.
std::optional<Json> parseObject(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

std::optional<Json> readObject(const fs::path& path) { return parseObject(files().read(path)); }

std::string objectText(const Json& object) { return object.dump(1, '\t'); }

// Letters, digits and "_": a name that is safe as a file name.
bool isPlainName(std::string_view name, size_t longest) {
    return !name.empty() && name.size() <= longest &&
           std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

std::vector<std::string> namesIn(const fs::path& folder, std::string_view suffix = {}) {
    std::vector<std::string> names;
    for (std::string name : files().names(folder)) {
        if (!name.ends_with(suffix)) continue;
        name.resize(name.size() - suffix.size());
        if (isPlainName(name, 160)) names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

std::string randomDigits(int count) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string digits(1, static_cast<char>('1' + generator() % 9));
    while (static_cast<int>(digits.size()) < count) digits += static_cast<char>('0' + generator() % 10);
    return digits;
}

std::string createdTime() {
    return fmt::format("{:%Y-%m-%dT%H:%M:%S+0000}", engine::utcCalendar(engine::Time::unixSeconds()));
}

struct Player {
    std::string id;
    std::string name;
    std::string picture;
    bool plays = false;
    std::int64_t score = 0;
};

std::optional<Player> parsePlayer(std::string_view id, const std::optional<std::string>& text) {
    const std::optional<Json> object = parseObject(text);
    if (!object) return std::nullopt;
    Player player{std::string(id)};
    player.name = object->value("name", "");
    player.picture = object->value("picture", "");
    player.plays = object->value("plays", false);
    if (const auto score = object->find("score"); score != object->end() && score->is_number_integer())
        player.score = score->get<std::int64_t>();
    return player;
}

std::optional<Player> readPlayer(std::string_view id) {
    if (!LocalSocialService::isAccountId(id)) return std::nullopt;
    return parsePlayer(id, files().read(playerFile(id)));
}

std::string playerText(const Player& player) {
    return objectText({{"id", player.id},
                       {"name", player.name},
                       {"picture", player.picture},
                       {"plays", player.plays},
                       {"score", player.score}});
}

// A player's file is written by the player's own devices and by the friends who name them, from any game on the
// machine: each change is made to the player as the file holds them when it is written.
void changePlayer(SocialFiles::Writes& writes, const std::string& id,
                  std::function<Player(std::optional<Player>)> change) {
    writes.change(playerFile(id), [id, change = std::move(change)](const std::optional<std::string>& held) {
        return playerText(change(parsePlayer(id, held)));
    });
}

void befriendBothWays(SocialFiles::Writes& writes, const std::string& one, const std::string& other) {
    writes.replace(friendsFolder(one) / other, objectText(Json::object()));
    writes.replace(friendsFolder(other) / one, objectText(Json::object()));
}

std::vector<Player> friendsOf(std::string_view id) {
    std::vector<Player> friends;
    for (const std::string& friendId : namesIn(friendsFolder(id)))
        if (auto player = readPlayer(friendId)) friends.push_back(std::move(*player));
    return friends;
}

// A picture given as a file of this machine is copied into the cloud folder, where every player on it finds it; any
// other address is kept as it is.
std::string keptPicture(std::string_view id, const std::string& picture, SocialFiles::Writes& writes) {
    std::error_code error;
    if (picture.empty() || picture.find("://") != std::string::npos || !fs::is_regular_file(picture, error))
        return picture;
    std::optional<std::string> bytes = engine::readFile(picture);
    if (!bytes) throw std::runtime_error(fmt::format("{} cannot be read", picture));
    std::string extension = fs::path(picture).extension().string();
    if (!isPlainName(extension.substr(std::min<size_t>(1, extension.size())), 8)) extension.clear();
    const fs::path kept = picturesFolder() / (std::string(id) + extension);
    writes.replace(kept, std::move(*bytes));
    return "file://" + kept.string();
}

bool areFriends(std::string_view a, std::string_view b) { return files().exists(friendsFolder(a) / std::string(b)); }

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
        if (!object || !object->contains("from") || !(*object)["from"].is_object() ||
            !(*object)["from"].value("id", Json()).is_string() || !object->value("to", Json()).is_string() ||
            !object->value("id", Json()).is_string() || !object->value("created_time", Json()).is_string())
            continue;
        requests.push_back({std::move(*object)});
    }
    std::ranges::stable_sort(requests, {}, [](const StoredRequest& r) { return r.object.value("created_time", ""); });
    return requests;
}

Json graphError(std::string_view message, std::string_view type, int code) {
    return {{"error", {{"message", message}, {"type", type}, {"code", code}}}};
}

GraphResult failed(SocialFault fault, std::string_view message, std::string_view type, int code) {
    return {{fault, std::string(message)}, graphError(message, type, code).dump()};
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
    for (const auto part : std::views::split(route, '/'))
        if (!part.empty()) query.segments.emplace_back(part.begin(), part.end());
    if (!query.segments.empty() && query.segments.front().starts_with('v') &&
        query.segments.front().find('.') != std::string::npos)
        query.segments.erase(query.segments.begin());
    if (mark == std::string_view::npos) return query;
    for (const auto pair : std::views::split(path.substr(mark + 1), '&')) {
        const std::string_view text(pair.begin(), pair.end());
        const size_t equals = text.find('=');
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
    return error == std::errc() && end == found->second.data() + found->second.size() && value >= 0 ? value : fallback;
}

// One page of the list, with the cursors of the network; a cursor that is not one of ours starts again at the top.
Json page(const std::vector<Json>& all, const Query& query, std::string_view route) {
    const int limit = std::clamp(whole(query, "limit", defaultPageSize), 1, largestPage);
    int start = whole(query, "after", 0);
    if (start > static_cast<int>(all.size())) start = 0;
    const int end = std::min(static_cast<int>(all.size()), start + limit);
    Json reply = {{"data", Json::array()}};
    for (int index = start; index < end; ++index) reply["data"].push_back(all[static_cast<size_t>(index)]);
    if (!all.empty()) {
        reply["paging"] = {{"cursors", {{"before", std::to_string(start)}, {"after", std::to_string(end)}}}};
        if (end < static_cast<int>(all.size()))
            reply["paging"]["next"] = fmt::format("{}?limit={}&after={}", route, limit, end);
    }
    return reply;
}

// A colour of the player's own, the same wherever it is asked: a hue that the id chooses, neither pale nor dark, so
// that the white letter stands out on it.
engine::Rgba colourOf(std::string_view id) {
    std::uint32_t hash = 2166136261u;
    for (const char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    const float hue = static_cast<float>(hash % 360) / 60;
    constexpr float value = 0.78f, saturation = 0.6f;
    const float chroma = value * saturation;
    const float second = chroma * (1 - std::abs(std::fmod(hue, 2.f) - 1));
    const float base = value - chroma;
    const std::array<engine::Rgba, 6> sextants{{{chroma, second, 0},
                                                {second, chroma, 0},
                                                {0, chroma, second},
                                                {0, second, chroma},
                                                {second, 0, chroma},
                                                {chroma, 0, second}}};
    const engine::Rgba& at = sextants[static_cast<size_t>(hue) % sextants.size()];
    return {at.r + base, at.g + base, at.b + base};
}

// The picture of a player who gave none: their initial on their colour, made once and kept beside the pictures that
// players gave, as the network gives everyone a picture of their own. Empty when it cannot be made.
std::string ownPicture(const Player& player, SocialFiles::Writes& writes) {
    const fs::path file = picturesFolder() / (player.id + ".png");
    if (!files().exists(file)) {
        std::optional<std::string> png = engine::letterPicture(player.name, colourOf(player.id), pictureSide);
        if (!png) {
            engine::logWarning("no picture could be made for {}", player.id);
            return {};
        }
        writes.replace(file, std::move(*png));
    }
    return "file://" + file.string();
}

Json pictureOf(const Player& player, SocialFiles::Writes& writes) {
    const std::string url = player.picture.empty() ? ownPicture(player, writes) : player.picture;
    return {{"data", {{"url", url}, {"is_silhouette", url.empty()}}}};
}

Json requestReply(const StoredRequest& request) {
    Json reply = request.object;
    reply.erase("to");
    reply["to"] = {{"id", request.to()}};
    if (const auto recipient = readPlayer(request.to())) reply["to"]["name"] = recipient->name;
    return reply;
}

GraphResult answerGraph(const GraphRequest& request, const SocialAccount& me, SocialFiles::Writes& writes) {
    Query query = parsePath(request.path);
    for (std::string& segment : query.segments)
        if (segment == "me") segment = me.id;
    const std::vector<std::string>& at = query.segments;
    if (at.empty() || at.size() > 2)
        return failed(SocialFault::Service, "Unsupported request", "GraphMethodException", 100);
    const std::string route = fmt::format("{}{}", at.size() == 1 ? "me" : "me/", at.size() == 1 ? "" : at[1]);

    if (request.method == GraphMethod::Delete) {
        if (at.size() != 1) return failed(SocialFault::Service, "Unsupported delete", "GraphMethodException", 100);
        for (const StoredRequest& stored : storedRequests()) {
            if (stored.object.value("id", "") != at[0]) continue;
            if (stored.to() != me.id && stored.from() != me.id) break;
            // Another device of the player's may have deleted it since it was listed: only one delete succeeds. The
            // device gives a gift when its delete succeeds, so the answer waits until a power cut cannot bring the
            // request back.
            writes.remove(requestsFolder() / (at[0] + ".json"), true);
            return {{}, R"({"success":true})"};
        }
        return failed(SocialFault::Service, "Unknown request", "GraphMethodException", 100);
    }

    if (request.method == GraphMethod::Post) {
        if (at.size() != 2 || at[0] != me.id || at[1] != "scores")
            return failed(SocialFault::Service, "Unsupported post", "GraphMethodException", 100);
        const auto field = request.fields.find("score");
        std::int64_t score = 0;
        if (field == request.fields.end() ||
            std::from_chars(field->second.data(), field->second.data() + field->second.size(), score).ptr !=
                field->second.data() + field->second.size())
            return failed(SocialFault::Service, "(#100) Score must be a number", "OAuthException", 100);
        changePlayer(writes, me.id, [me, score](std::optional<Player> player) {
            if (!player) player = Player{me.id, me.name, {}, true};
            player->score = score;
            return *player;
        });
        return {{}, "true"};
    }

    const std::string& subject = at[0];
    if (at.size() == 1) {
        if (const auto player = readPlayer(subject); player && (subject == me.id || areFriends(me.id, subject)))
            return {{}, Json{{"id", player->id}, {"name", player->name}}.dump()};
        for (const StoredRequest& stored : storedRequests())
            if (stored.object.value("id", "") == subject && (stored.to() == me.id || stored.from() == me.id))
                return {{}, requestReply(stored).dump()};
        return failed(SocialFault::Service, "Unsupported get request", "GraphMethodException", 100);
    }

    const std::string& edge = at[1];
    if (edge == "picture") {
        const auto player = readPlayer(subject);
        if (!player || (subject != me.id && !areFriends(me.id, subject)))
            return failed(SocialFault::Service, "Unsupported get request", "GraphMethodException", 100);
        return {{}, pictureOf(*player, writes).dump()};
    }
    if (edge == "scores") {
        std::vector<Player> ranked;
        if (const auto own = readPlayer(me.id)) ranked.push_back(*own);
        if (subject != me.id)
            for (Player& player : friendsOf(me.id))
                if (player.plays) ranked.push_back(std::move(player));
        std::ranges::stable_sort(ranked, std::greater{}, &Player::score);
        std::vector<Json> rows;
        rows.reserve(ranked.size());
        for (const Player& player : ranked)
            rows.push_back({{"user", {{"id", player.id}, {"name", player.name}}}, {"score", player.score}});
        return {{}, page(rows, query, route).dump()};
    }
    if (subject != me.id)
        return failed(SocialFault::Refused, "Only the player's own lists can be read", "OAuthException", 200);
    if (edge == "friends" || edge == "invitable_friends") {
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
        for (const StoredRequest& stored : storedRequests())
            if (stored.to() == me.id) rows.push_back(requestReply(stored));
        return {{}, page(rows, query, route).dump()};
    }
    return failed(SocialFault::Service, "Unknown path components: /" + edge, "OAuthException", 2500);
}

struct Session {
    SocialAccount account;
    bool loggedIn = false;
    std::vector<std::string> permissions;
};

std::optional<Session> parseSession(const std::optional<std::string>& text) {
    const std::optional<Json> object = parseObject(text);
    if (!object) return std::nullopt;
    Session session{{object->value("id", ""), object->value("name", "")}, object->value("loggedIn", false)};
    if (!LocalSocialService::isAccountId(session.account.id)) return std::nullopt;
    if (const auto granted = object->find("permissions"); granted != object->end() && granted->is_array())
        for (const Json& permission : *granted)
            if (permission.is_string()) session.permissions.push_back(permission.get<std::string>());
    return session;
}

// The sign-in of each data folder as it was last kept, read from the disk once: every request asks for it.
std::map<fs::path, std::optional<Session>>& sessions() {
    static std::map<fs::path, std::optional<Session>> kept;
    return kept;
}

std::optional<Session> readSession() {
    const fs::path file = sessionFile();
    auto& kept = sessions();
    if (const auto known = kept.find(file); known != kept.end()) return known->second;
    std::optional<Session> session = parseSession(engine::readFile(file));
    if (!session) session = parseSession(engine::readFile(engine::copyOf(file)));
    return kept[file] = std::move(session);
}

// Kept at once for whatever asks next, and on the disk by the data folder's writer, in its order among the device's
// other saves.
void keepSession(const fs::path& file, const Session& session) {
    sessions()[file] = session;
    std::ignore = engine::replaceKeptFile(file, objectText({{"id", session.account.id},
                                                            {"name", session.account.name},
                                                            {"loggedIn", session.loggedIn},
                                                            {"permissions", session.permissions}}));
}

std::optional<SocialAccount> loggedInAccount() {
    std::optional<Session> session = readSession();
    if (!session || !session->loggedIn) return std::nullopt;
    return std::move(session->account);
}

// What a request comes to when what it wrote could not be kept.
template <class Result>
Result failedWriting(const std::string& cause) {
    if constexpr (std::is_same_v<Result, GraphResult>)
        return failed(SocialFault::Service, cause, "GraphMethodException", 100);
    else
        return Result{{SocialFault::Service, cause}};
}

// The players of one machine are each other's friends: the one who signs in now meets all who did before.
void signIn(const SocialAccount& account, SocialFiles::Writes& writes) {
    changePlayer(writes, account.id, [account](std::optional<Player> player) {
        if (!player) player = Player{account.id};
        player->name = account.name;
        player->plays = true;
        return *player;
    });
    for (const SocialAccount& other : LocalSocialService::players())
        if (other.id != account.id && !areFriends(account.id, other.id)) befriendBothWays(writes, account.id, other.id);
}

}  // namespace

// What a request's work hands over to be kept before its answer.
struct LocalSocialService::Staging {
    SocialFiles::Writes writes{socialFolder()};
    // Once the writes are on the disk: keeps what the data folder holds of the answer, and names the file, whose save
    // the answer waits for too.
    std::function<fs::path()> keep;
};

LocalSocialService::LocalSocialService() {
    engine::Application::frameBegan.subscribe(this, [this] { giveLanded(); });
    // No frame may follow these.
    engine::Application::pauseChanged.subscribe(this, [](bool paused) {
        if (paused) files().finish();
    });
    engine::Application::quitting.subscribe(this, [] { files().finish(); });
}

bool LocalSocialService::isAccountId(std::string_view id) { return isPlainName(id, 64); }

bool LocalSocialService::finishWrites() { return files().finish(); }

std::vector<SocialAccount> LocalSocialService::players() {
    std::vector<SocialAccount> signedIn;
    for (const std::string& id : namesIn(playersFolder(), ".json"))
        if (std::optional<Player> player = readPlayer(id); player && player->plays)
            signedIn.push_back({std::move(player->id), std::move(player->name)});
    std::ranges::stable_sort(signedIn, {}, &SocialAccount::name);
    return signedIn;
}

std::optional<fs::path> LocalSocialService::pictureFile(std::string_view id) {
    const std::optional<Player> player = readPlayer(id);
    if (!player) return std::nullopt;
    SocialFiles::Writes writes(socialFolder());
    const std::string url = player->picture.empty() ? ownPicture(*player, writes) : player->picture;
    // One made just now is a file once the writer has written it; until then the player is shown without it.
    if (!writes.empty()) {
        files().hand(std::move(writes));
        return std::nullopt;
    }
    constexpr std::string_view local = "file://";
    if (!url.starts_with(local)) return std::nullopt;
    fs::path file = url.substr(local.size());
    // Frames without a display's pace take no time in which the writer would write.
    if (!engine::Application::paced) {
        const engine::Application::UnpacedWait waiting;
        files().waitFor(files().handed());
    }
    if (!files().onDisk(file)) return std::nullopt;
    return file;
}

SocialAccount LocalSocialService::newAccount(std::string name) { return {randomDigits(15), std::move(name)}; }

template <class Result>
void LocalSocialService::serve(std::function<Result(Staging&)> work, Reply<Result> done) {
    const bool dropped = failNext > 0;
    if (dropped) --failNext;
    answer([this, dropped, work = std::move(work), done = std::move(done)](bool reached) {
        if (!reached || dropped) return done(Result{{SocialFault::Network, "no connection"}});
        Staging staging;
        std::optional<Result> result;
        try {
            result = work(staging);
        } catch (const std::exception& error) {
            // Nothing of what failed is kept.
            staging = Staging{};
            result = Result{{SocialFault::Service, error.what()}};
        }
        std::shared_ptr<const SocialFiles::Landing> landing;
        if (!staging.writes.empty()) landing = files().hand(std::move(staging.writes));
        waiting_.push_back(
            {files().handed(), [done, landing, keep = std::move(staging.keep), result = std::move(*result)] {
                 if (landing && landing->failed) return done(failedWriting<Result>(landing->failure));
                 if (!keep) return done(result);
                 const fs::path kept = keep();
                 const auto give = [done, result, kept](bool) {
                     if (engine::waitsToBeSaved(kept))
                         return done(failedWriting<Result>("the sign-in could not be kept"));
                     done(result);
                 };
                 if (engine::Application::paced) return engine::afterWrites(give);
                 {
                     const engine::Application::UnpacedWait waiting;
                     engine::finishWrites();
                 }
                 give(true);
             }});
        giveLanded();
    });
}

void LocalSocialService::giveLanded() {
    while (!waiting_.empty()) {
        if (!files().landed(waiting_.front().ticket)) {
            if (engine::Application::paced) return;
            const engine::Application::UnpacedWait waiting;
            files().waitFor(waiting_.front().ticket);
        }
        const std::function<void()> give = std::move(waiting_.front().give);
        waiting_.erase(waiting_.begin());
        run(give);
    }
}

std::optional<SocialAccount> LocalSocialService::account() const { return loggedInAccount(); }

std::optional<SocialAccount> LocalSocialService::lastAccount() const {
    std::optional<Session> session = readSession();
    if (!session) return std::nullopt;
    return std::move(session->account);
}

bool LocalSocialService::isLoggedIn() const { return loggedInAccount().has_value(); }

std::vector<std::string> LocalSocialService::permissions() const {
    std::optional<Session> session = readSession();
    if (!session || !session->loggedIn) return {};
    return std::move(session->permissions);
}

void LocalSocialService::initialise(Reply<SocialInitResult> done) {
    serve<SocialInitResult>([](Staging&) { return SocialInitResult{{}, loggedInAccount().has_value()}; },
                            std::move(done));
}

void LocalSocialService::logIn(std::vector<std::string> readPermissions, Reply<SocialLoginResult> done) {
    const std::optional<Session> kept = readSession();
    auto finish = [this, readPermissions = std::move(readPermissions),
                   done = std::move(done)](std::optional<SocialAccount> chosen) mutable {
        serve<SocialLoginResult>(
            [chosen = std::move(chosen), readPermissions = std::move(readPermissions)](Staging& staging) mutable {
                if (!chosen) return SocialLoginResult{{SocialFault::Cancelled, "the player did not sign in"}};
                if (!isAccountId(chosen->id))
                    return SocialLoginResult{{SocialFault::Refused, "not an id of this service"}};
                // An account chosen without a name is known by the one it signed in with before, as a network
                // answers with the name that it holds.
                if (chosen->name.empty()) {
                    const std::optional<Player> known = readPlayer(chosen->id);
                    chosen->name = known && !known->name.empty() ? known->name : "Player";
                }
                std::vector<std::string> granted = readPermissions;
                if (const std::optional<Session> session = readSession();
                    session && session->loggedIn && session->account.id == chosen->id)
                    granted.insert(granted.end(), session->permissions.begin(), session->permissions.end());
                std::ranges::sort(granted);
                granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
                signIn(*chosen, staging.writes);
                staging.keep = [session = Session{*chosen, true, granted}, file = sessionFile()] {
                    keepSession(file, session);
                    return file;
                };
                return SocialLoginResult{{}, *chosen, granted};
            },
            std::move(done));
    };
    if (kept && kept->loggedIn && !nextSignIn_) return finish(kept->account);
    if (nextSignIn_) return finish(*std::exchange(nextSignIn_, std::nullopt));
    const std::optional<SocialAccount> keptAccount = kept ? std::optional(kept->account) : std::nullopt;
    if (sheet) return sheet(keptAccount, std::move(finish));
    finish(keptAccount ? *keptAccount : newAccount("Player"));
}

void LocalSocialService::logOut() {
    std::optional<Session> session = readSession();
    if (!session || !session->loggedIn) return;
    session->loggedIn = false;
    session->permissions.clear();
    keepSession(sessionFile(), *session);
}

void LocalSocialService::graph(GraphRequest request, Reply<GraphResult> done) {
    static constexpr std::array methods{"GET", "POST", "DELETE"};
    graphRequests_.note(fmt::format("{} {}", methods.at(static_cast<size_t>(request.method)), request.path));
    serve<GraphResult>(
        [request = std::move(request)](Staging& staging) {
            const std::optional<SocialAccount> me = loggedInAccount();
            if (!me) return failed(SocialFault::Refused, "An active access token must be used", "OAuthException", 2500);
            return answerGraph(request, *me, staging.writes);
        },
        std::move(done));
}

void LocalSocialService::gameRequest(GameRequest request, Reply<GameRequestResult> done) {
    serve<GameRequestResult>(
        [request = std::move(request), cancelled = std::exchange(cancelNextDialog, false)](Staging& staging) {
            if (cancelled) return GameRequestResult{{SocialFault::Cancelled, "the player closed the dialog"}};
            const std::optional<SocialAccount> me = loggedInAccount();
            if (!me) return GameRequestResult{{SocialFault::Refused, "not logged in"}};
            // Only friends can be asked, each once.
            std::vector<std::string> to;
            for (const std::string& id : request.to)
                if (isAccountId(id) && id != me->id && areFriends(me->id, id) && std::ranges::find(to, id) == to.end())
                    to.push_back(id);
            if (to.empty()) return GameRequestResult{{SocialFault::Cancelled, "no friend to send it to"}};
            const std::string requestId = randomDigits(16);
            const std::string created = createdTime();
            for (const std::string& recipient : to) {
                std::string id = requestId;
                id.append("_").append(recipient);
                staging.writes.replace(requestsFolder() / (id + ".json"),
                                       objectText({{"id", id},
                                                   {"from", {{"id", me->id}, {"name", me->name}}},
                                                   {"to", recipient},
                                                   {"title", request.title},
                                                   {"message", request.message},
                                                   {"data", request.data},
                                                   {"created_time", created}}));
            }
            return GameRequestResult{{}, requestId, to, Json{{"request", requestId}, {"to", to}}.dump()};
        },
        std::move(done));
}

void LocalSocialService::shareLink(ShareLink share, Reply<DialogResult> done) {
    showDialog({"share", std::move(share.link), std::move(share.title), std::move(share.description),
                std::move(share.picture)},
               std::move(done));
}

void LocalSocialService::feed(FeedPost post, Reply<DialogResult> done) {
    showDialog({"feed", std::move(post.link), {}, std::move(post.description), {}}, std::move(done));
}

void LocalSocialService::showDialog(Post post, Reply<DialogResult> done) {
    if (std::exchange(cancelNextDialog, false))
        return serve<DialogResult>(
            [](Staging&) { return DialogResult{{SocialFault::Cancelled, "the player closed the dialog"}}; },
            std::move(done));
    posts.push_back(std::move(post));
    serve<DialogResult>([](Staging&) { return DialogResult{{}, R"({"posted":false})"}; }, std::move(done));
}

void LocalSocialService::activateApp() { request(); }

void LocalSocialService::befriend(const SocialAccount& friendAccount, const std::string& picture, bool plays) {
    const std::optional<SocialAccount> me = loggedInAccount();
    if (!me) throw std::runtime_error("nobody is logged in");
    if (!isAccountId(friendAccount.id) || friendAccount.id == me->id)
        throw std::runtime_error(fmt::format("{} cannot be a friend", friendAccount.id));
    SocialFiles::Writes writes(socialFolder());
    const std::string kept = picture.empty() ? picture : keptPicture(friendAccount.id, picture, writes);
    changePlayer(writes, friendAccount.id, [friendAccount, kept, plays](std::optional<Player> other) {
        if (!other) other = Player{friendAccount.id};
        if (!other->plays || other->name.empty()) other->name = friendAccount.name;
        if (!kept.empty()) other->picture = kept;
        other->plays |= plays;
        return *other;
    });
    befriendBothWays(writes, me->id, friendAccount.id);
    files().hand(std::move(writes));
}

std::string LocalSocialService::receive(const std::string& from, const std::string& data, const std::string& message) {
    const std::optional<SocialAccount> me = loggedInAccount();
    if (!me) throw std::runtime_error("nobody is logged in");
    const std::optional<Player> sender = readPlayer(from);
    if (!sender || !areFriends(me->id, from)) throw std::runtime_error(fmt::format("{} is not a friend", from));
    const std::string id = randomDigits(16) + "_" + me->id;
    SocialFiles::Writes writes(socialFolder());
    writes.replace(requestsFolder() / (id + ".json"),
                   objectText({{"id", id},
                               {"from", {{"id", sender->id}, {"name", sender->name}}},
                               {"to", me->id},
                               {"message", message},
                               {"data", data},
                               {"created_time", createdTime()}}));
    files().hand(std::move(writes));
    return id;
}

std::vector<std::string> LocalSocialService::sentRequests() const {
    std::vector<std::string> sent;
    const std::optional<SocialAccount> me = loggedInAccount();
    if (!me) return sent;
    for (const StoredRequest& stored : storedRequests())
        if (stored.from() == me->id) sent.push_back(requestReply(stored).dump());
    return sent;
}

SocialClient& socialClient() { return SocialClientPort::get(); }

}  // namespace puffmere
