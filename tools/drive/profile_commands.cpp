// What the game costs while a script plays it. Times are CPU time, so other work on the machine hardly shows.
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "drive/commands.h"
#include "drive/frame_profile.h"
#include "engine/core/memory.h"
#include "engine/render/atlas.h"
#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/graphic.h"

namespace puffmere::driver {
namespace {

double rounded(double value) { return std::round(value * 100) / 100; }

long residentMegabytes() {
    long size = 0, pages = 0;
    std::ifstream("/proc/self/statm") >> size >> pages;
    return pages * sysconf(_SC_PAGESIZE) >> 20;
}

void report(const FrameProfile& profile, size_t costliest, Json& answer) {
    const FrameFigures figures = summarise(profile.costs(), costliest);
    if (figures.frames == 0) fail("no frame has run");
    answer["frames"] = figures.frames;
    answer["medianMs"] = rounded(figures.medianMs);
    answer["p99Ms"] = rounded(figures.p99Ms);
    answer["worstMs"] = rounded(figures.worstMs);
    answer["p99ClockMs"] = rounded(figures.p99ClockMs);
    answer["worstClockMs"] = rounded(figures.worstClockMs);
    answer["p99PlayerClockMs"] = rounded(figures.p99PlayerClockMs);
    answer["worstPlayerClockMs"] = rounded(figures.worstPlayerClockMs);
    answer["longestFrame"] = figures.longestFrame;
    answer["mostDrawCalls"] = figures.mostDrawCalls;
    answer["medianPixels"] = std::lround(figures.medianPixels);
    answer["mostPixels"] = std::lround(figures.mostPixels);
    answer["medianScreens"] = rounded(figures.medianScreens);
    answer["mostScreens"] = rounded(figures.mostScreens);
    // Where the costliest frames' time went: painting, and the steps of the logic that took a tenth of a millisecond
    // or more.
    for (const auto& [frame, ms, clockMs, steps] : figures.costliest) {
        Json costly{{"frame", frame},
                    {"ms", rounded(ms)},
                    {"clockMs", rounded(clockMs)},
                    {"waitedMs", rounded(steps.waitedMs)},
                    {"paintMs", rounded(steps.paintMs)},
                    {"diskWrites", steps.diskWrites}};
        for (size_t i = 0; i < FrameSteps::most && steps.names[i]; ++i) {
            if (steps.ms[i] >= 0.1) costly["steps"][steps.names[i]] = rounded(steps.ms[i]);
        }
        answer["costliest"].push_back(costly);
    }
}

std::unique_ptr<FrameProfile> running;

// What painting the frame as it stands costs, painted again and again: the same work each time, so that the fastest
// of many shows it without the other work of a busy machine. Painted cold, each time after as much other memory has
// been read and written as the caches hold several times over, as the logic of a busy frame leaves them.
void reportPainting(int times, bool cold, Json& answer) {
    if (times < 1) fail("paint the frame at least once");
    std::vector<double> costs;
    std::vector<std::uint64_t> other(cold ? (64 << 20) / sizeof(std::uint64_t) : 0);
    for (int i = 0; i < times; ++i) {
        for (std::uint64_t& word : other) word += std::uint64_t(i);
        // Written for certain: the compiler may not leave out what it cannot see unread.
        asm volatile("" : : "r"(other.data()) : "memory");
        const auto began = std::chrono::steady_clock::now();
        paintFrame();
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - began).count());
    }
    std::ranges::sort(costs);
    answer["fastestUs"] = rounded(costs.front());
    answer["medianUs"] = rounded(costs[costs.size() / 2]);
}

// Where the frame as it stands fills its pixels: the objects that fill most, each with what its graphics filled.
void reportFill(size_t shown, Json& answer) {
    std::vector<GraphicFill> fills;
    const DrawList& list = paintFrame(&fills);
    std::map<std::string, double> byObject;
    for (const auto& [graphic, pixels] : fills) byObject[graphic->object().path()] += pixels;
    std::vector<std::pair<std::string, double>> largest(byObject.begin(), byObject.end());
    std::ranges::sort(largest, std::greater{}, &std::pair<std::string, double>::second);
    largest.resize(std::min(largest.size(), shown));
    const double filled = filledPixelsOfFrame();
    answer["pixels"] = std::lround(filled);
    answer["screens"] = rounded(filled / (list.screenSize.x * list.screenSize.y));
    for (const auto& [path, pixels] : largest)
        answer["largest"].push_back({{"path", path}, {"pixels", std::lround(pixels)}});
}

