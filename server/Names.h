#pragma once
// Display names as the boards show them: checked and stored in one form.
#include <string>
#include <string_view>

namespace lr::srv {

// The stored form of a display name: valid UTF-8, NFC-normalised, at most
// `maxCodePoints` code points after normalising. Refused (false): control
// characters (C0, C1), format characters (bidi controls and overrides,
// zero-width characters, the BOM, tag characters, ...), line and paragraph
// separators, surrogates, private-use characters and non-characters.
bool NormalDisplayName(std::string_view in, std::string& out, size_t maxCodePoints = 32);

}  // namespace lr::srv
