/*
 * Puts a test's heading in front of text faults already found in its cells: the constructor
 * indexes them by position, and NameByTest uses up each entry it matches.
 */
#include "table/faults_in_test_cells.h"

#include "text/excerpt.h"

namespace talvorx {

namespace {

// The number of lines a cell's text runs on past the line it starts on.
int LineEndsIn(std::string_view text) {
  int line_ends = 0;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    // A CR LF pair counts once, at its LF: "a\r\nb\rc" gives 2.
    if (text[pos] == '\n' ||
        (text[pos] == '\r' && (pos + 1 == text.size() || text[pos + 1] != '\n'))) {
      ++line_ends;
    }
  }
  return line_ends;
}

}  // namespace

std::string InColumnOf(std::string_view test) {
  if (test.empty()) return "";
  return "test \"" + SafeExcerpt(test) + "\": ";
}

TextFaultsByTest::TextFaultsByTest(std::vector<Fault>* faults) : faults_(*faults) {
  for (size_t index = 0; index < faults_.size(); ++index) {
    unnamed_.emplace(std::make_pair(faults_[index].line, faults_[index].column), index);
  }
}

void TextFaultsByTest::NameByTest(const TableCell& cell, int column, std::string_view test) {
  if (unnamed_.empty()) return;
  // For a cell on one line both keys are equal; the erase below keeps its fault from being named
  // twice.
  for (const int line : {cell.line, cell.line + LineEndsIn(cell.text)}) {
    auto found = unnamed_.find({line, column});
    if (found == unnamed_.end()) continue;
    faults_[found->second].message.insert(0, InColumnOf(test));
    unnamed_.erase(found);
  }
}

}  // namespace talvorx
