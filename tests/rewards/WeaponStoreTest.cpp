// The knife store on its real template: ownership from the store at start, buying for cash and
// for an advert, the last knife, selecting, and the held knife following it.
#include "rewards/WeaponStore.h"
#include "RewardsFixture.h"
#include "core/GameManager.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "rewards/ConfettiBurst.h"
#include "rewards/PlayerCurrentWeapon.h"

namespace br::test {
namespace {

// Exercises the knife store by saving ownership and cash, opening the panel, tapping its buttons
// and reading back both the saved values and what the panel shows. Open listens for unlocks before
// it activates the panel, so those raised while the store starts are recorded too. A saved status
// of 1 means owned; the store sorts the knives into locked and unlocked lists from it, and a
// purchase moves a knife across, saves it and puts it in the hand. Confetti and the cash label
// follow later, so tests advance time before reading them.
int Status(int k) {
    return PlayerPrefs::GetInt(IndexedKey("knifeStatus", k), 0);
}
int Held() {
    return PlayerPrefs::GetInt("currentknife", 0);
}

class Store : public RewardsTest {
protected:
    // The store opened for the first time after a scene load.
    WeaponStore& Open() {
        root = Place("panel_knife_store");
        // Added once and kept across a second Open in the same test, with 0 meaning not yet added;
        // adding it again would record each unlock twice.
        if (!listener) listener = WeaponStore::OnWeaponUnlocked.Add([this](int k) { raised.push_back(k); });
        root->SetActive(true);
        Frames(1);
        return *root->GetComponent<WeaponStore>();
    }
    // The event is static and the callback holds this fixture's address, so it has to be removed
    // before the fixture goes.
    ~Store() override { WeaponStore::OnWeaponUnlocked.Remove(listener); }
    // Three signs have to agree: the unlocked part is on, the locked part is off and the item's
    // button is enabled.
    bool Owned(WeaponStore& s, int k) {
        GameObject& item = *s.weaponItems[static_cast<size_t>(k)];
        return At(item, "Unlocked").activeSelf() && !At(item, "Locked").activeSelf() &&
               item.GetComponent<Button>()->enabled();
    }
    std::string CashLabel(WeaponStore& s) { return s.cashBarText->text; }

    GameObject* root = nullptr;
    std::vector<int> raised;
    int listener = 0;
};

TEST_F(Store, AFreshInstallOwnsKnifeZeroOnlyAndHoldsIt) {
    WeaponStore& s = Open();
    EXPECT_EQ(Status(0), 1);
    EXPECT_TRUE(PlayerPrefs::HasKey("currentknife"));
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(s.lockedIndices, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(s.unlockedItems, std::vector<int>{0});
    EXPECT_TRUE(Owned(s, 0));
    for (int k = 1; k < 9; ++k)
        EXPECT_FALSE(Owned(s, k)) << k;
    EXPECT_EQ(CashLabel(s), "50");
    // With no such sound in the scene, a request to play it leaves this log line, which lets the
    // tests count unlock sounds.
    EXPECT_EQ(Logged("Sound: unlocked not found!"), 0) << "no sound for the knife already current";
}

// Each owned knife is applied in turn and takes the hand, so the last one wins: saved knife 3
// gives way to 5.
TEST_F(Store, StartReappliesOwnedKnivesInOrderAndHoldsTheHighest) {
    for (int k : {0, 3, 5})
        PlayerPrefs::SetInt(IndexedKey("knifeStatus", k), 1);
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", 4), 8); // marked by the progress reward only
    PlayerPrefs::SetInt("currentknife", 3);
    WeaponStore& s = Open();
    EXPECT_EQ(raised, (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(Held(), 5);
    EXPECT_EQ(s.unlockedIndex, 5);
    EXPECT_EQ(Logged("Sound: unlocked not found!"), 2) << "the unlock sound plays for 3 and 5";
    EXPECT_EQ(s.lockedIndices, (std::vector<int>{1, 2, 4, 6, 7, 8})) << "a status of 8 is not owned here";
    for (int k : {0, 3, 5})
        EXPECT_TRUE(Owned(s, k)) << k;
    EXPECT_FALSE(Owned(s, 4));
    for (size_t i = 0; i < s.outline.size(); ++i)
        EXPECT_EQ(s.outline[i]->activeSelf(), i == 5) << i;
    EXPECT_EQ(s.item_img->sprite->name, "model/knife_5");
}

TEST_F(Store, CashEqualToThePriceBuysAKnifeAndLessShowsTheToast) {
    // The price is 500: 499 is refused and left whole, while 500 buys and leaves 0, so the
    // comparison has to include equality.
    PlayerPrefs::SetInt("cash", 499);
    WeaponStore& s = Open();
    ASSERT_TRUE(Tap(*s.unlockButtonCoins));
    EXPECT_EQ(Toast(), "Not Enough Cash");
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 50), 499);
    EXPECT_EQ(s.lockedIndices.size(), 8u);

    Run(2); // the toast goes
    PlayerPrefs::SetInt("cash", 500);
    ASSERT_TRUE(Tap(*s.unlockButtonCoins));
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 50), 0);
    ASSERT_EQ(s.unlockedItems.size(), 2u);
    int bought = s.unlockedItems.back();
    EXPECT_EQ(Status(bought), 1);
    EXPECT_EQ(Held(), bought);
    EXPECT_TRUE(Owned(s, bought));
    EXPECT_EQ(raised.back(), bought);
    EXPECT_EQ(s.lockedIndices.size(), 7u);
    // The label still shows the 499 from before the test changed the saved cash.
    EXPECT_EQ(CashLabel(s), "499") << "the label follows half a second later";
    EXPECT_EQ(s.parti1->playCount(), 0);
    Run(0.25);
    EXPECT_EQ(s.parti1->playCount(), 1);
    EXPECT_EQ(s.parti2->playCount(), 1);
    Run(0.3);
    EXPECT_EQ(CashLabel(s), "0");
}

TEST_F(Store, BuyingForCashLeavesTheHeadsUpWalletShowingTheStoredCash) {
    PlayerPrefs::SetInt("cash", 600);
    auto* gm = world->CreateObject("GameManager")->AddComponent<GameManager>();
    // The bar is attached before Open runs a frame, so the manager can fill it from the saved 600;
    // the purchase of 500 then leaves 100.
    gm->cashBarText = world->CreateObject("HudCash")->AddComponent<Text>();
    WeaponStore& s = Open();
    EXPECT_EQ(gm->cashBarText->text, "600");
    ASSERT_TRUE(Tap(*s.unlockButtonCoins));
    Run(0.6);
    EXPECT_EQ(CashLabel(s), "100");
    EXPECT_EQ(gm->cashBarText->text, "100") << "the play scene's cash bar follows the purchase";
}

TEST_F(Store, BuyingTheLastKnifeDisablesBothButtonsAndSoDoesTheNextStart) {
    // Owning 0 to 7 leaves knife 8 as the only one that can be bought, so the result is known in
    // advance.
    for (int k = 0; k < 8; ++k)
        PlayerPrefs::SetInt(IndexedKey("knifeStatus", k), 1);
    PlayerPrefs::SetInt("cash", 1200);
    WeaponStore& s = Open();
    ASSERT_TRUE(s.unlockButtonCoins->interactable);
    ASSERT_TRUE(Tap(*s.unlockButtonCoins));
    EXPECT_EQ(Status(8), 1);
    EXPECT_EQ(Held(), 8);
    EXPECT_FALSE(s.unlockButtonCoins->interactable);
    EXPECT_FALSE(s.unlockButtonRewarded->interactable);
    EXPECT_EQ(Logged("All items are now unlocked!"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 50), 700);
    // A direct call passes by the disabled button, so the method itself has to refuse; 1200 - 500
    // = 700 must stay.
    s.UnlockKnifeOnCash(); // wired by mistake while nothing is left: nothing is charged
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 50), 700);

    world->Destroy(root); // the next level's store
    // The second panel finds nine saved statuses of 1 and has to disable its buttons without a
    // purchase.
    WeaponStore& next = Open();
    EXPECT_FALSE(next.unlockButtonCoins->interactable);
    EXPECT_FALSE(next.unlockButtonRewarded->interactable);
    EXPECT_GE(Logged("All items are already unlocked!"), 1);
}

