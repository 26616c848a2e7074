/*
 * Keeps a video count for each session in a map ordered by session number, converts it to and from
 * text, and sorts the player into a watcher class. A count of -1 means no advert yet, 0 an advert
 * without a counted video, and higher values are videos.
 */
#include "services/ad_watch_log.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>

#include "prelude/parse.h"

namespace puffmere {

AdWatchLog::AdWatchLog(std::string_view text) {
    for (const std::string& piece : split(text, ';')) {
        const std::vector<std::string> pair = split(piece, ',');
        // When a session appears twice, emplace keeps the first pair.
        if (pair.size() > 1) counts_.emplace(TryParseInt(pair[0]), TryParseInt(pair[1], noAdvert));
    }
}

AdWatchLog AdWatchLog::startingWith(int session) {
    AdWatchLog log("");
    log.addSession(session);
    return log;
}

std::string AdWatchLog::text() const {
    std::string text;
    for (const auto& [session, count] : counts_)
        text += fmt::format("{}{},{}", text.empty() ? "" : ";", session, count);
    return text;
}

void AdWatchLog::addSession(int session) { counts_.emplace(session, noAdvert); }

bool AdWatchLog::markShown(int session) {
    const auto entry = counts_.find(session);
    if (entry == counts_.end() || entry->second >= 0) return false;
    entry->second = 0;
    return true;
}

void AdWatchLog::countVideo(int session) {
    int& count = counts_[session];
    // Lifts -1 to 0 before adding, so the first video gives 1; at INT_MAX the count stays put.
    count = std::clamp(count, 0, INT_MAX - 1) + 1;
}

std::string_view AdWatchLog::watcherClass() const {
    constexpr int enoughWithAdverts = 3;
    constexpr int enoughWithout = 5;
    int64_t sum = 0;
    int64_t walked = 0;
    bool sawAdvert = false;
    for (auto entry = counts_.rbegin(); entry != counts_.rend(); ++entry) {
        sum += entry->second;
        sawAdvert = sawAdvert || entry->second >= 0;
        if (++walked == (sawAdvert ? enoughWithAdverts : enoughWithout)) break;
    }
    if (!sawAdvert) return "0";
    // Compares the average with 2 without dividing; exactly 2 counts as ">2". Counts 2, 0, -1 sum
    // to 1, below 6, so "<2".
    return sum >= 2 * walked ? ">2" : "<2";
}

}  // namespace puffmere
