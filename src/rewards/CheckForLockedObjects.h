#pragma once
#include <string>
#include <vector>

#include "platform/ui/Sprite.h"

namespace br {

// The reward knives of the progress reward with the stored rules for offering them. Entry k of
// RewardItems (k of 1 or more) is the picture of knife k; entry 0 is shown when none is left.
// Holds no state of its own: every answer reads the store.
struct CheckForLockedObjects {
    // A caption for the scene; nothing reads it.
    std::string Statement;
    std::vector<SpritePtr> RewardItems;

    // True while knife k's stored status is 0 (any other value, 8 included, is owned here).
    bool ItemLocked(int k) const;
    // Stores knife k's status 8, the progress reward's own mark.
    void ItemUnLocked(int k) const;
    // True while knife k has not been offered in the current cycle.
    bool ItemIsNotCliamOrSkip(int k) const;
    // Marks knife k offered; marking the last entry (of a list of at least two) starts the cycle
    // over by clearing every mark from 1 to the last, that one included.
    void ItemClaimedOrSkip(int k) const;
    // Clears knife k's offer mark.
    void AllowAllItemToClaimedOrSkip(int k) const;
    // The lowest knife from 1 that is locked and not yet offered; 0 when there is none.
    int UseableSprite() const;
    // Whether any reward knife (1 and up) is still locked, offered or not.
    bool AnyRewardLocked() const;
    // The stored bar progress, 10 being full.
    float FillPerCent() const;
    // Stores the bar progress (no flush).
    void SetFillPerCent(float value) const;
};

} // namespace br
