#include "hal/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

void HAL_fatalError(const char* message)
{
    std::fputs(message, stderr);
    // A message without a line end would run into the shell's prompt.
    size_t length = std::strlen(message);
    if (length == 0 || message[length - 1] != '\n') {
        std::fputc('\n', stderr);
    }
    std::fflush(stderr);
    std::exit(1);
}
