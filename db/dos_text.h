// How database files written on DOS are read: a Ctrl+Z byte (0x1A) ends the text, and a name
// file that is not valid UTF-8 is taken as code page 437 and converted to UTF-8.
#ifndef TALVORX_DB_DOS_TEXT_H_
#define TALVORX_DB_DOS_TEXT_H_

#include <string>
#include <string_view>

namespace talvorx {

// The part of a file's bytes that holds its text: everything before the first 0x1A byte, with
// a UTF-8 byte order mark at the start left out.
std::string_view FileText(std::string_view bytes);

// The Unicode character of a code page 437 byte, as UTF-8 (bytes below 0x80 stand for
// themselves).
std::string Cp437Character(unsigned char byte);

// The text of a name file as UTF-8: kept as it is when it is valid UTF-8, otherwise every byte
// is converted from code page 437. Call it on FileText, so the decision rests on the text only.
std::string NameFileText(std::string_view text);

}  // namespace talvorx

#endif  // TALVORX_DB_DOS_TEXT_H_
