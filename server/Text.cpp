/*
 * Checks and converts short texts: addresses, names, labels, player numbers and output escapes.
 * The functions keep no state between calls, and the letter tests use explicit ASCII ranges, so
 * the locale plays no part. ValidEmail splits an address and leaves the part after the last @ to
 * ValidDomain; PlayerNumberKey makes the nine-character form that PlayerNumberWithDashes splits up
 * again.
 */
#include "server/Text.h"

#include "common/JsonText.h"

#include <arpa/inet.h>

#include <chrono>
#include <algorithm>
#include <cstdio>

namespace lr::srv {
namespace {

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool ValidDomain(std::string_view d) {
  if (d.empty() || d.size() > 253) return false;
  size_t labels = 0, start = 0;
  std::string_view last;
  // The equality lets a trailing dot produce one more, empty label, so "example.com." is refused.
  while (start <= d.size()) {
    size_t dot = d.find('.', start);
    if (dot == std::string_view::npos) dot = d.size();
    std::string_view label = d.substr(start, dot - start);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label)
      if (!IsAlnum(c) && c != '-') return false;
    last = label;
    ++labels;
    start = dot + 1;
    if (dot == d.size()) break;
  }
  // "localhost" fails for having one label, "a.b" for its one-letter ending.
  if (labels < 2 || last.size() < 2) return false;
  for (char c : last)
    if (c >= '0' && c <= '9') return false;  // no bare IP addresses or numeric top level
  return true;
}

}  // namespace

bool ValidEmail(std::string_view email) {
  if (email.size() < 5 || email.size() > 254) return false;
  // Splitting at the last @ leaves any earlier one in the local part, where the allowed set
  // refuses it.
  size_t at = email.rfind('@');
  if (at == std::string_view::npos || at == 0 || at > 64) return false;
  std::string_view local = email.substr(0, at), domain = email.substr(at + 1);
  if (local.front() == '.' || local.back() == '.') return false;
  static const std::string_view allowed = "!#$%&'*+/=?^_`{|}~-.";
  char prev = 0;
  for (char c : local) {
    if (!IsAlnum(c) && allowed.find(c) == std::string_view::npos) return false;
    if (c == '.' && prev == '.') return false;
    prev = c;
  }
  return ValidDomain(domain);
}

std::string NormalEmail(std::string_view email) {
  std::string out(email);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

bool ValidStatName(std::string_view name) {
  if (name.empty() || name.size() > 32) return false;
  for (char c : name)
    if (!IsAlnum(c) && c != '_') return false;
  return true;
}

bool ValidLabel(std::string_view text, size_t maxChars) {
  size_t chars = 0;
  // Walks the text one code point at a time, since the limit counts characters and not bytes.
  // Empty text is valid.
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    uint32_t cp;
    size_t len;
    if (c < 0x80) { cp = c; len = 1; }
    else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
    else return false;
    if (i + len > text.size()) return false;
    for (size_t k = 1; k < len; ++k) {
      unsigned char cc = text[i + k];
      if ((cc & 0xC0) != 0x80) return false;
      // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (cc & 0x3F);
    }
    static const uint32_t minFor[5] = {0, 0, 0x80, 0x800, 0x10000};
    // A value below the minimum for its length is an overlong form: C0 AF decodes to 0x2F, which
    // fits in one byte. Surrogates are not characters in UTF-8 either.
    if (cp < minFor[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) return false;
    i += len;
    if (++chars > maxChars) return false;
  }
  return true;
}

std::string PlayerNumberKey(std::string_view n) {
  std::string key;
  if (n.size() == 11 && n[3] == '-' && n[7] == '-') {
    key = std::string(n.substr(0, 3)) + std::string(n.substr(4, 3)) + std::string(n.substr(8, 3));
  } else if (n.size() == 9) {
    key = std::string(n);
  } else {
    return {};
  }
  for (size_t i = 0; i < 9; ++i) {
    char c = key[i];
    // The first three places take letters or digits, the other six digits only. Lower case is
    // accepted and raised, so "qwe-123-456" gives "QWE123456".
    bool ok = i < 3 ? IsAlnum(c) : (c >= '0' && c <= '9');
    if (!ok) return {};
    if (c >= 'a' && c <= 'z') key[i] = char(c - 'a' + 'A');
  }
  return key;
}

std::string PlayerNumberWithDashes(std::string_view key) {
  // Text of another length comes back unchanged.
  if (key.size() != 9) return std::string(key);
  return std::string(key.substr(0, 3)) + "-" + std::string(key.substr(3, 3)) + "-" +
         std::string(key.substr(6, 3));
}

std::string JsonQuote(std::string_view s) { return json::Quoted(s); }

std::string HtmlEscape(std::string_view s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string AddressKey(const std::string& address) {
  unsigned char a[16];
  // Whatever does not parse as IPv6, plain IPv4 included, is its own key.
  if (inet_pton(AF_INET6, address.c_str(), a) != 1) return address;
  static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
  char buf[64];
  if (std::equal(mapped, mapped + 12, a)) {
    std::snprintf(buf, sizeof buf, "%u.%u.%u.%u", a[12], a[13], a[14], a[15]);
    return buf;
  }
  // The first eight bytes are the 64-bit network part. Fixed-width groups give each network one
  // spelling, however the client's address was written.
  std::snprintf(buf, sizeof buf, "%02x%02x:%02x%02x:%02x%02x:%02x%02x::/64", a[0], a[1], a[2], a[3], a[4], a[5],
                a[6], a[7]);
  return buf;
}

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace lr::srv
