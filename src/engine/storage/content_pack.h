// A named, read-only set of assets that ships with the program: a folder under packs/ in the content folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class ContentPack {
public:
    // Nothing when no such pack is installed.
    static std::optional<ContentPack> open(std::string_view name);

    std::string name() const;
    bool contains(std::string_view asset) const;
    // Assets are named with their extension. A name that would lead out of the pack finds nothing.
    std::optional<std::string> read(std::string_view asset) const;

private:
    explicit ContentPack(std::filesystem::path folder) : folder_(std::move(folder)) {}

    std::filesystem::path folder_;
};

}  // namespace engine
