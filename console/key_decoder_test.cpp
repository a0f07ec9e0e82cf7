/*
 * Feeds raw byte strings to KeyDecoder and compares the keys that come out with the expected ones.
 * Most cases sit in one table that runs in both input modes through Decode, which builds a
 * decoder, adds the bytes, flushes and drains the queue. The separate tests cover what the table
 * cannot: line ends, where the two modes differ, the state between Add and Flush, and every
 * possible pair of bytes. Expected keys are written in the form of keyboard.h: the character's
 * bytes, or a zero byte followed by a key code.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "console/keyboard.h"

namespace talvorx {
namespace {

// Keys are taken only after all the bytes have gone in, so a result shows their order but not
// which byte completed them.
std::vector<std::string> Decode(KeyInput input, const std::string& bytes, bool flush = true) {
  KeyDecoder decoder(input);
  for (const char byte : bytes) decoder.Add(byte);
  // Must come before the keys are drained: a lone Esc or a cut UTF-8 character yields nothing
  // until the decoder gives up waiting.
  if (flush) decoder.Flush();
  std::vector<std::string> keys;
  while (decoder.HasKey()) keys.push_back(decoder.TakeKey());
  return keys;
}

using Keys = std::vector<std::string>;
const std::string kEnter(1, kEnterKey);
const std::string kEsc(1, kEscKey);

// The bytes are a std::string because input may contain a zero byte. A plain literal would stop
// there, so such a case passes its length, as "control bytes stay" does with 3.
struct Case {
  const char* name;
  std::string bytes;
  Keys keys;
};

// GoogleTest finds this by argument type and prints the name where it would otherwise dump the raw
// bytes of the case.
void PrintTo(const Case& test_case, std::ostream* out) { *out << test_case.name; }

class KeySequences : public ::testing::TestWithParam<Case> {};

// A row belongs in the table only if both modes agree on it, so none contains LF; a CR alone is
// Enter in both.
TEST_P(KeySequences, DecodeTheSameInBothModes) {
  for (const KeyInput input : {KeyInput::kTerminal, KeyInput::kScripted}) {
    EXPECT_EQ(Decode(input, GetParam().bytes), GetParam().keys) << GetParam().name;
  }
}

// Some literals are split because a hex escape takes in every hex digit that follows: "\x80a"
// would be one escape, not byte 0x80 and the letter a. Modifiers are dropped except Shift on F11
// and F12: ESC [3;5~ is still Del (83), while ESC [23;2~ gives 135 instead of 133. At the end of
// input, ESC [ alone falls back to two keys, but ESC [1;5 gives none.
INSTANTIATE_TEST_SUITE_P(
    Table, KeySequences,
    ::testing::Values(
        Case{"plain letters", "ab1", {"a", "b", "1"}}, Case{"CR is Enter", "a\r", {"a", kEnter}},
        Case{"DEL and BS stay", "\x7f\x08", {"\x7f", "\x08"}},
        Case{"Ctrl+P is Ctrl+PrtSc", "\x10", {SpecialKey(key_code::kCtrlPrtSc)}},
        Case{"control bytes stay",
             std::string("\x01\x00\x1a", 3),
             {"\x01", std::string(1, '\0'), "\x1a"}},
        Case{"two-byte UTF-8", "\xC3\xA9x", {"\xC3\xA9", "x"}},
        Case{"three-byte UTF-8", "\xE2\x95\x90", {"\xE2\x95\x90"}},
        Case{"four-byte UTF-8", "\xF0\x9F\x98\x80", {"\xF0\x9F\x98\x80"}},
        Case{"stray continuation",
             "\x80"
             "a",
             {"\x80", "a"}},
        Case{"invalid lead", "\xFF\xC0", {"\xFF", "\xC0"}},
        Case{"cut UTF-8",
             "\xE2\x95"
             "a",
             {"\xE2", "\x95", "a"}},
        Case{"overlong UTF-8", "\xE0\x80\x80", {"\xE0", "\x80", "\x80"}},
        Case{"UTF-8 cut by the end", "\xE2\x95", {"\xE2", "\x95"}},
        Case{"CSI arrows",
             "\x1b[A\x1b[B\x1b[C\x1b[D",
             {SpecialKey(72), SpecialKey(80), SpecialKey(77), SpecialKey(75)}},
        Case{"SS3 arrows",
             "\x1bOA\x1bOB\x1bOC\x1bOD",
             {SpecialKey(72), SpecialKey(80), SpecialKey(77), SpecialKey(75)}},
        Case{"Home and End",
             "\x1b[H\x1b[F\x1bOH\x1bOF\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
             {SpecialKey(71), SpecialKey(79), SpecialKey(71), SpecialKey(79), SpecialKey(71),
              SpecialKey(79), SpecialKey(71), SpecialKey(79)}},
        Case{"Ins Del PgUp PgDn",
             "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
             {SpecialKey(82), SpecialKey(83), SpecialKey(73), SpecialKey(81)}},
        Case{"F1 to F4 by SS3",
             "\x1bOP\x1bOQ\x1bOR\x1bOS",
             {SpecialKey(59), SpecialKey(60), SpecialKey(61), SpecialKey(62)}},
        Case{"F1 to F10 by tilde",
             "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
             {SpecialKey(59), SpecialKey(60), SpecialKey(61), SpecialKey(62), SpecialKey(63),
              SpecialKey(64), SpecialKey(65), SpecialKey(66), SpecialKey(67), SpecialKey(68)}},
        Case{"F1 on the Linux console", "\x1b[[A\x1b[[E", {SpecialKey(59), SpecialKey(63)}},
        Case{"modifiers give the plain key",
             "\x1b[1;5A\x1b[1;2P\x1b[3;5~\x1bO5D",
             {SpecialKey(72), SpecialKey(59), SpecialKey(83), SpecialKey(75)}},
        Case{"F11 and F12, also with Shift",
             "\x1b[23~\x1b[24~\x1b[23;2~\x1b[24;2~\x1b[23;5~\x1b[24;6~",
             {SpecialKey(133), SpecialKey(134), SpecialKey(135), SpecialKey(136), SpecialKey(133),
              SpecialKey(136)}},
        Case{"Shift+Tab", "\x1b[Z", {SpecialKey(15)}},
        Case{"keypad 5", "\x1b[E\x1b[G\x1bOE", {SpecialKey(76), SpecialKey(76), SpecialKey(76)}},
        Case{"keypad Enter is Enter", "\x1bOM", {kEnter}},
        Case{"keypad characters",
             "\x1bOp\x1bOy\x1bOk\x1bOm\x1bOn\x1bOj\x1bOo",
             {"0", "9", "+", "-", ".", "*", "/"}},
        Case{"an unnamed key is one key without a character",
             "\x1b[25~a\x1b[99999~\x1b[2A\x1b[K\x1b[1;5u\x1bOz\x1bO2~\x1b[M",
             {SpecialKey(0), "a", SpecialKey(0), SpecialKey(0), SpecialKey(0), SpecialKey(0),
              SpecialKey(0), SpecialKey(0), SpecialKey(0)}},
        Case{"reports and the marks of pasted text stay silent",
             "\x1b[200~x\x1b[201~\x1b[?1;2c\x1b[>0;95;0c\x1b[5;10R\x1b[0n\x1b[8;25;80t\x1b[I"
             "\x1b[O\x1b[<0;3;4M\x1b[?1;2$y\x1b[1$y\x1b[2:1A\x1bO?x",
             {"x"}},
        Case{"a sequence broken by a control byte", "\x1b[12\r", {kEnter}},
        Case{"a long garbage sequence leaks nothing",
             "\x1b[" + std::string(5000, '9') + ";" + std::string(5000, '1') + "A" + "z",
             {"z"}},
        Case{"Esc then a letter is two keys", "\x1bx", {kEsc, "x"}},
        Case{"Esc Esc", "\x1b\x1b[A", {kEsc, SpecialKey(72)}},
        Case{"lone Esc at the end", "\x1b", {kEsc}},
        Case{"Esc and [ at the end", "\x1b[", {kEsc, "["}},
        Case{"an unfinished sequence at the end is dropped", "\x1b[1;5", {}}),
    [](const ::testing::TestParamInfo<Case>& info) {
      // GoogleTest accepts only letters, digits and underscores here and needs unique names, so
      // two cases must differ in more than punctuation. "Esc Esc" becomes "Esc_Esc".
      std::string name = info.param.name;
      for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

// CR LF counts as one line end, while a repeated LF or CR counts each time: the final LF LF CR CR
// gives four Enters.
TEST(KeyDecoder, LineEndsInScriptedMode) {
  EXPECT_EQ(Decode(KeyInput::kScripted, "a\nb\rc\r\nd\n\n\r\r"),
            (Keys{"a", kEnter, "b", kEnter, "c", kEnter, "d", kEnter, kEnter, kEnter, kEnter}));
}

// The same CR LF gives two keys here, because only CR is Enter in this mode and LF passes through
// as itself.
TEST(KeyDecoder, LineFeedIsAControlKeyOnATerminal) {
  EXPECT_EQ(Decode(KeyInput::kTerminal, "a\r\n"), (Keys{"a", kEnter, "\n"}));
}

TEST(KeyDecoder, LoneEscWaitsUntilFlushed) {
  KeyDecoder decoder(KeyInput::kTerminal);
  decoder.Add('\x1b');
  EXPECT_TRUE(decoder.Pending());
  EXPECT_FALSE(decoder.HasKey());
  decoder.Flush();  // the caller's timeout ran out
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(decoder.TakeKey(), kEsc);
  // A sequence that arrives in pieces before the timeout is still one key.
  decoder.Add('\x1b');
  decoder.Add('[');
  // The decoder must still be waiting here; a flush at this point would give Esc and "[" as two
  // keys.
  EXPECT_FALSE(decoder.HasKey());
  decoder.Add('B');
  EXPECT_EQ(decoder.TakeKey(), SpecialKey(key_code::kDown));
  EXPECT_FALSE(decoder.HasKey());
}

TEST(KeyDecoder, ArbitraryBytesNeverBreakIt) {
  // Every pair of bytes, then a letter: the decoder ends up back at rest and the letter comes out.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      // A fresh decoder for each pair keeps one pair's state from hiding or causing a failure in
      // the next.
      KeyDecoder decoder(KeyInput::kScripted);
      decoder.Add(static_cast<char>(first));
      decoder.Add(static_cast<char>(second));
      // Without this, a pair such as ESC [ would take the q as part of its sequence.
      decoder.Flush();
      decoder.Add('q');
      // Pairs give different numbers of keys, so only the last one is compared; it stays empty if
      // nothing comes out.
      std::string last;
      while (decoder.HasKey()) last = decoder.TakeKey();
      ASSERT_EQ(last, "q") << first << " " << second;
      ASSERT_FALSE(decoder.Pending());
    }
  }
}

}  // namespace
}  // namespace talvorx
