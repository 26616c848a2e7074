// A web that holds only the pages put into it, for tests and the driver.
#pragma once

#include <map>

#include "platform/http.h"
#include "platform/port.h"
#include "platform/stand_in.h"

namespace puffmere {

class LocalHttp : public Http, public StandIn {
public:
    // Bodies by URL. Any other URL is not found.
    std::map<std::string, std::string> pages;
    std::vector<HttpRequest> requests;

    void send(HttpRequest request, Done done) override;
};

using HttpPort = Port<Http, LocalHttp>;

}  // namespace puffmere
