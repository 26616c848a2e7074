// Real web requests through libcurl, polled once a frame. Certificates are checked and redirects are not followed.
#pragma once

#include <memory>

#include "platform/http.h"

namespace puffmere {

std::unique_ptr<Http> makeCurlHttp();

// Frames without a display's pace take no time in which an answer would come: with this on, each one begins by
// waiting until every request in flight has its answer (or its own time-out), so that a run meets the same frames
// against a server on the network as against the embedded cloud, however quick the server is. Off by default, since
// a server that is itself served between frames would then never answer.
void awaitAnswersInUnpacedFrames(bool await);

}  // namespace puffmere
