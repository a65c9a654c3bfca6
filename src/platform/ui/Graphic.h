#pragma once
#include "platform/engine/Color.h"
#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

namespace br {

template <class T> class TypeBuilder;
class UiPainter;

// Base of every drawn widget (images, labels). Its colour is multiplied by the look that a
// button or toggle gives it (tint and fade), and by the alpha of the opacity groups above it.
// A graphic with raycastTarget catches taps: the topmost one under the pointer receives them.
class Graphic : public Component {
public:
    static void Register(TypeBuilder<Graphic>& t);

    Color color;
    bool raycastTarget = true;

    // Colour a button applies on top of `color` (normal, pressed, disabled).
    void SetTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }
    // Extra opacity a toggle uses to show or hide its marks.
    void SetFadeAlpha(float alpha) { fadeAlpha_ = alpha; }
    float fadeAlpha() const { return fadeAlpha_; }
    // The colour it is drawn with under opacity groups whose alphas multiply to `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

    // Writes the graphic's shapes for this frame; `c` is DrawColor already applied.
    virtual void Draw(UiPainter& painter, Color c) = 0;

private:
    Color tint_;
    float fadeAlpha_ = 1;
};

} // namespace br
