// MemoryKeyboard is a queue of keys held in memory, for tests and for driving a session without
// a terminal. When the queue is empty a wait ends the run as the end of input does.
#ifndef TALVORX_CONSOLE_MEMORY_KEYBOARD_H_
#define TALVORX_CONSOLE_MEMORY_KEYBOARD_H_

#include <deque>
#include <string>
#include <string_view>

#include "console/keyboard.h"

namespace talvorx {

class MemoryKeyboard : public Keyboard {
 public:
  MemoryKeyboard() = default;
  // Queues the keys of text: each character is one key and "\n" is Enter.
  explicit MemoryKeyboard(std::string_view text) { Type(text); }

  void Type(std::string_view text);
  void Press(const std::string& key) { keys_.push_back(key); }

  std::string PollKey() override;
  std::string WaitKey() override;

  size_t keys_left() const { return keys_.size(); }
  size_t keys_read() const { return keys_read_; }

 private:
  std::deque<std::string> keys_;
  size_t keys_read_ = 0;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_MEMORY_KEYBOARD_H_
