#pragma once

namespace br {

// Registers the knife store, the held-knife switcher, the level-complete payout, the progress
// reward, the bonus roulette and the interface confetti with the type registry.
void RegisterRewardsTypes();

} // namespace br
