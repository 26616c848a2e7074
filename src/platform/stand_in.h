// The base of a local stand-in for a service on the network. Like the real one it never answers inside the call,
// and it fails while the device is offline or when it is told to.
#pragma once

#include "engine/core/run_state.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/ref.h"

namespace puffmere {

class StandIn : public engine::Tracked {
public:
    StandIn();
    ~StandIn() override;
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    // Requests made while this is set fail.
    bool failing = false;
    // Real seconds until an answer; 0 is the next frame.
    float latency = 0;

    int requestCount() const { return requestCount_; }
    // Over all stand-ins: 0 shows that nothing outside has been contacted.
    static int totalRequestCount() { return totalRequestCount_; }

protected:
    // Counts a request that gets no answer, and says whether it got through.
    bool request();
    // Counts a request and answers it in a later frame, whatever the time scale.
    void answer(std::function<void(bool succeeded)> reply);
    // For what the service does of its own accord, such as ending a video.
    void later(float realSeconds, std::function<void()> call);
    // Carries out the calls that fell due in this frame, in the order in which they were made: by default one after
    // another, each on its own.
    virtual void carryOut(std::vector<std::function<void()>> due);
    // One call, whose exception is reported rather than let out into the frame.
    static void run(const std::function<void()>& call);
    // Carries out at once what has fallen due, what this frame asked too: for a stand-in that carries out a frame's
    // requests as it ends, so as to answer them as the next one begins, when they would be carried out otherwise.
    void carryOutDueNow() { deliver(true); }

private:
    struct Pending {
        double due;
        std::int64_t frame;
        std::function<void()> call;
    };

    void deliver(bool thisFrameToo = false);
    // Every stand-in's answers that are due, in the order in which the stand-ins were made.
    static void deliverAll();

    std::vector<Pending> pending_;
    int requestCount_ = 0;
    static inline int totalRequestCount_ = 0;
    static inline const engine::StartsOver startsOver_{[] { totalRequestCount_ = 0; }, engine::Reach::Process};
};

}  // namespace puffmere
