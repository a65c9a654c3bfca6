// Glyph atlases hold only what labels ask for: which glyphs a size bakes, what asking for more
// keeps, and that a glyph lays out the same whatever else shares its atlas.
#include <gtest/gtest.h>

#include "platform/ui/Font.h"

namespace br::test {
namespace {

Font& Sans() {
    Font* f = Font::Get("DejaVuSans");
    EXPECT_NE(f, nullptr);
    return *f;
}

TEST(FontAtlas, HoldsTheAskedGlyphsWithTheDigitsInOneChannel) {
    const Font::Atlas& a = Sans().AtlasFor(97, DecodeUtf8("Level"));
    for (uint32_t cp : DecodeUtf8("Levl0123456789?"))
        EXPECT_TRUE(a.glyphs.count(cp)) << cp;
    EXPECT_FALSE(a.glyphs.count('W'));
    ASSERT_TRUE(a.texture);
    EXPECT_TRUE(a.texture->alphaOnly);
    EXPECT_EQ(a.texture->rgba.size(), static_cast<size_t>(a.texture->width) * a.texture->height);
    // A short label at a large size: a small atlas, not one of the whole Latin range.
    EXPECT_LE(a.texture->width, 512);
}

TEST(FontAtlas, MissingGlyphsAreBakedIntoTheSameTextureKeepingTheOthers) {
    const Font::Atlas& a = Sans().AtlasFor(53, DecodeUtf8("ab"));
    TexturePtr texture = a.texture;
    uint64_t version = texture->version;
    Font::Glyph before = a.glyphs.at('a');

    Sans().AtlasFor(53, DecodeUtf8("ab"));
    EXPECT_EQ(texture->version, version) << "nothing new, nothing baked";
    Sans().AtlasFor(53, DecodeUtf8("\xE2\x82\xAC") /* euro sign */);
    EXPECT_GT(texture->version, version);
    EXPECT_EQ(a.texture, texture);
    EXPECT_TRUE(a.glyphs.count('b'));
    EXPECT_TRUE(a.glyphs.count(0x20AC));
    // Placement against the pen does not depend on the atlas's other glyphs.
    const Font::Glyph& after = a.glyphs.at('a');
    EXPECT_EQ(after.min, before.min);
    EXPECT_EQ(after.max, before.max);
    EXPECT_EQ(after.advance, before.advance);
    // Texture coordinates cover the same number of texels.
    glm::vec2 side(static_cast<float>(texture->width), static_cast<float>(texture->height));
    EXPECT_NEAR((after.uvMax - after.uvMin).x * side.x, after.max.x - after.min.x, 1.01f);
}

TEST(FontAtlas, CodePointsOutsideTheRangeShowAsQuestionMarksWithoutABake) {
    const Font::Atlas& a = Sans().AtlasFor(41, DecodeUtf8("x"));
    uint64_t version = a.texture->version;
    const Font::Atlas& b = Sans().AtlasFor(41, {0x4E2D}); // a CJK ideograph
    EXPECT_EQ(&a, &b);
    EXPECT_EQ(a.texture->version, version);
    EXPECT_EQ(a.Find(0x4E2D), a.Find('?'));
    ASSERT_NE(a.Find('?'), nullptr);
}

} // namespace
} // namespace br::test
