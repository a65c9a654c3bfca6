#pragma once

namespace br {

// Registers the advertising and consent types: the mediation and direct network controllers,
// the placement glue, the advert ids and the consent step (the game calls it from
// RegisterGameTypes).
void RegisterAdsTypes();

} // namespace br
