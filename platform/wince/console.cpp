// Text and paths for messages on the console.

#include "wince/console.h"

#include "wince/detail/path.h"
#include "wince/detail/text.h"

namespace wince {

std::u16string printableText(std::u16string_view text)
{
    static const char16_t digits[] = u"0123456789abcdef";
    std::u16string shown;
    shown.reserve(text.size());
    for (char16_t c : text) {
        // C0 controls, DEL and C1 controls are escaped; c >> 4 is at most 9 here, so U+001B shows
        // as \x1b and U+009B as \x9b.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            shown += u"\\x";
            shown += digits[c >> 4];
            shown += digits[c & 0xF];
        } else {
            shown += c;
        }
    }
    return shown;
}

std::string consoleText(std::u16string_view text)
{
    return wince_text::toUtf8(printableText(text));
}

std::string consoleText(std::string_view text)
{
    // The UTF-8 is decoded first so that controls are judged as characters: the bytes C2 9B are
    // one U+009B and get escaped.
    return consoleText(wince_text::fromUtf8(text));
}

std::string hostPath(std::u16string_view windowsPath)
{
    return consoleText(wince_path::toHost(windowsPath));
}

}  // namespace wince
