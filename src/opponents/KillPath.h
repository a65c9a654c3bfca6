#pragma once

namespace br {

// The ways an enemy can be killed; each clears a stop with its own actions
// (EnemyCountChecker::RemoveEnemy).
enum class KillPath {
    Knife,  // a knife hit that kills: civilians cheer, the group's bullets vanish, the ride resumes
    Blast,  // an explosive barrel or a bomb knife: the same actions as a knife
    Bullet, // a knocked-back bullet reaching its shooter: as a knife, but other bullets keep flying
    Fall,   // a fall trigger: only MoveForward on the player; civilians and bullets are left alone
};

} // namespace br
