#pragma once
// The dictionary's compact form, which the web edition ships instead of
// dictionary.json (made from it at build time by web/make_dawg.py): the
// words as one minimal acyclic automaton over their UTF-8 bytes, searched
// in place, so the half a million Turkish forms cost about a megabyte of
// memory instead of a string each.
//
// Layout (little-endian): "LRDAWG1\0", the word count (u32), the edge count
// (u32), then 4-byte edges: bits 0-7 the byte, bit 8 a word ends after it,
// bit 9 the last edge of its node, bits 10-31 the first edge of the node it
// leads to (0: none). Edge 0 is unused; the first node starts at edge 1.
#include <cstddef>
#include <string>
#include <string_view>

namespace lr::sozluk_ozeti {

// Whether `bytes` begin as the compact form does (a JSON text never does).
bool OzetMi(std::string_view bytes);
// "" when `bytes` are a sound compact form (every edge inside the table, no
// node running past its end), else what is wrong; the word count it holds
// goes to `kelimeSayisi`.
std::string Denetle(std::string_view bytes, size_t* kelimeSayisi);
// Whether `kelime` is one of the words (of a form Denetle passed).
bool Icerir(std::string_view bytes, std::string_view kelime);

}  // namespace lr::sozluk_ozeti
