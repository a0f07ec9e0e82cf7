// MemoryKeyboard is a queue of keys held in memory, for tests, fuzz targets and benchmarks that
// drive a session without a terminal. When the queue is empty a wait ends the run as the end of
// input does.
#ifndef TALVORX_TESTS_MEMORY_KEYBOARD_H_
#define TALVORX_TESTS_MEMORY_KEYBOARD_H_

#include <string>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "run/run_end.h"
#include "text/utf8.h"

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
      if (text[pos] == '\n') {
        keys_ += kEnterKey;
      } else {
        keys_.append(text.substr(pos, length));
      }
      key_ends_.push_back(keys_.size());
      pos += length;
    }
  }
  void Press(std::string_view key) {
    keys_.append(key);
    key_ends_.push_back(keys_.size());
  }

  std::string PollKey() override {
    if (keys_left() == 0) return "";
    return WaitKey();
  }
  std::string WaitKey() override {
    if (keys_left() == 0) throw InputEnd();
    const size_t begin = keys_read_ == 0 ? 0 : key_ends_[keys_read_ - 1];
    const size_t end = key_ends_[keys_read_];
    ++keys_read_;
    return keys_.substr(begin, end - begin);
  }

  size_t keys_left() const { return key_ends_.size() - keys_read_; }
  size_t keys_read() const { return keys_read_; }

 private:
  // Every key queued so far, one after the other, and where each one ends in keys_; the first
  // keys_read_ of them have been read.
  std::string keys_;
  std::vector<size_t> key_ends_;
  size_t keys_read_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_TESTS_MEMORY_KEYBOARD_H_
