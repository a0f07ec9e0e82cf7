// The SHA-256 of a file's bytes as sha256sum prints it, from the nettle library, which is
// loaded on first use: the commands that never hash (and the dialogue) map none of it.
#ifndef TALVORX_SOURCE_FILE_DIGEST_H_
#define TALVORX_SOURCE_FILE_DIGEST_H_

#include <optional>
#include <string>
#include <string_view>

namespace talvorx {

// 64 lower-case hexadecimal digits; none when the library cannot be loaded.
std::optional<std::string> Sha256Hex(std::string_view bytes);

}  // namespace talvorx

#endif  // TALVORX_SOURCE_FILE_DIGEST_H_
