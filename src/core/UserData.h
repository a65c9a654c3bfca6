#pragma once
#include <string>

#include "platform/engine/Component.h"
#include "platform/store/IntPref.h"
#include "platform/store/PlayerPrefs.h"

namespace br {

// The player's switches and the doll-appearance store. Every member is static and reads or writes
// the store directly; a UserData component holds no state of its own.
class UserData : public Component {
public:
    // Sound effects switch ("is_Sound", default 1): on exactly when 1. Writes do not flush.
    static constexpr IntPref _isSound{"is_Sound", 1};
    // Background music switch ("is_Music", default 1): on exactly when 1. Writes do not flush.
    static constexpr IntPref _isMusic{"is_Music", 1};
    // Haptic feedback switch ("is_Vibration", default 1): on exactly when 1. Writes do not flush.
    static constexpr IntPref _isVibration{"is_Vibration", 1};
    // Identifier of the current doll ("doll_id", default 0).
    static constexpr IntPref _currentDollId{"doll_id", 0};
    // Identifier of the highest unlocked doll ("UNLOCK_DOLL_ID", default 1).
    static constexpr IntPref _unlockDollId{"UNLOCK_DOLL_ID", 1};
    // 1 while a newly unlocked doll waits to be shown ("DollUnlocked", default 0).
    static constexpr IntPref _newDollUnlocked{"DollUnlocked", 0};

    // Chosen variant of each doll part, per doll, under the part's prefix followed by the decimal
    // doll id. Save<Part>Index stores the index and flushes; Get<Part>Index returns it, or -1 when
    // none has been chosen.
    // Cheek ("DollCheeck_" + doll id).
    static void SaveCheekIndex(int dollId, int index) { SaveIndex(GetDollCheekKey(dollId), index); }
    static int GetCheekIndex(int dollId) { return GetIndex(GetDollCheekKey(dollId)); }
    // Eye ("DollEye_" + doll id).
    static void SaveEyeIndex(int dollId, int index) { SaveIndex(GetDollEyeKey(dollId), index); }
    static int GetEyeIndex(int dollId) { return GetIndex(GetDollEyeKey(dollId)); }
    // Eyebrow ("DollEyeBrow_" + doll id).
    static void SaveEyeBrowIndex(int dollId, int index) { SaveIndex(GetDollEyeBrowKey(dollId), index); }
    static int GetEyeBrowIndex(int dollId) { return GetIndex(GetDollEyeBrowKey(dollId)); }
    // Mouth ("DollMouth_" + doll id).
    static void SaveMouthIndex(int dollId, int index) { SaveIndex(GetDollMouthKey(dollId), index); }
    static int GetMouthIndex(int dollId) { return GetIndex(GetDollMouthKey(dollId)); }
    // Hair ("DollHair_" + doll id).
    static void SaveHairIndex(int dollId, int index) { SaveIndex(GetDollHairKey(dollId), index); }
    static int GetHairIndex(int dollId) { return GetIndex(GetDollHairKey(dollId)); }
    // Shirt ("DollShirt_" + doll id).
    static void SaveShirtIndex(int dollId, int index) { SaveIndex(GetDollShirtKey(dollId), index); }
    static int GetShirtIndex(int dollId) { return GetIndex(GetDollShirtKey(dollId)); }
    // Trousers ("DollTrouser_" + doll id).
    static void SaveTrouserIndex(int dollId, int index) { SaveIndex(GetDollTrouserKey(dollId), index); }
    static int GetTrouserIndex(int dollId) { return GetIndex(GetDollTrouserKey(dollId)); }
    // Socks ("DollSocks_" + doll id).
    static void SaveSocksIndex(int dollId, int index) { SaveIndex(GetDollSocksKey(dollId), index); }
    static int GetSocksIndex(int dollId) { return GetIndex(GetDollSocksKey(dollId)); }
    // Shoes ("DollShoes_" + doll id).
    static void SaveShoesIndex(int dollId, int index) { SaveIndex(GetDollShoesKey(dollId), index); }
    static int GetShoesIndex(int dollId) { return GetIndex(GetDollShoesKey(dollId)); }
    // Head ("DollHead_" + doll id).
    static void SaveHeadIndex(int dollId, int index) { SaveIndex(GetDollHeadKey(dollId), index); }
    static int GetHeadIndex(int dollId) { return GetIndex(GetDollHeadKey(dollId)); }
    // Ear ("DollEar_" + doll id).
    static void SaveEarIndex(int dollId, int index) { SaveIndex(GetDollEarKey(dollId), index); }
    static int GetEarIndex(int dollId) { return GetIndex(GetDollEarKey(dollId)); }
    // Neck ("DollNeck_" + doll id).
    static void SaveNeckIndex(int dollId, int index) { SaveIndex(GetDollNeckKey(dollId), index); }
    static int GetNeckIndex(int dollId) { return GetIndex(GetDollNeckKey(dollId)); }
    // Tattoo ("DollTatoo_" + doll id).
    static void SaveTatooIndex(int dollId, int index) { SaveIndex(GetDollTatooKey(dollId), index); }
    static int GetTatooIndex(int dollId) { return GetIndex(GetDollTatooKey(dollId)); }
    // Portable item ("DollPortable_" + doll id).
    static void SavePortableIndex(int dollId, int index) { SaveIndex(GetDollPortableKey(dollId), index); }
    static int GetPortableIndex(int dollId) { return GetIndex(GetDollPortableKey(dollId)); }

private:
    static void SaveIndex(const std::string& key, int index);
    static int GetIndex(const std::string& key);

    static std::string GetDollCheekKey(int dollId) { return IndexedKey("DollCheeck_", dollId); }
    static std::string GetDollEyeKey(int dollId) { return IndexedKey("DollEye_", dollId); }
    static std::string GetDollEyeBrowKey(int dollId) { return IndexedKey("DollEyeBrow_", dollId); }
    static std::string GetDollMouthKey(int dollId) { return IndexedKey("DollMouth_", dollId); }
    static std::string GetDollHairKey(int dollId) { return IndexedKey("DollHair_", dollId); }
    static std::string GetDollShirtKey(int dollId) { return IndexedKey("DollShirt_", dollId); }
    static std::string GetDollTrouserKey(int dollId) { return IndexedKey("DollTrouser_", dollId); }
    static std::string GetDollSocksKey(int dollId) { return IndexedKey("DollSocks_", dollId); }
    static std::string GetDollShoesKey(int dollId) { return IndexedKey("DollShoes_", dollId); }
    static std::string GetDollHeadKey(int dollId) { return IndexedKey("DollHead_", dollId); }
    static std::string GetDollEarKey(int dollId) { return IndexedKey("DollEar_", dollId); }
    static std::string GetDollNeckKey(int dollId) { return IndexedKey("DollNeck_", dollId); }
    static std::string GetDollTatooKey(int dollId) { return IndexedKey("DollTatoo_", dollId); }
    static std::string GetDollPortableKey(int dollId) { return IndexedKey("DollPortable_", dollId); }
};

} // namespace br
