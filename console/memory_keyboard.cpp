/*
 * Turns text into queued keys and hands them out in the order they were queued; PollKey takes
 * WaitKey's path once a key is there.
 */
#include "console/memory_keyboard.h"

#include "console/run_end.h"
#include "console/text.h"

namespace talvorx {

void MemoryKeyboard::Type(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // A byte that is not valid UTF-8 has length 1 and becomes a key of its own.
    const int length = CharacterLength(text, pos);
    std::string key(text.substr(pos, length));
    if (key == "\n") key = std::string(1, kEnterKey);
    keys_.push_back(key);
    pos += length;
  }
}

std::string MemoryKeyboard::PollKey() {
  if (keys_.empty()) return "";
  return WaitKey();
}

std::string MemoryKeyboard::WaitKey() {
  if (keys_.empty()) throw InputEnd();
  std::string key = keys_.front();
  keys_.pop_front();
  ++keys_read_;
  return key;
}

}  // namespace talvorx
