// Reads random file contents as a name file, item after item, as the loader and the own-database
// count do: every read moves on or reports the end, and no item is longer than the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "db/dos_text.h"
#include "db/item_reader.h"
#include "fuzz/fuzz_input.h"
#include "text/utf8.h"

namespace {

void ReadAllTexts(std::string_view text) {
  talvorx::ItemReader reader(text);
  std::string item;
  size_t reads = 0;
  while (!reader.AtEnd()) {
    talvorx::Require(reader.ReadText(&item), "a read before the end finds an item");
    talvorx::Require(item.size() <= text.size(), "an item lies within the text");
    talvorx::Require(++reads <= text.size() + 1, "each read moves on");
  }
  talvorx::Require(!reader.ReadText(&item), "a read after the end reports the end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ReadAllTexts(bytes);
  const std::string name_text = talvorx::NameFileText(talvorx::FileText(bytes));
  talvorx::Require(talvorx::IsValidUtf8(name_text), "a name file is read as UTF-8");
  ReadAllTexts(name_text);
  return 0;
}
