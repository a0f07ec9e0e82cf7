#include "record/record_numbers.h"

#include <cmath>
#include <cstdlib>

#include "ident/report_findings.h"
#include "ident/score.h"
#include "text/number_text.h"

namespace talvorx {

std::string ScoreText(float score) { return ScorePicture(score); }

double PerfectValue(const ScoreTable& scores, int species) {
  // The report writes the share in the general number form, to 7 significant digits: the value
  // is the double nearest those digits. Up to seven digits make an exact whole number, and a
  // power of ten up to 10^22 is an exact double, so one product or quotient of the two rounds to
  // that double; any other share is read back from its text.
  const float share = PerfectShare(scores, species);
  if (share > 0.0f && std::isfinite(share)) {
    const SignificantDigits number = SevenSignificantDigits(share);
    const int exponent = number.first_exponent - static_cast<int>(number.digits.size()) + 1;
    constexpr int kLargestExactPower = 22;
    if (exponent >= -kLargestExactPower && exponent <= kLargestExactPower) {
      double whole = 0.0;
      for (const char digit : number.digits) whole = whole * 10.0 + (digit - '0');
      double power = 1.0;
      for (int k = 0; k < std::abs(exponent); ++k) power *= 10.0;
      return exponent >= 0 ? whole * power : whole / power;
    }
  }
  return std::strtod(NumberText(share).c_str(), nullptr);
}

double FractionValue(float probability) {
  // The shortest digits of P, the point moved one place to the left: exactly the decimal P / 10.
  const float shown = static_cast<float>(ShownProbability(probability));
  return std::strtod(ShortestDigitsShifted(shown, -1).c_str(), nullptr);
}

}  // namespace talvorx
