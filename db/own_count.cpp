#include "db/own_count.h"

#include <algorithm>

#include "db/file_item_reader.h"

namespace talvorx {

namespace {

// Group 9's rule for values: the first value off the usable scale is refused. A value item that
// is not a number but starts with one on the scale passes, as does an empty name.
class RefusalReporter : public FaultReporter {
 public:
  void Report(const ItemFault& fault) override {
    const bool off_scale =
        fault.kind == ItemFaultKind::kOffScale || fault.kind == ItemFaultKind::kOutsideUsableScale;
    if (off_scale && !refused_) refused_ = fault.value;
  }
  const std::optional<float>& refused() const { return refused_; }

 private:
  std::optional<float> refused_;
};

}  // namespace

std::vector<std::string> CountNames(std::string_view bytes) {
  FileItemReader reader(FileItemReader::Kind::kNames, "", bytes, nullptr);
  std::vector<std::string> names;
  if (reader.AtEnd()) return names;
  // About one name a line; the reservation only spares the vector its regrowth.
  const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  names.reserve(std::min(lines, static_cast<size_t>(kLargestOwnCount) + 1));
  do {
    reader.ReadName(&names.emplace_back());
    if (names.size() > static_cast<size_t>(kLargestOwnCount)) return {};
  } while (!reader.AtEnd());
  return names;
}

ValueCount CountValues(std::string_view bytes, int wanted, Edition edition) {
  ValueCount count;
  RefusalReporter refusals;
  FileItemReader reader(FileItemReader::Kind::kValues, "", bytes,
                        ChecksOwnDatabaseValues(edition) ? &refusals : nullptr);
  if (wanted > kLargestOwnCount || reader.AtEnd()) return count;
  count.usable = true;
  count.values.reserve(static_cast<size_t>(wanted));
  while (static_cast<int>(count.values.size()) < wanted) {
    float value = 0.0f;
    reader.ReadValue(&value);
    count.values.push_back(value);
    if (refusals.refused()) {
      count.refused = refusals.refused();
      return count;
    }
    if (reader.AtEnd()) break;
  }
  return count;
}

}  // namespace talvorx
