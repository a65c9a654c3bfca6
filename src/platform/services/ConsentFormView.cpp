/*
 * Builds the consent form as a dimmed panel with a card that holds two boxes, the first choices
 * and the purpose switches, of which one is active at a time. Buttons call the view's methods;
 * consenting, refusing, confirming the switches and the timed close all end in Answer, which
 * closes the view and hands on a text of '1' and '0' characters, one for each purpose.
 */
#include "platform/services/ConsentFormView.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/services/StandInContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Toggle.h"

namespace br {
namespace {

// The form's purposes in the framework's order; purpose n is character n - 1 of the answer.
constexpr int kPurposes = 11;
constexpr double kAnswerSeconds = 1;
const Color kInk{0.13f, 0.14f, 0.18f, 1};
const Color kBlue{0.1f, 0.45f, 0.9f, 1};

std::string Repeat(char c) {
    return std::string(kPurposes, c);
}

} // namespace

void ConsentFormView::Register(TypeBuilder<ConsentFormView>& t) {
    t.Field("preset", &ConsentFormView::preset);
    t.Method("Consent", &ConsentFormView::Consent);
    t.Method("DoNotConsent", &ConsentFormView::DoNotConsent);
    t.Method("ManageOptions", &ConsentFormView::ManageOptions);
    t.Method("ConfirmChoices", &ConsentFormView::ConfirmChoices);
}

ConsentFormView& ConsentFormView::Open(World& world, const std::string& preset, bool autoAnswer,
                                       std::function<void(const std::string&)> answered) {
    using overlay::Area;
    Image& dim = overlay::Panel(overlay::Root(world), "ConsentForm", {}, {0.02f, 0.03f, 0.08f, 0.8f});
    auto* view = dim.gameObject().AddComponent<ConsentFormView>();
    view->preset = preset;
    view->answered_ = std::move(answered);
    view->openedAt = StandInContext::Get().Now();
    view->closeAfter = autoAnswer ? kAnswerSeconds : -1;
    // Each handler copies the Ref and the method pointer, because these locals are gone by the
    // time a button is pressed.
    Ref<ConsentFormView> self(view);
    auto on = [self](void (ConsentFormView::*m)()) { return [self, m] { self.Call(m); }; };

    GameObject& card =
        overlay::Panel(dim.gameObject(), "Card", {{0.05f, 0.12f}, {0.95f, 0.9f}}, {1, 1, 1, 1}, "panel")
            .gameObject();
    overlay::Label(card, "Title", overlay::Wording(world, "consent.title"), {{0.06f, 0.86f}, {0.94f, 0.97f}},
                   54, TextAnchor::MiddleLeft, kInk)
        .fontStyle = FontStyle::Bold;

    GameObject& choices = overlay::Box(card, "Choices", {});
    view->choices_ = &choices;
    overlay::Label(choices, "Body", overlay::Wording(world, "consent.body"), {{0.06f, 0.36f}, {0.94f, 0.85f}},
                   38, TextAnchor::UpperLeft, kInk);
    overlay::MakeButton(choices, "Consent", overlay::Wording(world, "consent.consent"),
                        {{0.06f, 0.22f}, {0.94f, 0.31f}}, kBlue, on(&ConsentFormView::Consent));
    overlay::MakeButton(choices, "DoNotConsent", overlay::Wording(world, "consent.doNotConsent"),
                        {{0.06f, 0.12f}, {0.94f, 0.21f}}, kBlue, on(&ConsentFormView::DoNotConsent));
    overlay::MakeButton(choices, "ManageOptions", overlay::Wording(world, "consent.manageOptions"),
                        {{0.06f, 0.02f}, {0.94f, 0.11f}}, {0.45f, 0.48f, 0.55f, 1},
                        on(&ConsentFormView::ManageOptions));

    GameObject& options = overlay::Box(card, "Options", {});
    view->options_ = &options;
    std::vector<std::string> names = overlay::WordingList(world, "consent.purposes");
    // Rows run downwards from 0.84 and fill nine tenths of their height, which leaves a gap
    // between them. Purpose 1 spans about 0.78 to 0.84 and purpose 11 about 0.12 to 0.18, just
    // above the confirm button's top edge at 0.1; a taller row or another purpose would run into
    // it.
    const float top = 0.84f, row = 0.066f;
    for (int i = 0; i < kPurposes; ++i) {
        float y1 = top - row * static_cast<float>(i), y0 = y1 - row * 0.9f;
        GameObject& line =
            overlay::Box(options, "Purpose" + std::to_string(i + 1), {{0.04f, y0}, {0.96f, y1}});
        // A wording list shorter than the purposes leaves the name blank, but the row keeps its
        // number and switch.
        std::string name = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)] : "";
        overlay::Label(line, "Name", std::to_string(i + 1) + ". " + name, {{0, 0}, {0.8f, 1}}, 32,
                       TextAnchor::MiddleLeft, kInk);
        // The switch: the off picture, covered by the on picture while it is on.
        Image& offPicture =
            overlay::Panel(line, "Switch", {{0.84f, 0.1f}, {1, 0.9f}}, {1, 1, 1, 1}, "switch_off");
        Image& onPicture = overlay::Panel(offPicture.gameObject(), "On", {}, {1, 1, 1, 1}, "switch_on");
        offPicture.preserveAspect = onPicture.preserveAspect = true;
        // The on picture covers the one that carries the Toggle, so it must not take the presses
        // meant for the switch below it.
        onPicture.raycastTarget = false;
        auto* toggle = offPicture.gameObject().AddComponent<Toggle>();
        toggle->targetGraphic = &offPicture;
        toggle->graphic = &onPicture;
        // A preset shorter than the purposes leaves the remaining switches off: "101" turns on
        // purposes 1 and 3 only.
        toggle->SetIsOnWithoutNotify(i < static_cast<int>(preset.size()) &&
                                     preset[static_cast<size_t>(i)] == '1');
        view->toggles_.emplace_back(toggle);
    }
    overlay::MakeButton(options, "Confirm", overlay::Wording(world, "consent.confirm"),
                        {{0.06f, 0.02f}, {0.94f, 0.1f}}, kBlue, on(&ConsentFormView::ConfirmChoices));
    options.SetActive(false);
    return *view;
}

void ConsentFormView::Consent() {
    Answer(Repeat('1'));
}
void ConsentFormView::DoNotConsent() {
    Answer(Repeat('0'));
}

// Swaps the boxes one way; no button on the form leads back to the first choices.
void ConsentFormView::ManageOptions() {
    choices_.With([](GameObject& g) { g.SetActive(false); });
    options_.With([](GameObject& g) { g.SetActive(true); });
}

// The switches were added in purpose order, so the text comes out with purpose 1 first. A switch
// that no longer exists counts as refused.
void ConsentFormView::ConfirmChoices() {
    std::string answer;
    for (auto& t : toggles_)
        answer += t && t->isOn() ? '1' : '0';
    Answer(answer);
}

// Answers with the preset as it was given, whatever the switches show by then.
void ConsentFormView::OnTimedClose() {
    Answer(preset);
}

// Only the first answer counts, since a closed view returns early. The callback is moved into a
// local before Close, so it runs once, after the form has closed, and does not depend on the
// member.
void ConsentFormView::Answer(const std::string& purposes) {
    if (closed()) return;
    auto done = std::move(answered_);
    Close();
    if (done) done(purposes);
}

} // namespace br
