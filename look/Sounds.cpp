// The game's sounds: the ambient bird song "Ambiyans", the selection tick
// "Kutu" and the named sounds of the game, each a recipe of the backend's
// synthesiser (backends/sdl/Synth.h) under the clip name the scene's audio
// sources carry.
#include <cmath>
#include <string>
#include <vector>

#include "backends/sdl/Synth.h"
#include "look/Look.h"

namespace lr::look {

using namespace sfx;

namespace {

// One bird's phrase: a few quick chirps, each a sine sweeping with a warble.
void BirdPhrase(Clip& c, Rng& rng, float t0, float base) {
  int chirps = 2 + static_cast<int>(rng.Uni() * 5);
  float t = t0, kind = rng.Uni();
  for (int i = 0; i < chirps; ++i) {
    float d = rng.Range(0.05f, 0.14f);
    float f0 = base * rng.Range(0.9f, 1.15f), f1 = f0 * (kind < 0.5f ? rng.Range(1.2f, 1.6f) : rng.Range(0.6f, 0.85f));
    c.Tone(t, d, f0, f1, rng.Range(0.12f, 0.22f), 0.01f, d * 0.6f, Wave::Sine, 0.1f, 0.04f, rng.Range(25, 45));
    t += d + rng.Range(0.03f, 0.09f);
  }
  if (rng.Uni() < 0.4f) c.Tone(t + 0.05f, 0.35f, base * 1.3f, base * 0.9f, 0.12f, 0.03f, 0.2f, Wave::Sine, 0, 0.03f, 18);
}

std::vector<float> Birds() {
  // Twelve seconds that loop: three birds at their own pitches call now and
  // then over a faint breeze; nothing rings over the loop point.
  Clip c(12.0f);
  Rng rng(7);
  c.Noise(rng, 0, 12.0f, 300, 300, 0.02f, 2.0f, 1e9f);
  for (int i = static_cast<int>(c.s.size()) - 1, n = 0; n < static_cast<int>(kRate) && i >= 0; --i, ++n)
    c.s[static_cast<size_t>(i)] *= static_cast<float>(n) / kRate;  // the breeze fades into its own start
  float bases[] = {2900, 3800, 2200};
  for (int b = 0; b < 3; ++b) {
    float t = rng.Range(0.2f, 2.0f);
    while (t < 10.8f) {
      BirdPhrase(c, rng, t, bases[b]);
      t += rng.Range(1.8f, 4.2f);
    }
  }
  return c.Done(0.35f);
}

std::vector<float> Firework(int k) {
  Clip c(1.0f);
  Rng rng(100 + static_cast<uint32_t>(k));
  float bang = 0.0f;
  if (k == 1 || k == 4) {  // a whistle climbing before the burst
    c.Tone(0, 0.35f, 900, 2400, 0.25f, 0.02f, 1.0f, Wave::Sine, 0, 0.01f, 30);
    bang = 0.33f;
  }
  float corner = k == 3 ? 600.0f : 2500.0f;
  c.Noise(rng, bang, 1.0f - bang, corner, 150, 1.0f, 0.003f, k == 3 ? 0.35f : 0.18f);
  c.Tone(bang, 0.5f, k == 3 ? 90.0f : 140.0f, 45, 0.7f, 0.002f, 0.15f);
  if (k == 2 || k == 4 || k == 0) {  // crackles falling after the burst
    for (int i = 0; i < 24; ++i) {
      float t = bang + rng.Range(0.12f, 0.9f);
      c.Noise(rng, t, 0.02f, 4000, 3000, rng.Range(0.15f, 0.35f), 0.001f, 0.006f, true);
    }
  }
  return c.Done(0.85f);
}

SoundBook Recipes() {
  SoundBook r;
  r["Ambiyans"] = Birds;
  r["Kutu"] = [] {  // a soft wooden tick; the game raises its pitch along a word
    Clip c(0.15f);
    c.Tone(0, 0.15f, 1046, 1000, 0.8f, 0.002f, 0.035f, Wave::Sine, 0.3f);
    c.Tone(0, 0.03f, 2600, 2000, 0.25f, 0.001f, 0.008f, Wave::Triangle);
    return c.Done(0.6f);
  };
  r["Patlama"] = [] {  // a round pop with a little dust
    Clip c(0.3f);
    Rng rng(2);
    c.Tone(0, 0.3f, 320, 70, 0.9f, 0.002f, 0.07f);
    c.Noise(rng, 0, 0.25f, 3000, 400, 0.5f, 0.001f, 0.05f);
    return c.Done();
  };
  r["Bölüm Sonu"] = [] {  // a rising major arpeggio on bells, then the chord
    Clip c(1.5f);
    int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) c.Tone(i * 0.12f, 1.5f - i * 0.12f, Note(notes[i]), Note(notes[i]), 0.35f, 0.005f, 0.45f, Wave::Sine, 0.35f);
    for (int n : {15, 19, 22}) c.Tone(0.5f, 1.0f, Note(n), Note(n), 0.2f, 0.01f, 0.5f, Wave::Triangle, 0.2f);
    return c.Done();
  };
  r["Ateş Harlama"] = [] {  // a whoosh of flame with crackles
    Clip c(0.8f);
    Rng rng(4);
    c.Noise(rng, 0, 0.8f, 200, 1800, 0.9f, 0.25f, 0.35f);
    for (int i = 0; i < 14; ++i) c.Noise(rng, rng.Range(0.1f, 0.7f), 0.015f, 5000, 3000, 0.3f, 0.001f, 0.004f, true);
    return c.Done();
  };
  r["İpucu Patlama"] = [] {  // a glittering sweep upwards
    Clip c(0.5f);
    Rng rng(5);
    c.Tone(0, 0.45f, 700, 2800, 0.4f, 0.005f, 0.2f, Wave::Triangle);
    for (int i = 0; i < 8; ++i) {
      float f = rng.Range(2500, 5000);
      c.Tone(rng.Range(0.05f, 0.35f), 0.12f, f, f, 0.18f, 0.002f, 0.04f);
    }
    return c.Done();
  };
  r["Vaav"] = [] {  // an admiring "wow": a voice-like buzz whose vowel opens and closes
    Clip c(0.8f);
    size_t n = c.s.size();
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / kRate, u = t / 0.8f;
      float f = 180.0f + 70.0f * std::sin(kPi * u);
      phase += f / kRate;
      float open = std::sin(kPi * std::min(1.0f, u * 1.2f));  // u -> a -> u
      float f1 = 300 + 500 * open, f2 = 700 + 600 * open;
      float v = 0;
      for (int h = 1; h < 24; ++h) {
        float fh = f * static_cast<float>(h);
        float g = std::exp(-std::pow((fh - f1) / 120.0f, 2)) + 0.6f * std::exp(-std::pow((fh - f2) / 160.0f, 2));
        v += g * std::sin(2 * kPi * static_cast<float>(phase) * static_cast<float>(h)) / std::sqrt(static_cast<float>(h));
      }
      float env = std::min(1.0f, t / 0.06f) * std::min(1.0f, (0.8f - t) / 0.15f);
      c.s[i] = v * env;
    }
    return c.Done(0.7f);
  };
  r["Alkış"] = [] {  // applause: many small claps, swelling and dying away
    Clip c(2.0f);
    Rng rng(7);
    for (int i = 0; i < 260; ++i) {
      float t = 1.9f * std::pow(rng.Uni(), 1.4f);
      c.Noise(rng, t, 0.04f, rng.Range(1200, 2600), 900, rng.Range(0.2f, 0.5f) * (1.0f - t / 2.0f), 0.001f, 0.01f, true);
    }
    return c.Done(0.7f);
  };
  r["Düğme"] = [] {  // a short, soft two-note click
    Clip c(0.12f);
    c.Tone(0, 0.06f, 880, 880, 0.6f, 0.001f, 0.025f, Wave::Sine, 0.2f);
    c.Tone(0.035f, 0.08f, 1320, 1320, 0.45f, 0.001f, 0.03f, Wave::Sine, 0.2f);
    return c.Done(0.55f);
  };
  r["Hata"] = [] {  // two low notes stepping down: not this way
    Clip c(0.4f);
    c.Tone(0, 0.16f, 330, 320, 0.5f, 0.005f, 0.12f, Wave::Square);
    c.Tone(0.17f, 0.22f, 247, 235, 0.5f, 0.005f, 0.14f, Wave::Square);
    return c.Done(0.5f);
  };
  r["Puff"] = [] {
    Clip c(0.25f);
    Rng rng(10);
    c.Noise(rng, 0, 0.25f, 900, 200, 1.0f, 0.01f, 0.07f);
    return c.Done(0.6f);
  };
  r["Elektrik"] = [] {  // a buzzing arc that flickers
    Clip c(0.6f);
    Rng rng(11);
    c.Tone(0, 0.6f, 110, 95, 0.5f, 0.005f, 0.4f, Wave::Saw);
    c.Noise(rng, 0, 0.6f, 3000, 2000, 0.6f, 0.002f, 0.35f, true);
    for (size_t i = 0; i < c.s.size(); i += 441) {
      float g = rng.Uni() < 0.3f ? 0.2f : 1.0f;
      for (size_t j = i; j < std::min(c.s.size(), i + 441); ++j) c.s[j] *= g;
    }
    return c.Done(0.6f);
  };
  r["Jeton Kazan"] = [] {  // a run of coins pouring in, climbing
    Clip c(0.8f);
    for (int i = 0; i < 6; ++i) {
      float f = Note(26 + 2 * i);
      c.Tone(i * 0.08f, 0.35f, f, f, 0.35f, 0.002f, 0.1f, Wave::Sine, 0.4f);
      c.Tone(i * 0.08f + 0.03f, 0.3f, f * 1.5f, f * 1.5f, 0.2f, 0.002f, 0.08f);
    }
    return c.Done();
  };
  r["Jeton"] = [] {  // one coin: two bright notes
    Clip c(0.3f);
    c.Tone(0, 0.08f, Note(26), Note(26), 0.45f, 0.002f, 0.05f, Wave::Sine, 0.3f);
    c.Tone(0.06f, 0.24f, Note(31), Note(31), 0.45f, 0.002f, 0.09f, Wave::Sine, 0.3f);
    return c.Done(0.6f);
  };
  r["Damla"] = [] {  // a water drop: a quick rising bloop
    Clip c(0.2f);
    c.Tone(0, 0.2f, 500, 1500, 0.7f, 0.003f, 0.05f);
    return c.Done(0.6f);
  };
  r["Damla Kazan"] = [] {
    Clip c(0.45f);
    for (int i = 0; i < 3; ++i) c.Tone(i * 0.11f, 0.15f, 500.0f + 150 * i, 1500.0f + 300 * i, 0.6f, 0.003f, 0.045f);
    return c.Done(0.65f);
  };
  r["Damla Toprak"] = [] {  // a drop soaking into soil: a soft thud
    Clip c(0.3f);
    Rng rng(16);
    c.Tone(0, 0.3f, 160, 60, 0.8f, 0.004f, 0.06f);
    c.Noise(rng, 0, 0.2f, 700, 200, 0.4f, 0.002f, 0.04f);
    return c.Done(0.6f);
  };
  r["Extra Harf"] = [] {
    Clip c(0.2f);
    c.Tone(0, 0.2f, Note(19), Note(24), 0.5f, 0.003f, 0.07f, Wave::Triangle, 0.3f);
    return c.Done(0.55f);
  };
  for (int k = 0; k < 5; ++k) r["Havaifişek" + std::to_string(k)] = [k] { return Firework(k); };
  r["Kadran"] = [] {  // a dial winding up: ticks speeding up over a rising tone
    Clip c(1.5f);
    Rng rng(23);
    c.Tone(0, 1.5f, 220, 660, 0.15f, 0.3f, 3.0f, Wave::Triangle);
    for (float t = 0, gap = 0.12f; t < 1.35f; t += gap, gap = std::max(0.035f, gap * 0.9f))
      c.Noise(rng, t, 0.02f, 4000, 3000, 0.5f, 0.0005f, 0.005f, true);
    c.Tone(1.3f, 0.2f, Note(27), Note(27), 0.3f, 0.002f, 0.08f, Wave::Sine, 0.4f);
    return c.Done(0.7f);
  };
  r["Zarf"] = [] {  // paper rustling open, then a little chime
    Clip c(0.6f);
    Rng rng(24);
    for (int i = 0; i < 10; ++i) c.Noise(rng, rng.Range(0, 0.25f), 0.05f, 2500, 1500, 0.4f, 0.005f, 0.02f, true);
    c.Tone(0.25f, 0.35f, Note(24), Note(24), 0.35f, 0.002f, 0.12f, Wave::Sine, 0.4f);
    c.Tone(0.32f, 0.28f, Note(31), Note(31), 0.3f, 0.002f, 0.1f, Wave::Sine, 0.4f);
    return c.Done(0.7f);
  };
  return r;
}

}  // namespace

const SoundBook& Sounds() {
  static const SoundBook book = Recipes();
  return book;
}

}  // namespace lr::look
