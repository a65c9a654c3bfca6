#pragma once

namespace br {

// Registers the types of advertising, consent, remote configuration, attribution, connectivity
// and rating (the game calls it from RegisterGameTypes).
void RegisterAdsTypes();

} // namespace br
