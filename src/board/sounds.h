// The board's sounds, some of which play only once however many pieces ask for them.
#pragma once

#include "board/record.h"

namespace puffmere {

enum class SoundLimit { None, OncePerStep };

// A clip that was played `OncePerStep` stays silent, for every caller, until the next resolution step.
void PlayClip(std::string_view clip, float delay = 0, SoundLimit limit = SoundLimit::None);
inline void PlayClipOnce(std::string_view clip, float delay = 0) { PlayClip(clip, delay, SoundLimit::OncePerStep); }

class BoardSounds : public Record {
public:
    void play(std::string clip, float delay, SoundLimit limit);
    void beforeStep() override { doneAudios.clear(); }

private:
    WorkList<std::string> doneAudios;
};

}  // namespace puffmere
