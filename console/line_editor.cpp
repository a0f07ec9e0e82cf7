#include "console/line_editor.h"

#include <algorithm>
#include <cstring>

#include "console/glyph.h"
#include "run/run_end.h"

namespace talvorx {

namespace {

constexpr char kDeleteByte = 127;  // what most terminals send for Backspace

}  // namespace

size_t LineEditor::Offset(size_t index) const {
  size_t offset = cursor_offset_;
  for (size_t k = cursor_; k > index; --k) offset -= sizes_[k - 1];
  for (size_t k = cursor_; k < index; ++k) offset += sizes_[k];
  return offset;
}

void LineEditor::SetCursor(size_t index) {
  cursor_offset_ = Offset(index);
  cursor_ = index;
}

void LineEditor::EraseAtCursor() {
  text_.erase(cursor_offset_, sizes_[cursor_]);
  std::memmove(&sizes_[cursor_], &sizes_[cursor_ + 1], (count_ - cursor_ - 1) * sizeof(size_t));
  --count_;
}

LineEditor::Change LineEditor::InsertCharacter(std::string_view character, Change change) {
  const bool overwriting = !inserting_ && cursor_ < size();
  if (!overwriting && size() >= kMaxCharacters) {
    change.refused = true;
    return change;
  }
  if (change.added == 0) change.changed_from = cursor_;
  if (overwriting) {
    EraseAtCursor();
    ++change.removed;
  }
  if (cursor_ == count_) {
    text_.append(character);  // typing at the end, the common case
  } else {
    text_.insert(cursor_offset_, character);
    std::memmove(&sizes_[cursor_ + 1], &sizes_[cursor_], (count_ - cursor_) * sizeof(size_t));
  }
  sizes_[cursor_] = character.size();
  ++count_;
  ++change.added;
  ++cursor_;
  cursor_offset_ += character.size();
  return change;
}

LineEditor::Change LineEditor::Apply(const std::string& key) {
  Change change;
  change.changed_from = size();
  if (key.empty()) return change;

  if (IsSpecialKey(key)) {
    switch (SpecialKeyCode(key)) {
      case key_code::kLeft:
        if (cursor_ > 0) SetCursor(cursor_ - 1);
        break;
      case key_code::kRight:
        if (cursor_ < size()) SetCursor(cursor_ + 1);
        break;
      case key_code::kHome:
        cursor_ = 0;
        cursor_offset_ = 0;
        break;
      case key_code::kEnd:
        cursor_ = size();
        cursor_offset_ = text_.size();
        break;
      case key_code::kInsert:
        inserting_ = !inserting_;
        break;
      case key_code::kDelete:
        if (cursor_ < size()) {
          EraseAtCursor();
          change.changed_from = cursor_;
          change.removed = 1;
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
          SetCursor(cursor_ - 1);
          EraseAtCursor();
          change.changed_from = cursor_;
          change.removed = 1;
        }
        return change;
      }
      break;
    case kEscKey:
      if (key.size() == 1) {
        change.changed_from = 0;
        change.removed = size();
        text_.clear();
        count_ = 0;
        cursor_ = 0;
        cursor_offset_ = 0;
        return change;
      }
      break;
    case kTabKey:
      if (key.size() == 1) {
        const size_t stop = (cursor_ / 8 + 1) * 8;
        while (cursor_ < stop && !change.refused) change = InsertCharacter(" ", change);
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
  // What the screen shows of the line, kept in step with the editor's characters.
  std::vector<Glyph> glyphs;
  glyphs.reserve(LineEditor::kMaxCharacters);
  for (;;) {
    const size_t old_count = glyphs.size();
    std::string key;
    try {
      key = console.WaitTypedKey();
    } catch (const RunEnd&) {
      // The run ends inside the line (the input ended, a signal): what was typed stays in the
      // transcripts, as a line of its own.
      console.CommitTypedLine(glyphs);
      throw;
    }
    const LineEditor::Change change = editor.Apply(key);
    if (change.refused) console.Beep();
    if (change.done) break;
    const size_t from = std::min(change.changed_from, glyphs.size());
    if (from == glyphs.size() && change.removed == 0) {
      glyphs.resize(from + change.added);  // typing at the end, the common case
    } else if (change.removed != change.added) {
      // The glyphs behind the change move along; an overwrite moves none.
      const auto at = glyphs.begin() + static_cast<long>(from);
      glyphs.erase(at, at + static_cast<long>(change.removed));
      glyphs.insert(glyphs.begin() + static_cast<long>(from), change.added, Glyph{});
    }
    for (size_t k = from; k < from + change.added; ++k) glyphs[k] = Glyph::Of(editor.Character(k));
    // What moved along is shown again; an overwrite changes only its own cells.
    const size_t to = change.removed == change.added ? from + change.added : glyphs.size();
    console.ShowTypedLine(glyphs, from, to, old_count, editor.cursor());
  }
  console.CommitTypedLine(glyphs);
  console.SetCursorVisible(false);
  return editor.Text();
}

}  // namespace talvorx
