#pragma once
// Text for messages on the console, which is the host's: UTF-8, and paths as
// a user of the host types them.

#include <string>
#include <string_view>

namespace wince {

// UTF-16 text as UTF-8; broken UTF-16 becomes U+FFFD.
std::string consoleText(std::u16string_view text);
// The host path that the file functions take a Windows path for, in UTF-8.
std::string hostPath(std::u16string_view windowsPath);

}  // namespace wince
