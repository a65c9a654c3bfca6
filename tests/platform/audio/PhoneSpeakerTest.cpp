// The combat sounds are made for a phone's small speaker: most of each hit's energy above
// 200 Hz, a layer in the 1-5 kHz band, no clipping, and four body hits that do not sound alike.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

#include "platform/audio/synth/RecipeFiles.h"
#include "platform/audio/synth/SoundMeasure.h"
#include "platform/audio/synth/Synth.h"

namespace br::synth {
namespace {

TEST(SoundMeasure, PutsAToneInItsBandAndReadsThePeak) {
    struct Case {
        float hz;
        size_t band;
    };
    for (Case c : {Case{100, 0}, Case{440, 1}, Case{2500, 2}, Case{8000, 3}}) {
        std::vector<float> s(22050);
        for (size_t i = 0; i < s.size(); ++i)
            s[i] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * c.hz * i / 44100.0f);
        SoundMeasure m = Measure(s, 44100);
        EXPECT_GT(m.bandShare[c.band], 0.97f) << c.hz << " Hz";
        EXPECT_NEAR(m.peakDb, -6.02f, 0.05f);
        EXPECT_EQ(m.clipped, 0);
    }
}

TEST(PhoneSpeaker, HitSoundsCarryAboveTwoHundredHertzWithACrackAndNoClipping) {
    std::string dir = BLADERAIL_ASSETS_DIR;
    dir += "/sounds";
    RecipeSet set = ReadRecipeFolder(dir);
    ASSERT_TRUE(set.faults.empty()) << set.faults.front();
    std::map<std::string, SoundMeasure> m;
    for (const auto& r : set.recipes)
        m[r.name] = Measure(Render(r, set.phonemes), kSampleRate);
    for (const char* n : {"BodyHit1", "BodyHit2", "BodyHit3", "BodyHit4", "HeadCrack1", "HeadCrack2",
                          "HeadCrack3", "HeadHit", "BoxHit", "hitplatform", "GunShot"}) {
        ASSERT_TRUE(m.count(n)) << n;
        const SoundMeasure& s = m[n];
        EXPECT_LT(s.bandShare[0], 0.5f) << n << ": most energy above 200 Hz";
        EXPECT_GT(s.bandShare[2], 0.1f) << n << ": a crack or slice in the 1-5 kHz band";
        EXPECT_EQ(s.clipped, 0) << n;
        EXPECT_LT(s.peakDb, -0.5f) << n;
    }
    // The body hits differ in where their energy lies, not only in pitch.
    const std::string body[] = {"BodyHit1", "BodyHit2", "BodyHit3", "BodyHit4"};
    for (size_t a = 0; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b) {
            const SoundMeasure& x = m[body[a]];
            const SoundMeasure& y = m[body[b]];
            float apart = 0;
            for (size_t k = 0; k < 4; ++k)
                apart = std::max(apart, std::fabs(x.bandShare[k] - y.bandShare[k]));
            EXPECT_GT(apart, 0.07f) << body[a] << " and " << body[b];
        }
}

} // namespace
} // namespace br::synth
