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
  // text() until TakeText().
  explicit Transcript(std::function<void(std::string_view)> sink = nullptr);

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

  const std::string& text() const { return text_; }
  std::string TakeText();

 private:
  std::function<void(std::string_view)> sink_;
  std::string text_;
  int row_ = 1;
  int column_ = 1;
};

}  // namespace talvorx

#endif  // TALVORX_CONSOLE_TRANSCRIPT_H_
