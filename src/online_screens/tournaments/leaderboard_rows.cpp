#include "online_screens/tournaments/leaderboard_rows.h"

#include <numeric>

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
// Rows kept on either side of the window, so that a fling shows no gap before they are filled.
constexpr int rowsBesideSight = 3;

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

void LeaderboardRows::configure(const Markup& markup) {
    markup.read("row", rowTemplate_);
    markup.read("gap", gap_);
}

void LeaderboardRows::onCreate() {
    // The first row waits for a place, and measures them all; a template without a height still gives a list.
    Object& row = makeRow();
    row.hide();
    shown_.push_back({Ref<Object>(row), -1});
    pitch_ = std::max(row.size.y + gap_, 1.f);
    listen(view().scrolled, [this] {
        showPlacesInSight();
        checkPinned();
    });
    if (Object* row = pinned()) row->parent()->hide();
}

// The window may change its size without a scroll, as the screen turns.
void LeaderboardRows::lateUpdate() {
    if (placesInSight() != inSight_) showPlacesInSight();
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

Object& LeaderboardRows::makeRow() {
    Object& row = instantiate(rowTemplate_, content());
    row.child("Own").hide();
    row.child("Shine").hide();
    // The own row stays in front of all others, made before it or after, so that a row coming into sight as the
    // list follows the climb never covers it as it passes.
    if (own_) own_->moveToFront();
    return row;
}

void LeaderboardRows::fillRow(Object& row, const Line& line) const {
    row.show();
    showRank(row, line.rank);
    row.get<Text>("txt-name").setText(line.name);
    row.get<Text>("reward-panel/txt-reward").setText(groupDigits(line.score));
}

// From the top of the content, whose origin is its middle.
Vec2 LeaderboardRows::placeOf(int index) const {
    return {0, content().size.y / 2 - pitch_ * (static_cast<float>(index) + 0.5f)};
}

void LeaderboardRows::place(Object& row, int index) const { row.position = Vec3(placeOf(index), 0); }

void LeaderboardRows::fill(std::span<const RankedEntry> ranked, const Options& options) {
    if (own_) own_->destroy();
    lines_.clear();
    for (Shown& shown : shown_) shown.place = -1;
    own_ = {};
    ownLine_ = ownIndex_ = -1;
    ownRank_ = 0;
    inSight_ = {0, -1};
    lines_.reserve(ranked.size());
    for (const RankedEntry& entry : ranked) {
        const bool own = ScoreTournament::isOwn(entry.entry);
        std::string name = own && !options.ownName.empty() ? options.ownName : entry.entry.Name;
        if (!own) name = firstCharacters(name, options.nameCut);
        if (own && ownLine_ < 0) {
            ownLine_ = ownIndex_ = static_cast<int>(lines_.size());
            ownRank_ = entry.rank;
        }
        lines_.push_back({entry.rank, std::move(name), entry.entry.Score});
    }
    places_.resize(lines_.size());
    std::iota(places_.begin(), places_.end(), 0);
    content().size.y = pitch_ * static_cast<float>(lines_.size());
    if (hasOwnRow()) {
        Object& row = instantiate(rowTemplate_, content());
        row.name = "PlayerContainer";
        row.child("Own").show();
        row.child("Shine").hide();
        fillRow(row, lines_[ownLine_]);
        place(row, ownIndex_);
        own_ = row;
    }
    if (Object* row = pinned()) {
        showBadge(*row, ownRank_);
        row->child("txt-userNumber").hide();
        row->get<Text>("reward-panel/txt-reward").setText(std::to_string(options.ownTotal));
        row->get<Text>("txt-name").setText(hasOwnRow() ? lines_[ownLine_].name : "");
    }
    view().setNormalized(1);
    showPlacesInSight();
    checkPinned();
}

std::pair<int, int> LeaderboardRows::placesInSight() const {
    const int count = rowCount();
    const float total = content().size.y;
    const float window = view().object().rect().size().y;
    // The window's top and bottom, from the content's top.
    const float top = std::max(total - view().offset() - window, 0.f);
    const float bottom = std::max(total - view().offset(), 0.f);
    const int first = static_cast<int>(top / pitch_) - rowsBesideSight;
    const int last = static_cast<int>(std::ceil(bottom / pitch_)) - 1 + rowsBesideSight;
    return {std::max(first, 0), std::min(last, count - 1)};
}

void LeaderboardRows::showPlacesInSight() {
    inSight_ = placesInSight();
    const auto [first, last] = inSight_;
    for (Shown& shown : shown_) {
        if (shown.place >= 0 && (shown.place < first || shown.place > last || places_[shown.place] == ownLine_))
            shown.place = -1;
    }
    for (int at = first; at <= last; ++at)
        if (places_[at] != ownLine_) rowAt(at);
    for (const Shown& shown : shown_)
        if (shown.place < 0) shown.row->hide();
}

Object& LeaderboardRows::rowAt(int at) {
    for (const Shown& shown : shown_)
        if (shown.place == at) return *shown.row;
    auto waiting = std::ranges::find(shown_, -1, &Shown::place);
    if (waiting == shown_.end()) waiting = shown_.insert(shown_.end(), {Ref<Object>(makeRow()), -1});
    waiting->place = at;
    Object& row = *waiting->row;
    // Taken from a place that has gone out of sight, perhaps in the middle of a step of the climb.
    stopTweens(row);
    row.scale = Vec2(1);
    row.name = fmt::format("Row-{}", at + 1);
    fillRow(row, lines_[places_[at]]);
    place(row, at);
    return row;
}

void LeaderboardRows::checkPinned() {
    Object* row = pinned();
    if (!row) return;
    bool below = false;
    if (hasOwnRow() && ownRank_ > pinnedBelowRank) {
        const float total = content().size.y;
        // The own row's top, from the content's bottom, against the window's bottom.
        const float top = total - pitch_ * static_cast<float>(ownIndex_);
        below = top - pitch_ * 0.5f < view().offset();
    }
    row->parent()->setActive(below);
}

void LeaderboardRows::centreOn(int index) {
    const float total = content().size.y;
    const float window = view().object().rect().size().y;
    const float wanted =
        std::clamp(total - pitch_ * (static_cast<float>(index) + 0.5f) - window / 2, 0.f, view().range());
    view().setOffset(wanted);
}

void LeaderboardRows::standOwnRowAt(int rank) {
    if (!hasOwnRow()) return;
    const int to = std::clamp(rank, 1, rowCount()) - 1;
    places_.erase(places_.begin() + ownIndex_);
    places_.insert(places_.begin() + to, ownLine_);
    ownIndex_ = to;
    // Every place between the two now shows another line.
    for (Shown& shown : shown_) shown.place = -1;
    place(*own_, ownIndex_);
    showRank(*own_, rank);
    centreOn(ownIndex_);
    showPlacesInSight();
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
    Ref<Object> own = own_;
    for (int step = 0; step < steps; ++step) {
        const int next = ownIndex_ + (up ? -1 : 1);
        Ref<Object> other = rowAt(next);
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
        // The row that the own one passes goes on showing its line, now at the place that the own one left.
        std::ranges::find(shown_, next, &Shown::place)->place = ownIndex_;
        other->name = fmt::format("Row-{}", ownIndex_ + 1);
        std::swap(places_[next], places_[ownIndex_]);
        ownIndex_ = next;
        centreOn(ownIndex_);
        showPlacesInSight();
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
