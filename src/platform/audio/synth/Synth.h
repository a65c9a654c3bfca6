#pragma once
#include <string>
#include <vector>

#include "platform/audio/synth/SoundRecipe.h"

namespace br::synth {

constexpr int kSampleRate = 44100;

// Renders a recipe to mono samples in -1..1 at kSampleRate: every layer's notes through its
// oscillator, envelope, filter and drive, then reverb, DC removal and normalising to the recipe's
// peak. A looping recipe folds what rings past its end back onto its start, so it loops without
// a seam. The same recipe always gives the same samples.
std::vector<float> Render(const SoundRecipe& recipe, const PhonemeTable& phonemes);

// Writes 16-bit mono PCM; returns false when the file cannot be written.
bool WriteWav(const std::string& path, const std::vector<float>& samples, int rate = kSampleRate);

} // namespace br::synth
