#pragma once
// The game's own sound synthesiser: every clip the scene's audio sources
// name is made here from oscillators, noise and envelopes, so the game ships
// no recorded sound. Clips are mono floats in -1..1 at kSampleRate; making
// all of them takes a few milliseconds.
#include <cstdint>
#include <string>
#include <vector>

namespace lr::sfx {

constexpr int kSampleRate = 22050;

// The clip names the synthesiser knows: the ambient bird song "Ambiyans",
// the selection tick "Kutu" and the named sounds of the game.
const std::vector<std::string>& ClipNames();

// The samples of a clip (empty for a name it does not know). The same name
// always gives the same samples.
std::vector<float> Make(const std::string& name);

// A 16-bit mono PCM WAV file of the samples.
std::vector<uint8_t> Wav(const std::vector<float>& samples, int rate = kSampleRate);

}  // namespace lr::sfx
