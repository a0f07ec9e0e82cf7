// LineEditor holds a line being typed and applies one key at a time to it: insertion and
// overwriting, Backspace, Del, cursor keys, Home, End, Ins, Esc, Tab and the 255-character limit.
#ifndef TALVORX_CONSOLE_LINE_EDITOR_H_
#define TALVORX_CONSOLE_LINE_EDITOR_H_

#include <string>
#include <vector>

#include "console/console.h"

namespace talvorx {

class LineEditor {
 public:
  static constexpr size_t kMaxCharacters = 255;

  struct Change {
    bool done = false;      // Enter was pressed
    bool refused = false;   // the key would have made the line too long: beep
    // The characters from this index on have changed (size() when nothing changed).
    size_t changed_from = 0;
  };

  Change Apply(const std::string& key);

  // The characters typed so far, each one key's text as typed.
  const std::vector<std::string>& characters() const { return characters_; }
  std::string Text() const;
  size_t cursor() const { return cursor_; }
  bool inserting() const { return inserting_; }

 private:
  Change InsertCharacter(const std::string& character, Change change);

  std::vector<std::string> characters_;
  size_t cursor_ = 0;
  bool inserting_ = true;
};

// Lets the user type and edit one line on the console, with the cursor shown, and returns it
// exactly as typed when Enter is pressed. Writes no prompt and no line break.
std::string EditTypedLine(Console& console);

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_LINE_EDITOR_H_
