// The program's entry: hands the runtime's six callbacks to the platform
// layer and runs it. Start-up boots the runtime with the application
// manager, which loads the MIDlet declared in the application properties.

#include <cstdio>
#include <string>
#include <string_view>

#include "hal/hal.h"
#include "java/lang/String.h"
#include "java/lang/Throwable.h"
#include "vm/VMBoot.h"
#include "vm/VMCString.h"
#include "vm/VMException.h"
#include "vm/VMUtf8.h"
#include "wince/loader.h"
#include "wince/signals.h"
#include "wince/user.h"

namespace {

// An exception that escapes a thread (the canvas thread drives every frame)
// or the start leaves the game without a way on: it says on stderr what
// went wrong in one line, then gives the exception's stack trace, and ends
// the program with exit code 1, through the ordinary exit, which keeps the
// saves whole. Control characters of the message (a name from a file) are
// shown escaped.
void endOnUncaught(java::lang::Throwable* escaped)
{
    VMPtr<java::lang::Throwable> held(escaped);
    VMCString text;
    _VM_stringToConsoleText(held->toString(), &text);
    // The trace's lines, each as the console shows it: the line ends are
    // the trace's own.
    VMPtr<java::lang::String> trace = held->getStackTraceText();
    std::u16string_view units(trace->chars(), size_t(trace->length()));
    std::string lines;
    for (size_t from = 0;;) {
        size_t end = units.find(u'\n', from);
        lines += HAL_consoleText(units.substr(from, end - from));
        if (end == std::u16string_view::npos)
            break;
        lines += '\n';
        from = end + 1;
    }
    std::fprintf(stderr, "Vexalon stopped: %s\n%s\n", text.text() ? text.text() : "",
                 lines.c_str());
    std::fflush(stderr);
    HAL_postExitWithCode(1);
}

} // namespace

// The table in the platform's order: initialise, application event, leave
// the VM, enter the VM, collect, shut down. The previous instance and the
// command line are not used; the result is the process's exit code.
int WinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int showCommand)
{
    HALCallbacks table{};
    _VM_fillCallbacks(&table);
    HAL_setCallbacks(&table);
    _VM_setUncaughtHandler(&endOnUncaught);
    return HAL_main(instance, showCommand);
}

int main()
{
    // First of all: a signal that comes while the program starts is kept
    // for the window, which ends the program as a close does.
    wince::catchEndSignals();
    return WinMain(GetModuleHandleW(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
}
