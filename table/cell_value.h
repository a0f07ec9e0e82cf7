// How a cell of an imported table becomes a value of the probability scale: a percentage (95,
// 95.5, 95%, 95 %, with decimal commas also 95,5) or a code of a published table ("+", "d",
// "(-)" ...). Values are held exactly, in hundredths of the 0-10 scale: 955 stands for 9.55.
#ifndef TALVORX_TABLE_CELL_VALUE_H_
#define TALVORX_TABLE_CELL_VALUE_H_

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace talvorx {

// A percentage as written, digits kept as text so that nothing is lost to binary fractions.
struct Percentage {
  bool negative = false;
  std::string whole;     // at least one digit, leading zeros left out ("0" stays)
  std::string fraction;  // the digits after the decimal point, maybe none
};

// An optional sign, digits, optionally a decimal point (or, when decimal_comma, a comma) and
// digits, then optionally blanks and "%". Blanks around it are allowed.
std::optional<Percentage> ParsePercentage(std::string_view text, bool decimal_comma);

// 0 to 100, both included.
bool WithinPercentRange(const Percentage& percentage);

// The percentage divided by 10 in hundredths of the scale, rounded half away from zero:
// 95.55 gives 956 (9.56). Only for a percentage within the range.
int ScaleHundredths(const Percentage& percentage);

// The code a cell stands for as a table key: without blanks, ASCII letters in lower case, the
// Unicode minus and the en dash read as "-".
std::string CodeKey(std::string_view symbol);

// The codes and what they stand for. The defaults are the bands most published tables state,
// each at its middle: "+" 95, "(+)" and "[+]" 82, "d" and "v" 50, "(-)" and "[-]" 18, "-" 5;
// "nd" and "?", the tables' "no data", 50; "w" (weak) reads as "+" unless it is given a value of
// its own.
class CodeTable {
 public:
  CodeTable();

  // Changes or adds the code symbol (matched as CodeKey matches it).
  void Set(std::string_view symbol, int hundredths);
  // The value of the code the cell holds, if it is one.
  std::optional<int> Find(std::string_view cell) const;

 private:
  std::map<std::string, int> codes_;  // by CodeKey
};

}  // namespace talvorx

#endif  // TALVORX_TABLE_CELL_VALUE_H_
