#include "record/record_numbers.h"

#include <cstdlib>

#include "ident/report_findings.h"
#include "ident/score.h"
#include "text/number_text.h"

namespace talvorx {

std::string ScoreText(float score) { return ScorePicture(score); }

double PerfectValue(const ScoreTable& scores, int species) {
  // The report writes the share in the general number form, to 7 significant digits.
  return std::strtod(NumberText(PerfectShare(scores, species)).c_str(), nullptr);
}

double FractionValue(float probability) {
  // The shortest digits of P, the point moved one place to the left: exactly the decimal P / 10.
  const float shown = static_cast<float>(ShownProbability(probability));
  return std::strtod(ShortestDigitsShifted(shown, -1).c_str(), nullptr);
}

}  // namespace talvorx