TEST_F(Store, TheAdvertButtonUnlocksWithTheRewardOnly) {
    WeaponStore& s = Open();
    ASSERT_TRUE(Tap(*s.unlockButtonRewarded));
    EXPECT_EQ(Toast(), "Ad not Available") << "no ad manager yet";

    Run(2);
    StartAdverts();
    // This advert is shown but reports no completion, and the later one completes; the count of 2
    // proves both were shown although only the second paid out.
    Behave({{"mediation", {{"rewarded", {{"complete", false}}}}}});
    ASSERT_TRUE(Tap(*s.unlockButtonRewarded));
    Run(2);
    EXPECT_EQ(s.unlockedItems.size(), 1u) << "an advert closed early gives nothing";
    EXPECT_EQ(s.parti1->playCount(), 0);

    Behave({{"mediation", {{"rewarded", {{"complete", true}}}}}});
    Run(1);
    ASSERT_TRUE(Tap(*s.unlockButtonRewarded));
    EXPECT_EQ(Count("mediation", "show_rewarded"), 2);
    Run(1.2);
    ASSERT_EQ(s.unlockedItems.size(), 2u);
    EXPECT_EQ(Status(s.unlockedItems.back()), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("cash", 50), 50) << "an advert costs no cash";
    Run(0.6);
    EXPECT_EQ(s.parti1->playCount(), 1);
}

TEST_F(Store, OnlyOwnedItemsCanBeSelectedAndTheHandFollows) {
    PlayerPrefs::SetInt(IndexedKey("knifeStatus", 2), 1);
    GameObject* hand = world->CreateObject("Hand");
    hand->SetActive(false);
    auto* weapon = hand->AddComponent<PlayerCurrentWeapon>();
    // The models start active here, so the hand has to switch off the eleven others as well as
    // show the right one.
    for (int k = 0; k < 12; ++k)
        weapon->knifes.emplace_back(world->CreateObject("Knife" + std::to_string(k), &hand->transform()));
    hand->SetActive(true);
    WeaponStore& s = Open();
    EXPECT_TRUE(weapon->knifes[2]->activeSelf());

    ASSERT_TRUE(Tap(*s.weaponItems[0]));
    EXPECT_EQ(Held(), 0);
    EXPECT_TRUE(s.outline[0]->activeSelf());
    EXPECT_FALSE(s.outline[2]->activeSelf());
    EXPECT_EQ(s.item_img->sprite->name, "model/knife_0");
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(weapon->knifes[static_cast<size_t>(k)]->activeSelf(), k == 0) << k;

    EXPECT_FALSE(Tap(*s.weaponItems[4])) << "a locked item's button is off";
    EXPECT_EQ(Held(), 0);
    EXPECT_TRUE(s.outline[0]->activeSelf());
}

} // namespace
} // namespace br::test
