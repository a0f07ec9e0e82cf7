// Random key streams through the typed-line editor and the item rules of a typed entry, and
// through ReadEntry on an in-memory console: the line stays within its limit, the cursor within
// the line, a key changes only the characters it says it changed, and a line without quotes or
// commas is taken as typed, blanks around it dropped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/conventions.h"
#include "console/line_editor.h"
#include "console/screen_grid.h"
#include "console/transcript.h"
#include "fuzz/fuzz_input.h"
#include "run/run_end.h"
#include "tests/memory_keyboard.h"

namespace {

// The entry of a line that holds no double quote and no comma.
std::string PlainEntry(std::string_view line) {
  const size_t start = line.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return "";
  line.remove_prefix(start);
  const size_t end = line.find_last_not_of(' ');
  return std::string(line.substr(0, end + 1));
}

void CheckEntryRules(const std::string& line) {
  std::string item;
  const bool taken = talvorx::ParseEntryItem(line, &item);
  if (taken) talvorx::Require(item.size() <= line.size(), "an entry lies within its line");
  if (line.find_first_of("\",") == std::string::npos) {
    talvorx::Require(taken, "a line without quotes or commas is taken");
    talvorx::Require(item == PlainEntry(line), "a plain entry loses only its outer blanks");
  }
}

// True for a key the editor takes as a character of the line.
bool IsTypedCharacter(const std::string& key) {
  if (key.empty() || talvorx::IsSpecialKey(key)) return false;
  const std::string_view editing_keys("\r\b\x7f\x1b\t");
  return key.size() > 1 || editing_keys.find(key[0]) == std::string_view::npos;
}

// The characters, one after the other, are the text.
void CheckCharacters(const talvorx::LineEditor& editor) {
  size_t offset = 0;
  for (size_t k = 0; k < editor.size(); ++k) {
    talvorx::Require(editor.CharacterSize(k) > 0, "every character has its bytes");
    offset += editor.CharacterSize(k);
  }
  talvorx::Require(offset == editor.Text().size(), "the text is its characters");
}

void EditLines(talvorx::MemoryKeyboard keys) {
  talvorx::LineEditor editor;
  std::string text_before;
  while (keys.keys_left() > 0) {
    const std::string key = keys.WaitKey();
    const size_t size_before = editor.size();
    text_before = editor.Text();
    // Esc empties the line: what it held is checked first.
    if (key == "\x1b") CheckCharacters(editor);
    const talvorx::LineEditor::Change change = editor.Apply(key);
    const size_t size = editor.size();
    talvorx::Require(size <= talvorx::LineEditor::kMaxCharacters, "a line holds 255 characters");
    talvorx::Require(editor.cursor() <= size, "the cursor stays within the line");
    // Only the characters the change names are new: those before it stay, those behind it
    // move along.
    const size_t from = change.changed_from;
    if (change.removed == 0 && change.added == 0) {
      talvorx::Require(from == size && size == size_before, "a key that changes nothing says so");
    } else {
      talvorx::Require(from <= size_before && change.removed <= size_before - from &&
                           size == size_before - change.removed + change.added,
                       "a change lies within the line and says what it did");
      const std::string& text = editor.Text();
      const size_t before = editor.Offset(from);
      const size_t behind = text.size() - editor.Offset(from + change.added);
      talvorx::Require(text.compare(0, before, text_before, 0, before) == 0,
                       "the characters before a change stay as they were");
      talvorx::Require(
          text_before.size() >= behind && text.compare(text.size() - behind, behind, text_before,
                                                       text_before.size() - behind, behind) == 0,
          "the characters behind a change move along");
    }
    // A key is refused only when the line is full; a Tab fills what it can first.
    if (change.refused) {
      talvorx::Require(size == talvorx::LineEditor::kMaxCharacters && size >= size_before,
                       "a key is refused only by a full line");
    } else if (IsTypedCharacter(key)) {
      talvorx::Require(editor.cursor() > 0 && editor.Character(editor.cursor() - 1) == key,
                       "a typed key stands in the line as typed, before the cursor");
    }
    if (change.done) {
      CheckCharacters(editor);
      CheckEntryRules(editor.Text());
      editor = talvorx::LineEditor();
    }
  }
  CheckCharacters(editor);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  talvorx::MemoryKeyboard keys;
  talvorx::TypeKeys(keys, bytes);
  EditLines(keys);

  CheckEntryRules(std::string(bytes));

  talvorx::Transcript transcript;
  talvorx::ScreenGrid screen;
  talvorx::Console console(transcript, keys);
  console.AddDisplay(&screen);
  try {
    for (;;) talvorx::ReadEntry(console);
  } catch (const talvorx::RunEnd& end) {
    talvorx::Require(end.exit_status == 1, "the keys running out ends the input");
  }
  return 0;
}
