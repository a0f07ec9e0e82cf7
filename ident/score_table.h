// ScoreTable holds, per species, the identification score, the species number and the perfect
// score, all single precision; after scoring its first rows are the ranked candidates.
#ifndef TALVORX_IDENT_SCORE_TABLE_H_
#define TALVORX_IDENT_SCORE_TABLE_H_

#include <cstdint>
#include <vector>

namespace talvorx {

struct ScoreRow {
  float score = 0.0f;    // column 1: identification score
  float species = 0.0f;  // column 2: species number, an exact whole number
  float perfect = 0.0f;  // column 3: perfect score; indexed by species number, never moved
};

struct ScoreTable {
  std::vector<ScoreRow> rows;  // rows[k - 1] is row k; S rows
  int32_t candidate_count = 0;
  float score_sum = 0.0f;
  float perfect_sum = 0.0f;  // the earlier edition leaves it 0

  ScoreRow& Row(int k) { return rows[k - 1]; }
  const ScoreRow& Row(int k) const { return rows[k - 1]; }
};

}  // namespace talvorx

#endif  // TALVORX_IDENT_SCORE_TABLE_H_
