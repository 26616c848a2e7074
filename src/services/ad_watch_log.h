// How many rewarded videos the player watched in each of the recent sessions, and what kind of watcher that makes them.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace puffmere {

class AdWatchLog {
public:
    // From the stored form, "12,-1;13,0;14,2". A piece that is no pair is passed over.
    explicit AdWatchLog(std::string_view text);
    static AdWatchLog startingWith(int session);

    std::string text() const;

    void addSession(int session);
    // An advert was shown, whether or not it paid. Says whether that is news.
    bool markShown(int session);
    void countVideo(int session);

    // "0", "<2" or ">2", by the average over the latest sessions.
    std::string_view watcherClass() const;

private:
    // It goes into the average as it stands.
    static constexpr int noAdvert = -1;

    std::map<int, int> counts_;
};

}  // namespace puffmere
