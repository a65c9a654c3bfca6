#pragma once
#include <span>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace br {

template <class T> class TypeBuilder;

// Simple stretches the sprite over the rectangle; Sliced keeps the sprite's border unstretched
// (rounded panels of any size); Filled shows fillAmount of it.
enum class ImageType { Simple, Sliced, Filled };
std::span<const char* const> EnumNames(ImageType*);
// Filled images: Horizontal (origin 0 left, 1 right), Vertical (0 bottom, 1 top), Radial360
// (0 bottom, 1 right, 2 top, 3 left; clockwise or not).
enum class FillMethod { Horizontal, Vertical, Radial360 };
std::span<const char* const> EnumNames(FillMethod*);

// A picture widget: a sprite (or a plain rectangle without one) tinted by its colour.
class Image : public Graphic {
public:
    static void Register(TypeBuilder<Image>& t);

    SpritePtr sprite;
    ImageType type = ImageType::Simple; // "imageType" in data
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Simple and Filled: fit the sprite's proportions inside the rectangle, centred.
    bool preserveAspect = false;
    // Sliced: borders are divided by this (2 draws them half as wide).
    float pixelsPerUnitMultiplier = 1;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1 (NaN reads as 0).
    void SetFillAmount(float amount);
    // Sizes the rectangle to the sprite's native size (no effect without a sprite).
    void SetNativeSize();

    void Draw(UiPainter& painter, Color c) override;

private:
    void DrawSliced(UiPainter& painter, const UiRect& r, Color c) const;
    void DrawFilled(UiPainter& painter, const UiRect& r, Color c) const;
    void DrawRadial(UiPainter& painter, const UiRect& r, Color c) const;
    UiRect Fitted(const UiRect& r) const;

    float fillAmount_ = 1;
};

} // namespace br
