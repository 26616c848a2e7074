// What a won level may bring along: an advert, and a button that asks for a share or a rating.
#pragma once

namespace puffmere {

// Adverts keep clear of the levels at which the store's review is asked for.
bool DoShowInterestitialAds(int level);

// One of the operators' list, or every thirtieth level after its last.
bool isRateMilestone(int level);

enum class SideButton { None, Share, RateUs };

// For the current level: as the screen opens, and once it knows whether the win came at the first try.
SideButton firstSideButton();
SideButton finalSideButton(SideButton first, bool atFirstTry);

}  // namespace puffmere
