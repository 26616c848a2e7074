#include "online_screens/tournaments/leaderboard_rows.h"

#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "engine/ui/scroll_view.h"
#include "locale/locale_manager.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

// Of one step of the climb.
constexpr float stepTime = 0.2f;
constexpr int lastBoxedRank = 10;
constexpr int topRanks = 3;

// Cut by characters, not bytes.
std::string firstCharacters(std::string_view text, int count) {
    if (count <= 0) return std::string(text);
    size_t at = 0;
    for (int taken = 0; at < text.size() && taken < count; ++taken) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return std::string(text.substr(0, at));
}

}  // namespace

REGISTER_COMPONENT(LeaderboardRows);

void LeaderboardRows::configure(const Markup& markup) { markup.read("row", rowTemplate_); }

void LeaderboardRows::onCreate() {
    listen(view().scrolled, [this] { checkPinned(); });
    if (Object* row = pinned()) row->parent()->hide();
}

engine::ScrollView& LeaderboardRows::view() const { return object().get<engine::ScrollView>("View"); }
Object& LeaderboardRows::content() const { return view().content(); }

Object* LeaderboardRows::pinned() const {
    const Ref<Object> bottom = object().find("BottomPanel/PlayerDetails");
    return bottom ? bottom.get() : nullptr;
}

void LeaderboardRows::showBadge(Object& row, int rank) {
    for (int badge = 1; badge <= 4; ++badge) row.child(fmt::format("badge-{}", badge)).hide();
    Object& badge = row.child(fmt::format("badge-{}", std::clamp(rank, 1, 4)));
    badge.show();
    badge.get<Text>("txt-badge").setText(rank);
}

void LeaderboardRows::showRank(Object& row, int rank) {
    showBadge(row, rank);
    Object& box = row.child("img-frame");
    box.setActive(rank >= 1 && rank <= lastBoxedRank);
    if (rank >= 1 && rank <= lastBoxedRank)
        box.get<Image>().setSprite(fmt::format("tournament-box-{}", std::min(rank, 4)));
}

void LeaderboardRows::fillRow(Object& row, int rank, std::string_view name, std::int64_t score) const {
    row.show();
    showRank(row, rank);
    row.get<Text>("txt-name").setText(std::string(name));
    row.get<Text>("reward-panel/txt-reward").setText(groupDigits(score));
}

// From the top of the content, whose origin is its middle.
Vec2 LeaderboardRows::placeOf(int index) const {
    return {0, content().size.y / 2 - rowHeight * (static_cast<float>(index) + 0.5f)};
}

void LeaderboardRows::place(Object& row, int index) const { row.position = Vec3(placeOf(index), 0); }

void LeaderboardRows::fill(std::span<const RankedEntry> ranked, const Options& options) {
    content().destroyChildren();
    rows_.clear();
    ownIndex_ = -1;
    ownRank_ = 0;
    rows_.reserve(ranked.size());
    content().size.y = rowHeight * static_cast<float>(ranked.size());
    for (const RankedEntry& entry : ranked) {
        Object& row = instantiate(rowTemplate_, content());
        const bool own = ScoreTournament::isOwn(entry.entry);
        const int index = static_cast<int>(rows_.size());
        row.name = own ? "PlayerContainer" : fmt::format("Row-{}", index + 1);
        row.child("Own").setActive(own);
        row.child("Shine").hide();
        std::string name = own && !options.ownName.empty() ? options.ownName : entry.entry.Name;
        if (!own) name = firstCharacters(name, options.nameCut);
        fillRow(row, entry.rank, name, entry.entry.Score);
        place(row, index);
        if (own) {
            ownIndex_ = index;
            ownRank_ = entry.rank;
        }
        rows_.emplace_back(row);
    }
    if (Object* row = pinned()) {
        showBadge(*row, ownRank_);
        row->child("txt-userNumber").hide();
        row->get<Text>("reward-panel/txt-reward").setText(std::to_string(options.ownTotal));
        row->get<Text>("txt-name").setText(hasOwnRow() ? rows_[ownIndex_]->get<Text>("txt-name").text() : "");
    }
    view().setNormalized(1);
    checkPinned();
}

void LeaderboardRows::checkPinned() {
    Object* row = pinned();
    if (!row) return;
    bool below = false;
    if (hasOwnRow() && ownRank_ > pinnedBelowRank) {
        const float total = content().size.y;
        // The own row's top, from the content's bottom, against the window's bottom.
        const float top = total - rowHeight * static_cast<float>(ownIndex_);
        below = top - rowHeight * 0.5f < view().offset();
    }
    row->parent()->setActive(below);
}

void LeaderboardRows::centreOn(int index) {
    const float total = content().size.y;
    const float window = view().object().rect().size().y;
    const float wanted =
        std::clamp(total - rowHeight * (static_cast<float>(index) + 0.5f) - window / 2, 0.f, view().range());
    view().setOffset(wanted);
}

void LeaderboardRows::standOwnRowAt(int rank) {
    if (!hasOwnRow()) return;
    const int to = std::clamp(rank, 1, rowCount()) - 1;
    Ref<Object> own = rows_[ownIndex_];
    rows_.erase(rows_.begin() + ownIndex_);
    rows_.insert(rows_.begin() + to, own);
    ownIndex_ = to;
    for (int index = 0; index < rowCount(); ++index) place(*rows_[index], index);
    showRank(*own, rank);
    centreOn(ownIndex_);
    checkPinned();
}

Routine LeaderboardRows::climb(int fromRank) {
    if (!hasOwnRow() || rowCount() < 2 || fromRank < 1 || fromRank > rowCount()) co_return;
    const int finalRank = ownRank_;
    const int finalIndex = std::clamp(finalRank, 1, rowCount()) - 1;
    standOwnRowAt(fromRank);
    const bool up = finalIndex < ownIndex_;
    const int steps = std::abs(finalIndex - ownIndex_);
    view().interactable = false;
    co_await seconds(2);
    Ref<Object> own = rows_[ownIndex_];
    own->setSiblingIndex(own->parent()->childCount() - 1);
    for (int step = 0; step < steps; ++step) {
        const int next = ownIndex_ + (up ? -1 : 1);
        Ref<Object> other = rows_[next];
        // The place it moves into when climbing, the one it leaves when sinking.
        showRank(*own, up ? next + 1 : ownIndex_ + 1);
        if (step == 0 || steps < 5)
            scaleTo(own, Vec2(1.05f, 1.15f), stepTime / 2).then(this, [own, steps] {
                if (own && steps <= 4) scaleTo(own, 1, stepTime / 2).delay(stepTime / 2);
            });
        if (steps >= 5 && step == steps - 1) scaleTo(own, 1, stepTime / 2).delay(stepTime / 2);
        engine::audio::play("tournamentStepUp");
        moveTo(own, placeOf(next), stepTime).ease(Ease::Linear);
        moveTo(other, placeOf(ownIndex_), stepTime).ease(Ease::Linear);
        std::swap(rows_[next], rows_[ownIndex_]);
        ownIndex_ = next;
        centreOn(ownIndex_);
        co_await seconds(steps < 5 ? stepTime + 0.1f : stepTime);
    }
    own->scale = Vec2(1);
    showRank(*own, finalRank);
    if (Object* row = pinned()) showRank(*row, finalRank);
    own->child("Shine").show();
    if (up && finalRank <= topRanks) {
        co_await seconds(0.5f);
        engine::audio::play("tournamentWin");
        if (const Ref<Object> confetti = object().find("Confetti")) confetti->show();
    }
    view().interactable = true;
    checkPinned();
}

}  // namespace puffmere
