#pragma once
// The window backend's sound synthesiser: oscillators, filtered noise and
// envelopes that a game's sound recipes (backends/sdl/GameLook.h) build their
// clips from, so no recorded sound ships. Clips are mono floats in -1..1 at
// kSampleRate; making all of a game's clips takes a few milliseconds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace lr::sfx {

constexpr int kSampleRate = 22050;
inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kRate = static_cast<float>(kSampleRate);

// A small, fixed random source: a clip sounds the same on every run.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  float Uni() { return static_cast<float>(Next() >> 8) / 16777216.0f; }  // 0..1
  float Bi() { return Uni() * 2.0f - 1.0f; }                                // -1..1
  float Range(float a, float b) { return a + (b - a) * Uni(); }
};

enum class Wave { Sine, Triangle, Square, Saw };

inline float Osc(Wave w, float phase) {
  float p = phase - std::floor(phase);
  switch (w) {
    case Wave::Sine: return std::sin(2 * kPi * p);
    case Wave::Triangle: return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Square: return p < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw: return 2 * p - 1;
  }
  return 0;
}

// A clip under construction; voices are added at a start time.
struct Clip {
  std::vector<float> s;
  explicit Clip(float seconds) : s(static_cast<size_t>(seconds * kRate), 0.0f) {}
  size_t At(float t) const { return static_cast<size_t>(std::max(0.0f, t) * kRate); }

  // A tone gliding exponentially from f0 to f1 over `dur`, with a linear
  // attack and an exponential decay; `harm` adds an octave partial (bells).
  void Tone(float t0, float dur, float f0, float f1, float amp, float attack, float decay, Wave w = Wave::Sine,
            float harm = 0.0f, float vibrato = 0.0f, float vibRate = 6.0f) {
    size_t a = At(t0), n = At(dur);
    double phase = 0, phase2 = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      float t = static_cast<float>(i) / kRate, u = t / dur;
      float f = f0 * std::pow(f1 / f0, u) * (1.0f + vibrato * std::sin(2 * kPi * vibRate * t));
      phase += f / kRate;
      phase2 += 2.01 * f / kRate;
      float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-t / decay);
      env *= std::min(1.0f, (dur - t) * 200.0f);  // no click at the end
      float v = Osc(w, static_cast<float>(phase)) + harm * std::sin(2 * kPi * static_cast<float>(phase2));
      s[a + i] += amp * env * v;
    }
  }

  // Noise through a one-pole low-pass whose corner glides from c0 to c1 (Hz);
  // `high` subtracts the low-passed part for a brighter hiss.
  void Noise(Rng& rng, float t0, float dur, float c0, float c1, float amp, float attack, float decay, bool high = false) {
    size_t a = At(t0), n = At(dur);
    float lp = 0;
    for (size_t i = 0; i < n && a + i < s.size(); ++i) {
      float t = static_cast<float>(i) / kRate, u = t / dur;
      float c = c0 * std::pow(c1 / c0, u);
      float k = 1.0f - std::exp(-2 * kPi * c / kRate);
      float x = rng.Bi();
      lp += k * (x - lp);
      float v = high ? x - lp : lp;
      float env = std::min(1.0f, t / std::max(attack, 1e-4f)) * std::exp(-t / decay);
      env *= std::min(1.0f, (dur - t) * 200.0f);
      s[a + i] += amp * env * v;
    }
  }

  // Scales the clip so its loudest sample is `peak`.
  std::vector<float> Done(float peak = 0.8f) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
      for (float& v : s) v = std::tanh(v * peak / m * 1.1f) / std::tanh(1.1f);
    return std::move(s);
  }
};

inline float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

// A 16-bit mono PCM WAV file of the samples.
std::vector<uint8_t> Wav(const std::vector<float>& samples, int rate = kSampleRate);

}  // namespace lr::sfx
