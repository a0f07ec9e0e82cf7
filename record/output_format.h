// The formats identify writes an isolate in and the names they are given by: the dialogue's
// report, or one of the records, csv, tsv and json.
#ifndef TALVORX_RECORD_OUTPUT_FORMAT_H_
#define TALVORX_RECORD_OUTPUT_FORMAT_H_

#include <string_view>

namespace talvorx {

enum class OutputFormat { kReport, kCsv, kTsv, kJson };

struct OutputFormatName {
  std::string_view name;
  OutputFormat format;
};

// Every format by its name, in the order the usage lists them.
inline constexpr OutputFormatName kOutputFormatNames[] = {
    {"report", OutputFormat::kReport},
    {"csv", OutputFormat::kCsv},
    {"tsv", OutputFormat::kTsv},
    {"json", OutputFormat::kJson},
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_OUTPUT_FORMAT_H_
