#pragma once

#include <string>
#include <string_view>

// text as HTML character data or an attribute value between quotes, inside HTML or inline SVG:
// & < > " and ' become references, so a log line can neither end an element nor open one;
// control characters (U+0000-U+001F, U+007F-U+009F) become the four visible characters \xHH,
// as the terminal shows them; bytes that are not UTF-8 become U+FFFD each.
void AppendHtmlText(std::string& out, std::string_view text);

std::string HtmlText(std::string_view text);
