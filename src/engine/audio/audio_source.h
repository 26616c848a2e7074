// A sound that belongs to an object: one playing at a time, which ends with the object if it loops.
#pragma once

#include "engine/audio/audio.h"
#include "engine/scene/component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::string sound;
    audio::Options options;
    bool autoplay = false;  // at every enabling

    // Starts `sound` from its beginning.
    void play();
    void stop() { audio::stop(voice_); }
    bool isPlaying() const { return audio::isPlaying(voice_); }
    // Layers another sound over it, at this source's volume and pitch.
    void playOneShot(std::string_view other) const { audio::play(other, {options.volume, options.pitch}); }

protected:
    void configure(const Markup& markup) override;
    void onEnable() override;
    void onDisable() override;

private:
    audio::Voice voice_ = audio::Voice::None;
};

}  // namespace engine
