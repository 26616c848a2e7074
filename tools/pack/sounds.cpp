// Renders recipes into effects and scores into music, all at an even loudness.
#include <algorithm>
#include <regex>

#include "pack/sound_recipe.h"
#include "pack/steps.h"
#include "pack/text.h"
#include "pack/waveform.h"

namespace pack {
namespace {

constexpr std::string_view mixerVersion = "sound 3";  // Raise it to discard cached sounds when the mixing changes.

struct Level {
    double decibels;
    double windowSeconds;
};

// Music stays well under the effects. The ceiling leaves room for the encoder's overshoot and for sounds that overlap.
constexpr Level effectLevel{-17, 0.1};
constexpr Level musicLevel{-23, 3};
constexpr double ceilingDecibels = -3;
// How far an effect's peaks may be turned down for it to reach the common loudness: a click or a pop is mostly peak.
constexpr double mostLimitingDecibels = 6;
constexpr int limitingPasses = 3;
constexpr float layerPeak = 0.25f;  // Sox clips between effects, so a layer enters them with room to grow.
// The sound itself is at depth 0, so a chain of 16 `like` steps passes and a 17th fails.
constexpr int deepestLikeness = 16;

// Both callers divide by the result, so near silence has to fail here instead of leading to a huge
// or infinite gain.
float audiblePeak(const Waveform& wave) {
    const float peak = wave.peak();
    if (peak < fromDecibels(-70)) fail("the sound is silent");
    return peak;
}

// Brings the wave to the wanted loudness as far as its peaks allow. `mostGain` is what remains of
// the allowed gain over all passes. With a peak at -6 dB and 6 dB of limiting, peaks may be raised
// to +3 dB, a gain of 9 dB; if the first pass uses 4 dB, 5 dB are left for the others. Limiting
// comes last in each pass, so the ceiling holds at the end. Without limiting there is a single
// pass, and a peaky sound stays quieter than asked.
void setLevel(Waveform& wave, Level level, double shiftDecibels = 0, double limitingDecibels = 0) {
    const float target = fromDecibels(level.decibels + shiftDecibels);
    float mostGain = fromDecibels(ceilingDecibels + limitingDecibels) / audiblePeak(wave);
    // Limiting takes a little of the loudness away, which the next pass gives back.
    for (int pass = 0; pass < (limitingDecibels > 0 ? limitingPasses : 1); ++pass) {
        const float gain = std::min(target / wave.loudness(level.windowSeconds), mostGain);
        wave.amplify(gain);
        mostGain /= gain;
        if (limitingDecibels > 0) wave.limit(fromDecibels(ceilingDecibels));
    }
}

// Keeps only references, so the recipes and the cache must outlive it. Its methods are const and
// change no members, as one renderer serves many jobs at once.
class EffectRenderer {
public:
    EffectRenderer(const SoundRecipes& recipes, const Cache& cache) : recipes_(recipes), cache_(cache) {}

    // The cache key is the full description and not the name, so a renamed sound keeps its file.
    // Describing comes before rendering, which also stops recipes that refer to each other in a
    // circle: describe fails before render can recurse without end.
    fs::path render(const SoundRecipe& recipe) const {
        return cache_.get(describe(recipe, 0), ".wav", [&](const fs::path& file) {
            Waveform wave;
            for (const Layer& layer : recipe.layers) wave.mix(render(layer));
            recipe.loops ? wave.blendEnds() : wave.trim();
            // The level is set on the finished mix, since mixing and the treatment of the ends can
            // change loudness and peak.
            setLevel(wave, effectLevel, recipe.decibels, mostLimitingDecibels);
            wave.save(file);
        });
    }

private:
    const SoundRecipe& named(const std::string& name) const {
        const auto found = recipes_.find(name);
        if (found == recipes_.end()) fail("there is no sound '{}'", name);
        return found->second;
    }

    // All that the sound depends on.
    std::string describe(const SoundRecipe& recipe, int depth) const {
        if (depth > deepestLikeness) fail("the sound is made from itself");
        std::string text = fmt::format("{} {} {}", mixerVersion, recipe.decibels, recipe.loops);
        for (const Layer& layer : recipe.layers) {
            // A borrowed sound goes into the text with its whole description, so an edit to it
            // also changes the key of every sound made from it.
            const bool borrowed = layer.kind == Layer::Kind::Like;
            text += fmt::format("({}|{})", borrowed ? describe(named(layer.source), depth + 1) : layer.source,
                                layer.effects);
        }
        return text;
    }

