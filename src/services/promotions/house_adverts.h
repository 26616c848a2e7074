// What the player sees of the local advert network: a card for its full-screen adverts, a strip for its banner.
#pragma once

namespace puffmere {

// Once. From then on they come and go on the interface canvas as the network says.
void presentLocalAdverts();

}  // namespace puffmere
