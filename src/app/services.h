// The coming up of the managers behind the outside services.
#pragma once

namespace puffmere {

// Once, as the main scene comes up. It begins a session; the rest start by themselves if the player has consented.
void startServices();

}  // namespace puffmere
