#pragma once
#include <functional>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/services/OverlayView.h"

namespace br {

class Image;
class World;

// The store's rating dialogue: five stars, submit or not now. The store keeps the rating to
// itself; the game only learns that the dialogue closed.
class RatingView : public OverlayView {
public:
    static void Register(TypeBuilder<RatingView>& t);

    // Opens it; `closed` runs on the main thread when it goes. With `autoClose` it closes by
    // itself after a second.
    static RatingView& Open(World& world, bool autoClose, std::function<void()> closed);

    // Stars picked so far (0: none); Submit needs some.
    int stars = 0;
    // Picks a number of stars (1 to 5).
    void Rate(int starCount);
    void Submit();
    void NotNow();

protected:
    void OnClosed() override;

private:
    std::function<void()> closed_;
    std::vector<Ref<Image>> stars_;
};

} // namespace br
