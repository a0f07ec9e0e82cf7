// Reads random file contents as a probability file, value after value: every read moves on or
// reports the end, and every value is finite and the number at the start of its item, as the
// general reading of that item alone gives it (plain numbers are read by a quicker way).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "db/dos_text.h"
#include "db/item_reader.h"
#include "db/typed_number.h"
#include "fuzz/fuzz_input.h"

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
  return 0;
}
