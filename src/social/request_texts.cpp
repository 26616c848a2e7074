/*
 * Holds the fixed texts of requests in one table with a row for each origin, and sends requests
 * made from it. requestText finds the row, requestMessage puts the player's name before its text,
 * and sendRequest hands title, message and kind to FacebookHelper.
 */
#include "social/request_texts.h"

#include <algorithm>
#include <stdexcept>

#include "social/facebook_helper.h"
#include "social/names.h"

namespace puffmere {
namespace {

using enum RequestOrigin;

// clang-format off
constexpr RequestText texts[] = {
    {AskPicker,         "Ask Life!",       " has asked you to send life. True friend always helps!", askLife,  true},
    {SendPicker,        "Send Life!",      " has sent you a life in Puffmere!",                      sendLife, true},
    {InvitePicker,      "Invite Friends!", " has invited you to play Puffmere!",                     invite,   true},
    {LeaderboardInvite, "Invite Friends!", " has invited you to play Puffmere!",                     invite,   true},
    {LeaderboardLife,   "Send Life!",      " sent you a life in Puffmere!",                          sendLife, false},
    {InboxLife,         "Send Life!",      " Sent You A Life In Puffmere!",                          sendLife, false},
    {InboxMoves,        "Send Moves!",     " Sent You Extra Move In Puffmere!",                      sendMove, false},
    {GroupGiftLife,     "Send Life!",      " has sent you a life in Puffmere!",                      sendLife, false},
    {GroupGiftMoves,    "Send Moves!",     " Sent You Extra Move In Puffmere!",                      sendMove, false},
    {SingleGiftLife,    "Send Life!",      " sent you a life in Puffmere!",                          sendLife, false},
    {SingleGiftMove,    "Send Move!",      " sent you a move in Puffmere!",                          sendMove, false},
};
// clang-format on

}  // namespace

// The reference points into the constant table, so callers may keep it. An origin without a row
// throws, so a new enum value needs a row of its own.
const RequestText& requestText(RequestOrigin origin) {
    const auto found = std::ranges::find(texts, origin, &RequestText::origin);
    if (found == std::end(texts)) throw std::logic_error("a request of no known origin");
    return *found;
}

// `afterName` brings its own leading blank, so nothing is put between the parts. For "Ann Lee",
// SendPicker starts with "Ann has sent you", while InboxLife starts with "Ann Lee Sent You".
std::string requestMessage(RequestOrigin origin, std::string_view meName) {
    const RequestText& text = requestText(origin);
    return std::string(text.firstWordOnly ? firstWord(meName) : meName) + std::string(text.afterName);
}

// `done` is passed on to SendAppRequest and is not called here. An unknown origin throws before
// anything is sent.
void sendRequest(RequestOrigin origin, const std::vector<std::string>& to, std::function<void(bool sent)> done) {
    FacebookHelper& social = FacebookHelper::Instance();
    const RequestText& text = requestText(origin);
    social.SendAppRequest(std::string(text.title), requestMessage(origin, social.MeName), to, text.kind, "", {},
                          std::move(done));
}

}  // namespace puffmere
