/*
 * Builds the next-tests text from a list that is already ordered: the order given is the order
 * numbered. Each test gives a line with its gain and chance, then one OutcomeLine for "+" and one
 * for "-". Names pass through SafeText on their way into the text.
 */
#include "report/next_tests_section.h"

#include <algorithm>
#include <cstdio>

#include "text/utf8.h"
#include "text/written_numbers.h"

namespace talvorx {

namespace {

std::string ThreeDecimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::string OutcomeLine(const GroupDatabase& database, char result, const ScoredOutcome& outcome) {
  std::string line = "   if ";
  line += result;
  line += "  ";
  // A species number outside 1 to species_count has no name to look up, so the line goes straight
  // to the score, as in "   if +  0.62".
  if (outcome.species >= 1 && outcome.species <= database.species_count) {
    line += SafeText(database.SpeciesName(outcome.species));
    line += ' ';
  }
  line += ShortestText(outcome.score);
  line += '\n';
  return line;
}

}  // namespace

std::string NextTestsSection(const GroupDatabase& database, const std::vector<NextTest>& tests) {
  if (tests.empty()) return "Next tests: none\n";
  std::string section = "Next tests:\n";
  for (size_t k = 0; k < tests.size(); ++k) {
    const NextTest& next = tests[k];
    std::string number = std::to_string(k + 1) + ".";
    // Leaves one blank after the number: "1." grows to 3 characters and "10." to 4.
    number.resize(std::max<size_t>(number.size() + 1, 3), ' ');
    section += number;
    section += SafeText(database.TestName(next.test));
    section += " gain " + ThreeDecimals(next.gain_bits) + " bits, chance of + " +
               ThreeDecimals(next.p_positive) + "\n";
    section += OutcomeLine(database, '+', next.if_positive);
    section += OutcomeLine(database, '-', next.if_negative);
  }
  return section;
}

}  // namespace talvorx
