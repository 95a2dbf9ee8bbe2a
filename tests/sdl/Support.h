/*
 * TestEngine keeps the services and the Engine that uses them in one object, so a test carries its
 * whole engine state with it. ReadPng turns file bytes into an Image and reports failure through
 * the problem text, not an exception. Callers check that problem is empty before reading pixels
 * with At, then split the packed value with Red, Green and Blue.
 */
#pragma once
// Shared pieces of the window tests: an engine with in-memory services, a
// reader for the PNG files our writer makes, and pixel helpers.
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"

namespace lr::test {

struct TestEngine {
  MemoryPrefs prefs;
  SystemClock clock;
  Random random{7};
  RecordingLinks links;
  FixedNetwork network;
  // Declared after the services because it is given their addresses: members are destroyed in
  // reverse order, so the engine goes first.
  std::unique_ptr<Engine> engine;
  TestEngine() {
    Services s;
    s.prefs = &prefs, s.clock = &clock, s.random = &random, s.links = &links, s.network = &network;
    engine = std::make_unique<Engine>(s);
    engine->GetScreen().targetFrameRate = 40;
  }
  Scene& S() { return engine->GetScene(); }
};

struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;  // empty when the file was not a valid PNG
  std::string problem;
  // Row by row with no bounds check: in a picture 540 wide, At(10, 2) reads index 1090.
  uint32_t At(int x, int y) const { return argb[static_cast<size_t>(y) * w + x]; }
};

// Reads an 8-bit RGBA, non-interlaced PNG with unfiltered rows (what
// EncodePng writes), checking the signature and every chunk's CRC.
inline Image ReadPng(const std::vector<uint8_t>& b) {
  Image img;
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 8 || std::memcmp(b.data(), kSig, 8) != 0) {
    img.problem = "no PNG signature";
    return img;
  }
  auto be32 = [&](size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
  };
  std::vector<uint8_t> z;
  bool ended = false;
  // A chunk has 12 bytes besides its data: length, type and CRC, four each.
  for (size_t at = 8; at + 12 <= b.size();) {
    uint32_t len = be32(at);
    if (at + 12 + len > b.size()) break;
    std::string type(reinterpret_cast<const char*>(&b[at + 4]), 4);
    // The CRC covers the type and the data but not the length field, hence len + 4 from the type
    // on.
    uint32_t crc = static_cast<uint32_t>(crc32(0L, &b[at + 4], len + 4));
    if (crc != be32(at + 8 + len)) {
      img.problem = "bad CRC in " + type;
      return img;
    }
    const uint8_t* d = &b[at + 8];
    if (type == "IHDR") {
      img.w = static_cast<int>(be32(at + 8));
      img.h = static_cast<int>(be32(at + 12));
      if (d[8] != 8 || d[9] != 6 || d[12] != 0) {
        img.problem = "not 8-bit RGBA";
        return img;
      }
    } else if (type == "IDAT") {
      // A PNG may split one zlib stream over several IDAT chunks, so they are joined before
      // inflating.
      z.insert(z.end(), d, d + len);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + len;
  }
  if (!ended || img.w <= 0 || img.h <= 0) {
    img.problem = "missing IHDR or IEND";
    return img;
  }
  // One filter byte comes before the pixels of a row: a width of 540 gives 2161 bytes.
  size_t rowBytes = static_cast<size_t>(img.w) * 4 + 1;
  std::vector<uint8_t> raw(rowBytes * img.h);
  uLongf rawLen = static_cast<uLongf>(raw.size());
  if (uncompress(raw.data(), &rawLen, z.data(), static_cast<uLong>(z.size())) != Z_OK || rawLen != raw.size()) {
    img.problem = "picture data does not inflate to the stated size";
    return img;
  }
  img.argb.resize(static_cast<size_t>(img.w) * img.h);
  for (int y = 0; y < img.h; ++y) {
    const uint8_t* row = &raw[y * rowBytes];
    if (row[0] != 0) {
      img.problem = "filtered row";
      img.argb.clear();
      return img;
    }
    for (int x = 0; x < img.w; ++x) {
      const uint8_t* p = row + 1 + x * 4;
      // The file holds R, G, B, A; bytes 10 20 30 FF (hex) become 0xFF102030.
      img.argb[static_cast<size_t>(y) * img.w + x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  return img;
}

inline int Red(uint32_t p) { return (p >> 16) & 0xff; }
inline int Green(uint32_t p) { return (p >> 8) & 0xff; }
inline int Blue(uint32_t p) { return p & 0xff; }

}  // namespace lr::test