    Waveform sourceOf(const Layer& layer) const {
        if (layer.kind == Layer::Kind::Synth) return Waveform::synthesise(words(layer.source));
        if (layer.kind == Layer::Kind::Like) return Waveform::load(render(named(layer.source)), 1);
        Waveform wave = Waveform::perform(layer.source, 1);
        wave.trim();
        return wave;
    }

    // Sources are first brought to the same peak, whatever their own level: a peak of 0.5 is
    // halved to 0.25. The balance between layers therefore comes from their effects.
    Waveform render(const Layer& layer) const {
        Waveform wave = sourceOf(layer);
        wave.amplify(layerPeak / audiblePeak(wave));
        if (!layer.effects.empty()) wave.apply(words(layer.effects));
        return wave;
    }

    const SoundRecipes& recipes_;
    const Cache& cache_;
};

// The length of the loop if the score has a `% loop` comment, else nothing. `% loop 8 bars` with
// M:4/4 and Q:1/4=120 gives 8 * 1 / 0.25 = 32 beats, and 32 * 60 / 120 = 16 seconds. The patterns
// begin with a newline, so M: and Q: must start a line other than the first.
std::optional<double> loopSecondsOf(const std::string& score) {
    std::smatch loop, metre, tempo;
    if (!std::regex_search(score, loop, std::regex(R"(% loop (\d+) bars)"))) return std::nullopt;
    if (!std::regex_search(score, metre, std::regex(R"(\nM: *(\d+)/(\d+))")) ||
        !std::regex_search(score, tempo, std::regex(R"(\nQ: *(\d+)/(\d+)=(\d+))"))) {
        fail("a loop needs lines such as M:4/4 and Q:1/4=120");
    }
    const auto fraction = [](const std::smatch& match) { return number(match.str(1)) / number(match.str(2)); };
    return number(loop.str(1)) * fraction(metre) / fraction(tempo) * 60 / number(tempo.str(3));
}

fs::path renderMusic(const fs::path& scoreFile, const Cache& cache) {
    const std::string score = readFile(scoreFile);
    return cache.get(fmt::format("{} {}", mixerVersion, score), ".ogg", [&](const fs::path& file) {
        Waveform wave = Waveform::perform(score, 2);
        wave.trim();
        if (const auto loop = loopSecondsOf(score)) {
            constexpr double longestRest = 1, longestRing = 4;
            // Compares the performance with the length worked out from the header, which catches a
            // wrong bar count. A loop of 16 s accepts 15 to 20 s.
            if (wave.seconds() < *loop - longestRest || wave.seconds() > *loop + longestRing) {
                fail("the music lasts {:.1f} s, but its loop {:.1f} s", wave.seconds(), *loop);
            }
            wave.wrapAt(*loop);
        }
        // No limiting is asked for, so the gain stops where the highest peak meets the ceiling.
        setLevel(wave, musicLevel);
        wave.save(file);
    });
}

}  // namespace

Products renderSounds(const fs::path& soundFolder, const Cache& cache) {
    struct Job {
        std::string place;
        std::string file;
        std::function<fs::path()> render;
    };
    const SoundRecipes recipes = readSoundRecipes(soundFolder);
    const EffectRenderer effects(recipes, cache);
    std::vector<Job> jobs;
    for (const fs::path& score : filesUnder(soundFolder, ".abc")) {
        const std::string name = score.stem();
        // Scores in different subfolders can share a stem, and the output has no subfolders, so
        // the names must differ across all scores and recipes.
        if (recipes.contains(name) || std::ranges::count(jobs, name + ".ogg", &Job::file) > 0) {
            fail("{}: there is another sound '{}'", score.string(), name);
        }
        jobs.push_back({score, name + ".ogg", [score, &cache] { return renderMusic(score, cache); }});
    }
    for (const auto& [name, recipe] : recipes) {
        // `recipe` is an element of `recipes`, not a copy made by this loop, so the reference
        // still holds when the job runs.
        jobs.push_back({recipe.place, name + ".wav", [&] { return effects.render(recipe); }});
    }

    // Sized beforehand so that each job writes its own element without a lock; the map is filled
    // afterwards on one thread.
    std::vector<fs::path> files(jobs.size());
    inParallel(jobs.size(), [&](size_t i) { files[i] = at(jobs[i].place, jobs[i].render); });
    Products products;
    for (size_t i = 0; i < jobs.size(); ++i) products[jobs[i].file] = files[i];
    return products;
}

}  // namespace pack
