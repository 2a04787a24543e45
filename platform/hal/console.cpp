// Console output, and the platform's name and version.

#include <cstdio>

#include "hal/device.h"
#include "wince/console.h"

const char* HAL_getPlatformName()
{
    return "WindowsMobile";
}

const char* HAL_getPlatformVersion()
{
    return "1";
}

int32_t HAL_writeConsole(int32_t character)
{
    // Only the low byte is written, so 0x141 writes 0x41; a failed write gives 3 before any flush
    // is tried.
    if (std::fputc(character & 0xFF, stdout) == EOF) {
        return 3;
    }
    // A line feed (10) flushes standard output, so each finished line shows at once; a failed
    // flush also gives 3.
    if (character == 10 && std::fflush(stdout) != 0) {
        return 3;
    }
    return 0;
}

std::u16string HAL_printableText(std::u16string_view text)
{
    return wince::printableText(text);
}

std::string HAL_consoleText(std::u16string_view text)
{
    return wince::consoleText(text);
}
