#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/services/OverlayView.h"

namespace br {

class World;

// A stand-in's information screen (the mediation debugger, the advert inspector): a title, a
// few lines of state and a close button.
class ServiceInfoView : public OverlayView {
public:
    static void Register(TypeBuilder<ServiceInfoView>& t);

    // Opens it; `closed` runs on the main thread when it goes. With `autoClose` it closes by
    // itself after a second.
    static ServiceInfoView& Open(World& world, const std::string& title,
                                 const std::vector<std::string>& lines, bool autoClose,
                                 std::function<void()> closed);

    // Its heading.
    std::string title;

protected:
    void OnClosed() override;

private:
    std::function<void()> closed_;
};

} // namespace br
