#include "console/line_editor.h"

#include <algorithm>

#include "console/run_end.h"
#include "console/text.h"

namespace talvorx {

namespace {

constexpr char kDeleteByte = 127;  // what most terminals send for Backspace

}  // namespace

std::string LineEditor::Text() const {
  std::string text;
  for (const std::string& character : characters_) text += character;
  return text;
}

LineEditor::Change LineEditor::InsertCharacter(const std::string& character, Change change) {
  if (!inserting_ && cursor_ < characters_.size()) {
    characters_[cursor_] = character;
  } else if (characters_.size() >= kMaxCharacters) {
    change.refused = true;
    return change;
  } else {
    characters_.insert(characters_.begin() + static_cast<long>(cursor_), character);
  }
  change.changed_from = cursor_;
  ++cursor_;
  return change;
}

LineEditor::Change LineEditor::Apply(const std::string& key) {
  Change change;
  change.changed_from = characters_.size();
  if (key.empty()) return change;

  if (IsSpecialKey(key)) {
    switch (SpecialKeyCode(key)) {
      case key_code::kLeft:
        if (cursor_ > 0) --cursor_;
        break;
      case key_code::kRight:
        if (cursor_ < characters_.size()) ++cursor_;
        break;
      case key_code::kHome:
        cursor_ = 0;
        break;
      case key_code::kEnd:
        cursor_ = characters_.size();
        break;
      case key_code::kInsert:
        inserting_ = !inserting_;
        break;
      case key_code::kDelete:
        if (cursor_ < characters_.size()) {
          characters_.erase(characters_.begin() + static_cast<long>(cursor_));
          change.changed_from = cursor_;
        }
        break;
      default:  // other keys without a character do nothing in a typed line
        break;
    }
    return change;
  }

  switch (key[0]) {
    case kEnterKey:
      change.done = true;
      return change;
    case kBackspaceKey:
    case kDeleteByte:
      if (key.size() == 1) {
        if (cursor_ > 0) {
          --cursor_;
          characters_.erase(characters_.begin() + static_cast<long>(cursor_));
          change.changed_from = cursor_;
        }
        return change;
      }
      break;
    case kEscKey:
      if (key.size() == 1) {
        characters_.clear();
        cursor_ = 0;
        change.changed_from = 0;
        return change;
      }
      break;
    case kTabKey:
      if (key.size() == 1) {
        const size_t stop = (cursor_ / 8 + 1) * 8;
        size_t from = characters_.size();
        while (cursor_ < stop) {
          Change step = InsertCharacter(" ", change);
          if (step.refused) {
            change.refused = true;
            break;
          }
          from = std::min(from, step.changed_from);
        }
        change.changed_from = from;
        return change;
      }
      break;
    default:
      break;
  }
  return InsertCharacter(key, change);
}

std::string EditTypedLine(Console& console) {
  LineEditor editor;
  console.BeginTypedLine();
  console.SetCursorVisible(true);
  std::vector<std::string> glyphs;
  for (;;) {
    const size_t old_count = glyphs.size();
    std::string key;
    try {
      key = console.WaitKey();
    } catch (const RunEnd&) {
      // The run ends inside the line (the input ended, a signal): what was typed stays in the
      // transcripts, as a line of its own.
      console.CommitTypedLine(glyphs);
      throw;
    }
    const LineEditor::Change change = editor.Apply(key);
    if (change.refused) console.Beep();
    if (change.done) break;
    const auto& characters = editor.characters();
    glyphs.resize(characters.size());
    for (size_t k = change.changed_from; k < characters.size(); ++k) {
      glyphs[k] = SafeGlyph(characters[k]);
    }
    const size_t from = std::min(change.changed_from, glyphs.size());
    console.ShowTypedLine(glyphs, from, old_count, editor.cursor());
  }
  console.CommitTypedLine(glyphs);
  console.SetCursorVisible(false);
  return editor.Text();
}

}  // namespace talvorx
