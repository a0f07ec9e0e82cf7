#include "record/json_text.h"

#include <nlohmann/json.hpp>

namespace talvorx {

namespace {

void AppendDumped(std::string* text, const nlohmann::json& json) {
  *text += json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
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
