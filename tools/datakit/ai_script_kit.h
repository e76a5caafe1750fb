// The data kit's companion AI script: a small homunculus script in the usual shape (a state
// machine that follows the owner, takes the player's move and attack commands and attacks what
// attacks the owner), used by the demo folder, the actor viewer and the AI benchmark.
#pragma once

#include <string>

namespace datakit {

// The text of "AI/AI.lua" (and of the user folder's copy).
std::string KitAiScript();

}  // namespace datakit
