#include "backends/sdl/Synth.h"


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
