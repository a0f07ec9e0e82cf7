// Reads random file contents as a probability file, value after value: every read moves on or
// reports the end, and every value is finite and the number at the start of its item, as the
// general reading of that item alone gives it (plain numbers are read by a quicker way). The
// file item reader then reads the same values in one call, and each fault it reports fits its
// value.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "db/dos_text.h"
#include "db/file_item_reader.h"
#include "db/item_reader.h"
#include "db/probability_scale.h"
#include "db/typed_number.h"
#include "fuzz/fuzz_input.h"

namespace {

class FaultCheck : public talvorx::FaultReporter {
 public:
  explicit FaultCheck(const std::vector<float>& values) : values_(values) {}

  void Report(const talvorx::Fault& fault, float value) override {
    using talvorx::FaultKind;
    talvorx::Require(fault.column >= last_item_, "faults come in file order");
    last_item_ = fault.column;
    if (fault.kind == FaultKind::kPastEnd) {
      talvorx::Require(static_cast<size_t>(fault.column) == values_.size() + 1,
                       "the end is met after the last value");
      return;
    }
    talvorx::Require(fault.column >= 1 && static_cast<size_t>(fault.column) <= values_.size() &&
                         values_[static_cast<size_t>(fault.column - 1)] == value,
                     "a fault names its value");
    const float v = value;
    switch (fault.kind) {
      case FaultKind::kEmptyItem:
        talvorx::Require(fault.message.empty() && v == 0.0f, "an empty item reads as 0");
        break;
      case FaultKind::kNotANumber:
        talvorx::Require(!fault.message.empty(), "a word is not empty");
        break;
      case FaultKind::kOffScale:
        talvorx::Require(!(v > 0.0f && v < talvorx::kScaleTop), "off the scale");
        break;
      case FaultKind::kOutsideUsableScale:
        talvorx::Require(v > 0.0f && v < talvorx::kScaleTop &&
                             (v < talvorx::kUsableLowest || v > talvorx::kUsableHighest),
                         "outside the usable scale");
        break;
      case FaultKind::kPastEnd:
        break;
    }
  }

 private:
  const std::vector<float>& values_;
  int last_item_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text =
      talvorx::FileText(std::string_view(reinterpret_cast<const char*>(data), size));
  talvorx::ItemReader reader(text);
  size_t reads = 0;
  float value = 0;
  while (!reader.AtEnd()) {
    talvorx::Require(reader.ReadNumber(&value), "a read before the end finds a value");
    talvorx::Require(std::isfinite(value), "a value read is finite");
    size_t length = 0;
    talvorx::Require(
        value == talvorx::ToSingle(talvorx::LeadingNumberValue(reader.number_item(), &length)),
        "a value is the number at the start of its item");
    talvorx::Require(++reads <= text.size() + 1, "each read moves on");
  }
  talvorx::Require(!reader.ReadNumber(&value), "a read after the end reports the end");

  std::vector<float> values;
  talvorx::ItemReader again(text);
  while (again.ReadNumber(&value)) values.push_back(value);
  FaultCheck check(values);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  talvorx::FileItemReader file(talvorx::FileItemReader::Kind::kValues, "dat", bytes, &check);
  std::vector<float> read(values.size() + 1, -1.0f);
  const int count = file.ReadValues(read.data(), static_cast<int>(read.size()));
  read.resize(static_cast<size_t>(count));
  talvorx::Require(read == values, "the file item reader reads the same values");
  return 0;
}
