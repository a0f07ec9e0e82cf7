#include "db/name_messages.h"

namespace talvorx {

std::string EmptyNameMessage(std::string_view kind) {
  std::string message;
  message.reserve(kind.size() + 11);
  message.append("empty ").append(kind).append(" name");
  return message;
}

std::string DuplicateNameMessage(std::string_view kind, std::string_view name,
                                 std::string_view place_words, int place) {
  const std::string number = std::to_string(place);
  std::string message;
  // One allocation: a file full of repeated names gives a message for each.
  message.reserve(kind.size() + name.size() + place_words.size() + number.size() + 28);
  message.append("duplicate ").append(kind).append(" name \"").append(name);
  message.append("\" (first ").append(place_words).append(" ").append(number).append(")");
  return message;
}

}  // namespace talvorx
