/*
 * Measures the sounds in the content folder itself: each file for peak and loudness, and the six
 * music loops for their length and the join from end to start.
 */
#include "engine/core/paths.h"
#include "pack/waveform.h"
#include "support/test.h"

namespace pack {
namespace {

TEST(ShippedSounds, AreAudibleAndDoNotClip) {
    const auto files = filesUnder(engine::contentFolder() / "sound");
    ASSERT_FALSE(files.empty());
    inParallel(files.size(), [&](size_t i) {
        Waveform wave = Waveform::load(files[i], files[i].extension() == ".ogg" ? 2 : 1);
        // Peak and loudness are taken first, as the filter below changes the wave in place.
        EXPECT_LT(wave.peak(), fromDecibels(-1)) << files[i];
        EXPECT_LT(wave.loudness(0.1), fromDecibels(-12)) << files[i];
        wave.apply({"highpass", "200"});  // What a laptop's speakers leave of it.
        EXPECT_GT(wave.loudness(0.1), fromDecibels(-33)) << files[i];
    });
}

TEST(ShippedSounds, MusicLoopsLongAndWithoutASeam) {
    for (const std::string name : {"map", "level", "special", "boss", "disco", "rescue"}) {
        SCOPED_TRACE(name);
        const Waveform music = Waveform::load(engine::contentFolder() / "sound" / ("music-" + name + ".ogg"), 1);
        EXPECT_GE(music.seconds(), 45);
        EXPECT_NEAR(music.samples.back(), music.samples.front(), 0.02) << "a click";
        // The last second, as one channel holds sampleRate samples a second; a faded or silent
        // ending would be heard at each repeat.
        const Waveform ending{1, {music.samples.end() - sampleRate, music.samples.end()}};
        EXPECT_GT(ending.loudness(1), fromDecibels(-45)) << "a gap";
    }
}

}  // namespace
}  // namespace pack
