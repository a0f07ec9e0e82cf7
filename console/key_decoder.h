// KeyDecoder turns the bytes read from standard input into keys: UTF-8 characters, Enter, and
// the escape sequences of keys (each one key, named or not); terminal reports stay silent. It
// only parses; the caller reads and times.
#ifndef TALVORX_CONSOLE_KEY_DECODER_H_
#define TALVORX_CONSOLE_KEY_DECODER_H_

#include <deque>
#include <string>

namespace talvorx {

enum class KeyInput {
  kTerminal,  // a keyboard in raw mode: Enter sends CR
  kScripted,  // a pipe or file: LF, CR and CR LF each end a line
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyInput input) : input_(input) {}

  // Takes one byte; the keys it completes become available through TakeKey.
  void Add(char byte);
  // Gives up waiting for the rest of a sequence: called when no byte followed in time (terminal)
  // or when the input has ended (scripted). A lone Esc becomes the Esc key.
  void Flush();

  bool HasKey() const { return !keys_.empty(); }
  std::string TakeKey();
  // True while bytes wait for the rest of their key (an Esc, an escape sequence, a UTF-8 lead).
  bool Pending() const { return state_ != State::kGround; }

  // An escape sequence longer than this is swallowed without being stored.
  static constexpr size_t kMaxSequence = 32;

 private:
  enum class State { kGround, kEscape, kCsi, kSs3, kLinuxFunction, kUtf8 };

  void AddGround(unsigned char byte);
  void AddUtf8(unsigned char byte);
  void AddSequence(unsigned char byte);
  void FinishCsi(char final_byte);
  void FinishSs3(char final_byte);
  void Emit(std::string key) { keys_.push_back(std::move(key)); }
  // Each byte of an unfinished UTF-8 character becomes a key of its own.
  void EmitBytesSeparately();

  KeyInput input_;
  State state_ = State::kGround;
  // Parameter and intermediate bytes of the sequence being read, or the UTF-8 bytes so far.
  std::string collected_;
  size_t sequence_length_ = 0;
  size_t utf8_needed_ = 0;
  bool last_was_cr_ = false;
  std::deque<std::string> keys_;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_KEY_DECODER_H_
