#pragma once
// Secrets through libsodium: random tokens, their stored hashes, and
// Argon2id password hashes. Nothing here logs or keeps a secret.
#include <string>
#include <string_view>

namespace lr::srv {

// Initialises libsodium; false when the library cannot start.
bool CryptoInit();

// 256 random bits as URL-safe base64 without padding (43 characters).
std::string RandomToken();
// The form a token is stored in: BLAKE2b-256 of it, in hex.
std::string TokenHash(std::string_view token);

enum class HashCost { Interactive, Moderate, Minimal };
bool ParseHashCost(std::string_view s, HashCost& out);

// Argon2id in libsodium's string form (algorithm, cost and salt included).
// Throws std::runtime_error when memory for the hash cannot be had.
std::string HashPassword(std::string_view password, HashCost cost);
bool VerifyPassword(const std::string& hash, std::string_view password);

// Standard base64 (for MIME headers).
std::string Base64(std::string_view data);

}  // namespace lr::srv
