#include "ui/FirstLevelGuide.h"

#include <cmath>

#include "core/PrefManager.h"
#include "opponents/EnemyController.h"
#include "opponents/EnemyCountChecker.h"
#include "opponents/MoveBullet.h"
#include "opponents/RefugeeController.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/render/Camera.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"
#include "player/RayCaster.h"
#include "ui/UIManager.h"

namespace br {

namespace {
// The scene is searched for bullets and civilians a few times a second, not every frame.
constexpr float kPollInterval = 0.2f;
// The hand taps twice a second: down quickly, back up slowly.
constexpr float kTapRate = 2.0f;
// Chest height above an enemy's feet.
constexpr float kChestHeight = 1.3f;

bool OnScreen(const glm::vec3& p, const World& w) {
    return p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(w.screenWidth()) &&
           p.y <= static_cast<float>(w.screenHeight());
}
} // namespace

void FirstLevelGuide::Register(TypeBuilder<FirstLevelGuide>& t) {
    t.Field("hand", &FirstLevelGuide::hand);
    t.Field("handOffsetX", &FirstLevelGuide::handOffsetX);
    t.Field("handOffsetY", &FirstLevelGuide::handOffsetY);
    t.Field("bulletHint", &FirstLevelGuide::bulletHint);
    t.Field("civilianHint", &FirstLevelGuide::civilianHint);
    t.Field("hintTime", &FirstLevelGuide::hintTime);
    t.Field("civilianDistance", &FirstLevelGuide::civilianDistance);
    t.Field("lossHint", &FirstLevelGuide::lossHint);
    t.Field("civilianLossText", &FirstLevelGuide::civilianLossText);
    t.Field("bulletLossText", &FirstLevelGuide::bulletLossText);
    t.Field("attackLossText", &FirstLevelGuide::attackLossText);
}

void FirstLevelGuide::Start() {
    hand.Call(&GameObject::SetActive, false);
    bulletHint.Call(&GameObject::SetActive, false);
    civilianHint.Call(&GameObject::SetActive, false);
}

void FirstLevelGuide::Update() {
    if (!player_) {
        // The first frame: the level content is active by now (the level manager starts first).
        player_ = world().FindObjectOfType<PlayerController>();
        for (RefugeeController* r : world().FindObjectsOfType<RefugeeController>())
            civilians_.emplace_back(r);
    }
    UpdateHand();
    UpdateHints();
    UpdateLossHint();
}

bool FirstLevelGuide::PlayStarted() const {
    UIManager* ui = UIManager::Instance.Get();
    GameObject* prompt = ui ? ui->tapToPlayBtn.Get() : nullptr;
    return !prompt || !prompt->activeInHierarchy();
}

void FirstLevelGuide::UpdateHand() {
    GameObject* h = hand.Get();
    if (!h) return;
    bool firstLevel = PrefManager::GetLevel() == 0;
    if (firstLevel && !firstEnemy_)
        for (EnemyController* e : world().FindObjectsOfType<EnemyController>())
            if (e->islevelFirstEnemy) {
                firstEnemy_ = e;
                break;
            }
    EnemyController* e = firstEnemy_.Get();
    Camera* cam = Camera::main(world());
    RectTransform* rect = h->GetComponent<RectTransform>();
    Canvas* canvas = h->GetComponentInParent<Canvas>();
    // Until the enemy is first knocked down (useAnim goes false for good).
    if (firstLevel && !targeting_) targeting_ = world().FindObjectOfType<RayCaster>();
    RayCaster* targeting = targeting_.Get();
    bool throwing = targeting && targeting->startRayCaster && !targeting->StopThrow;
    bool show = firstLevel && e && cam && rect && canvas && e->gameObject().activeInHierarchy() &&
                e->useAnim && e->totalHealth > 0 && throwing;
    glm::vec3 px{0};
    if (show) {
        px = cam->WorldToScreenPoint(e->transform().position() + glm::vec3(0, kChestHeight, 0));
        show = OnScreen(px, world());
    }
    if (h->activeSelf() != show) h->SetActive(show);
    if (!show) {
        handTime_ = 0;
        return;
    }
    handTime_ += time().unscaledDeltaTime;
    float scale = canvas->ScaleFor(world().screenWidth(), world().screenHeight());
    float phase = std::fmod(handTime_ * kTapRate, 1.0f);
    // 0 at rest, 1 pressed: a quick press over the first fifth of the beat, an eased lift after it.
    float press = phase < 0.2f ? phase / 0.2f : 1 - (phase - 0.2f) / 0.8f;
    press = press * press;
    rect->anchorMin = rect->anchorMax = {0, 0};
    rect->anchoredPosition = {px.x / scale + handOffsetX * (1 - 0.3f * press),
                              (static_cast<float>(world().screenHeight()) - px.y) / scale +
                                  handOffsetY * (1 - 0.3f * press)};
    float s = 1 - 0.12f * press;
    h->transform().SetLocalScale({s, s, 1});
}

bool FirstLevelGuide::BulletFlying() const {
    for (MoveBullet* b : world().FindObjectsOfType<MoveBullet>())
        if (b->move && !b->BulletReversed) return true;
    return false;
}

bool FirstLevelGuide::CivilianInView() const {
    Camera* cam = Camera::main(world());
    if (!cam) return false;
    for (const Ref<RefugeeController>& ref : civilians_) {
        RefugeeController* r = ref.Get();
        if (!r || r->DeathEffectPlayed || !r->gameObject().activeInHierarchy()) continue;
        glm::vec3 px = cam->WorldToScreenPoint(r->transform().position() + glm::vec3(0, kChestHeight, 0));
        if (OnScreen(px, world()) && px.z < civilianDistance) return true;
    }
    return false;
}

void FirstLevelGuide::ShowHint(GameObject& hint, const char* key) {
    hint.SetActive(true);
    shownHint_ = &hint;
    hintElapsed_ = 0;
    // Shown once per install: stored at once, so a crash or a quit right now still counts it.
    PlayerPrefs::SetInt(key, 1);
    PlayerPrefs::Save();
}

void FirstLevelGuide::UpdateHints() {
    if (GameObject* shown = shownHint_.Get()) {
        hintElapsed_ += time().unscaledDeltaTime;
        if (hintElapsed_ < hintTime) return;
        shown->SetActive(false);
        shownHint_ = nullptr;
    }
    bool bulletDue = bulletHint && PlayerPrefs::GetInt(kBulletKey, 0) != 1;
    bool civilianDue = civilianHint && PlayerPrefs::GetInt(kCivilianKey, 0) != 1;
    if (!bulletDue && !civilianDue) return;
    pollElapsed_ += time().unscaledDeltaTime;
    if (pollElapsed_ < kPollInterval) return;
    pollElapsed_ = 0;
    if (!PlayStarted()) return;
    // One hint at a time; the other waits for its own next appearance.
    if (bulletDue && BulletFlying())
        ShowHint(*bulletHint.Get(), kBulletKey);
    else if (civilianDue && CivilianInView())
        ShowHint(*civilianHint.Get(), kCivilianKey);
}

void FirstLevelGuide::UpdateLossHint() {
    Text* label = lossHint.Get();
    if (!label || lossWritten_ || !label->gameObject().activeInHierarchy()) return;
    lossWritten_ = true;
    bool civilian = false;
    for (const Ref<RefugeeController>& r : civilians_)
        civilian = civilian || (r && r->DeathEffectPlayed);
    // The civilians were listed while the level content was on (the loss switches it off). A
    // struck civilian is the cause whatever else happened; a bullet reaching the player marks
    // damageCount 2; otherwise an enemy's attack got through.
    PlayerController* pc = player_.Get();
    if (civilian)
        label->text = civilianLossText;
    else if (pc && pc->damageCount >= 2)
        label->text = bulletLossText;
    else
        label->text = attackLossText;
}

} // namespace br
