// The testers' panel on a level tournament's map, in creator builds only: another band and slot for the run, so that
// the documents of any slot of the table can be played.
#include "core/game_editor.h"
#include "core/panel.h"
#include "engine/render/text.h"
#include "engine/ui/text_field.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"

namespace puffmere {
namespace {

using level_tournament::debugOverride;

constexpr float messageTime = 1.5f;

// The words shift between the fields and the table: Txt_Slot takes a band's seqId and sets
// currentSlotId, while Txt_Part takes a slotId within a band and sets currentPartId.
class LevelEvent_DisplayHandler : public Panel {
    void onEnable() override {
        // In other builds the panel switches itself off as soon as it is enabled.
        if (!GameEditor::withCreator) return object().setActive(false);
        setShown("SlotPart_isActive", !levelTournament().CurrentTournamentDetails.empty());
        setShown("txtvalidtext", false);
    }

    void onCreate() override {
        listen(LevelTournamentManager::OnTournamentStartEvent, [this](TournamentTypes type, bool started) {
            // A start counts only for a type that has levels; an end hides the part whatever the
            // type.
            if (started && levelsOf(type) == 0) return;
            setShown("SlotPart_isActive", started);
        });
        // The limits are worked out at each end of editing, so they follow the table as it is
        // then.
        listen(part<TextField>("Txt_Slot").ended, [this](const std::string&) { ValidValueFor("Txt_Slot", maxSlot()); });
        listen(part<TextField>("Txt_Part").ended, [this](const std::string&) { ValidValueFor("Txt_Part", maxPart()); });
        onPress("btn-ok", [this] { OnOKButtonPressed(); }, {.delay = 0});
    }

    // With no bands in the table the limit is 0.
    static int maxSlot() {
        int highest = 0;
        for (const TournamentLevelSlots& band : TournamentManager::Instance().TournamentLevelSlotDetails.lstAllSlots)
            highest = std::max(highest, band.seqId);
        return highest;
    }

    // Only slots of the band with the highest seqId count: if that band has slotIds 1 to 4, the
    // limit is 4.
    static int maxPart() {
        int highest = 0;
        for (const TournamentLevelSlots& band : TournamentManager::Instance().TournamentLevelSlotDetails.lstAllSlots)
            if (band.seqId == maxSlot())
                for (const LevelSlotsDetails& slot : band.lstSlotDetails) highest = std::max(highest, slot.slotId);
        return highest;
    }

    void ValidValueFor(std::string_view field, int limit) const {
        TextField& input = part<TextField>(field);
        // Text that debugOverride does not accept is replaced in the field by 0.
        if (!debugOverride(input.value(), limit)) input.setValue("0");
    }

    void OnOKButtonPressed() {
        const std::optional<int> slot = debugOverride(part<TextField>("Txt_Slot").value(), maxSlot());
        // Needs this->, since the local variable of the same name already hides the method here.
        const std::optional<int> part = debugOverride(this->part<TextField>("Txt_Part").value(), maxPart());
        // Both values or neither: one bad field leaves the current slot and part as they were.
        if (slot && part) {
            levelTournament().currentSlotId = *slot;
            levelTournament().currentPartId = *part;
        }
        Object& message = this->part("txtvalidtext");
        message.get<Text>().setText(slot && part ? "YOUR VALUE IS SET" : "ENTER A VALID VALUE ");
        message.show();
        afterReal(messageTime, [this] { setShown("txtvalidtext", false); }, "MsgDisable");
    }
};
REGISTER_COMPONENT(LevelEvent_DisplayHandler);

}  // namespace
}  // namespace puffmere
