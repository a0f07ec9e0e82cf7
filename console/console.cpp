#include "console/console.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "text/utf8.h"

namespace talvorx {

Console::Console(Display& display, Keyboard& keyboard) : keyboard_(keyboard) {
  AddDisplay(&display);
}

void Console::AddDisplay(Display* display) {
  displays_.push_back(display);
  if (display->IsLive()) {
    live_displays_.push_back(display);
  } else if (display->EchoesTypedLines()) {
    echoed_transcripts_.push_back(display);
  } else {
    transcripts_.push_back(display);
  }
}

void Console::RemoveDisplay(Display* display) {
  for (std::vector<Display*>* list :
       {&displays_, &live_displays_, &transcripts_, &echoed_transcripts_}) {
    list->erase(std::remove(list->begin(), list->end(), display), list->end());
  }
}

const std::vector<Display*>& Console::Displays(Target target) const {
  switch (target) {
    case Target::kAll:
      break;
    case Target::kLive:
      return live_displays_;
    case Target::kTranscripts:
      return transcripts_;
  }
  return displays_;
}

Console::Position Console::NewLine(Target target, Position at) {
  for (Display* display : Displays(target)) display->NewLine();
  if (at.row < kScrollRows) {
    ++at.row;
  } else if (at.row == kScrollRows && target != Target::kTranscripts) {
    --typed_start_.row;  // the screen scrolled under a typed line
  }
  at.column = 1;
  return at;
}

Console::Position Console::PutGlyph(std::string_view glyph, Target target, Position at) {
  if (at.column > kColumns) at = NewLine(target, at);
  for (Display* display : Displays(target)) display->PutGlyph(glyph);
  ++at.column;
  return at;
}

Console::Position Console::PutGlyphs(const Glyph* glyphs, size_t count, Target target,
                                     Position at) {
  const std::vector<Display*>& displays = Displays(target);
  while (count > 0) {
    if (at.column > kColumns) at = NewLine(target, at);
    const size_t run = std::min(count, static_cast<size_t>(kColumns + 1 - at.column));
    for (Display* display : displays) display->PutGlyphs(glyphs, run);
    at.column += static_cast<int>(run);
    glyphs += run;
    count -= run;
  }
  return at;
}

void Console::PutSafeText(std::string_view text, size_t characters) {
  for (Display* display : displays_) display->PutSafeText(text, characters);
  cursor_.column += static_cast<int>(characters);
}

void Console::Write(std::string_view text) {
  while (!text.empty()) {
    if (cursor_.column > kColumns) EndLine();
    // Runs of characters that show as themselves, most of what the program writes, go to the
    // displays in one piece, a row's part at a time.
    const SafePrefix safe = SafePrefixOf(text, static_cast<size_t>(kColumns + 1 - cursor_.column));
    if (safe.bytes > 0) {
      PutSafeText(text.substr(0, safe.bytes), safe.characters);
      text.remove_prefix(safe.bytes);
      continue;
    }
    const int length = CharacterLength(text, 0);
    cursor_ = PutGlyph(SafeGlyph(text.substr(0, length)), Target::kAll, cursor_);
    text.remove_prefix(length);
  }
}

namespace {

// The characters of text when all of them show as themselves and fit on a row, or nothing.
std::optional<size_t> RowOfSafeCharacters(std::string_view text) {
  const SafePrefix safe = SafePrefixOf(text, screen::kColumns + 1);
  if (safe.bytes != text.size() || safe.characters > screen::kColumns) return std::nullopt;
  return safe.characters;
}

}  // namespace

CheckedText::CheckedText(std::string text) : text_(std::move(text)) {
  const std::optional<size_t> characters = RowOfSafeCharacters(text_);
  fits_a_row_ = characters.has_value();
  characters_ = characters.value_or(0);
}

void Console::Print(std::string_view text) {
  // An item that shows as it stands and fits on a row is counted once and handed over whole.
  if (const std::optional<size_t> characters = RowOfSafeCharacters(text)) {
    PrintRowPart(text, *characters);
    return;
  }
  const int length = CharacterCount(text);
  if (cursor_.column != 1 && length > kColumns + 1 - cursor_.column) EndLine();
  Write(text);
}

void Console::Print(const CheckedText& text) {
  if (text.fits_a_row()) {
    PrintRowPart(text.text(), text.characters());
  } else {
    Print(std::string_view(text.text()));
  }
}

void Console::PrintRowPart(std::string_view text, size_t characters) {
  if (characters == 0) return;
  if (cursor_.column != 1 && characters > static_cast<size_t>(kColumns + 1 - cursor_.column)) {
    EndLine();
  }
  PutSafeText(text, characters);
}

void Console::EndLine() { cursor_ = NewLine(Target::kAll, cursor_); }

void Console::TabTo(int column) {
  const int target = ((column - 1) % kColumns + kColumns) % kColumns + 1;
  if (cursor_.column > target) EndLine();
  if (cursor_.column < target) PutBlanks(target - cursor_.column);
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
    if (cursor_.column > kColumns) EndLine();
    const int fits = std::min(count, kColumns + 1 - cursor_.column);
    PutSafeText(kBlankRow.substr(0, fits), static_cast<size_t>(fits));
    count -= fits;
  }
}

