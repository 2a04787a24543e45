#pragma once
// Text for messages on the console, which is the host's: UTF-8, and paths as
// a user of the host types them. A control character (U+0000 to U+001F,
// U+007F to U+009F) is shown as "\x" and two lowercase hexadecimal digits,
// so that text taken from a file cannot drive the terminal it is shown on.
// A backslash is shown as it is (a Windows path keeps its own): text shown
// so is shown the same when it is escaped again.

#include <string>
#include <string_view>

namespace wince {

// The text with its control characters escaped.
std::u16string printableText(std::u16string_view text);
// UTF-16 text as UTF-8, escaped; broken UTF-16 becomes U+FFFD.
std::string consoleText(std::u16string_view text);
// UTF-8 text, escaped; bytes that are no UTF-8 become U+FFFD.
std::string consoleText(std::string_view text);
// For a message: the host path that the file functions take a Windows path
// for, in UTF-8, escaped (so not a path to open a file by).
std::string hostPath(std::u16string_view windowsPath);

}  // namespace wince
