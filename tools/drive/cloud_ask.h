// Asking the cloud in use from a command, and waiting for its answer.
#pragma once

#include <chrono>
#include <optional>
#include <thread>

#include "drive/commands.h"
#include "platform/cloud_error.h"

namespace puffmere::driver {

// Runs frames until the cloud has answered: a frame or two for the embedded cloud, real time for a remote one.
template <class Result, class Send>
Result ask(Send send, bool errorFails = true) {
    std::optional<Result> result;
    send([&](Result answer) { result = std::move(answer); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    for (int frame = 0; !result; ++frame) {
        if (std::chrono::steady_clock::now() > deadline) fail("the cloud did not answer within a minute");
        Application::step();
        if (frame > 10 && !result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (errorFails && result->error)
        fail("the cloud refused: {} {}", faultName(result->error.fault), result->error.message);
    return std::move(*result);
}

}  // namespace puffmere::driver
