/*
 * Answers from the stored pages: 200 for an exact URL, otherwise 404, or status 0 when unreached.
 */
#include "platform/local_http.h"

namespace puffmere {

void LocalHttp::send(HttpRequest request, Done done) {
    // The URL is copied because the request is moved away below.
    answer([this, url = request.url, done = std::move(done)](bool reached) {
        if (!reached) return done({.error = "no connection"});
        const auto page = pages.find(url);
        done(page == pages.end() ? HttpResponse{404} : HttpResponse{200, page->second});
    });
    requests.push_back(std::move(request));
}

}  // namespace puffmere
