// IsolateWriter writes the identification of one isolate after another in one format. Each
// writer keeps its own working state: threads that format isolates side by side each use their own.
#ifndef TALVORX_RECORD_ISOLATE_WRITER_H_
#define TALVORX_RECORD_ISOLATE_WRITER_H_

#include <string>
#include <string_view>

#include "ident/identification.h"
#include "ident/isolate_lines.h"

namespace talvorx {

class IsolateWriter {
 public:
  virtual ~IsolateWriter() = default;
  // What the output begins with (csv's and tsv's header), before the first isolate.
  virtual std::string Header() const { return ""; }
  // What stands between two isolates (the report's empty line).
  virtual std::string_view Separator() const { return ""; }
  // Appends one scored isolate to text.
  virtual void Write(const Isolate& isolate, const Identification& identification,
                     std::string* text) = 0;
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_ISOLATE_WRITER_H_
