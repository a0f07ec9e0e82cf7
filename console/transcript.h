// Transcript is a display that writes the plain transcript of the session: the characters the
// program shows, each line ended by "\n", cursor moves turned into line breaks and blanks.
// Scripted mode writes it to standard output; the print echo collects it for the printer.
#ifndef TALVORX_CONSOLE_TRANSCRIPT_H_
#define TALVORX_CONSOLE_TRANSCRIPT_H_

#include <functional>
#include <string>
#include <string_view>

#include "console/display.h"

namespace talvorx {

class Transcript : public Display {
 public:
  // sink receives the text collected so far at every Flush; without a sink the text stays in
  // text() until TakeText(). With echoed_typed_lines the terminal that the sink writes to shows
  // the typed lines itself: they are left out, each with the line break behind it.
  explicit Transcript(std::function<void(std::string_view)> sink = nullptr,
                      bool echoed_typed_lines = false);

  void PutGlyph(std::string_view glyph) override;
  void PutGlyphs(const Glyph* glyphs, size_t count) override;
  void PutSafeText(std::string_view text, size_t characters) override;
  void NewLine() override;
  void MoveCursor(int row, int column) override;
  void Clear() override;
  void Bell() override {}
  void SetCursorVisible(bool) override {}
  void Flush() override;
  bool IsLive() const override { return false; }
  bool EchoesTypedLines() const override { return echoed_typed_lines_; }
  void EchoedTypedLine() override;

  const std::string& text() const { return text_; }
  std::string TakeText();

 private:
  std::function<void(std::string_view)> sink_;
  std::string text_;
  int row_ = 1;
  int column_ = 1;
  bool echoed_typed_lines_ = false;
  // The echo of a typed line has just ended its row: the line break that the program writes
  // behind the line is there already.
  bool echo_ended_line_ = false;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_TRANSCRIPT_H_
