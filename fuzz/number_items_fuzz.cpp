// Reads random file contents as a probability file, value after value: every read moves on or
// reports the end, and every value is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "db/dos_text.h"
#include "db/item_reader.h"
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
    talvorx::Require(++reads <= text.size() + 1, "each read moves on");
  }
  talvorx::Require(!reader.ReadNumber(&value), "a read after the end reports the end");
  return 0;
}
