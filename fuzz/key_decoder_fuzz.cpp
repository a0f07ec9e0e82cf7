// The key decoder on random bytes, from a terminal or a script, with the waits for the rest of a
// sequence running out at the end or after every byte: every key is a key the program knows, and
// bytes without Esc, CR, LF or Ctrl+P come out as keys that spell them again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_decoder.h"
#include "console/keyboard.h"
#include "fuzz/fuzz_input.h"
#include "text/utf8.h"

namespace {

bool IsKnownKey(const std::string& key) {
  if (talvorx::IsSpecialKey(key)) return true;
  if (key.size() == 1) return true;  // a character, or a byte that starts no UTF-8 character
  return talvorx::IsValidUtf8(key) && talvorx::CharacterCount(key) == 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool scripted = (data[0] & 1) != 0;
  const bool flush_every_byte = (data[0] & 2) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

  talvorx::KeyDecoder decoder(scripted ? talvorx::KeyInput::kScripted
                                       : talvorx::KeyInput::kTerminal);
  std::string spelled;
  auto take_keys = [&] {
    while (decoder.HasKey()) {
      const std::string key = decoder.TakeKey();
      talvorx::Require(IsKnownKey(key), "every key is a character or a key code");
      spelled += key;
    }
  };
  for (const char byte : bytes) {
    decoder.Add(byte);
    if (flush_every_byte) decoder.Flush();
    take_keys();
  }
  decoder.Flush();
  talvorx::Require(!decoder.Pending(), "nothing waits once the input has ended");
  take_keys();

  if (bytes.find_first_of(std::string_view("\x1b\r\n\x10", 4)) == std::string_view::npos) {
    talvorx::Require(spelled == bytes, "plain bytes come out as keys that spell them");
  }
  return 0;
}
