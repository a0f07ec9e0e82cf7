// MemoryKeyboard is a queue of keys held in memory, for tests, fuzz targets and benchmarks that
// drive a session without a terminal. When the queue is empty a wait ends the run as the end of
// input does.
#ifndef TALVORX_TESTS_MEMORY_KEYBOARD_H_
#define TALVORX_TESTS_MEMORY_KEYBOARD_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/run_end.h"
#include "console/text.h"

namespace talvorx {

class MemoryKeyboard : public Keyboard {
 public:
  MemoryKeyboard() = default;
  // Queues the keys of text: each character is one key and "\n" is Enter.
  explicit MemoryKeyboard(std::string_view text) { Type(text); }

  void Type(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
      const size_t length = static_cast<unsigned char>(text[pos]) < 0x80
                                ? 1
                                : static_cast<size_t>(CharacterLength(text, pos));
      std::string key(text.substr(pos, length));
      if (key == "\n") key = std::string(1, kEnterKey);
      keys_.push_back(std::move(key));
      pos += length;
    }
  }
  void Press(const std::string& key) { keys_.push_back(key); }

  std::string PollKey() override {
    if (keys_left() == 0) return "";
    return WaitKey();
  }
  std::string WaitKey() override {
    if (keys_left() == 0) throw InputEnd();
    return keys_[keys_read_++];
  }

  size_t keys_left() const { return keys_.size() - keys_read_; }
  size_t keys_read() const { return keys_read_; }

 private:
  // Every key queued so far; the first keys_read_ of them have been read.
  std::vector<std::string> keys_;
  size_t keys_read_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_TESTS_MEMORY_KEYBOARD_H_
