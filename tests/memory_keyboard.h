// MemoryKeyboard is a queue of keys held in memory, for tests, fuzz targets and benchmarks that
// drive a session without a terminal. When the queue is empty a wait ends the run as the end of
// input does.
#ifndef TALVORX_TESTS_MEMORY_KEYBOARD_H_
#define TALVORX_TESTS_MEMORY_KEYBOARD_H_

#include <deque>
#include <string>
#include <string_view>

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
      const int length = CharacterLength(text, pos);
      std::string key(text.substr(pos, length));
      if (key == "\n") key = std::string(1, kEnterKey);
      keys_.push_back(key);
      pos += length;
    }
  }
  void Press(const std::string& key) { keys_.push_back(key); }

  std::string PollKey() override {
    if (keys_.empty()) return "";
    return WaitKey();
  }
  std::string WaitKey() override {
    if (keys_.empty()) throw InputEnd();
    std::string key = keys_.front();
    keys_.pop_front();
    ++keys_read_;
    return key;
  }

  size_t keys_left() const { return keys_.size(); }
  size_t keys_read() const { return keys_read_; }

 private:
  std::deque<std::string> keys_;
  size_t keys_read_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_TESTS_MEMORY_KEYBOARD_H_
