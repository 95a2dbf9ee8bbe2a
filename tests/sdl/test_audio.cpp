// The game's synthesised sounds and the mixer that plays the scene's audio
// sources: every clip the scene names exists and is sound (not silent, not
// clipping, repeatable), WAV export is well formed, and the mixer follows
// Play, pitch, volume, loop and Stop without any audio device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "look/Look.h"
#include "engine/Task.h"
#include "backends/sdl/Audio.h"
#include "backends/sdl/Synth.h"
#include "tests/sdl/Support.h"

namespace lr {
namespace {

// The clip names and lengths of the scene's audio sources, read from the
// generated scene file.
std::vector<std::pair<std::string, float>> SceneClips() {
  std::ifstream f(std::string(LR_SOURCE_DIR) + "/scene/scene.json");
  std::stringstream ss;
  ss << f.rdbuf();
  std::string s = ss.str();
  std::vector<std::pair<std::string, float>> out;
  std::regex re("\"clip\": \"([^\"]+)\",\\s*\"length\": ([0-9.]+)");
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it)
    out.emplace_back((*it)[1].str(), std::stof((*it)[2].str()));
  return out;
}

// A clip of the game's sounds by name; empty for a name it does not know.
std::vector<float> Clip(const std::string& name) {
  auto it = look::Sounds().find(name);
  return it == look::Sounds().end() ? std::vector<float>{} : it->second();
}

TEST(Synth, EverySceneSoundIsMadeAudibleWithinRangeAndRepeatable) {
  auto clips = SceneClips();
  ASSERT_EQ(clips.size(), 25u) << "the scene's sound table";
  std::set<std::string> names;
  for (const auto& [name, recipe] : look::Sounds()) names.insert(name);
  for (auto& [name, length] : clips) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(names.count(name));
    std::vector<float> s = Clip(name);
    ASSERT_FALSE(s.empty());
    float seconds = static_cast<float>(s.size()) / sfx::kSampleRate;
    EXPECT_LE(seconds, std::max(length, 12.0f) + 0.01f);
    double energy = 0;
    float peak = 0;
    for (float v : s) energy += v * v, peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, 1.0f);
    EXPECT_GT(peak, 0.2f) << "too quiet to hear";
    EXPECT_GT(std::sqrt(energy / s.size()), 0.01) << "mostly silence";
    EXPECT_LT(std::fabs(s.back()), 0.05f) << "ends with a click";
    EXPECT_EQ(s, Clip(name)) << "a clip must sound the same every run";
  }
  EXPECT_TRUE(Clip("Patlama ").empty());
  EXPECT_TRUE(Clip("patlama").empty());
}

TEST(Synth, FireworksAreFiveDifferentSounds) {
  std::set<std::vector<float>> seen;
  for (int k = 0; k < 5; ++k) seen.insert(Clip("Havaifişek" + std::to_string(k)));
  EXPECT_EQ(seen.size(), 5u);
}

TEST(Synth, WavHeaderDescribesTheSamples) {
  std::vector<uint8_t> w = sfx::Wav({0.0f, 1.0f, -1.0f, 2.0f});
  ASSERT_EQ(w.size(), 44u + 8u);
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(std::string(w.begin() + 8, w.begin() + 16), "WAVEfmt ");
  auto u32 = [&](size_t at) { return w[at] | (w[at + 1] << 8) | (w[at + 2] << 16) | (uint32_t(w[at + 3]) << 24); };
  auto i16 = [&](size_t at) { return static_cast<int16_t>(w[at] | (w[at + 1] << 8)); };
  EXPECT_EQ(u32(4), w.size() - 8);
  EXPECT_EQ(u32(24), static_cast<uint32_t>(sfx::kSampleRate));
  EXPECT_EQ(u32(40), 8u);
  EXPECT_EQ(i16(44), 0);
  EXPECT_EQ(i16(46), 32767);
  EXPECT_EQ(i16(48), -32767);
  EXPECT_EQ(i16(50), 32767) << "out-of-range samples are clamped";
}

