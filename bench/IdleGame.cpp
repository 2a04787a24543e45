#include "IdleGame.h"

#include <cstdlib>

#include "hal/hal.h"
#include "java/lang/Thread.h"
#include "wince/loader.h"
#include "wince/testing.h"
#include "wince/user.h"

// Registered once for every benchmark: a name registered twice stops the VM.
VM_REGISTER_CLASS_NO_CREATOR(bench::IdleMIDlet, "bench.IdleMIDlet",
                             "javax.microedition.midlet.MIDlet", "bench", nullptr);
VM_REGISTER_CLASS_NO_CREATOR(bench::IdleCanvas, "bench.IdleCanvas", "tq.TqCanvas", "bench",
                             nullptr);

namespace bench {

void endCanvasThread()
{
    VMPtr<java::lang::Thread> thread = tq::TqCanvas::canvasThread;
    int8_t state = tq::TqCanvas::applicationState;
    // A thread waiting for the show ends when it sees the canvas stopping.
    tq::TqCanvas::applicationState = tq::TqCanvas::STATE_STOPPING;
    while (thread && thread->isAlive())
        java::lang::Thread::sleep(1);
    tq::TqCanvas::applicationState = state;
}

BenchWindow::BenchWindow(int32_t width, int32_t height)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    wince::setScreenSize(width, height);
    open_ = HAL_createMainWindow(GetModuleHandleW(nullptr), u"vx_bench");
}

BenchWindow::~BenchWindow()
{
    if (open_)
        HAL_destroyMainWindow();
}

} // namespace bench
