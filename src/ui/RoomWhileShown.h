#pragma once
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class RectTransform;

// A row that is shown only sometimes makes room for itself in its card: while the row is shown
// the card has heightShown, otherwise heightHidden, so the card never has an empty band nor a
// row hanging out of it. The card's other rows are anchored to its top.
class RoomWhileShown : public Component {
public:
    // The card whose height follows the row.
    Ref<RectTransform> card;
    // The card's height while the row is shown.
    float heightShown = 0;
    // The card's height while the row is hidden.
    float heightHidden = 0;

    // Data: the fields above.
    static void Register(TypeBuilder<RoomWhileShown>& t);
    // The row is shown: the card takes heightShown.
    void OnEnable() override;
    // The row is hidden: the card takes heightHidden.
    void OnDisable() override;

private:
    void SetHeight(float h);
};

} // namespace br
