/*
 * Reads the document of the level about to be played and shows its demands in the objective box.
 * ReadLevel reduces the document to a boss mode and a list of icons with counts, and showPreview
 * turns that into visible containers. The session's track and level number decide which document
 * is read and how its icons look.
 */
#include "screens/boost/objective_preview.h"

#include "board/setup/document_choice.h"
#include "core/constants.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "level/level_document.h"
#include "level/level_error.h"
#include "level/objective_targets.h"
#include "screens/objective_row.h"

namespace puffmere {
namespace {

LevelPreview previewOf(const LevelDocument& document) {
    const IconStyle style{.specialEpisode = session().isSpecialEpisodeOpen, .evenLevel = session().LevelNo % 2 == 0};
    LevelPreview preview{.boss = document.boss.mode, .objectives = {}};
    const PreviewOf kind = currentLevelTrack() == LevelTrack::Event ? PreviewOf::EventLevel : PreviewOf::Level;
    for (const ObjectiveTarget& target : previewTargets(document, kind))
        preview.objectives.push_back({std::string(objectiveIcon(target, style)), target.count});
    return preview;
}

}  // namespace

std::optional<LevelPreview> ReadLevel() {
    try {
        return previewOf(chooseLevelDocument().parse());
    } catch (const LevelError& error) {
        // Only a LevelError is turned into an empty result; any other exception passes on to the
        // caller.
        logWarning("no preview of the level: {}", error.what());
        return std::nullopt;
    }
}

// Each container is switched on or off every time, so a box can be reused for another level. An
// empty list also clears the objectives shown before.
void showPreview(const Object& ObjectiveBox, const LevelPreview& preview) {
    ObjectiveBox.child("Boss1Container").setActive(preview.boss == BossMode::First);
    ObjectiveBox.child("Boss2Container").setActive(preview.boss == BossMode::Second);
    ObjectiveBox.child("ScoreContainer").setActive(preview.boss == BossMode::None && preview.objectives.empty());
    SetObjectives(ObjectiveBox.child("ObjectiveContainer"), preview.objectives);
}

}  // namespace puffmere
