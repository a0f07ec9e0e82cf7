// A database's evaluation written out: as text of at most 80 columns (long names aside, which
// stand on a line of their own), as csv (one table a section, its first column naming the
// section) or as one json object.
#ifndef TALVORX_RECORD_EVALUATION_WRITERS_H_
#define TALVORX_RECORD_EVALUATION_WRITERS_H_

#include <string>
#include <string_view>

#include "db/group_database.h"
#include "evaluate/evaluation.h"

namespace talvorx {

// evaluate's formats, by name in the order the usage lists them.
enum class EvaluationFormat { kText, kCsv, kJson };
struct EvaluationFormatName {
  std::string_view name;
  EvaluationFormat format;
};
inline constexpr EvaluationFormatName kEvaluationFormatNames[] = {
    {"text", EvaluationFormat::kText},
    {"csv", EvaluationFormat::kCsv},
    {"json", EvaluationFormat::kJson},
};

// The separation value as every format writes it: to one decimal.
double RoundedSeparation(double separation);
// A species' share of its self-test isolates identified as itself.
double IdentifiedShare(const SelfTest& self_test, const SelfTestCounts& counts);

std::string EvaluationText(const GroupDatabase& database, const Evaluation& evaluation);
// Lines end in CR LF, as the csv records' do.
std::string EvaluationCsv(const GroupDatabase& database, const Evaluation& evaluation);
// One line.
std::string EvaluationJson(const GroupDatabase& database, const Evaluation& evaluation);
// The evaluation in format.
std::string EvaluationRecord(const GroupDatabase& database, const Evaluation& evaluation,
                             EvaluationFormat format);

}  // namespace talvorx

#endif  // TALVORX_RECORD_EVALUATION_WRITERS_H_
