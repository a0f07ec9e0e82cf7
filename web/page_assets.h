// The page the server serves at "/", built into the program from web/page/ when it is built:
// its HTML, script and stylesheet, and the icon browsers ask for. Nothing is read from disk.
#ifndef TALVORX_WEB_PAGE_ASSETS_H_
#define TALVORX_WEB_PAGE_ASSETS_H_

#include <string>
#include <string_view>

namespace talvorx {

// web/page/index.html, page.js and page.css as they stood at the build.
std::string_view PageHtml();
std::string_view PageScript();
std::string_view PageStyle();

// A 16 x 16 icon in the ICO format: a bar chart, as the page draws its scores.
std::string FaviconBytes();

}  // namespace talvorx

#endif  // TALVORX_WEB_PAGE_ASSETS_H_
