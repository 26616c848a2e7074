// Real web requests through libcurl, polled once a frame. Certificates are checked and redirects are not followed.
#pragma once

#include <memory>

#include "platform/http.h"

namespace puffmere {

std::unique_ptr<Http> makeCurlHttp();

}  // namespace puffmere
