#pragma once
#include <vector>

#include "opponents/KillPath.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class PlayerController;
class RefugeeController;

// One encounter group: the enemies and civilians that are the direct children of its node, and
// the bullets its shooters have fired. Group 0 stands at the start, group n at stop n (SetNum).
// The lists are built once when the group starts; Enemies only shrinks, bullets only grows.
class EnemyCountChecker : public Component {
public:
    // Enemies still standing, in child order. Kill paths take them out through RemoveEnemy.
    std::vector<Ref<GameObject>> Enemies;
    // The group's civilians, in child order; kept as built.
    std::vector<Ref<RefugeeController>> Refugees;
    // Every bullet fired by a shooter of the group; entries stay when a bullet ends.
    std::vector<Ref<GameObject>> bullets;
    // The stop this group belongs to (0: the start position).
    int SetNum = 0;

    static void Register(TypeBuilder<EnemyCountChecker>& t);
    // Collects the group and adds its enemies to the kill bar's total.
    void Start() override;

    // The group of an enemy: the nearest group on its object or above; null outside any group.
    static EnemyCountChecker* GroupOf(const GameObject& enemy);

    // The one rule every kill path applies: takes a killed enemy out of Enemies (adding one to
    // the kill bar) and, if that empties the group of the stop `pc` stands at, runs the clear
    // actions of `path`. An enemy no longer listed changes nothing, so an emptied group is
    // never cleared twice. Without a player the group is never cleared. Returns whether the
    // enemy was taken out.
    bool RemoveEnemy(const GameObject& enemy, KillPath path, PlayerController* pc);

private:
    void Clear(KillPath path, PlayerController& pc);
};

} // namespace br
