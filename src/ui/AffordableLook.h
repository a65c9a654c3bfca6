#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"

namespace br {

template <class T> class TypeBuilder;

class Graphic;

// Makes a cash button look disabled while the wallet holds less than its price: its graphic
// takes shortColor and its label dims. The button stays pressable, so its press can still say
// why nothing was bought; only the look follows the wallet, read every frame.
class AffordableLook : public Component {
public:
    // The cash the button's purchase costs.
    int price = 500;
    // The button's face, which takes shortColor (may be absent).
    Ref<Graphic> face;
    // The button's label, which dims (may be absent).
    Ref<Graphic> label;
    // The face's colour while the wallet is short.
    Color shortColor{0.55f, 0.6f, 0.66f, 1};
    // The label's opacity is multiplied by this while the wallet is short.
    float shortLabelAlpha = 0.6f;

    // Data: the fields above.
    static void Register(TypeBuilder<AffordableLook>& t);
    // Remembers the affordable look.
    void Start() override;
    // Gives face and label the affordable or the short look for the cash held now.
    void Update() override;

private:
    Color faceColor_, labelColor_;
};

} // namespace br
