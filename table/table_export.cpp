#include "table/table_export.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

namespace talvorx {

namespace {

// The cell as the table writes it: in double quotes, "" for a quote, when it holds the
// delimiter, a quote, a line end or blanks at an end.
std::string Cell(std::string_view text, char delimiter) {
  const bool quoted =
      text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string_view::npos ||
      (!text.empty() && (text.front() == ' ' || text.back() == ' '));
  if (!quoted) return std::string(text);
  std::string cell = "\"";
  for (const char c : text) {
    if (c == '"') cell += '"';
    cell += c;
  }
  return cell + "\"";
}

std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace

std::string PercentText(float value) {
  if (value == 0.0f || !std::isfinite(value)) return "0";
  // The shortest digits as d.ddde+XX.
  char buffer[64];
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view text(buffer, static_cast<size_t>(end - buffer));
  std::string result = text.front() == '-' ? "-" : "";
  const size_t exponent_at = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, exponent_at)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  const int exponent = std::atoi(std::string(text.substr(exponent_at + 1)).c_str());
  // Digits before the point of the value times ten.
  const int point = exponent + 2;
  const int count = static_cast<int>(digits.size());
  if (point <= 0) {
    result += "0." + std::string(static_cast<size_t>(-point), '0') + digits;
  } else if (point >= count) {
    result += digits + std::string(static_cast<size_t>(point - count), '0');
  } else {
    result += digits.substr(0, static_cast<size_t>(point)) + "." +
              digits.substr(static_cast<size_t>(point));
  }
  return result;
}

std::string ExportTable(const GroupDatabase& database, TableFormat format) {
  const char delimiter = format == TableFormat::kCsv ? ',' : '\t';
  const char* line_end = format == TableFormat::kCsv ? "\r\n" : "\n";
  std::string table = "species";
  for (int j = 1; j <= database.test_count; ++j) {
    table += delimiter;
    table += Cell(WithoutTrailingBlanks(database.TestName(j)), delimiter);
  }
  table += line_end;
  for (int i = 1; i <= database.species_count; ++i) {
    table += Cell(database.SpeciesName(i), delimiter);
    for (int j = 1; j <= database.test_count; ++j) {
      table += delimiter;
      table += PercentText(database.probabilities.Get(i, j));
    }
    table += line_end;
  }
  return table;
}

}  // namespace talvorx
