/*
 * Chooses the document that a level is played from and loads its text, leaving the reading of it
 * to ChosenLevel::parse. A running tournament has its own path; selectProperXML divides the rest
 * between creator, theme and regular levels. The game's own paths ask for a substitute first and
 * then go through their sources until one has a text. An empty text therefore means "try the next
 * one", and only parse turns it into an error.
 */
#include "board/setup/document_choice.h"

#include <charconv>

#include <fmt/format.h>

#include "board/online_play.h"
#include "board/setup/creator_levels.h"
#include "core/constants.h"
#include "core/data_encryptor.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "core/xml_parser.h"
#include "engine/core/log.h"
#include "level/level_pack.h"
#include "level/level_parser.h"
#include "level/level_variant.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

constexpr int lastLevelOfThemeGrade1 = 35;
constexpr int lastLevelOfThemeGrade2 = 105;

struct Substitute {
    LevelTrack track = LevelTrack::Normal;
    int level = 0;
    std::string fileName;
    std::string text;
    // Named as one of the game's own documents, it stands for that one wherever the game looks for it. Otherwise it
    // stands for whichever document the game chooses for its level.
    bool isNamed = false;
};

// There is at most one at a time; handing in another replaces it.
std::optional<Substitute> substitute;
const StartsOver substituteStartsOver{[] { substitute.reset(); }};

std::string levelName(int level, std::string_view suffix) { return fmt::format("Level-{}{}", level, suffix); }

// Track and level must both match, so a substitute for normal level 12 leaves theme level 12
// alone. The caller supplies the level type, since a substitute has none of its own.
std::optional<ChosenLevel> substituteFor(LevelTrack track, int level, std::string levelType) {
    if (!substitute || substitute->isNamed || substitute->track != track || substitute->level != level)
        return std::nullopt;
    return ChosenLevel{substitute->fileName, substitute->text, std::move(levelType)};
}

// The counterpart of substituteFor for named documents. Only the full file name counts here,
// whatever the track or level it was handed in for.
std::optional<std::string> substituteNamed(std::string_view fileName) {
    if (!substitute || !substitute->isNamed || substitute->fileName != fileName) return std::nullopt;
    return substitute->text;
}

std::string variantName(LevelVariant variant) {
    if (variant == LevelVariant::Alternate) return "Alternate";
    return variant == LevelVariant::Special ? "Special" : "Regular";
}

ChosenLevel fromPack(const std::string& name, std::string levelType) {
    std::optional<std::string> text = substituteNamed(name + ".xml");
    return {name + ".xml", text ? std::move(text) : LoadNormalLevel(name), std::move(levelType)};
}

enum class Download { ChangedLevel, RuntimeEpisode };

// A file that does not decipher into XML, or that the level reader refuses, counts as absent: the level is then played
// from the pack's document rather than not at all.
ChosenLevel fromDownload(Download folder, LevelVariant variant, std::string levelType) {
    const std::string fileName = levelName(session().LevelNo, suffixOf(variant)) + ".xml";
    // Within the pack a document of the game's name stands for the pack's own, beyond it for the download.
    if (std::optional<std::string> text = substituteNamed(fileName); text && folder == Download::RuntimeEpisode)
        return {fileName, std::move(text), std::move(levelType)};
    // The file is looked up by the encrypted form of its name, while the plain name stays in the
    // result and in the log.
    const XmlDocument document =
        XMLParser::ParseXML(DataEncryptor::GetEncryptedString(fileName), FileLocation::PersistantResource, true,
                            folder == Download::RuntimeEpisode);
    std::optional<std::string> text = document ? XMLParser::toText(*document) : std::nullopt;
    if (text) {
        // Checked here because falling back is still possible; a bad text that got as far as parse
        // would end the level.
        if (const std::optional<std::string> problem = levelProblem(*text, fileName)) {
            engine::logWarning("the downloaded {} is not played: {}", fileName, *problem);
            text.reset();
        }
    }
    return {fileName, std::move(text), std::move(levelType)};
}

// The type records the source as well as the variant, for example Server_Alternate.
ChosenLevel changedLevel(LevelVariant variant) {
    return fromDownload(Download::ChangedLevel, variant, "Server_" + variantName(variant));
}

// Alternate has no type of its own here and is reported as Runtime_Regular.
ChosenLevel runtimeLevel(LevelVariant variant) {
    return fromDownload(Download::RuntimeEpisode, variant,
                        variant == LevelVariant::Special ? "Runtime_Special" : "Runtime_Regular");
}

// A changed document wins over both other sources. Up to InGameLevels the pack's answer is final
// for this variant, even if empty, while a later level gets a second try with the regular
// download.
ChosenLevel CheckAndLoadLevelFromLevelType(LevelVariant variant) {
    if (ChosenLevel changed = changedLevel(variant); changed.text) return changed;
    if (session().LevelNo <= Constants::InGameLevels)
        return fromPack(levelName(session().LevelNo, suffixOf(variant)), variantName(variant));

    ChosenLevel downloaded = runtimeLevel(variant);
    return downloaded.text ? downloaded : runtimeLevel(LevelVariant::Regular);
}

