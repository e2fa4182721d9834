#pragma once
// Unpredictable identifiers from the system's cryptographic random source.

#include <string>

namespace server {

// Lowercase hexadecimal text of `bytes` random bytes.
std::string randomHex(size_t bytes);
// A version 4 UUID in its usual text form, for game ids.
std::string newGameId();

}  // namespace server
