/*
 * Hashes a byte string with SHA-256 and gives the result as hexadecimal text. The nettle functions
 * are looked up at run time through dlopen, once, and the outcome is kept in a static that later
 * calls share, so a failed load is not tried again.
 */
#include "source/file_digest.h"

#include <dlfcn.h>
#include <nettle/sha2.h>

#include <cstdint>

#include "run/library_function.h"

namespace talvorx {

namespace {

// nettle's SHA-256 functions, resolved from the shared library.
struct Sha256Functions {
  decltype(&nettle_sha256_init) init = nullptr;
  decltype(&nettle_sha256_update) update = nullptr;
  decltype(&nettle_sha256_digest) digest = nullptr;
};

// Loaded once for the run; empty functions when the library is missing.
const Sha256Functions& LoadedFunctions() {
  static const Sha256Functions functions = [] {
    Sha256Functions loaded;
    void* handle = dlopen("libnettle.so.8", RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return loaded;
    // All three or none: Sha256Hex tests init alone, so a partly filled set must not get out. On
    // success the handle stays open, because the pointers lead into the library.
    if (!ResolveLibraryFunction(handle, "nettle_sha256_init", &loaded.init) ||
        !ResolveLibraryFunction(handle, "nettle_sha256_update", &loaded.update) ||
        !ResolveLibraryFunction(handle, "nettle_sha256_digest", &loaded.digest)) {
      dlclose(handle);
      return Sha256Functions{};
    }
    return loaded;
  }();
  return functions;
}

}  // namespace

std::optional<std::string> Sha256Hex(std::string_view bytes) {
  const Sha256Functions& sha256 = LoadedFunctions();
  if (sha256.init == nullptr) return std::nullopt;
  sha256_ctx context;
  sha256.init(&context);
  sha256.update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
  uint8_t digest[SHA256_DIGEST_SIZE];
  sha256.digest(&context, sizeof digest, digest);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(2 * sizeof digest);
  for (const uint8_t byte : digest) {
    // High half first: byte 0xAF gives "a", then "f".
    hex += kHex[byte >> 4];
    hex += kHex[byte & 15];
  }
  return hex;
}

}  // namespace talvorx
