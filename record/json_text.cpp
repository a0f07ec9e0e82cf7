#include "record/json_text.h"

#include <nlohmann/json.hpp>

namespace talvorx {

namespace {

// The library escapes the controls below U+0020 but writes DEL and the C1 controls (U+0080 to
// U+009F) as they are; they are escaped here the same way ("\u007f", "\u0085"). They can stand
// only inside strings, and the text is valid UTF-8, so 7F is DEL and C2 followed by 80 to 9F is
// a C1 control, never part of another character.
void AppendEscapingControls(std::string* text, std::string_view json) {
  size_t start = 0;
  for (size_t k = 0; k < json.size(); ++k) {
    const auto byte = static_cast<unsigned char>(json[k]);
    unsigned code = 0;
    if (byte == 0x7F) {
      code = byte;
    } else if (byte == 0xC2 && k + 1 < json.size() &&
               static_cast<unsigned char>(json[k + 1]) <= 0x9F) {
      code = static_cast<unsigned char>(json[k + 1]);
    } else {
      continue;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    *text += json.substr(start, k - start);
    *text += "\\u00";
    *text += kHex[code >> 4];
    *text += kHex[code & 0xF];
    if (code != 0x7F) ++k;
    start = k + 1;
  }
  *text += json.substr(start);
}

void AppendDumped(std::string* text, const nlohmann::json& json) {
  AppendEscapingControls(text, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

}  // namespace

void AppendJson(std::string* text, std::string_view value) {
  AppendDumped(text, nlohmann::json(value));
}

void AppendJson(std::string* text, double value) { AppendDumped(text, nlohmann::json(value)); }

void AppendJson(std::string* text, const std::vector<std::string>& values) {
  AppendDumped(text, nlohmann::json(values));
}

void AppendKey(std::string* text, std::string_view key) {
  *text += '"';
  *text += key;
  *text += "\":";
}

}  // namespace talvorx
