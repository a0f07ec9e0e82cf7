#include "db/item_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "db/dos_text.h"
#include "db/typed_number.h"
#include "text/utf8.h"

namespace talvorx {
namespace {

// Counts items the way the own-database dialogue does: read, then look for more text.
std::vector<std::string> AllTextItems(std::string_view bytes) {
  const std::string text = NameFileText(FileText(bytes));
  ItemReader reader(text);
  std::vector<std::string> items;
  std::string item;
  while (!reader.AtEnd()) {
    EXPECT_TRUE(reader.ReadText(&item));
    items.push_back(item);
  }
  EXPECT_FALSE(reader.ReadText(&item));
  return items;
}

std::vector<float> AllNumberItems(std::string_view bytes) {
  ItemReader reader(FileText(bytes));
  std::vector<float> values;
  float value;
  while (!reader.AtEnd()) {
    EXPECT_TRUE(reader.ReadNumber(&value));
    values.push_back(value);
  }
  EXPECT_FALSE(reader.ReadNumber(&value));
  return values;
}

struct TextCase {
  std::string bytes;
  std::vector<std::string> items;
};

TEST(ItemReaderTest, TextItemsInManyLayouts) {
  const TextCase cases[] = {
      {"", {}},
      {"Alpha\r\nBeta\r\n", {"Alpha", "Beta"}},
      {"Alpha\r\nBeta", {"Alpha", "Beta"}},              // no final line end
      {"Alpha\nBeta\n", {"Alpha", "Beta"}},              // LF alone
      {"Alpha\rBeta\r", {"Alpha", "Beta"}},              // CR alone
      {"Alpha\r\nBeta\r\n\r\n", {"Alpha", "Beta", ""}},  // a final empty line
      {"Alpha\r\n\r\nBeta\r\n", {"Alpha", "", "Beta"}},
      {"  Alpha  ,  Beta gamma  \r\n", {"Alpha", "Beta gamma"}},
      {"\tAlpha\t\r\n", {"Alpha"}},
      {"Alpha,Beta,\r\nGamma\r\n", {"Alpha", "Beta", "", "Gamma"}},  // a trailing comma
      {"Alpha,", {"Alpha", ""}},                                     // ... at the very end
      {"Alpha,,Beta", {"Alpha", "", "Beta"}},
      {"\"Proteus, indole +\"\r\nKlebsiella\r\n", {"Proteus, indole +", "Klebsiella"}},
      {"Proteus, indole +\r\n", {"Proteus", "indole +"}},  // no quotes: two names
      {"\"  a , b  \"  ,next\r\n", {"  a , b  ", "next"}},
      {"\"a\"  \r\n\"b\"", {"a", "b"}},
      {"\"a\",", {"a", ""}},
      {"\"a\"b,c\r\n", {"a", "b", "c"}},  // text after the quote: next item
      {"\"open quote\r\nnext\r\n", {"open quote", "next"}},
      {"\"open to the end", {"open to the end"}},
      {"\"\"\r\n", {""}},
      {"   \r\n", {""}},
      {"a\r\n   ", {"a", ""}},
      {"one\x1A"
       "two\r\n",
       {"one"}},  // Ctrl+Z ends the text
      {"\x1A"
       "Alpha\r\n",
       {}},
      {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},  // NUL bytes are characters
      {"\xEF\xBB\xBF"
       "Alpha\r\n",
       {"Alpha"}},  // a UTF-8 byte order mark
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(AllTextItems(c.bytes), c.items) << "file \"" << c.bytes << "\"";
  }
}

struct NumberCase {
  std::string bytes;
  std::vector<float> values;
};

TEST(ItemReaderTest, NumberItemsInManyLayouts) {
  const NumberCase cases[] = {
      {"", {}},
      {"1 2 3\r\n", {1, 2, 3}},
      {"1,2,3\r\n4,5,6\r\n", {1, 2, 3, 4, 5, 6}},
      {"1\r\n2\r\n3\r\n", {1, 2, 3}},
      {"1\n2\n3", {1, 2, 3}},
      {"1 , 2", {1, 2}},
      {"1  ,  2  \r\n", {1, 2}},
      {"1\t2\r\n", {1, 2}},
      {"1,\r\n2\r\n", {1, 0, 2}},  // a line ending in a comma
      {"1,", {1, 0}},
      {"1,,2", {1, 0, 2}},
      {"1\r\n\r\n2\r\n", {1, 0, 2}},    // an empty line is a value 0
      {"5.5 abc 7\r\n", {5.5f, 0, 7}},  // a word reads as 0
      {"1.5abc,2\r\n", {1.5f, 2}},      // the number at the start of the item
      {"-2.5e-1 .5 1D1 +3.\r\n", {-0.25f, 0.5f, 10, 3}},
      {"0.1\r\n", {0.1f}},
      {"9.80,0.10\r\n9.80x 1.2.3 1.234 12.50", {9.8f, 0.1f, 9.8f, 1.2f, 1.234f, 12.5f}},
      {"1 2\x1A"
       "3 4\r\n",
       {1, 2}},
      {"1 2\r\n\x1A", {1, 2}},
      {"1\r\n  ", {1, 0}},
  };
  for (const NumberCase& c : cases) {
    EXPECT_EQ(AllNumberItems(c.bytes), c.values) << "file \"" << c.bytes << "\"";
  }
}

TEST(ItemReaderTest, EveryNumberItemReadsAsTheNumberAtItsStart) {
  // Plain numbers are read straight from the text; whatever the item, the value, the item's
  // characters and whether it is a number all through are those of the general reading of the
  // item alone.
  std::mt19937 random(20261223);
  const std::string alphabet = "0123456789012345678901234567890123456789+-..eEdDxn";
  const char* const separators[] = {",", " ", "\t", "\r\n", "\n", " , "};
  for (int k = 0; k < 20000; ++k) {
    std::vector<std::string> items;
    std::string text;
    const int count = 1 + static_cast<int>(random() % 6);
    for (int i = 0; i < count; ++i) {
      std::string item;
      if (random() % 3 == 0) {
        // Digits and perhaps one decimal point, up to 20 digits: the short decimals read
        // directly and the longer ones around the 15-digit bound.
        const size_t digits = 1 + random() % 20;
        const size_t point = random() % (digits + 2);
        for (size_t c = 0; c < digits; ++c) {
          if (c == point && c > 0) item += '.';
          item += static_cast<char>('0' + random() % 10);
        }
        if (point == digits) item += '.';
      } else {
        const size_t size = 1 + random() % 10;
        for (size_t c = 0; c < size; ++c) item += alphabet[random() % alphabet.size()];
      }
      if (random() % 5 == 0) {
        item += 'e';
        item += std::to_string(static_cast<int>(random() % 90) - 45);
      }
      if (i > 0) text += separators[random() % std::size(separators)];
      text += item;
      items.push_back(item);
    }
    ItemReader reader(text);
    for (const std::string& item : items) {
      float value = -1.0f;
      bool whole = false;
      ASSERT_TRUE(reader.ReadNumber(&value, &whole)) << text;
      size_t length = 0;
      EXPECT_EQ(value, ToSingle(LeadingNumberValue(item, &length))) << item << " in " << text;
      EXPECT_EQ(whole, length == item.size()) << item << " in " << text;
      EXPECT_EQ(reader.number_item(), item) << text;
    }
    EXPECT_TRUE(reader.AtEnd()) << text;
  }
}

TEST(ItemReaderTest, HugeValuesBecomeTheLargestFiniteFloat) {
  const std::vector<float> values = AllNumberItems("1e39 -1e39 1e99999 1e-99999\r\n");
  ASSERT_EQ(values.size(), 4u);
  EXPECT_EQ(values[0], std::numeric_limits<float>::max());
  EXPECT_EQ(values[1], -std::numeric_limits<float>::max());
  EXPECT_EQ(values[2], std::numeric_limits<float>::max());
  EXPECT_EQ(values[3], 0.0f);
}

TEST(ItemReaderTest, ArbitraryBytesNeverBreakTheReader) {
  // Every byte value in many arrangements: each read makes progress and the reader ends.
  std::string bytes;
  for (int round = 0; round < 4; ++round) {
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>((b * 37 + round * 11) & 0xFF);
  }
  for (size_t cut = 0; cut < bytes.size(); cut += 97) {
    const std::string_view piece = std::string_view(bytes).substr(cut);
    const std::string text = NameFileText(piece);
    ItemReader names(text);
    ItemReader numbers(piece);
    std::string item;
    float value;
    int reads = 0;
    while (names.ReadText(&item)) ASSERT_LT(++reads, 5000);
    reads = 0;
    while (numbers.ReadNumber(&value)) {
      ASSERT_TRUE(std::isfinite(value));
      ASSERT_LT(++reads, 5000);
    }
    EXPECT_TRUE(IsValidUtf8(text));
  }
}

}  // namespace
}  // namespace talvorx
