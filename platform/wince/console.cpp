// Text and paths for messages on the console.

#include "wince/console.h"

#include "wince/detail/path.h"
#include "wince/detail/text.h"

namespace wince {

std::string consoleText(std::u16string_view text)
{
    return wince_text::toUtf8(text);
}

std::string hostPath(std::u16string_view windowsPath)
{
    return wince_path::toHost(windowsPath);
}

}  // namespace wince
