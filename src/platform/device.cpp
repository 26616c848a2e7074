/*
 * Decides which links may be opened and builds links to data folder pages, both from one encoded
 * folder prefix that must match exactly.
 */
#include "platform/device.h"

#include "engine/core/paths.h"
#include "platform/http.h"
#include "platform/local_device.h"

namespace puffmere {

Device& device() { return DevicePort::get(); }

namespace {

std::string dataFolderLink() {
    std::string link = "file://";
    for (const auto& part : engine::dataFolder().lexically_normal().relative_path())
        link += "/" + percentEncode(part.string());
    // The closing slash keeps a sibling folder such as data-cloud from matching.
    return link + "/";
}

bool isDataFolderPage(std::string_view url) {
    const std::string folder = dataFolderLink();
    if (!url.starts_with(folder)) return false;
    // Without a '#', npos less the folder's length still exceeds what remains, so substr takes it
    // all.
    const std::string_view page = url.substr(folder.size(), url.find('#') - folder.size());
    // Barring % stops %2F from standing in for a slash, so page names that need encoding are
    // refused too.
    return page.ends_with(".html") && page.find_first_of("/%") == std::string_view::npos;
}

}  // namespace

bool isOpenableLink(std::string_view url) {
    return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:") ||
           isDataFolderPage(url);
}

std::string dataFolderPageLink(std::string_view page, std::string_view fragment) {
    return dataFolderLink() + percentEncode(page) + std::string(fragment);
}

}  // namespace puffmere
