/*
 * Plays the social network for the game from files: the players and their requests in the cloud
 * folder, the device's own sign-in in the data folder. Operations that take a reply go through
 * serve(), which runs their work, hands the staged writes to the file service and queues the reply
 * under a ticket. giveLanded() works through that queue in order as the tickets land, on each
 * frame and after each new entry. A sign-in has a second stage, as its session file is kept only
 * after the cloud writes have landed. Where the application is not paced, the code blocks for the
 * writes instead of leaving them to a later frame.
 */
#include "platform/local_social_service.h"

#include <fmt/chrono.h>

#include <random>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/engine.h"
#include "engine/storage/safe_file.h"
#include "platform/local_social_graph.h"
#include "platform/local_social_pictures.h"
#include "platform/local_social_players.h"

namespace puffmere {
namespace {

using namespace local_social;
namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path sessionFile() { return engine::dataFolder() / "social-session.json"; }

// The first digit is 1 to 9, so the text keeps its length even if it is read as a number. A count
// below 1 still gives one digit.
std::string randomDigits(int count) {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string digits(1, static_cast<char>('1' + generator() % 9));
    while (static_cast<int>(digits.size()) < count) digits += static_cast<char>('0' + generator() % 10);
    return digits;
}

// The offset is literal text in the format, so the calendar passed in has to be UTC.
std::string createdTime() {
    return fmt::format("{:%Y-%m-%dT%H:%M:%S+0000}", engine::utcCalendar(engine::Time::unixSeconds()));
}

// Logging out keeps the account here and only clears loggedIn and the permissions, so that
// lastAccount() can still name who was signed in.
struct Session {
    SocialAccount account;
    bool loggedIn = false;
    std::vector<std::string> permissions;
};

std::optional<Session> parseSession(const std::optional<std::string>& text) {
    const std::optional<Json> object = parseObject(text);
    if (!object) return std::nullopt;
    Session session{{object->value("id", ""), object->value("name", "")}, object->value("loggedIn", false)};
    // A session with an unusable id counts as none. Code that builds paths from the signed-in
    // account's id relies on this check and does not repeat it.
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

// The file's copy is tried when the file itself is missing or does not parse. Finding neither is
// remembered too, as an empty entry, so the disk is not asked again for that path and only
// keepSession() changes the answer.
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
    // The result is ignored because a sign-in learns the outcome later, when serve() asks
    // engine::waitsToBeSaved() about the same file.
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
    // A graph reply must carry the network's own error body, which graphFailure() builds; the
    // other results start with a fault and its message and can be filled directly.
    if constexpr (std::is_same_v<Result, GraphResult>)
        return graphFailure(SocialFault::Service, cause, "GraphMethodException", 100);
    else
        return Result{{SocialFault::Service, cause}};
}

// The players of one machine are each other's friends: the one who signs in now meets all who did before.
void signIn(const SocialAccount& account, SocialFiles::Writes& writes) {
    // The change runs when the file is written, so it holds its own copy of the account. A player
    // already on file keeps their picture and score; one whom a friend had merely named becomes a
    // player who plays, and so appears in players().
    changePlayer(writes, account.id, [account](std::optional<Player> player) {
        if (!player) player = Player{account.id};
        player->name = account.name;
        player->plays = true;
        return *player;
    });
    // players() reads the files, where the change queued above need not show yet. Pairs that are
    // friends already are skipped, so signing in again does not write their files anew.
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
    // Apart from serve() itself, this is what moves the queue: a reply whose writes were still
    // pending is given on a later frame.
    engine::Application::frameBegan.subscribe(this, [this] { giveLanded(); });
    // No frame may follow these.
    engine::Application::pauseChanged.subscribe(this, [](bool paused) {
        if (paused) files().finish();
    });
    engine::Application::quitting.subscribe(this, [] { files().finish(); });
}

bool LocalSocialService::isAccountId(std::string_view id) { return local_social::isAccountId(id); }

bool LocalSocialService::finishWrites() { return files().finish(); }

// Players whom a friend named but who never signed in have plays unset and are left out. The sort
// is stable, so players of the same name stay in the order of their ids.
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
    const std::string url = pictureUrl(*player, writes);
    // One made just now is a file once the writer has written it; until then the player is shown without it.
    if (!writes.empty()) {
        files().hand(std::move(writes));
        return std::nullopt;
    }
    constexpr std::string_view local = "file://";
    // A picture at a web address has no file here, so the player is shown without one.
    if (!url.starts_with(local)) return std::nullopt;
    fs::path file = url.substr(local.size());
    // Frames without a display's pace take no time in which the writer would write.
    if (!engine::Application::paced) {
        const engine::Application::UnpacedWait waiting;
        // The latest ticket also covers a picture that an earlier call made and handed over.
        files().waitFor(files().handed());
    }
    // The address only says where the picture belongs; its write may be pending or have failed, so
    // the path is given only once the file is there.
    if (!files().onDisk(file)) return std::nullopt;
    return file;
}

SocialAccount LocalSocialService::newAccount(std::string name) { return {randomDigits(15), std::move(name)}; }

template <class Result>
void LocalSocialService::serve(std::function<Result(Staging&)> work, Reply<Result> done) {
    // The drop is decided when the request is made, not when answer() gets to it, so with failNext
    // at 2 exactly this request and the next one fail. A dropped request never runs its work and
    // its reply skips the queue.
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
        // The landing stays null when there was nothing to write, and such a reply cannot fail for
        // a write.
        if (!staging.writes.empty()) landing = files().hand(std::move(staging.writes));
        // A reply that wrote nothing is queued as well: handed() is the latest ticket, so it waits
        // for the writes handed over before it and does not overtake their replies.
        waiting_.push_back(
            {files().handed(), [done, landing, keep = std::move(staging.keep), result = std::move(*result)] {
                 // The outcome is known only once the ticket has landed, so it is read here and
                 // not when the entry is queued.
                 if (landing && landing->failed) return done(failedWriting<Result>(landing->failure));
                 if (!keep) return done(result);
                 // Only now is the session changed. Keeping it earlier would leave the device
                 // signed in to an account whose cloud files had failed to be written.
                 const fs::path kept = keep();
                 // The flag passed in is ignored; what counts is whether this very file still
                 // waits to be saved.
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

// Stops at the first ticket that has not landed. With tickets 3, 3 and 4 queued and 3 landed, two
// entries run and the last stays for a later frame. An entry that goes on to wait for its session
// file may reply after those behind it.
void LocalSocialService::giveLanded() {
    while (!waiting_.empty()) {
        if (!files().landed(waiting_.front().ticket)) {
            if (engine::Application::paced) return;
            const engine::Application::UnpacedWait waiting;
            files().waitFor(waiting_.front().ticket);
        }
        // The entry is taken out before it runs, because the reply may make a new request. That
        // would add to waiting_ and enter this loop again, which would invalidate a reference to
        // the front or give the same reply twice.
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
    // Moves the permissions and the reply on into serve(), so it may be called once per log-in,
    // whether from here or by the sheet. An empty account means that the player cancelled.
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
                // Permissions add up while the same account stays signed in: holding "a" and
                // asking for "b" grants both. After a log-out or for another account, only those
                // asked for count. The sort must come first, as unique() drops only neighbouring
                // duplicates.
                if (const std::optional<Session> session = readSession();
                    session && session->loggedIn && session->account.id == chosen->id)
                    granted.insert(granted.end(), session->permissions.begin(), session->permissions.end());
                std::ranges::sort(granted);
                granted.erase(std::unique(granted.begin(), granted.end()), granted.end());
                signIn(*chosen, staging.writes);
                // The path is fixed while the work runs, so the session goes to the data folder it
                // was made for even if that folder changes before the writes land.
                staging.keep = [session = Session{*chosen, true, granted}, file = sessionFile()] {
                    keepSession(file, session);
                    return file;
                };
                return SocialLoginResult{{}, *chosen, granted};
            },
            std::move(done));
    };
    // An account still signed in goes through the whole sign-in again without a sheet, which also
    // befriends players who have joined since. A sign-in set in nextSignIn_ takes precedence and
    // is used up by one call; the sheet comes next, and without one the last account or a new one
    // is taken.
    if (kept && kept->loggedIn && !nextSignIn_) return finish(kept->account);
    if (nextSignIn_) return finish(*std::exchange(nextSignIn_, std::nullopt));
    const std::optional<SocialAccount> keptAccount = kept ? std::optional(kept->account) : std::nullopt;
    if (sheet) return sheet(keptAccount, std::move(finish));
    finish(keptAccount ? *keptAccount : newAccount("Player"));
}

// Takes effect at once, without serve(): requests whose work runs after this find nobody logged
// in, even if they were made before.
void LocalSocialService::logOut() {
    std::optional<Session> session = readSession();
    if (!session || !session->loggedIn) return;
    session->loggedIn = false;
    session->permissions.clear();
    keepSession(sessionFile(), *session);
}

void LocalSocialService::graph(GraphRequest request, Reply<GraphResult> done) {
    static constexpr std::array methods{"GET", "POST", "DELETE"};
    // Noted before the request is moved into the work below, and so also for requests that are
    // then dropped. The names must follow the order of the method's enumerators, which index them.
    graphRequests_.note(fmt::format("{} {}", methods.at(static_cast<size_t>(request.method)), request.path));
    serve<GraphResult>(
        [request = std::move(request)](Staging& staging) {
            const std::optional<SocialAccount> me = loggedInAccount();
            if (!me)
                return graphFailure(SocialFault::Refused, "An active access token must be used", "OAuthException",
                                    2500);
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
            // One number serves the whole sending, and each recipient gets a file of their own:
            // number 5 to players 42 and 77 gives 5_42.json and 5_77.json. The reply carries the
            // shared number, not the ids of the files.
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

// A cancelled dialog leaves no entry in posts. One that goes through is recorded at the call,
// before its answer, and so stays there even if the request is dropped.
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
    // A picture that cannot be read throws here, before anything is handed over, so the friendship
    // is not half made.
    const std::string kept = picture.empty() ? picture : keptPicture(friendAccount.id, picture, writes);
    changePlayer(writes, friendAccount.id, [friendAccount, kept, plays](std::optional<Player> other) {
        if (!other) other = Player{friendAccount.id};
        // The name a player signed in with wins over the one a friend gives. Likewise an empty
        // picture leaves the present one, and plays is only ever switched on.
        if (!other->plays || other->name.empty()) other->name = friendAccount.name;
        if (!kept.empty()) other->picture = kept;
        other->plays |= plays;
        return *other;
    });
    befriendBothWays(writes, me->id, friendAccount.id);
    files().hand(std::move(writes));
}

// The receiving side of gameRequest(): the id has the same form, ending in the signed-in player's
// own, so the file looks like one a friend's game sent. The id is returned without waiting for the
// write to land.
std::string LocalSocialService::receive(const std::string& from, const std::string& data, const std::string& message) {
    const std::optional<SocialAccount> me = loggedInAccount();
    if (!me) throw std::runtime_error("nobody is logged in");
    const std::optional<Player> sender = readPlayer(from);
    // readPlayer() has refused malformed ids by the time areFriends() builds a path from this one,
    // so the order of the two tests matters.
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
    const std::optional<SocialAccount> me = loggedInAccount();
    if (!me) return {};
    return requestsSentBy(me->id);
}

SocialClient& socialClient() { return SocialClientPort::get(); }

}  // namespace puffmere
