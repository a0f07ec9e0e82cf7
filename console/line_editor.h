// LineEditor holds a line being typed and applies one key at a time to it: insertion and
// overwriting, Backspace, Del, cursor keys, Home, End, Ins, Esc, Tab and the 255-character limit.
#ifndef TALVORX_CONSOLE_LINE_EDITOR_H_
#define TALVORX_CONSOLE_LINE_EDITOR_H_

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"

namespace talvorx {

class LineEditor {
 public:
  static constexpr size_t kMaxCharacters = 255;

  // What a key did to the line: `removed` characters from index `changed_from` on gave way to
  // `added` new ones; the characters behind them are the ones that were there, moved along.
  struct Change {
    bool done = false;     // Enter was pressed
    bool refused = false;  // the key would have made the line too long: beep
    // size() when nothing changed.
    size_t changed_from = 0;
    size_t removed = 0;
    size_t added = 0;
  };

  Change Apply(const std::string& key);

  // The number of characters typed so far, and character `index` (from 0): one key's text as
  // typed, CharacterSize(index) bytes long.
  size_t size() const { return count_; }
  std::string_view Character(size_t index) const {
    return std::string_view(text_).substr(Offset(index), sizes_[index]);
  }
  size_t CharacterSize(size_t index) const { return sizes_[index]; }
  // The whole line: its characters one after the other.
  const std::string& Text() const { return text_; }
  size_t cursor() const { return cursor_; }
  bool inserting() const { return inserting_; }
  // Where character `index` begins in Text() (size() gives the end of the text). Counted from
  // the cursor, so that it is quick near the cursor.
  size_t Offset(size_t index) const;

 private:
  Change InsertCharacter(std::string_view character, Change change);
  void EraseAtCursor();
  void SetCursor(size_t index);

  // The line in one piece, the length in bytes of each of its characters, and where the cursor
  // stands in bytes: every key works at the cursor.
  std::string text_;
  std::array<size_t, kMaxCharacters> sizes_{};
  size_t count_ = 0;
  size_t cursor_ = 0;
  size_t cursor_offset_ = 0;
  bool inserting_ = true;
};

// Lets the user type and edit one line on the console, with the cursor shown, and returns it
// exactly as typed when Enter is pressed. Writes no prompt and no line break.
std::string EditTypedLine(Console& console);

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_LINE_EDITOR_H_
