/*
 * Plays a clip now or after its delay, unless the step's list already holds it.
 */
#include "board/sounds.h"

#include "engine/audio/audio.h"

namespace puffmere {

void PlayClip(std::string_view clip, float delay, SoundLimit limit) {
    record<BoardSounds>().play(std::string(clip), delay, limit);
}

void BoardSounds::play(std::string clip, float delay, SoundLimit limit) {
    if (doneAudios.contains(clip)) return;
    // Noted on request, not when it sounds, so a repeat in the same step is dropped even while the
    // delay runs.
    if (limit == SoundLimit::OncePerStep) doneAudios.push_back(clip);
    if (delay > 0) {
        after(delay, [clip = std::move(clip)] { audio::play(clip); });
    } else {
        audio::play(clip);
    }
}

}  // namespace puffmere
