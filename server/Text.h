#pragma once
// Checks and small text helpers shared by the server and the admin tool:
// e-mail addresses, statistic names, display names, JSON and HTML output.
#include <cstdint>
#include <string>
#include <string_view>

namespace lr::srv {

// A practical address check: local@domain, no spaces or control characters,
// a dotted domain of letters, digits and hyphens, at most 254 bytes.
bool ValidEmail(std::string_view email);
// The form addresses are stored and compared in: lower case.
std::string NormalEmail(std::string_view email);

// 1 to 32 of A-Z a-z 0-9 _.
bool ValidStatName(std::string_view name);
// Valid UTF-8 of at most `maxChars` characters without control characters.
bool ValidLabel(std::string_view text, size_t maxChars);

// "QWE-123-456" or "QWE123456" -> "QWE123456"; empty when it is neither.
std::string PlayerNumberKey(std::string_view number);
// "QWE123456" -> "QWE-123-456".
std::string PlayerNumberWithDashes(std::string_view key);

std::string JsonQuote(std::string_view s);
std::string HtmlEscape(std::string_view s);

// The key a client address is rate-limited under: an IPv4 address as it is
// (also when written IPv4-mapped), an IPv6 address by its /64 network, which
// one subscriber usually holds whole.
std::string AddressKey(const std::string& address);

// Milliseconds since the Unix epoch.
int64_t NowMs();

}  // namespace lr::srv
