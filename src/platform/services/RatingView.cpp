/*
 * Builds the rating dialogue and runs it until it closes. Open lays out a dimmed backdrop with a
 * card, five stars and two buttons, whose taps lead to Rate, Submit and NotNow. Submit, NotNow and
 * the timed close all end in the base class's Close, which calls OnClosed and so reports back to
 * whoever opened the dialogue.
 */
#include "platform/services/RatingView.h"

#include <algorithm>

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/services/StandInContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SpriteLibrary.h"

namespace br {
namespace {

constexpr double kAutoCloseSeconds = 1;
const Color kInk{0.13f, 0.14f, 0.18f, 1};

} // namespace

void RatingView::Register(TypeBuilder<RatingView>& t) {
    t.Field("stars", &RatingView::stars);
    t.Method("Rate", &RatingView::Rate);
    t.Method("Submit", &RatingView::Submit);
    t.Method("NotNow", &RatingView::NotNow);
}

RatingView& RatingView::Open(World& world, bool autoClose, std::function<void()> closed) {
    Image& dim = overlay::Panel(overlay::Root(world), "RatingPrompt", {}, {0.02f, 0.03f, 0.08f, 0.8f});
    auto* view = dim.gameObject().AddComponent<RatingView>();
    view->closed_ = std::move(closed);
    view->openedAt = StandInContext::Get().Now();
    // The timed close doesn't go through Submit, so it needs no stars.
    view->closeAfter = autoClose ? kAutoCloseSeconds : -1;
    // The handlers below capture this Ref instead of the reference that Open returns.
    Ref<RatingView> self(view);

    GameObject& card =
        overlay::Panel(dim.gameObject(), "Card", {{0.08f, 0.33f}, {0.92f, 0.67f}}, {1, 1, 1, 1}, "panel")
            .gameObject();
    overlay::Label(card, "Title", overlay::Wording(world, "rating.title"), {{0.06f, 0.78f}, {0.94f, 0.95f}},
                   52, TextAnchor::MiddleCenter, kInk)
        .fontStyle = FontStyle::Bold;
    overlay::Label(card, "Body", overlay::Wording(world, "rating.body"), {{0.06f, 0.6f}, {0.94f, 0.78f}}, 36,
                   TextAnchor::MiddleCenter, kInk);
    for (int i = 1; i <= 5; ++i) {
        // Stars are 0.14 wide and start 0.16 apart: the first spans 0.10 to 0.24, the fifth 0.74
        // to 0.88, which centres the row on the card.
        float x0 = 0.1f + 0.16f * static_cast<float>(i - 1);
        Image& star = overlay::Panel(card, "Star" + std::to_string(i), {{x0, 0.32f}, {x0 + 0.14f, 0.56f}},
                                     {1, 1, 1, 1}, "star_empty");
        star.preserveAspect = true;
        star.gameObject().AddComponent<Button>()->onClick.AddListener(
            [self, i] { self.Call(&RatingView::Rate, i); });
        view->stars_.emplace_back(&star);
    }
    overlay::MakeButton(card, "NotNow", overlay::Wording(world, "rating.notNow"),
                        {{0.06f, 0.06f}, {0.47f, 0.24f}}, {0.45f, 0.48f, 0.55f, 1},
                        [self] { self.Call(&RatingView::NotNow); });
    overlay::MakeButton(card, "Submit", overlay::Wording(world, "rating.submit"),
                        {{0.53f, 0.06f}, {0.94f, 0.24f}}, {0.1f, 0.45f, 0.9f, 1},
                        [self] { self.Call(&RatingView::Submit); });
    return *view;
}

void RatingView::Rate(int starCount) {
    // Out-of-range counts are pulled in, so Rate(0) picks one star and a pick can't be taken back
    // to none.
    stars = std::clamp(starCount, 1, 5);
    for (size_t i = 0; i < stars_.size(); ++i)
        stars_[i].With([&](Image& star) {
            // Indexes start at 0: with 3 stars, images 0 to 2 are filled and 3 and 4 empty.
            star.sprite = SpriteLibrary::Get().Find(static_cast<int>(i) < stars ? "star" : "star_empty");
        });
}

void RatingView::Submit() {
    // Without a pick the tap does nothing and the dialogue stays open.
    if (stars > 0) Close();
}

void RatingView::NotNow() {
    Close();
}

void RatingView::OnClosed() {
    // Moved into a local, so the callback stays alive while it runs whatever becomes of the view;
    // an empty one is skipped.
    if (auto done = std::move(closed_)) done();
}

} // namespace br
