// A prior for the specimen: a table of species names and weights (how common each species is in
// that kind of specimen), read as import reads its tables, for the species of one database.
#ifndef TALVORX_TABLE_PRIOR_WEIGHTS_H_
#define TALVORX_TABLE_PRIOR_WEIGHTS_H_

#include <optional>
#include <string_view>
#include <vector>

#include "db/fault.h"
#include "db/group_database.h"

namespace talvorx {

struct SpeciesPrior {
  std::vector<double> weights;  // weights[i - 1] is species i's; empty when there are faults
  std::vector<Fault> faults;    // of kind kTable, in the order of the file's lines
};

// Each record that is neither empty nor a note holds a species name and its weight, a number at
// least 0 ("2", "0.5", "1e-3"); a first such record whose weight is not a number is a header.
// Names are those of the database, matched case by case after the blanks at both ends are left
// out. Faults, each at its line: a name that is no species of the database, a name given twice,
// a weight that is not a number or is below 0, a cell after the weight; and of the whole file
// (line 0): every weight 0, a species of the database the file does not name when there is no
// default weight for it.
SpeciesPrior ReadSpeciesPrior(std::string_view bytes, const GroupDatabase& database,
                              std::optional<double> default_weight);

// A weight as the table and --prior-default write it: a finite number at least 0, all of text.
std::optional<double> ParseWeight(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_TABLE_PRIOR_WEIGHTS_H_
