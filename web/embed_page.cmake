# Writes OUTPUT, a C++ source that defines PageHtml, PageScript and PageStyle (web/page_assets.h)
# from the files of web/page/, so that the program carries its page and reads nothing from disk.
# Run as `cmake -DPAGE_DIR=... -DOUTPUT=... -P embed_page.cmake`.
function(embed_as_bytes file function_name out_text)
  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR byte_count "${hex_length} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  # A line break every 16 bytes keeps the generated file readable by tools.
  string(REGEX REPLACE "((('[^']+',){16}))" "\\1\n" bytes "${bytes}")
  set(${out_text} "${${out_text}}
std::string_view ${function_name}() {
  static constexpr char kBytes[] = {
${bytes}'\\0'};
  return std::string_view(kBytes, ${byte_count});
}
" PARENT_SCOPE)
endfunction()

set(text "// Generated from web/page/ by web/embed_page.cmake when the program is built.
#include \"web/page_assets.h\"

namespace talvorx {
")
embed_as_bytes(${PAGE_DIR}/index.html PageHtml text)
embed_as_bytes(${PAGE_DIR}/page.js PageScript text)
embed_as_bytes(${PAGE_DIR}/page.css PageStyle text)
string(APPEND text "
}  // namespace talvorx
")
file(WRITE ${OUTPUT}.new "${text}")
file(RENAME ${OUTPUT}.new ${OUTPUT})
