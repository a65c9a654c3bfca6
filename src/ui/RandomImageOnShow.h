#pragma once
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"

namespace br {

template <class T> class TypeBuilder;

// Shows the picture of the civilian last hit each time it is enabled (the lose panel's portrait).
class RandomImageOnShow : public Component {
public:
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<RandomImageOnShow>& t);
    // Reads the kind from the level manager; keeps the last kind when no level manager is
    // present, and changes no picture for a kind outside `images`.
    void OnEnable() override;

    // One picture per civilian kind (0 first male, 1 second male, 2 first female, 3 second female).
    std::vector<SpritePtr> images;
    // The image that shows the picture.
    Ref<Image> imageComponent;
    // The kind last shown.
    int number = 0;
};

} // namespace br
