#include "server/Names.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace lr::srv {
namespace {

bool Allowed(UChar32 c) {
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:        // Cc
    case U_FORMAT_CHAR:         // Cf: U+200B..U+200F, U+202A..U+202E, U+2066..U+2069, U+FEFF, tags
    case U_PRIVATE_USE_CHAR:    // Co
    case U_SURROGATE:           // Cs
    case U_LINE_SEPARATOR:      // Zl
    case U_PARAGRAPH_SEPARATOR: // Zp
      return false;
    default:
      break;
  }
  return !u_hasBinaryProperty(c, UCHAR_NONCHARACTER_CODE_POINT);
}

// Every code point of valid UTF-8 passes Allowed; false on bad UTF-8.
bool Check(std::string_view s, size_t* count) {
  int32_t i = 0, n = int32_t(s.size());
  size_t cps = 0;
  while (i < n) {
    UChar32 c;
    U8_NEXT(reinterpret_cast<const uint8_t*>(s.data()), i, n, c);
    if (c < 0 || !Allowed(c)) return false;
    ++cps;
  }
  if (count) *count = cps;
  return true;
}

}  // namespace

bool NormalDisplayName(std::string_view in, std::string& out, size_t maxCodePoints) {
  out.clear();
  // Bounded before any work: 4 bytes per code point at most, with room for
  // what normalising may compose away.
  if (in.size() > maxCodePoints * 4 * 4 || !Check(in, nullptr)) return false;
  UErrorCode err = U_ZERO_ERROR;
  const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(err);
  if (U_FAILURE(err)) return false;
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(in.data(), int32_t(in.size())));
  icu::UnicodeString norm = nfc->normalize(u, err);
  if (U_FAILURE(err)) return false;
  norm.toUTF8String(out);
  size_t cps = 0;
  if (!Check(out, &cps) || cps > maxCodePoints) {
    out.clear();
    return false;
  }
  return true;
}

}  // namespace lr::srv
