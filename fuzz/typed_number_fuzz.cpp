// The numeric reader of typed answers and database numbers on random text: values are finite,
// the leading number lies within the text, and its single-precision text is a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/typed_number.h"
#include "fuzz/fuzz_input.h"
#include "text/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const double typed = talvorx::TypedNumberValue(text);
  talvorx::Require(std::isfinite(typed), "a typed value is finite");

  size_t length = 99;
  const double leading = talvorx::LeadingNumberValue(text, &length);
  talvorx::Require(std::isfinite(leading), "a leading number is finite");
  talvorx::Require(length <= text.size(), "a leading number lies within the text");
  if (length == 0) talvorx::Require(leading == 0, "no number reads as 0");

  for (const double value : {typed, leading}) {
    const float single = talvorx::ToSingle(value);
    talvorx::Require(std::isfinite(single), "a stored value is finite");
    const std::string shown = talvorx::NumberText(single);
    talvorx::Require(!talvorx::ShowsNonFiniteNumber(shown), "a value is shown as a number");
  }
  return 0;
}
