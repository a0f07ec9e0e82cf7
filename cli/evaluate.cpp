/*
 * Runs one pass from opened database through evaluation to a finished text, which is written in
 * one piece, so a database that cannot be opened leaves out untouched.
 */
#include "cli/evaluate.h"

#include <string>

#include "evaluate/evaluation.h"
#include "record/evaluation_writers.h"
#include "run/run_end.h"
#include "source/database_source.h"

namespace talvorx {

int EvaluateDatabase(Edition edition, const CommandLine& command_line, std::FILE* out,
                     std::FILE* err) {
  OpenedDatabase opened;
  if (auto fault = OpenDatabase(ChosenDatabase(command_line), edition, false, &opened)) {
    std::fprintf(err, "%s: %s\n", ProgramName(edition), fault->c_str());
    return ToInt(ExitStatus::kDatabaseFile);
  }
  EvaluationSettings settings;
  settings.samples = command_line.samples;
  settings.seed = command_line.seed;
  settings.jobs = command_line.jobs;
  settings.thresholds = command_line.thresholds;
  const Evaluation evaluation = Evaluate(opened.database, edition, settings);
  const std::string text =
      EvaluationRecord(opened.database, evaluation, command_line.evaluation_format);
  std::fwrite(text.data(), 1, text.size(), out);
  // fwrite's count can go unchecked: a failed write sets the stream's error flag, which ferror
  // reads, and a short text may sit in the buffer until fflush meets the full disk.
  if (std::fflush(out) != 0 || std::ferror(out)) return ToInt(ExitStatus::kFailure);
  return ToInt(ExitStatus::kSuccess);
}

}  // namespace talvorx
