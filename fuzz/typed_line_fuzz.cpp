// Random key streams through the typed-line editor and the item rules of a typed entry, and
// through ReadEntry on an in-memory console: the line stays within its limit, the cursor within
// the line, and a line without quotes or commas is taken as typed, blanks around it dropped.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/conventions.h"
#include "console/line_editor.h"
#include "tests/memory_keyboard.h"
#include "console/screen_grid.h"
#include "console/run_end.h"
#include "console/transcript.h"
#include "fuzz/fuzz_input.h"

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

void EditLines(talvorx::MemoryKeyboard keys) {
  talvorx::LineEditor editor;
  while (keys.keys_left() > 0) {
    const std::string key = keys.WaitKey();
    const size_t size_before = editor.characters().size();
    const talvorx::LineEditor::Change change = editor.Apply(key);
    const size_t size = editor.characters().size();
    talvorx::Require(size <= talvorx::LineEditor::kMaxCharacters, "a line holds 255 characters");
    talvorx::Require(editor.cursor() <= size, "the cursor stays within the line");
    talvorx::Require(change.changed_from <= std::max(size, size_before),
                     "a change lies within the line");
    // A key is refused only when the line is full; a Tab fills what it can first.
    if (change.refused) {
      talvorx::Require(size == talvorx::LineEditor::kMaxCharacters && size >= size_before,
                       "a key is refused only by a full line");
    }
    std::string joined;
    for (const std::string& character : editor.characters()) joined += character;
    talvorx::Require(joined == editor.Text(), "the text is its characters");
    if (change.done) {
      CheckEntryRules(editor.Text());
      editor = talvorx::LineEditor();
    }
  }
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