struct MixerFixture : ::testing::Test {
  test::TestEngine te;
  TaskClock clock;
  AudioMixer mixer{&look::Sounds()};
  SceneObject* src = nullptr;
  void SetUp() override {
    mixer.LoadClips();
    src = te.S().Create("Patlama");
    src->Audio().clip = "Patlama";
    src->Audio().length = 0.3f;
    src->Audio().clock = &clock;
  }
  // Samples mixed until the mixer has no voice left (or a cap).
  int SamplesUntilQuiet(int cap = sfx::kSampleRate * 4) {
    std::vector<float> buf(256);
    int n = 0;
    while (mixer.Voices() > 0 && n < cap) {
      mixer.Mix(buf.data(), 256);
      n += 256;
    }
    return n;
  }
  float Loudness(int samples) {
    std::vector<float> buf(static_cast<size_t>(samples));
    mixer.Mix(buf.data(), samples);
    float m = 0;
    for (float v : buf) m = std::max(m, std::fabs(v));
    return m;
  }
};

TEST_F(MixerFixture, PlayStartsOneVoiceThatEndsWithItsClipAndPitchShortensIt) {
  mixer.Update(te.S());
  EXPECT_EQ(mixer.Voices(), 0) << "nothing played yet";
  src->Audio().Play();
  mixer.Update(te.S());
  mixer.Update(te.S());
  EXPECT_EQ(mixer.Voices(), 1) << "one Play, one voice, however many frames follow";
  int normal = SamplesUntilQuiet();
  src->Audio().pitch = 2.0f;
  src->Audio().Play();
  mixer.Update(te.S());
  int fast = SamplesUntilQuiet();
  int clip = static_cast<int>(Clip("Patlama").size());
  EXPECT_NEAR(normal, clip, 256);
  EXPECT_NEAR(fast, clip / 2, 256);
  EXPECT_EQ(mixer.Started(), 2);
}

TEST_F(MixerFixture, ReplayRestartsAndVolumeScales) {
  src->Audio().Play();
  mixer.Update(te.S());
  float full = Loudness(2000);
  src->Audio().Play();
  src->Audio().volume = 0.25f;
  mixer.Update(te.S());
  EXPECT_EQ(mixer.Voices(), 1) << "a source replays from its start, it does not stack";
  float quarter = Loudness(2000);
  EXPECT_GT(full, 0.1f);
  EXPECT_LT(quarter, full * 0.4f);
  src->Audio().volume = 0;
  src->Audio().Play();
  mixer.Update(te.S());
  EXPECT_EQ(Loudness(2000), 0.0f);
}

TEST_F(MixerFixture, LoopingBirdSongRunsUntilStoppedAndUnknownClipsAreSilent) {
  SceneObject* birds = te.S().Create("Ambiyans");
  birds->Audio().clip = "Ambiyans";
  birds->Audio().loop = true;
  birds->Audio().clock = &clock;
  birds->Audio().Play();
  mixer.Update(te.S());
  EXPECT_GE(SamplesUntilQuiet(sfx::kSampleRate * 13), sfx::kSampleRate * 13);
  EXPECT_EQ(mixer.Voices(), 1) << "the loop outlasts its 12-second clip";
  birds->Audio().Stop();
  mixer.Update(te.S());
  EXPECT_EQ(mixer.Voices(), 0);

  src->Audio().clip = "No Such Sound";
  src->Audio().Play();
  mixer.Update(te.S());
  EXPECT_EQ(mixer.Voices(), 0);
}

TEST(Mixer, WithoutADeviceEverythingIsHarmless) {
  test::TestEngine te;
  AudioMixer m;
  SceneObject* o = te.S().Create("Düğme");
  o->Audio().clip = "Düğme";
  o->Audio().Play();
  m.Update(te.S());  // silent: no clips loaded, no device
  EXPECT_EQ(m.Voices(), 0);
  std::vector<float> buf(64, 1.0f);
  m.Mix(buf.data(), 64);
  EXPECT_EQ(*std::max_element(buf.begin(), buf.end()), 0.0f);
}

}  // namespace
}  // namespace lr
