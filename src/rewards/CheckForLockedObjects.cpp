/*
 * Tracks which reward items are still locked and which were already offered, with both marks kept
 * in PlayerPrefs under a key per item index. RewardItems supplies only the number of items, and
 * its index 0 is left out of the searches. UseableSprite picks the next item to offer, and
 * ItemClaimedOrSkip then marks it so the search moves on. The codec at the end reads and writes
 * the object's own two fields as JSON.
 */
#include "rewards/CheckForLockedObjects.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/SpriteCodec.h"
#include "rewards/CheckForLockedObjectsCodec.h"

namespace br {

namespace {
// The readers only compare with 0, so here any non-zero mark counts as offered or unlocked.
constexpr int kOffered = 20;
constexpr int kRewardMark = 8;
} // namespace

bool CheckForLockedObjects::ItemLocked(int k) const {
    return PlayerPrefs::GetInt(IndexedKey("knifeStatus", k), 0) == 0;
}

void CheckForLockedObjects::ItemUnLocked(int k) const {
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", k), kRewardMark);
}

bool CheckForLockedObjects::ItemIsNotCliamOrSkip(int k) const {
    return PlayerPrefs::GetInt(IndexedKey("Claim", k), 0) == 0;
}

void CheckForLockedObjects::ItemClaimedOrSkip(int k) const {
    PlayerPrefs::SetInt(IndexedKey("Claim", k), kOffered);
    int last = static_cast<int>(RewardItems.size()) - 1;
    // Offering the last item starts a new round: with 4 items, k = 3 resets the marks of 1, 2 and
    // 3, including the one just set, so items still locked can be offered again.
    if (k == last && RewardItems.size() >= 2)
        for (int j = 1; j <= last; ++j)
            AllowAllItemToClaimedOrSkip(j);
}

void CheckForLockedObjects::AllowAllItemToClaimedOrSkip(int k) const {
    PlayerPrefs::SetInt(IndexedKey("Claim", k), 0);
}

bool CheckForLockedObjects::AnyRewardLocked() const {
    for (int k = 1; k < static_cast<int>(RewardItems.size()); ++k)
        if (ItemLocked(k)) return true;
    return false;
}

// Returns the lowest fitting index; 0 means there is nothing to offer.
int CheckForLockedObjects::UseableSprite() const {
    for (int k = 1; k < static_cast<int>(RewardItems.size()); ++k)
        if (ItemLocked(k) && ItemIsNotCliamOrSkip(k)) return k;
    return 0;
}

float CheckForLockedObjects::FillPerCent() const {
    return PlayerPrefs::GetFloat("FillPer", 0.0f);
}

void CheckForLockedObjects::SetFillPerCent(float value) const {
    PlayerPrefs::SetFloat("FillPer", value);
}

nlohmann::json FieldCodec<CheckForLockedObjects>::Get(const CheckForLockedObjects& r) {
    return {{"Statement", r.Statement},
            {"RewardItems", FieldCodec<std::vector<SpritePtr>>::Get(r.RewardItems)}};
}

std::string FieldCodec<CheckForLockedObjects>::Set(CheckForLockedObjects& r, const nlohmann::json& j,
                                                   RefResolver& refs) {
    if (!j.is_object())
        return "reward items are { \"Statement\", \"RewardItems\" }, got " + detail::DescribeJson(j);
    // Filled apart from r, so an error halfway leaves r unchanged. On success, a key that was
    // absent puts its default into r.
    CheckForLockedObjects out;
    for (auto& [key, value] : j.items()) {
        std::string err;
        if (key == "Statement")
            err = FieldCodec<std::string>::Set(out.Statement, value, refs);
        else if (key == "RewardItems")
            err = FieldCodec<std::vector<SpritePtr>>::Set(out.RewardItems, value, refs);
        else if (key.rfind('_', 0) != 0)
            err = "unknown key \"" + key + "\"";
        if (!err.empty()) return key + ": " + err;
    }
    r = std::move(out);
    return {};
}

} // namespace br
