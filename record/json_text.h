// JSON values as text, in the library's compact form with invalid UTF-8 replaced and every
// control character escaped, for the json record, which puts the punctuation between them
// itself: a fraction of building a whole tree.
#ifndef TALVORX_RECORD_JSON_TEXT_H_
#define TALVORX_RECORD_JSON_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace talvorx {

// value as JSON, appended to text. A string's control characters (IsControlCharacter) are
// escaped, \u001b and \u009b alike: the record reads back the same and shows none of them.
void AppendJson(std::string* text, std::string_view value);
void AppendJson(std::string* text, double value);
void AppendJson(std::string* text, const std::vector<std::string>& values);
// A whole number is no double: it is written as its digits, without the ".0" a double gets.
void AppendJson(std::string* text, int value) = delete;

// `"key":`, the key being plain ASCII.
void AppendKey(std::string* text, std::string_view key);

// before, `"key":`, value as JSON, after.
template <typename Value>
std::string JsonMember(std::string_view before, std::string_view key, const Value& value,
                       std::string_view after) {
  std::string text(before);
  AppendKey(&text, key);
  AppendJson(&text, value);
  text += after;
  return text;
}

// The JSON texts of values that come again and again, each made once: a key stands for one
// value, and the texts kept are bounded (all are dropped when too many are kept, as may happen
// with keys that hardly ever repeat).
template <typename Key>
class JsonTextCache {
 public:
  // The text kept for key, or make()'s value appended and kept.
  template <typename Make>
  void Append(const Key& key, Make make, std::string* text) {
    auto found = texts_.find(key);
    if (found == texts_.end()) {
      if (texts_.size() >= kMostTexts) texts_.clear();
      std::string json;
      AppendJson(&json, make());
      found = texts_.emplace(key, std::move(json)).first;
    }
    *text += found->second;
  }

 private:
  static constexpr size_t kMostTexts = 4096;
  std::unordered_map<Key, std::string> texts_;
};

}  // namespace talvorx

#endif  // TALVORX_RECORD_JSON_TEXT_H_
