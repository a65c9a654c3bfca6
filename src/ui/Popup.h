#pragma once
#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace br {

template <class T> class TypeBuilder;

// Base of the popups: what their opening animation in the scene works with. Nothing in the
// popups' own code reads these fields.
class Popup : public Component {
public:
    // Lists the fields scene data sets.
    static void Register(TypeBuilder<Popup>& t);

    // The popup body.
    Ref<RectTransform> _rectTransform;
    // The dimming mask behind the popup.
    Ref<Image> _mask;
    // The popup's content, faded as one.
    Ref<CanvasGroup> _panel;
    // The content's opacity once open.
    float _targetAlpha = 1;
    // The body's scale once open.
    glm::vec3 _fullScale{1, 1, 1};
    // Whether the popup takes taps.
    bool _isAllowClick = true;
};

} // namespace br
