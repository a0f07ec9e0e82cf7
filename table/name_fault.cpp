#include "table/name_fault.h"

#include "db/name_messages.h"
#include "text/byte_order_mark.h"
#include "text/utf8.h"

namespace talvorx {

std::optional<std::string> TableNameFault(std::string_view name, const std::string& kind) {
  if (name.empty()) return EmptyNameMessage(kind);
  if (name.find('"') != std::string_view::npos) {
    return kind + " name holds a double quote, which the database files cannot hold";
  }
  if (HoldsControlCharacter(name)) return kind + " name holds a control character";
  // The files' readers take it for the mark of a file's encoding.
  if (StartsWithByteOrderMark(name)) {
    return kind + " name begins with a byte order mark, which the database files cannot hold";
  }
  return std::nullopt;
}

}  // namespace talvorx
