#include "db/own_count.h"

#include <algorithm>

#include "db/file_item_reader.h"

namespace talvorx {

namespace {

// Group 9's rule for values: the first value off the usable scale is refused. A value item that
// is not a number but starts with one on the scale passes, as does an empty name.
class RefusalReporter : public FaultReporter {
 public:
  void Report(const Fault& fault, float value) override {
    const bool off_scale =
        fault.kind == FaultKind::kOffScale || fault.kind == FaultKind::kOutsideUsableScale;
    if (off_scale && refused_item_ == 0) {
      refused_item_ = fault.column;
      refused_ = value;
    }
  }
  // The number of the first value refused, from 1; 0 when none was.
  int refused_item() const { return refused_item_; }
  float refused() const { return refused_; }

 private:
  int refused_item_ = 0;
  float refused_ = 0.0f;
};

}  // namespace

std::vector<std::string> CountNames(std::string_view bytes, int64_t largest) {
  FileItemReader reader(FileItemReader::Kind::kNames, "", bytes, nullptr);
  std::vector<std::string> names;
  if (reader.AtEnd()) return names;
  // About one name a line; the reservation only spares the vector its regrowth.
  const size_t lines = static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')) + 1;
  names.reserve(std::min(lines, static_cast<size_t>(largest) + 1));
  do {
    reader.ReadName(&names.emplace_back());
    if (names.size() > static_cast<size_t>(largest)) return {};
  } while (!reader.AtEnd());
  return names;
}

ValueCount CountValues(std::string_view bytes, int64_t wanted, int64_t largest, Edition edition) {
  ValueCount count;
  RefusalReporter refusals;
  FileItemReader reader(FileItemReader::Kind::kValues, "", bytes,
                        ChecksOwnDatabaseValues(edition) ? &refusals : nullptr);
  if (wanted > largest || wanted > kLargestValueCount || reader.AtEnd()) return count;
  count.usable = true;
  // Counting stops at the end of the file, after `wanted` values, or at the first value refused;
  // the values read after that one are dropped with it. The values are read in pieces that
  // double, so that counts which need far more values than the file holds take no more room
  // than the file's values.
  constexpr int64_t kFirstPiece = 4096;
  int64_t read = 0;
  while (read < wanted && refusals.refused_item() == 0) {
    const int64_t piece = std::min(wanted - read, std::max(read, kFirstPiece));
    count.values.resize(static_cast<size_t>(read + piece));
    const int got = reader.ReadValues(count.values.data() + read, static_cast<int>(piece));
    read += got;
    if (got < piece) break;
  }
  count.values.resize(static_cast<size_t>(read));
  if (refusals.refused_item() > 0) {
    count.values.resize(static_cast<size_t>(refusals.refused_item()));
    count.refused = refusals.refused();
  }
  return count;
}

}  // namespace talvorx