void Console::ClearScreen() {
  for (Display* display : displays_) display->Clear();
  cursor_.row = 1;
  cursor_.column = 1;
}

void Console::MoveTo(int row, int column) {
  cursor_.row = std::clamp(row, 1, kRows);
  cursor_.column = std::clamp(column, 1, kColumns);
  for (Display* display : displays_) display->MoveCursor(cursor_.row, cursor_.column);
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
  return keyboard_.WaitAnswerKey();
}

std::string Console::WaitTypedKey() {
  Flush();
  return keyboard_.WaitKey();
}

std::string Console::ReadKeyChar() {
  const std::string key = WaitKey();
  if (IsSpecialKey(key)) return std::string(1, '\0');
  return key;
}

void Console::BeginTypedLine() {
  typed_start_ = cursor_;
  typed_start_column_ = cursor_.column;
  live_cursor_ = Position{0, 0};
}

Console::Position Console::TypedPosition(size_t index) const {
  // A line that starts on a full row begins at column 1 of the next one.
  Position start = typed_start_;
  if (start.column > kColumns) start = Position{start.row + 1, 1};
  const long offset = static_cast<long>(start.column - 1) + static_cast<long>(index);
  return Position{start.row + static_cast<int>(offset / kColumns),
                  static_cast<int>(offset % kColumns) + 1};
}

void Console::MoveLiveCursor(Position to) {
  if (to.row == live_cursor_.row && to.column == live_cursor_.column) return;
  for (Display* display : live_displays_) display->MoveCursor(to.row, to.column);
  live_cursor_ = to;
}

void Console::ShowTypedLine(const std::vector<Glyph>& glyphs, size_t from, size_t to,
                            size_t old_count, size_t cursor) {
  // Where the writing starts. A glyph that begins a row below the scrolling area is written
  // behind the full row 24, so that the screen scrolls under the line as it does for all other
  // output.
  Position at = TypedPosition(from);
  Position move_to = at;
  if (at.row > kScrollRows) {
    move_to = Position{kScrollRows, kColumns};
    at = Position{kScrollRows, kColumns + 1};
  }
  const size_t blanks_from = std::max(to, glyphs.size());
  const size_t blanks = blanks_from < old_count ? old_count - blanks_from : 0;
  if (from < to || blanks > 0) {
    MoveLiveCursor(move_to);
    if (from < to) at = PutGlyphs(glyphs.data() + from, to - from, Target::kLive, at);
    static constexpr std::array<Glyph, kColumns> kBlankGlyphs{};
    for (size_t left = blanks; left > 0;) {
      const size_t run = std::min(left, kBlankGlyphs.size());
      at = PutGlyphs(kBlankGlyphs.data(), run, Target::kLive, at);
      left -= run;
    }
    // The writing left the cursor behind the last glyph (column 81 on a full row).
    live_cursor_ = at;
  }
  // Where the cursor goes, counted after the writing has scrolled the screen. Behind a line that
  // fills row 24 it waits on the last cell, as a terminal's does, until the next glyph scrolls
  // the screen. With nothing written it goes there straight when that lies on the same row.
  Position cursor_at = TypedPosition(cursor);
  if (cursor_at.row > kScrollRows) cursor_at = Position{kScrollRows, kColumns};
  if (from >= to && blanks == 0 && move_to.row != cursor_at.row) MoveLiveCursor(move_to);
  MoveLiveCursor(cursor_at);
}

void Console::CommitTypedLine(const std::vector<Glyph>& glyphs) {
  // The transcripts receive the finished line from where it started; a terminal that echoes the
  // keys has shown it already.
  PutGlyphs(glyphs.data(), glyphs.size(), Target::kTranscripts,
            Position{cursor_.row, typed_start_column_});
  for (Display* display : echoed_transcripts_) display->EchoedTypedLine();
  // The live displays already show it; their cursor goes behind it.
  Position end = typed_start_;
  if (typed_start_.column <= kColumns || !glyphs.empty()) {
    const size_t count = glyphs.size();
    end = TypedPosition(count);
    // Behind a glyph in column 80 the row is full rather than the next row begun.
    if (count > 0 && end.column == 1) end = Position{TypedPosition(count - 1).row, kColumns + 1};
  }
  MoveLiveCursor(Position{end.row, std::min(end.column, kColumns)});
  live_cursor_ = Position{0, 0};
  cursor_ = end;
}

}  // namespace talvorx
