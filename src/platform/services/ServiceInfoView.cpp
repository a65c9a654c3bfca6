/*
 * Builds a text screen from overlay widgets and holds the caller's callback until the screen goes.
 * Open fills in the component and its timing before it adds the labels and the button; OnClosed
 * then hands control back to the caller.
 */
#include "platform/services/ServiceInfoView.h"

#include "platform/engine/TypeRegistry.h"
#include "platform/engine/World.h"
#include "platform/services/OverlayWidgets.h"
#include "platform/services/StandInContext.h"
#include "platform/ui/Image.h"

namespace br {
namespace {
constexpr double kAutoCloseSeconds = 1;
} // namespace

void ServiceInfoView::Register(TypeBuilder<ServiceInfoView>& t) {
    t.Field("title", &ServiceInfoView::title);
}

ServiceInfoView& ServiceInfoView::Open(World& world, const std::string& title,
                                       const std::vector<std::string>& lines, bool autoClose,
                                       std::function<void()> closed) {
    Image& back = overlay::Panel(overlay::Root(world), "ServiceInfo", {}, {0.05f, 0.06f, 0.1f, 0.96f});
    auto* view = back.gameObject().AddComponent<ServiceInfoView>();
    view->title = title;
    view->closed_ = std::move(closed);
    view->openedAt = StandInContext::Get().Now();
    view->closeAfter = autoClose ? kAutoCloseSeconds : -1;
    overlay::Label(back.gameObject(), "Title", title, {{0.05f, 0.88f}, {0.75f, 0.96f}}, 56,
                   TextAnchor::MiddleLeft)
        .fontStyle = FontStyle::Bold;
    // Every line gets a line break, the last one too; an empty list gives an empty text.
    std::string text;
    for (auto& l : lines)
        text += l + "\n";
    overlay::Label(back.gameObject(), "Lines", text, {{0.05f, 0.1f}, {0.95f, 0.86f}}, 40,
                   TextAnchor::UpperLeft, {0.85f, 0.88f, 0.95f, 1});
    Ref<ServiceInfoView> self(view);
    overlay::MakeButton(back.gameObject(), "Close", overlay::Wording(world, "advert.close"),
                        {{0.76f, 0.89f}, {0.96f, 0.95f}}, {0.35f, 0.38f, 0.45f, 1},
                        [self] { self.Call(&ServiceInfoView::Close); });
    return *view;
}

void ServiceInfoView::OnClosed() {
    // Moving the callback into a local keeps it alive through its own call, even if that call
    // destroys the view.
    if (auto done = std::move(closed_)) done();
}

} // namespace br
