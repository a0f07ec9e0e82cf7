/*
 * Turns a table of names and weights into one weight per database species, in species order.
 * ReadSpeciesPrior goes over the records once, gathering faults and noting the line each species
 * was named at, then fills or reports the species still at 0 and checks that some weight is above
 * 0. Faults in rows pile up rather than stop the reading, and weights are handed over only when
 * there are none. Whether the first row is a header and whether a weight is allowed are separate
 * questions, answered by IsNumber and ParseWeight.
 */
#include "table/prior_weights.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

#include "table/table_text.h"
#include "text/blanks.h"
#include "text/excerpt.h"

namespace talvorx {

namespace {

// "Name", quoted as a message shows it.
std::string QuotedExcerpt(std::string_view text) {
  std::string quoted = SafeExcerpt(text);
  quoted.insert(quoted.begin(), '"');
  quoted.push_back('"');
  return quoted;
}

// Any number from_chars reads, whole, whatever its sign or size: a first row whose weight is none
// is a header.
bool IsNumber(std::string_view text) {
  double number = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, number, std::chars_format::general);
  // Out of range still counts as a number: a first row with 1e999 is a faulty weight, not a header
  // to pass over.
  return !text.empty() && stop == end && error != std::errc::invalid_argument;
}

}  // namespace

std::optional<double> ParseWeight(std::string_view text) {
  double weight = 0.0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, weight, std::chars_format::general);
  // from_chars reads "inf" and "nan" without an error, so finiteness is tested apart; a stop short
  // of the end refuses "1,5".
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(weight) ||
      weight < 0.0) {
    return std::nullopt;
  }
  return weight;
}

SpeciesPrior ReadSpeciesPrior(std::string_view bytes, const GroupDatabase& database,
                              std::optional<double> default_weight) {
  SpeciesPrior prior;
  const TableText table = ReadTableText(bytes);
  prior.faults = table.faults;
  // With faults in the text itself no row is checked, so an unclosed quote is not followed by
  // faults for species without a weight.
  if (!prior.faults.empty()) return prior;
  std::map<std::string, int, std::less<>> species_by_name;
  // Species count from 1, the vectors below from 0. emplace keeps the first of two names that are
  // equal once trimmed.
  for (int species = 1; species <= database.species_count; ++species) {
    species_by_name.emplace(std::string(WithoutBlanksAround(database.SpeciesName(species))),
                            species);
  }
  // The line each species was named at; 0 while it is not.
  std::vector<int> named_at(static_cast<size_t>(std::max<int32_t>(database.species_count, 0)), 0);
  std::vector<double> weights(named_at.size(), 0.0);
  bool first = true;
  for (const TableRecord& record : table.records) {
    if (IsEmptyRecord(record) || IsNoteRecord(record)) continue;
    const std::string_view name = record.cells[0].text;
    const std::string_view weight_text =
        record.cells.size() > 1 ? std::string_view(record.cells[1].text) : std::string_view();
    const std::optional<double> weight = ParseWeight(weight_text);
    // "Alpha,-1" in first place is data with a bad weight, while "species,weight", or a name with
    // no weight at all, is skipped as the header.
    const bool header = first && !IsNumber(weight_text);
    first = false;
    if (header) continue;
    const auto fault = [&](std::string message) {
      prior.faults.push_back(TableFault(record.line, 0, std::move(message)));
    };
    const auto species = species_by_name.find(name);
    if (species == species_by_name.end()) {
      fault(QuotedExcerpt(name) + " is not a species of the database");
    } else if (const int line = named_at[static_cast<size_t>(species->second) - 1]; line > 0) {
      fault(QuotedExcerpt(name) + " is named twice, first at line " + std::to_string(line));
    } else {
      // Set whether or not the weight is good, so a species with a bad weight is not reported
      // again as having none.
      named_at[static_cast<size_t>(species->second) - 1] = record.line;
    }
    if (!weight) {
      std::string message = "the weight of " + QuotedExcerpt(name);
      if (weight_text.empty()) {
        message += " is missing";
      } else {
        message += " is " + QuotedExcerpt(weight_text) + ", not a number at least 0";
      }
      fault(std::move(message));
    } else if (species != species_by_name.end()) {
      weights[static_cast<size_t>(species->second) - 1] = *weight;
    }
    for (size_t cell = 2; cell < record.cells.size(); ++cell) {
      if (!record.cells[cell].text.empty()) {
        fault("a row holds a species name and its weight, nothing after them");
        break;
      }
    }
  }
  for (size_t i = 0; i < named_at.size(); ++i) {
    if (named_at[i] > 0) continue;
    if (default_weight) {
      weights[i] = *default_weight;
    } else {
      prior.faults.push_back(TableFault(
          0, 0,
          QuotedExcerpt(database.SpeciesName(static_cast<int>(i) + 1)) +
              " has no weight: name it, or give the others' weight with --prior-default W"));
    }
  }
  bool any_above_zero = false;
  for (const double weight : weights) any_above_zero = any_above_zero || weight > 0.0;
  // Asked only when nothing else is wrong, since weights behind other faults are incomplete; a
  // default of 0 can end here too.
  if (prior.faults.empty() && !any_above_zero) {
    prior.faults.push_back(TableFault(0, 0, "every weight is 0: no species could be named"));
  }
  if (prior.faults.empty()) prior.weights = std::move(weights);
  return prior;
}

}  // namespace talvorx
