#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvorx {
namespace {

std::string Encoded(TerminalCharset charset, const std::vector<std::string>& glyphs) {
  GlyphEncoder encoder(charset);
  std::string out;
  for (const std::string& glyph : glyphs) encoder.Append(glyph, &out);
  encoder.LeaveLineDrawing(&out);
  return out;
}

TEST(GlyphEncoder, LineDrawingSetForBoxLinesAndAQuestionMarkBeyondAscii) {
  struct Case {
    std::vector<std::string> glyphs;
    std::string sent;
  };
  const Case cases[] = {
      // Double lines are drawn single; the set is switched in once for a run of box glyphs.
      {{"\u2554", "\u2550", "\u2557"}, "\x1b(0lqk\x1b(B"},
      {{"\u2502", "a", "\u2551"}, "\x1b(0x\x1b(Ba\x1b(0x\x1b(B"},
      {{"\u2514", "\u2518", "\u250C", "\u2510"}, "\x1b(0mjlk\x1b(B"},
      // Any other character beyond ASCII shows as "?", outside the line-drawing set.
      {{"\u2500", "\u00E9", "\u00B5", "\u4E2D", "z"}, "\x1b(0q\x1b(B???z"},
      {{"A", " ", "~"}, "A ~"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Encoded(TerminalCharset::kLineDrawing, c.glyphs), c.sent) << c.sent;
    std::string utf8;
    for (const std::string& glyph : c.glyphs) utf8 += glyph;
    EXPECT_EQ(Encoded(TerminalCharset::kUtf8, c.glyphs), utf8);
  }
}

TEST(GlyphEncoder, AfterAResetTheLineDrawingSetIsSwitchedInAgain) {
  GlyphEncoder encoder(TerminalCharset::kLineDrawing);
  std::string out;
  encoder.Append("\u2500", &out);
  encoder.Reset();  // the terminal was reset by other means
  encoder.Append("\u2500", &out);
  encoder.LeaveLineDrawing(&out);
  EXPECT_EQ(out, "\x1b(0q\x1b(0q\x1b(B");
}

}  // namespace
}  // namespace talvorx
