// The scores that earn one, two and three stars, for rating results that arrive without their stars.
#pragma once

#include <map>
#include <optional>

namespace engine {
class Random;
}

namespace pugi {
class xml_document;
}

namespace puffmere {

class StarThresholds {
public:
    // Both tables hold rows like <Level id="7">1000,2500,4000</Level>. The built-in one is read at first use.
    void setBuiltIn(const pugi::xml_document& table);
    void setDownloaded(const pugi::xml_document& table);

    // Any score earns one star; more need a score above their threshold.
    int CalculateRatings(int level, int score) const;
    // A plausible score for a won level whose real one is lost; 0 without thresholds.
    int Reset_Server_Score(int level) const;
    // The same from another generator, for what happens beside a level that may be in play.
    int Reset_Server_Score(int level, engine::Random& random) const;

private:
    struct Row {
        int twoStars;
        int threeStars;
    };
    using Table = std::map<int, Row>;

    static Table read(const pugi::xml_document& table);
    std::optional<Row> find(int level) const;

    mutable std::optional<Table> builtIn_;
    Table downloaded_;
};

}  // namespace puffmere
