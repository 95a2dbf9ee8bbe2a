/*
 * Wraps libsodium calls so that callers deal only in strings. CryptoInit has to succeed before the
 * other functions are used. Tokens get a fast unkeyed hash, while passwords get a deliberately
 * slow, memory-hungry one.
 */
#include "server/Crypto.h"

#include <sodium.h>

#include <stdexcept>

namespace lr::srv {

// sodium_init returns 1 when already initialised, so repeated calls also succeed.
bool CryptoInit() { return sodium_init() >= 0; }

std::string RandomToken() {
  unsigned char bytes[32];
  randombytes_buf(bytes, sizeof bytes);
  // The macro counts the terminating NUL: 43 characters need 44 bytes.
  char out[sodium_base64_ENCODED_LEN(32, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(out, sizeof out, bytes, sizeof bytes, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  sodium_memzero(bytes, sizeof bytes);
  return out;
}

// With no key or salt, equal tokens hash equally, so a stored hash can be found from the token.
std::string TokenHash(std::string_view token) {
  unsigned char h[32];
  crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()),
                     token.size(), nullptr, 0);
  char hex[65];
  sodium_bin2hex(hex, sizeof hex, h, sizeof h);
  return hex;
}

// An unknown name leaves out unchanged.
bool ParseHashCost(std::string_view s, HashCost& out) {
  if (s == "interactive") out = HashCost::Interactive;
  else if (s == "moderate") out = HashCost::Moderate;
  else if (s == "minimal") out = HashCost::Minimal;
  else return false;
  return true;
}

std::string HashPassword(std::string_view password, HashCost cost) {
  unsigned long long ops;
  size_t mem;
  switch (cost) {
    case HashCost::Moderate:
      ops = crypto_pwhash_OPSLIMIT_MODERATE;
      mem = crypto_pwhash_MEMLIMIT_MODERATE;
      break;
    case HashCost::Minimal:
      ops = crypto_pwhash_OPSLIMIT_MIN;
      mem = crypto_pwhash_MEMLIMIT_MIN;
      break;
    default:
      ops = crypto_pwhash_OPSLIMIT_INTERACTIVE;
      mem = crypto_pwhash_MEMLIMIT_INTERACTIVE;
  }
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), ops, mem,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    throw std::runtime_error("password hashing ran out of memory");
  return out;
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
  // Salt and cost are read from the hash itself, so hashes made at another cost still verify.
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string Base64(std::string_view data) {
  // Five bytes encode to 8 characters, so 9 are reserved here.
  std::string out(sodium_base64_ENCODED_LEN(data.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()),
                    data.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

}  // namespace lr::srv
