// The isolate lines of identify: random text as an isolate file for a database of 1 to 8 tests
// (the first byte), read line by line and identified in one of the three formats (the first
// byte too, so that every format meets every kind of line). A line is an
// isolate of exactly that many results, skipped, or refused with a message; every json line
// is valid JSON; nothing is shown as "nan" or "inf".
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/identify.h"
#include "db/loader.h"
#include "fuzz/fuzz_input.h"
#include "ident/isolate_lines.h"

namespace {

// Three species over up to eight tests, values across the whole scale.
talvorx::GroupDatabase Database(int tests) {
  talvorx::DatabaseItems items;
  items.species_names = {"Alpha", "Beta, with a comma", "Gamma \"quoted\""};
  const float values[] = {9.9f, 0.1f, 5.0f, 2.5f, 7.5f, 0.01f, 9.99f, 6.0f};
  for (int j = 1; j <= tests; ++j) items.test_names.push_back("Test " + std::to_string(j));
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < tests; ++j) items.values.push_back(values[(i * 3 + j) % 8]);
  }
  return talvorx::BuildGroupDatabase(items, 3, static_cast<int32_t>(tests),
                                     std::string(talvorx::kPadBlankCount, ' '));
}

// The database of 1 to 8 tests, built once for the whole fuzzing process.
const talvorx::GroupDatabase& DatabaseOf(int tests) {
  static const std::vector<talvorx::GroupDatabase> databases = [] {
    std::vector<talvorx::GroupDatabase> built;
    for (int count = 1; count <= 8; ++count) built.push_back(Database(count));
    return built;
  }();
  return databases[static_cast<size_t>(tests - 1)];
}

std::string Identified(const talvorx::GroupDatabase& database, talvorx::OutputFormat format,
                       std::string_view text, int* status, std::string* errors) {
  talvorx::IsolateInput in({talvorx::IsolateSource{"in", -1, false, text}});
  char* out_bytes = nullptr;
  size_t out_size = 0;
  char* err_bytes = nullptr;
  size_t err_size = 0;
  std::FILE* out = open_memstream(&out_bytes, &out_size);
  std::FILE* err = open_memstream(&err_bytes, &err_size);
  *status = talvorx::IdentifyIsolates(database, talvorx::Edition::kTalvorx2, format,
                                      talvorx::RecordContext{}, in, out, err);
  std::fclose(out);
  std::fclose(err);
  std::string written(out_bytes, out_size);
  errors->assign(err_bytes, err_size);
  std::free(out_bytes);
  std::free(err_bytes);
  return written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int tests = 1 + data[0] % 8;
  const std::string text = talvorx::WithoutNonFiniteWords(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));

  talvorx::IsolateInput reader({talvorx::IsolateSource{"in", -1, false, text}});
  talvorx::Isolate isolate;
  std::string line;
  std::string fault;
  int faults = 0;
  while (reader.NextLine(&line) == talvorx::LineRead::kLine) {
    switch (talvorx::ReadIsolateLine(line, tests, &isolate, &fault)) {
      case talvorx::LineKind::kIsolate:
        talvorx::Require(isolate.results.results.size() == static_cast<size_t>(tests),
                         "an isolate has one result per test");
        for (const talvorx::Result result : isolate.results.results) {
          talvorx::Require(result == talvorx::Result::kPositive ||
                               result == talvorx::Result::kNegative ||
                               result == talvorx::Result::kNotDone,
                           "a result is positive, negative or not done");
        }
        talvorx::Require(isolate.strain.empty() ||
                             (isolate.strain.front() != ' ' && isolate.strain.back() != ' '),
                         "a strain has no blanks around it");
        break;
      case talvorx::LineKind::kFault:
        talvorx::Require(!fault.empty(), "a refused line says why");
        ++faults;
        break;
      case talvorx::LineKind::kSkipped:
        break;
    }
  }

  const talvorx::OutputFormat kFormats[] = {
      talvorx::OutputFormat::kReport, talvorx::OutputFormat::kCsv, talvorx::OutputFormat::kJson};
  const talvorx::OutputFormat format = kFormats[(data[0] / 8) % 3];
  int status = 0;
  std::string errors;
  const std::string written = Identified(DatabaseOf(tests), format, text, &status, &errors);
  talvorx::Require(status == (faults > 0 ? 1 : 0), "the status tells whether a line was refused");
  talvorx::Require(static_cast<int>(std::count(errors.begin(), errors.end(), '\n')) == faults,
                   "one message for each refused line");
  talvorx::Require(!talvorx::ShowsNonFiniteNumber(written), "no nan or inf is written");
  if (format == talvorx::OutputFormat::kJson) {
    std::istringstream objects(written);
    for (std::string object; std::getline(objects, object);) {
      talvorx::Require(nlohmann::json::accept(object), "every json line is valid JSON");
    }
  }
  return 0;
}
