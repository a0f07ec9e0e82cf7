#include "record/json_text.h"

#include <nlohmann/json.hpp>

namespace talvorx {

namespace {

// Appends dumped, the library's text, with DEL and the C1 characters written as \u007f and
// \u0080 to \u009f: the library escapes only C0, and a terminal that shows a record would take
// C1 for the start of a command. The library's text is valid UTF-8 (invalid bytes are replaced),
// so that C1 is the byte 0xC2 and one from 0x80 to 0x9F, and either can stand only in a string.
void AppendEscaped(std::string* text, std::string_view dumped) {
  static constexpr char kHex[] = "0123456789abcdef";
  for (size_t at = dumped.find_first_of("\x7F\xC2"); at != std::string_view::npos;
       at = dumped.find_first_of("\x7F\xC2")) {
    const unsigned char byte = static_cast<unsigned char>(dumped[at]);
    const unsigned char next =
        at + 1 < dumped.size() ? static_cast<unsigned char>(dumped[at + 1]) : 0;
    const bool c1 = byte == 0xC2 && next >= 0x80 && next < 0xA0;
    if (byte != 0x7F && !c1) {
      text->append(dumped.substr(0, at + 1));
      dumped.remove_prefix(at + 1);
      continue;
    }
    const unsigned char code = c1 ? next : byte;
    text->append(dumped.substr(0, at));
    text->append("\\u00");
    *text += kHex[code >> 4];
    *text += kHex[code & 15];
    dumped.remove_prefix(at + (c1 ? 2 : 1));
  }
  text->append(dumped);
}

void AppendDumped(std::string* text, const nlohmann::json& json) {
  AppendEscaped(text, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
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