// Every stroke of the frame as it stands, each soft one drawn directly, into a file of one JSON object a line: first
// the screen's size, the atlas pages' files and the pixels filled, then each stroke in the order of drawing with its
// object's path, how it blends, whether painting found it soft or it lies in a still run, and its polygons on the
// screen, each as its texture and then x, y, texel x, texel y and alpha (of 255) for each corner. bench/fill_floor
// reads it.
void writeStrokes(const std::string& file, Json& answer) {
    std::vector<DrawnStroke> strokes;
    const DrawList& list = paintStrokes(strokes);
    const double filled = filledPixelsOfFrame();
    std::ofstream out(file);
    if (!out) fail("cannot write {}", file);
    Json head{{"screen", {list.screenSize.x, list.screenSize.y}}, {"pixels", std::lround(filled)}};
    for (int page = 0; page < atlas::pageCount(); ++page) head["pages"].push_back(atlas::pageFile(page).string());
    out << head.dump() << '\n';
    for (const auto& [graphic, additive, soft, still, polygons] : strokes) {
        Json stroke{{"path", graphic->object().path()}, {"additive", additive}, {"soft", soft}, {"still", still}};
        Json& shapes = stroke["polygons"] = Json::array();
        for (const auto& [texture, corners] : polygons) {
            Json shape{texture};
            for (const DrawList::Vertex& corner : corners) {
                for (const float value : {corner.position.x, corner.position.y, corner.texel.x, corner.texel.y})
                    shape.push_back(std::round(value * 100) / 100);
                shape.push_back(corner.a);
            }
            shapes.push_back(std::move(shape));
        }
        out << stroke.dump() << '\n';
    }
    answer["strokes"] = strokes.size();
    answer["pixels"] = std::lround(filled);
}

void profile(const Arguments& arguments, Json& answer) {
    if (arguments.word(0) == "start") {
        running = std::make_unique<FrameProfile>();
    } else if (arguments.word(0) == "stop" && running) {
        report(*std::exchange(running, nullptr), arguments.count() > 1 ? size_t(std::max(arguments.integer(1), 0)) : 10,
               answer);
    } else if (arguments.word(0) == "fill") {
        reportFill(arguments.count() > 1 ? size_t(std::max(arguments.integer(1), 1)) : 25, answer);
    } else if (arguments.word(0) == "strokes" && arguments.count() > 1) {
        writeStrokes(arguments.word(1), answer);
    } else if (arguments.word(0) == "paint") {
        reportPainting(arguments.count() > 1 ? arguments.integer(1) : 200,
                       arguments.count() > 2 && arguments.word(2) == "cold", answer);
    } else {
        fail("a profile is started, and then stopped, or tells where the frame fills its pixels or writes its strokes");
    }
}

void usage(const Arguments&, Json& answer) {
    answer["cpuMs"] = std::lround(cpuMilliseconds());
    answer["playedSeconds"] = std::lround(Time::now(Clock::Real));
    answer["residentMB"] = residentMegabytes();
    // What is allocated now, without what the allocator keeps for later.
    answer["heapMB"] = rounded(static_cast<double>(engine::allocatedBytes()) / (1 << 20));
    answer["objects"] = Object::count();
    // The letters made so far, the rows of the glyph atlas that they take, and how often it filled and was cleared.
    const engine::GlyphAtlas& letters = engine::GlyphAtlas::instance();
    answer["letters"] = letters.count();
    answer["letterRows"] = letters.rowsUsed();
    answer["letterClears"] = letters.clears();
}

const Commands commands{{"profile", profile}, {"usage", usage}};

}  // namespace
}  // namespace puffmere::driver
