// Numbers as the csv and json records write them: the score as the report rounds it, the perfect
// score the report shows, a probability on the 0-1 scale.
#ifndef TALVORX_RECORD_RECORD_NUMBERS_H_
#define TALVORX_RECORD_RECORD_NUMBERS_H_

#include <string>

#include "ident/score_table.h"

namespace talvorx {

// The score as the report rounds it: "0.764".
std::string ScoreText(float score);
// The perfect score of species the report shows, as a double to be written as a plain decimal.
double PerfectValue(const ScoreTable& scores, int species);
// A probability of the 0-10 scale on the 0-1 scale: P / 10, to the digits P is written with.
double FractionValue(float probability);

}  // namespace talvorx

#endif  // TALVORX_RECORD_RECORD_NUMBERS_H_
