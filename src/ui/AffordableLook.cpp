/*
 * Compares the wallet with a price each frame and recolours a button to match. Start must save the
 * original colours before Update first overwrites them.
 */
#include "ui/AffordableLook.h"

#include "core/PrefManager.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/ui/Graphic.h"

namespace br {

void AffordableLook::Register(TypeBuilder<AffordableLook>& t) {
    t.Field("price", &AffordableLook::price);
    t.Field("face", &AffordableLook::face);
    t.Field("label", &AffordableLook::label);
    t.Field("shortColor", &AffordableLook::shortColor);
    t.Field("shortLabelAlpha", &AffordableLook::shortLabelAlpha);
}

void AffordableLook::Start() {
    if (Graphic* f = face.Get()) faceColor_ = f->color;
    if (Graphic* l = label.Get()) labelColor_ = l->color;
}

void AffordableLook::Update() {
    // Cash equal to the price counts as enough.
    bool afford = PrefManager::GetCash() >= price;
    if (Graphic* f = face.Get()) f->color = afford ? faceColor_ : shortColor;
    if (Graphic* l = label.Get()) {
        Color c = labelColor_;
        // Dims a copy of the saved colour, so the effect never accumulates across frames.
        if (!afford) c.a *= shortLabelAlpha;
        l->color = c;
    }
}

} // namespace br
