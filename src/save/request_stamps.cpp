/*
 * Holds the stamps in a vector that load fills and each change writes back whole. A request is its
 * three strings together, and lookups take the first stamp that matches all of them.
 */
#include "save/request_stamps.h"

#include <algorithm>
#include <pugixml.hpp>

#include "prelude/parse.h"

namespace puffmere {

RequestStamps::RequestStamps() : file_("FacebookData.dat", "Xmls/Data_xml/FacebookData") {}

void RequestStamps::load() {
    const SavedFile::Contents contents = file_.load();
    stamps_.clear();
    for (const pugi::xml_node element : contents.document->document_element().children("FBReqData")) {
        const auto text = [element](const char* name) { return element.attribute(name).value(); };
        // A time that does not parse becomes 0, the same answer as for a request never sent.
        stamps_.push_back({{text("MeId"), text("FbId"), text("Data")}, parseDouble(text("TimeStamp")).value_or(0)});
    }
    if (contents.seeded()) save();
}

double RequestStamps::Get_RequestTimeStamp(const SocialRequest& request) const {
    const auto stamp = std::ranges::find(stamps_, request, &Stamp::request);
    return stamp == stamps_.end() ? 0 : stamp->time;
}

// Adds without looking for an earlier stamp. Since lookups take the first, a repeated request
// needs Remove_FBAppRequestNode before this: stamps of 100 and then 200 would still read as 100.
void RequestStamps::Insert_FBAppRequestNode(const SocialRequest& request, double timeStamp) {
    stamps_.push_back({request, timeStamp});
    save();
}

void RequestStamps::Remove_FBAppRequestNode(const SocialRequest& request) {
    const auto stamp = std::ranges::find(stamps_, request, &Stamp::request);
    // Nothing has changed, so the file is not written.
    if (stamp == stamps_.end()) return;
    stamps_.erase(stamp);
    save();
}

bool RequestStamps::save() const {
    pugi::xml_document document;
    pugi::xml_node root = document.append_child("Resources");
    for (const auto& [request, time] : stamps_) {
        pugi::xml_node element = root.append_child("FBReqData");
        element.append_attribute("MeId") = request.MeId.c_str();
        element.append_attribute("FbId") = request.FbId.c_str();
        element.append_attribute("Data") = request.Data.c_str();
        element.append_attribute("TimeStamp") = time;
    }
    return file_.save(document);
}

}  // namespace puffmere
