// The cloud's side of a level, which the board below it asks for.
#include "board/online_play.h"
#include "backend/data_base_manager.h"

namespace puffmere {
namespace {

const bool filledIn = [] {
    onlinePlay().countCompletedVideo = [] { DataBaseManager::Instance().UpdateAdViewData(AdResponse::Completed); };
    return true;
}();

}  // namespace
}  // namespace puffmere
