#pragma once
// Writes 8-bit RGBA pictures as PNG files (zlib for the compressed data),
// whole-file: a failed write leaves no half file behind.
#include <cstdint>
#include <string>
#include <vector>

namespace lr {

// `argb` holds width*height pixels, 0xAARRGGBB, rows top to bottom.
// Returns the PNG file's bytes (empty when the size is not positive).
std::vector<uint8_t> EncodePng(const uint32_t* argb, int width, int height);
// Encodes and writes; on failure `error` says why and false is returned.
bool WritePng(const std::string& path, const uint32_t* argb, int width, int height, std::string* error);

}  // namespace lr
