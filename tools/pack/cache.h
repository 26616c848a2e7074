// Rendered things, kept outside the build tree under a hash of what they were made from.
#pragma once

#include "pack/host.h"

namespace pack {

std::string hashOf(std::string_view bytes);

class Cache {
public:
    explicit Cache(fs::path folder) : folder_(std::move(folder)) {}
    static Cache ofUser();

    // The file or folder for `recipe`, which must hold all that the result depends on. If it is missing, `make` writes
    // it at the path it is given. It appears by a rename, so concurrent builds never see half of one.
    fs::path get(std::string_view recipe, std::string_view extension,
                 const std::function<void(const fs::path&)>& make) const;

    // A file with these contents.
    fs::path store(std::string_view bytes) const;

private:
    fs::path folder_;
};

}  // namespace pack
