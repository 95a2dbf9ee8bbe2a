/*
 * Joins the two arrays of the included .inc by index into one list, built on the first call and
 * returned by reference from then on.
 */
#include "core/SapkaTablosu.h"

namespace lr {

namespace {
#include "core/SapkaTablosu.inc"
}  // namespace

const std::vector<std::pair<const char*, const char*>>& SapkaTablosu() {
  static const std::vector<std::pair<const char*, const char*>> kTablo = [] {
    std::vector<std::pair<const char*, const char*>> t;
    t.reserve(kSapkaCiftSayisi);
    for (int i = 0; i < kSapkaCiftSayisi; ++i) t.emplace_back(kSapkasizlar[i], kSapkalilar[i]);
    return t;
  }();
  return kTablo;
}

}  // namespace lr
