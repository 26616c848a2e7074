/*
 * Loads queued pictures one at a time and turns each into a sprite. next looks at the front entry
 * and asks the client for an address if the entry has none, fetch finds or downloads the file, and
 * finished removes the entry, reports the sprite and calls next again. The front entry stays in
 * the queue while it loads, so queued is true for it too. Callbacks compare the generation they
 * captured with the current one, which is how stop cancels work under way. queue only adds an
 * entry; start has to supply the client and the callback.
 */
#include "social/friend_pictures.h"

#include "core/game_controller.h"
#include "engine/core/paths.h"
#include "engine/render/atlas.h"
#include "engine/storage/safe_file.h"
#include "platform/http.h"
#include "prelude/prelude.h"
#include "social/fb_manager.h"

namespace puffmere {
namespace {

constexpr float downloadSeconds = 15;
constexpr size_t largestPicture = 4 << 20;

std::filesystem::path pictureFile(std::string_view id) {
    return engine::dataFolder() / "social-pictures" / (std::string(id) + ".picture");
}

// The id becomes part of a file name, so separators and dots are refused. The cast is needed
// because isalnum is undefined for a negative char.
bool plainId(std::string_view id) {
    return !id.empty() && id.size() <= 64 &&
           std::ranges::all_of(id, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

}  // namespace

std::string pictureSprite(std::string_view id) { return "friend-picture-" + std::string(id); }

void FriendPictures::queue(const std::string& id, std::optional<std::string> url) {
    if (!plainId(id) || queued(id)) return;
    queue_.push_back({id, std::move(url)});
}

bool FriendPictures::queued(std::string_view id) const {
    return std::ranges::find(queue_, id, &Wanted::id) != queue_.end();
}

void FriendPictures::start(FBManager& client, Loaded loaded) {
    client_ = &client;
    loaded_ = std::move(loaded);
    // When a load is under way, its finished call reaches the new entries by itself.
    if (!busy_) next();
}

void FriendPictures::stop() {
    queue_.clear();
    busy_ = false;
    ++generation_;
}

void FriendPictures::next() {
    if (queue_.empty() || !client_) {
        busy_ = false;
        return;
    }
    busy_ = true;
    // A copy, because finished pops the front entry while this one is still in use.
    Wanted wanted = queue_.front();
    if (wanted.url) return fetch(wanted, *wanted.url);
    client_->PictureOf(wanted.id,
                       [this, life = life(), generation = generation_, wanted](std::optional<std::string> url) {
                           if (!life || generation != generation_) return;
                           if (!url) return finished(wanted, std::nullopt);
                           fetch(wanted, *url);
                       });
}

void FriendPictures::fetch(const Wanted& wanted, const std::string& url) {
    if (url.starts_with("file://")) {
        std::error_code error;
        const std::filesystem::path file = url.substr(7);
        return finished(wanted,
                        std::filesystem::is_regular_file(file, error) ? std::optional(file.string()) : std::nullopt);
    }
    if (!url.starts_with("https://") && !url.starts_with("http://")) return finished(wanted, std::nullopt);
    http().send({.url = url, .timeoutSeconds = downloadSeconds},
                [this, life = life(), generation = generation_, wanted](const HttpResponse& response) {
                    if (!life || generation != generation_) return;
                    if (!response.ok() || response.body.empty() || response.body.size() > largestPicture)
                        return finished(wanted, std::nullopt);
                    const std::filesystem::path file = pictureFile(wanted.id);
                    if (!engine::replaceFile(file, response.body)) return finished(wanted, std::nullopt);
                    // Drawn from the file, once the disk has it.
                    engine::afterWrites([this, life, generation, wanted, file](bool written) {
                        if (!life || generation != generation_) return;
                        finished(wanted, written ? std::optional(file.string()) : std::nullopt);
                    });
                });
}

void FriendPictures::finished(Wanted wanted, std::optional<std::string> file) {
    // The entry must go before next runs, or next would load the same one again.
    if (!queue_.empty() && queue_.front().id == wanted.id) queue_.pop_front();
    const engine::SpriteFrame* sprite = file ? engine::atlas::addPicture(pictureSprite(wanted.id), *file) : nullptr;
    if (sprite) {
        loaded_(wanted.id, sprite->name);
        return next();
    }
    // The picture is tried again after a pause, at the back of the queue, a few times.
    if (++wanted.failures < attempts)
        controller().afterReal(pauseAfterFailure, [this, life = life(), generation = generation_, wanted] {
            // During the pause the id is out of the queue and may have been queued anew; that
            // newer entry then replaces this retry.
            if (!life || generation != generation_ || queued(wanted.id)) return;
            queue_.push_back(wanted);
            if (!busy_) next();
        });
    // The rest of the queue does not wait for the pause of a failed picture.
    next();
}

}  // namespace puffmere
