// What the game costs while a script plays it. Times are CPU time, so other work on the machine hardly shows.
#include <malloc.h>
#include <unistd.h>

#include <ctime>
#include <fstream>

#include "drive/commands.h"
#include "engine/render/frame.h"

namespace puffmere::driver {
namespace {

double cpuMilliseconds() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

double rounded(double value) { return std::round(value * 100) / 100; }

long residentMegabytes() {
    long size = 0, pages = 0;
    std::ifstream("/proc/self/statm") >> size >> pages;
    return pages * sysconf(_SC_PAGESIZE) >> 20;
}

// Paints every frame's draw list, as the window does, and times it together with the frame's logic.
class FrameProfile : public Tracked {
public:
    FrameProfile() {
        Application::frameBegan.subscribe(this, [this] { began_ = cpuMilliseconds(); });
        Application::frameEnded.subscribe(this, [this] {
            mostDrawCalls_ = std::max(mostDrawCalls_, paintFrame().batches.size());
            costs_.push_back(cpuMilliseconds() - began_);
        });
    }

    void report(Json& answer) {
        if (costs_.empty()) fail("no frame has run");
        std::ranges::sort(costs_);
        answer["frames"] = costs_.size();
        answer["medianMs"] = rounded(costs_[costs_.size() / 2]);
        answer["p99Ms"] = rounded(costs_[costs_.size() * 99 / 100]);
        answer["worstMs"] = rounded(costs_.back());
        answer["mostDrawCalls"] = mostDrawCalls_;
    }

private:
    double began_ = 0;
    std::vector<double> costs_;
    size_t mostDrawCalls_ = 0;
};

std::unique_ptr<FrameProfile> running;

void profile(const Arguments& arguments, Json& answer) {
    if (arguments.word(0) == "start") {
        running = std::make_unique<FrameProfile>();
    } else if (arguments.word(0) == "stop" && running) {
        std::exchange(running, nullptr)->report(answer);
    } else {
        fail("a profile is started, and then stopped");
    }
}

void usage(const Arguments&, Json& answer) {
    answer["cpuMs"] = std::lround(cpuMilliseconds());
    answer["playedSeconds"] = std::lround(Time::now(Clock::Real));
    answer["residentMB"] = residentMegabytes();
    // What is allocated now, without what the allocator keeps for later.
    answer["heapMB"] = rounded(static_cast<double>(mallinfo2().uordblks) / (1 << 20));
    answer["objects"] = Object::count();
}

const Commands commands{{"profile", profile}, {"usage", usage}};

}  // namespace
}  // namespace puffmere::driver