ChosenLevel regularLevel(const LevelData* record) {
    if (std::optional<ChosenLevel> chosen = substituteFor(LevelTrack::Normal, session().LevelNo, "Regular"))
        return *chosen;
    // The server sends a special document to replace a level for good, however the player is doing.
    if (ChosenLevel replacement = changedLevel(LevelVariant::Special); replacement.text) return replacement;

    // Only a player with a record and no win can get another variant. The null check also guards
    // the reading of LevelRetry, which happens only when neverWon is true.
    const bool neverWon = record && !record->wonByPlayer();
    const LevelVariant levelTypeToLoad =
        neverWon ? DoLoadAlternate(session().LevelNo, record->LevelRetry) : LevelVariant::Regular;
    ChosenLevel chosen = CheckAndLoadLevelFromLevelType(levelTypeToLoad);
    // A variant need not exist for every level. If Alternate is picked for a level within the
    // pack, the order is changed Alternate, pack Alternate, changed Regular, pack Regular.
    return chosen.text ? chosen : CheckAndLoadLevelFromLevelType(LevelVariant::Regular);
}

// The further the player has come, the harder the grade, as far as the pack has one.
ChosenLevel themeLevel() {
    if (std::optional<ChosenLevel> chosen =
            substituteFor(LevelTrack::Special, session().CurrentSpecialLevelNo, "Regular"))
        return *chosen;
    const int reached = profile().LastUnlockedLevel;
    // The limits belong to the lower grade: 105 starts at grade 2 and 106 at grade 3. Each grade
    // without a document leads to the next one down, and grade 1 is returned even without a text,
    // which ends the loop.
    for (int grade = reached > lastLevelOfThemeGrade2 ? 3 : reached > lastLevelOfThemeGrade1 ? 2 : 1;; --grade) {
        ChosenLevel chosen =
            fromPack(levelName(session().CurrentSpecialLevelNo, fmt::format("_THM_{}", grade)), "Regular");
        if (chosen.text || grade == 1) return chosen;
    }
}

ChosenLevel tournamentLevel(std::string_view tournament) {
    if (std::optional<ChosenLevel> chosen = substituteFor(LevelTrack::Event, session().CurrentEventLevelNo, ""))
        return *chosen;
    const OnlinePlay& run = onlinePlay();
    // The file is named after the drawn level, while a substitute is matched by the event's own
    // number. If 7 is drawn in Level_5 with part 2 and slot 3, the name is Level-7_5-p2-s3; other
    // tournaments have 10 in place of the 5.
    const int level = run.drawnLevel(session().CurrentEventLevelNo);
    const std::string name =
        levelName(level, fmt::format("_{}-p{}-s{}", tournament == "Level_5" ? 5 : 10, run.partId(), run.slotId()));

    // Repeat mode prefers the -upper document, but a missing one must not stop the run, so the
    // plain name follows.
    if (run.isRepeatMode()) {
        if (ChosenLevel harder = fromPack(name + "-upper", ""); harder.text) return harder;
    }
    return fromPack(name, "");
}

}  // namespace

LevelDocument ChosenLevel::parse() const {
    if (!text) throw LevelError(fileName + ": there is no such level");
    return parseLevel(*text, fileName);
}

ChosenLevel chooseLevelDocument() {
    const std::string tournament = GetCurrentRunningSpecialTheme();
    return tournament.empty() ? selectProperXML() : tournamentLevel(tournament);
}

ChosenLevel selectProperXML() {
    if (GameEditor::withCreator) {
        // A document handed in for the level stands for the editor's, as it stands for the game's own choice.
        if (std::optional<ChosenLevel> chosen = substituteFor(currentLevelTrack(), session().levelName, ""))
            return *chosen;
        return creatorLevel();
    }
    if (session().isSpecialEpisodeOpen) return themeLevel();

    LevelData* record = gameData().levels.getlevelNode(session().LevelNo);
    ChosenLevel chosen = regularLevel(record);
    // The type is kept only for a level that has a text, so a failed choice leaves the earlier
    // type in the record. Creator and theme levels return before this and do not touch it.
    if (record && chosen.text) record->LevelType = chosen.LevelType;
    return chosen;
}

// After the digits there must be an underscore or the .xml ending itself: Level-12.xml and
// Level-12_1.xml both give 12, while Level-.xml and Level-12b.xml give nothing.
std::optional<int> levelNamedBy(std::string_view fileName) {
    // Skips the six characters of the prefix; the minimum keeps substr from throwing on a shorter
    // name.
    const std::string_view numbered = fileName.substr(std::min(fileName.size(), size_t{6}));
    const size_t digits = numbered.find_first_not_of("0123456789");
    const bool isNamed = fileName.starts_with("Level-") && fileName.ends_with(".xml") && digits > 0 &&
                         digits != numbered.npos && (numbered[digits] == '_' || numbered.substr(digits) == ".xml");
    int level = 0;
    // Digits that do not fit an int make from_chars fail, and the name then counts as not named.
    if (!isNamed || std::from_chars(numbered.data(), numbered.data() + digits, level).ec != std::errc()) return {};
    return level;
}

void substituteLevelDocument(int level, std::string fileName, std::string text) {
    // Has to be worked out before fileName is moved away below. It decides whether the substitute
    // is found by file name or by track and level.
    const bool isNamed = levelNamedBy(fileName).has_value();
    substitute = {currentLevelTrack(), level, std::move(fileName), std::move(text), isNamed};
}

void clearLevelSubstitute() { substitute.reset(); }

}  // namespace puffmere
