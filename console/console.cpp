#include "console/console.h"

#include <algorithm>

#include "console/text.h"

namespace talvorx {

Console::Console(Display& display, Keyboard& keyboard) : keyboard_(keyboard) {
  displays_.push_back(&display);
}

void Console::AddDisplay(Display* display) { displays_.push_back(display); }

void Console::RemoveDisplay(Display* display) {
  displays_.erase(std::remove(displays_.begin(), displays_.end(), display), displays_.end());
}

bool Console::Selected(const Display* display, Target target) const {
  switch (target) {
    case Target::kAll:
      return true;
    case Target::kLive:
      return display->IsLive();
    case Target::kTranscripts:
      return !display->IsLive();
  }
  return true;
}

void Console::NewLine(Target target, int* row, int* column) {
  for (Display* display : displays_) {
    if (Selected(display, target)) display->NewLine();
  }
  if (*row < kScrollRows) {
    ++*row;
  } else if (*row == kScrollRows && target != Target::kTranscripts) {
    --typed_row_;  // the screen scrolled under a typed line
  }
  *column = 1;
}

void Console::PutGlyph(std::string_view glyph, Target target, int* row, int* column) {
  if (*column > kColumns) NewLine(target, row, column);
  for (Display* display : displays_) {
    if (Selected(display, target)) display->PutGlyph(glyph);
  }
  ++*column;
}

void Console::PutLiveGlyphs(const Glyph* glyphs, size_t count, int* row, int* column) {
  while (count > 0) {
    if (*column > kColumns) NewLine(Target::kLive, row, column);
    const size_t run = std::min(count, static_cast<size_t>(kColumns + 1 - *column));
    for (Display* display : displays_) {
      if (display->IsLive()) display->PutGlyphs(glyphs, run);
    }
    *column += static_cast<int>(run);
    glyphs += run;
    count -= run;
  }
}

void Console::PutPlainText(std::string_view text, Target target, int* row, int* column) {
  while (!text.empty()) {
    if (*column > kColumns) NewLine(target, row, column);
    const size_t run = std::min(text.size(), static_cast<size_t>(kColumns + 1 - *column));
    for (Display* display : displays_) {
      if (Selected(display, target)) display->PutPlainText(text.substr(0, run));
    }
    *column += static_cast<int>(run);
    text.remove_prefix(run);
  }
}

void Console::Write(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    // Runs of printable ASCII, most of what the program writes, go to the displays in one piece.
    const size_t plain = PlainPrefixLength(text.substr(pos));
    if (plain > 0) {
      PutPlainText(text.substr(pos, plain), Target::kAll, &row_, &column_);
      pos += plain;
      continue;
    }
    const int length = CharacterLength(text, pos);
    PutGlyph(SafeGlyph(text.substr(pos, length)), Target::kAll, &row_, &column_);
    pos += length;
  }
}

void Console::Print(std::string_view text) {
  const int length = CharacterCount(text);
  if (column_ != 1 && length > kColumns + 1 - column_) EndLine();
  Write(text);
}

void Console::EndLine() { NewLine(Target::kAll, &row_, &column_); }

void Console::TabTo(int column) {
  const int target = ((column - 1) % kColumns + kColumns) % kColumns + 1;
  if (column_ > target) EndLine();
  if (column_ < target) PutBlanks(target - column_);
}

void Console::Blanks(int count) {
  if (count <= 0) return;
  PutBlanks(count % kColumns);
}

void Console::PutBlanks(int count) {
  static constexpr std::string_view kBlankRow(
      "                                                                                ");
  static_assert(kBlankRow.size() == static_cast<size_t>(kColumns));
  while (count > 0) {
    const int run = std::min(count, kColumns);
    PutPlainText(kBlankRow.substr(0, run), Target::kAll, &row_, &column_);
    count -= run;
  }
}

void Console::ClearScreen() {
  for (Display* display : displays_) display->Clear();
  row_ = 1;
  column_ = 1;
}

