// Keyboard delivers keystrokes: one character as UTF-8 text, or for a key without a character
// the character 0 followed by the PC key code (Ctrl+PrtSc is 0 and 114).
#ifndef TALVORX_CONSOLE_KEYBOARD_H_
#define TALVORX_CONSOLE_KEYBOARD_H_

#include <string>

namespace talvorx {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // The next queued key, or the empty text when none is waiting. Never waits.
  virtual std::string PollKey() = 0;
  // Waits for the next key without using the processor. Throws RunEnd when the input has ended
  // or a signal asks the run to stop.
  virtual std::string WaitKey() = 0;
  // Waits for a key that answers on its own: a one-key question, a wait for any key. Keys read
  // as typed lines give the first key of a line and drop the rest of it (an empty line gives
  // Enter); otherwise the same as WaitKey.
  virtual std::string WaitAnswerKey() { return WaitKey(); }
};

// Key codes of keys without a character.
namespace key_code {
// A key whose escape sequence has no name here: still one key, so that it counts where any key
// does and takes nothing from the next answer.
constexpr int kUnnamed = 0;
constexpr int kShiftTab = 15;
constexpr int kF1 = 59;  // F1..F10 are 59..68
constexpr int kHome = 71;
constexpr int kUp = 72;
constexpr int kPageUp = 73;
constexpr int kLeft = 75;
constexpr int kCenter = 76;  // keypad 5 without Num Lock
constexpr int kRight = 77;
constexpr int kEnd = 79;
constexpr int kDown = 80;
constexpr int kPageDown = 81;
constexpr int kInsert = 82;
constexpr int kDelete = 83;
constexpr int kCtrlPrtSc = 114;
constexpr int kF11 = 133;
constexpr int kF12 = 134;
constexpr int kShiftF11 = 135;
constexpr int kShiftF12 = 136;
}  // namespace key_code

inline std::string SpecialKey(int code) { return std::string{'\0', static_cast<char>(code)}; }
inline bool IsSpecialKey(const std::string& key) { return key.size() == 2 && key[0] == '\0'; }
inline int SpecialKeyCode(const std::string& key) {
  return IsSpecialKey(key) ? static_cast<unsigned char>(key[1]) : -1;
}

// Keys with a character that the line editor treats specially.
constexpr char kEnterKey = 13;
constexpr char kBackspaceKey = 8;
constexpr char kTabKey = 9;
constexpr char kEscKey = 27;

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_KEYBOARD_H_
