// TextFaultsByTest names the faults of a table's text that fall in a test's cell (a quote never
// closed, text after a closing one) by the test's heading, as the cells' own faults are named.
#ifndef TALVORX_TABLE_FAULTS_IN_TEST_CELLS_H_
#define TALVORX_TABLE_FAULTS_IN_TEST_CELLS_H_

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/fault.h"
#include "table/table_text.h"

namespace talvorx {

// What a message about a cell of a test's column says first: the test's heading, if it has one.
std::string InColumnOf(std::string_view test);

class TextFaultsByTest {
 public:
  // faults holds the text's faults (and those added later, which are left alone); it must
  // outlive this.
  explicit TextFaultsByTest(std::vector<Fault>* faults);

  // Names the text's fault of cell, in column (from 1) under the test named test, if it has one.
  // A text fault is made at the line its cell starts on or at the line of its closing quote.
  void NameByTest(const TableCell& cell, int column, std::string_view test);

 private:
  std::vector<Fault>& faults_;
  // The text's faults not yet named, by line and column: indexes into faults_.
  std::map<std::pair<int, int>, size_t> unnamed_;
};

}  // namespace talvorx

#endif  // TALVORX_TABLE_FAULTS_IN_TEST_CELLS_H_