void Console::MoveTo(int row, int column) {
  row_ = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  for (Display* display : displays_) display->MoveCursor(row_, column_);
}

void Console::Beep() {
  for (Display* display : displays_) display->Bell();
}

void Console::SetCursorVisible(bool visible) {
  for (Display* display : displays_) display->SetCursorVisible(visible);
}

void Console::Flush() {
  for (Display* display : displays_) display->Flush();
}

std::string Console::PollKey() {
  Flush();
  return keyboard_.PollKey();
}

std::string Console::WaitKey() {
  Flush();
  return keyboard_.WaitKey();
}

std::string Console::ReadKeyChar() {
  const std::string key = WaitKey();
  if (IsSpecialKey(key)) return std::string(1, '\0');
  return key;
}

void Console::BeginTypedLine() {
  typed_row_ = row_;
  typed_column_ = column_;
  typed_start_column_ = column_;
}

void Console::TypedPosition(size_t index, int* row, int* column) const {
  // A line that starts on a full row begins at column 1 of the next one.
  int start_row = typed_row_;
  int start_column = typed_column_;
  if (start_column > kColumns) ++start_row, start_column = 1;
  const long offset = static_cast<long>(start_column - 1) + static_cast<long>(index);
  *row = start_row + static_cast<int>(offset / kColumns);
  *column = static_cast<int>(offset % kColumns) + 1;
}

void Console::MoveLiveCursor(int row, int column) {
  for (Display* display : displays_) {
    if (display->IsLive()) display->MoveCursor(row, column);
  }
}

void Console::ShowTypedLine(const std::vector<Glyph>& glyphs, size_t from, size_t to,
                            size_t old_count, size_t cursor) {
  int row;
  int column;
  TypedPosition(from, &row, &column);
  if (row > kScrollRows) {
    // The glyph begins a row below the scrolling area: it is written behind the full row 24,
    // so that the screen scrolls under the line as it does for all other output.
    row = kScrollRows;
    column = kColumns + 1;
    MoveLiveCursor(kScrollRows, kColumns);
  } else {
    MoveLiveCursor(row, column);
  }
  if (from < to) PutLiveGlyphs(glyphs.data() + from, to - from, &row, &column);
  const size_t blanks_from = std::max(to, glyphs.size());
  if (blanks_from < old_count) {
    const std::vector<Glyph> blanks(old_count - blanks_from);
    PutLiveGlyphs(blanks.data(), blanks.size(), &row, &column);
  }
  TypedPosition(cursor, &row, &column);
  // Behind a line that fills row 24 the cursor waits on the last cell, as a terminal's does,
  // until the next glyph scrolls the screen.
  if (row > kScrollRows) {
    row = kScrollRows;
    column = kColumns;
  }
  MoveLiveCursor(row, column);
}

void Console::CommitTypedLine(const std::vector<Glyph>& glyphs) {
  // The transcripts receive the finished line from where it started.
  int transcript_row = row_;
  int transcript_column = typed_start_column_;
  for (const Glyph& glyph : glyphs) {
    PutGlyph(glyph.text(), Target::kTranscripts, &transcript_row, &transcript_column);
  }
  // The live displays already show it; their cursor goes behind it.
  int row;
  int column;
  if (typed_column_ > kColumns && glyphs.empty()) {
    row = typed_row_;
    column = typed_column_;
  } else {
    const size_t count = glyphs.size();
    TypedPosition(count, &row, &column);
    // Behind a glyph in column 80 the row is full rather than the next row begun.
    if (count > 0 && column == 1) {
      int last_row;
      int last_column;
      TypedPosition(count - 1, &last_row, &last_column);
      row = last_row;
      column = kColumns + 1;
    }
  }
  MoveLiveCursor(row, std::min(column, kColumns));
  row_ = row;
  column_ = column;
}

}  // namespace talvorx
