#include "console/key_decoder.h"

#include "console/keyboard.h"
#include "text/utf8.h"

namespace talvorx {

namespace {

constexpr unsigned char kEscape = 0x1B;
constexpr unsigned char kCtrlP = 0x10;

bool IsParameterOrIntermediate(unsigned char byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsFinal(unsigned char byte) { return byte >= 0x40 && byte <= 0x7E; }

// The keys that xterm-compatible terminals send as a letter behind "ESC [" or "ESC O".
int LetterKeyCode(char letter) {
  switch (letter) {
    case 'A':
      return key_code::kUp;
    case 'B':
      return key_code::kDown;
    case 'C':
      return key_code::kRight;
    case 'D':
      return key_code::kLeft;
    case 'E':
    case 'G':
      return key_code::kCenter;  // keypad 5 (xterm; the Linux console)
    case 'H':
      return key_code::kHome;
    case 'F':
      return key_code::kEnd;
    case 'P':
      return key_code::kF1;
    case 'Q':
      return key_code::kF1 + 1;
    case 'R':
      return key_code::kF1 + 2;
    case 'S':
      return key_code::kF1 + 3;
    case 'Z':
      return key_code::kShiftTab;
    default:
      return key_code::kUnnamed;
  }
}

// The keys sent as "ESC [ n ~", or "ESC [ n ; modifier ~" with Shift, Ctrl or Alt held.
int TildeKeyCode(int number, int modifier) {
  const bool shift = modifier >= 2 && (modifier - 1) % 2 == 1;
  switch (number) {
    case 1:
    case 7:
      return key_code::kHome;
    case 2:
      return key_code::kInsert;
    case 3:
      return key_code::kDelete;
    case 4:
    case 8:
      return key_code::kEnd;
    case 5:
      return key_code::kPageUp;
    case 6:
      return key_code::kPageDown;
    case 23:
      return shift ? key_code::kShiftF11 : key_code::kF11;
    case 24:
      return shift ? key_code::kShiftF12 : key_code::kF12;
    default:
      break;
  }
  if (number >= 11 && number <= 15) return key_code::kF1 + (number - 11);      // F1..F5
  if (number >= 17 && number <= 21) return key_code::kF1 + 5 + (number - 17);  // F6..F10
  return key_code::kUnnamed;
}

// The characters of the keypad in application mode, sent as "ESC O" and a letter: "ESC O p" is
// the digit 0. Returns 0 for any other letter.
char KeypadCharacter(char letter) {
  if (letter >= 'p' && letter <= 'y') return static_cast<char>('0' + (letter - 'p'));
  switch (letter) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    default:
      return 0;
  }
}

// True for the parameters a key sends: digits and semicolons only ("1;5"). A private marker
// ("?", ">", "<", "="), an intermediate byte or a colon belongs to a terminal's report or to a
// sequence no key sends.
bool IsKeyShaped(const std::string& parameters) {
  for (const char c : parameters) {
    if ((c < '0' || c > '9') && c != ';') return false;
  }
  return true;
}

// Parameter `index` (from 0) of key-shaped parameters such as "1;5": 0 when it is absent or
// empty; large numbers stop growing at 10000.
int Parameter(const std::string& parameters, int index) {
  int number = 0;
  int current = 0;
  for (const char c : parameters) {
    if (c == ';') {
      if (current == index) break;
      ++current;
      number = 0;
    } else if (number < 10000) {
      number = number * 10 + (c - '0');
    }
  }
  return current == index ? number : 0;
}

}  // namespace

std::string KeyDecoder::TakeKey() {
  if (keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void KeyDecoder::Add(char signed_byte) {
  const auto byte = static_cast<unsigned char>(signed_byte);
  switch (state_) {
    case State::kGround:
      AddGround(byte);
      break;
    case State::kUtf8:
      AddUtf8(byte);
      break;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else {
        // Esc followed by anything else is two keys.
        Emit(std::string(1, kEscKey));
        state_ = State::kGround;
        AddGround(byte);
        break;
      }
      collected_.clear();
      sequence_length_ = 0;
      break;
    case State::kCsi:
    case State::kSs3:
    case State::kLinuxFunction:
      AddSequence(byte);
      break;
  }
}

void KeyDecoder::AddGround(unsigned char byte) {
  const bool after_cr = last_was_cr_;
  last_was_cr_ = false;
  if (byte == '\r') {
    last_was_cr_ = input_ == KeyInput::kScripted;
    Emit(std::string(1, kEnterKey));
  } else if (byte == '\n' && input_ == KeyInput::kScripted) {
    if (!after_cr) Emit(std::string(1, kEnterKey));
  } else if (byte == kEscape) {
    state_ = State::kEscape;
  } else if (byte == kCtrlP) {
    Emit(SpecialKey(key_code::kCtrlPrtSc));
  } else if (byte < 0x80) {
    Emit(std::string(1, static_cast<char>(byte)));
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    utf8_needed_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
    collected_.assign(1, static_cast<char>(byte));
    state_ = State::kUtf8;
  } else {
    Emit(std::string(1, static_cast<char>(byte)));  // not the start of a UTF-8 character
  }
}

void KeyDecoder::AddUtf8(unsigned char byte) {
  if ((byte & 0xC0) != 0x80) {
    EmitBytesSeparately();
    state_ = State::kGround;
    AddGround(byte);
    return;
  }
  collected_ += static_cast<char>(byte);
  if (collected_.size() < utf8_needed_ + 1) return;
  if (IsValidUtf8(collected_)) {
    Emit(collected_);
  } else {
    EmitBytesSeparately();
  }
  collected_.clear();
  state_ = State::kGround;
}

void KeyDecoder::EmitBytesSeparately() {
  for (const char c : collected_) Emit(std::string(1, c));
  collected_.clear();
}

void KeyDecoder::AddSequence(unsigned char byte) {
  ++sequence_length_;
  if (state_ == State::kLinuxFunction) {
    // The Linux console sends F1..F5 as "ESC [ [ A" to "ESC [ [ E".
    if (byte >= 'A' && byte <= 'E') {
      Emit(SpecialKey(key_code::kF1 + (byte - 'A')));
    } else if (byte < 0x20 || byte > 0x7E) {
      state_ = State::kGround;
      AddGround(byte);
      return;
    }
    state_ = State::kGround;
    return;
  }
  if (state_ == State::kCsi && byte == '[' && sequence_length_ == 1) {
    state_ = State::kLinuxFunction;
    return;
  }
  if (IsParameterOrIntermediate(byte)) {
    // A sequence that grows too long is still read to its end, but no longer stored.
    if (collected_.size() < kMaxSequence) collected_ += static_cast<char>(byte);
    return;
  }
  if (IsFinal(byte)) {
    if (collected_.size() < kMaxSequence) {
      if (state_ == State::kCsi) {
        FinishCsi(static_cast<char>(byte));
      } else {
        FinishSs3(static_cast<char>(byte));
      }
    }
    collected_.clear();
    state_ = State::kGround;
    return;
  }
  // A control character or a byte outside ASCII breaks the sequence off: what was read of it
  // is dropped and the byte is read afresh.
  collected_.clear();
  state_ = State::kGround;
  AddGround(byte);
}

void KeyDecoder::FinishCsi(char final_byte) {
  if (!IsKeyShaped(collected_)) return;
  const int first = Parameter(collected_, 0);
  switch (final_byte) {
    case '~':
      if (first == 200 || first == 201) return;  // the marks around pasted text
      Emit(SpecialKey(TildeKeyCode(first, Parameter(collected_, 1))));
      return;
    case 'R':
      if (first > 1) return;  // a cursor position report; Shift+F3 is "ESC [ 1 ; 2 R"
      break;
    case 'c':
    case 'n':
    case 't':
      return;  // device, status and window reports
    case 'I':
    case 'O':
      if (collected_.empty()) return;  // the window gained or lost the focus
      break;
    default:
      break;
  }
  // Letter keys carry either no parameter or "1;modifier"; the modifier is ignored.
  Emit(SpecialKey(first <= 1 ? LetterKeyCode(final_byte) : key_code::kUnnamed));
}

void KeyDecoder::FinishSs3(char final_byte) {
  if (!IsKeyShaped(collected_)) return;
  if (final_byte == 'M') {
    Emit(std::string(1, kEnterKey));  // keypad Enter
  } else if (const char character = KeypadCharacter(final_byte)) {
    Emit(std::string(1, character));
  } else {
    Emit(SpecialKey(LetterKeyCode(final_byte)));
  }
}

void KeyDecoder::Flush() {
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      Emit(std::string(1, kEscKey));
      break;
    case State::kCsi:
    case State::kSs3:
      // Esc and "[" or "O" with nothing behind them are the two keys typed; a longer unfinished
      // sequence is dropped.
      if (sequence_length_ == 0) {
        Emit(std::string(1, kEscKey));
        Emit(state_ == State::kCsi ? "[" : "O");
      }
      break;
    case State::kLinuxFunction:
      break;
    case State::kUtf8:
      EmitBytesSeparately();
      break;
  }
  collected_.clear();
  state_ = State::kGround;
}

}  // namespace talvorx
