#include "backends/sdl/Synth.h"

#include <map>
#include <mutex>

#include "backends/sdl/GameLook.h"

namespace lr::sfx {

namespace {

void Put16(std::vector<uint8_t>& o, uint32_t v) {
  o.push_back(static_cast<uint8_t>(v));
  o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
  Put16(o, v & 0xffff);
  Put16(o, v >> 16);
}

}  // namespace

const std::vector<std::string>& ClipNames() {
  // One list a look, kept for the run, so a reference stays good while the
  // audio thread reads it.
  static std::mutex mu;
  static std::map<const GameLook*, std::vector<std::string>> lists;
  const GameLook* look = CurrentGameLook();
  std::lock_guard<std::mutex> lock(mu);
  auto [it, made] = lists.try_emplace(look);
  if (made && look)
    for (auto& [k, f] : look->Sounds()) it->second.push_back(k);
  return it->second;
}

std::vector<float> Make(const std::string& name) {
  const GameLook* look = CurrentGameLook();
  if (!look) return {};
  auto it = look->Sounds().find(name);
  return it == look->Sounds().end() ? std::vector<float>{} : it->second();
}

std::vector<uint8_t> Wav(const std::vector<float>& samples, int rate) {
  std::vector<uint8_t> o;
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  for (char ch : std::string("RIFF")) o.push_back(static_cast<uint8_t>(ch));
  Put32(o, 36 + data);
  for (char ch : std::string("WAVEfmt ")) o.push_back(static_cast<uint8_t>(ch));
  Put32(o, 16);
  Put16(o, 1);  // PCM
  Put16(o, 1);  // mono
  Put32(o, static_cast<uint32_t>(rate));
  Put32(o, static_cast<uint32_t>(rate) * 2);
  Put16(o, 2);
  Put16(o, 16);
  for (char ch : std::string("data")) o.push_back(static_cast<uint8_t>(ch));
  Put32(o, data);
  for (float v : samples) {
    int s = static_cast<int>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    Put16(o, static_cast<uint16_t>(static_cast<int16_t>(s)));
  }
  return o;
}

}  // namespace lr::sfx
