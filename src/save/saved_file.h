// One enciphered XML file in the data folder, with the built-in seed that stands in for it when it is missing or
// cannot be read.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
}

namespace puffmere {

class SavedFile {
public:
    enum class Found { Intact, Missing, Damaged };

    struct Contents {
        // Never null: the seed unless the file was found intact.
        std::unique_ptr<pugi::xml_document> document;
        Found found;
    };

    SavedFile(std::string name, std::string seedResource);

    // A damaged file is moved aside. Nothing is written: the owner saves once it has made sense of the contents.
    Contents load();
    std::unique_ptr<pugi::xml_document> seed() const;

    // A failure is logged. The owner's memory stays the master copy, so its next save makes up for it.
    bool save(std::string_view xml) const;
    bool save(const pugi::xml_document& document) const;

private:
    std::string name_;
    std::string seedResource_;
    // False when a damaged file could not be moved out of the way.
    bool mayReplace_ = true;
};

// A missing seed means a broken installation, and throws.
std::unique_ptr<pugi::xml_document> loadSeed(const std::string& resource);

}  // namespace puffmere
