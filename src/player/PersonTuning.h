#pragma once
#include <string>

namespace br {

class World;

// How the autoplayer's person style plays, read from assets/autoplayer/person.json (times in
// seconds, distances in metres, aim errors in pixels of a 540-pixel-wide view).
struct PersonTuning {
    double spacingMin = 0.35, spacingMax = 1.2; // calm spacing between taps
    double burstChance = 0.2;                   // chance that a tap starts a burst
    int burstTapsMin = 2, burstTapsMax = 4;     // quick taps in a burst
    double burstSpacingMin = 0.12, burstSpacingMax = 0.25;
    double reactionMin = 0.25, reactionMax = 0.5; // from first sight of a bullet to the tap
    double glance = 0.1;                          // seconds between looks at the screen
    double headShare = 0.5;                       // share of aims at the head (else the body)
    double aimError = 9;                          // deviation of a tap from the aim point
    double bulletAimError = 5;                    // the same for a bullet (a small, urgent aim)
    float reach = 22;                             // enemies farther off are not fought yet
    int barrelGroup = 2;                          // enemies beside a barrel that make it worth a knife
    float barrelBeside = 5;                       // what "beside" means
    float lockReach = 12;                         // the lock is tapped once this close

    // The tuning file of the assets folder; a missing file or key keeps the value above, a bad
    // one is reported in `error` (and keeps its default).
    static PersonTuning Load(const std::string& assetsDir, std::string& error);
};

} // namespace br
