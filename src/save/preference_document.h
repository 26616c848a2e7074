// A document kept as plain XML text in the preference store, for a platform without a file area.
// The desktop game uses the saved files instead.
#pragma once

#include "core/xml_parser.h"

namespace puffmere {

enum class PreferenceDocument { LevelData, PurchaseDetails, Achievements, GameData, FacebookData };

// The stored document; the seed, which is then stored, when there is none that parses.
XmlDocument ConnectXml(PreferenceDocument which);
bool CommitXml(PreferenceDocument which, const pugi::xml_document& document);

}  // namespace puffmere
