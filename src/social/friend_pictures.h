// Friends' pictures, loaded one after another and kept as sprites for the rest of the run. Each finished picture is
// announced with its id. A picture that fails is tried again a few times with a pause, then left until the next
// read of the friend list asks for it again.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/ref.h"

namespace puffmere {

class FBManager;

class FriendPictures : public engine::Tracked {
public:
    static constexpr int attempts = 3;
    static constexpr float pauseAfterFailure = 2;

    // Where a picture goes once it has loaded: its id and the sprite's name.
    using Loaded = std::function<void(const std::string& id, const std::string& sprite)>;

    // A friend's picture, whose address the network gives; or an invitable friend's, whose address came with them.
    void queue(const std::string& id, std::optional<std::string> url = std::nullopt);
    bool queued(std::string_view id) const;
    // Starts loading, unless a picture is loading already.
    void start(FBManager& client, Loaded loaded);
    // Forgets the queue; a picture on its way is dropped.
    void stop();

private:
    struct Wanted {
        std::string id;
        std::optional<std::string> url;
        int failures = 0;
    };

    void next();
    void fetch(const Wanted& wanted, const std::string& url);
    void finished(Wanted wanted, std::optional<std::string> file);

    std::deque<Wanted> queue_;
    FBManager* client_ = nullptr;
    Loaded loaded_;
    bool busy_ = false;
    // Moves on with every stop, so that an answer for a stopped queue is dropped.
    int generation_ = 0;
};

// The sprite name of a friend's picture.
std::string pictureSprite(std::string_view id);

}  // namespace puffmere
