#include "record/record_numbers.h"

#include <charconv>
#include <cstdlib>
#include <string>

#include "ident/report_findings.h"
#include "ident/score.h"
#include "text/number_text.h"

namespace talvorx {

std::string ScoreText(float score) { return ScorePicture(score); }

double PerfectValue(const ScoreTable& scores, int species) {
  // The report writes the share in the general number form, to 7 significant digits; read back
  // as the nearest double, as strtod would read it, without the locale.
  const std::string text = NumberText(PerfectShare(scores, species));
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::strtod(text.c_str(), nullptr);
  }
  return value;
}

double FractionValue(float probability) {
  // The shortest digits of P, the point moved one place to the left: exactly the decimal P / 10.
  const float shown = static_cast<float>(ShownProbability(probability));
  return std::strtod(ShortestDigitsShifted(shown, -1).c_str(), nullptr);
}

}  // namespace talvorx
