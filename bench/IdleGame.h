#pragma once
// A MIDlet and a game canvas that do nothing: the owners the benchmarks
// need around the part they measure; and the main window a benchmark draws
// into or takes touches from.

#include <cstdint>

#include "javax/microedition/midlet/MIDlet.h"
#include "tq/TqCanvas.h"

namespace bench {

class IdleMIDlet : public javax::microedition::midlet::MIDlet {
    VM_CLASS(IdleMIDlet, javax::microedition::midlet::MIDlet)

    VMPtr<IdleMIDlet> init()
    {
        MIDlet::init();
        return VMPtr<IdleMIDlet>(this);
    }
    void startApp() override {}
    void pauseApp() override {}
    void destroyApp(bool) override {}
};

// Its thread, once initialised, waits for a show that never comes.
class IdleCanvas : public tq::TqCanvas {
    VM_CLASS(IdleCanvas, tq::TqCanvas)

    VMPtr<IdleCanvas> init(VMPtr<MIDlet> owner)
    {
        TqCanvas::init(owner);
        return VMPtr<IdleCanvas>(this);
    }
    void update() override {}
    void paint(VMPtr<Graphics>) override {}
};

// Ends the thread that the last canvas's init started while it still waits
// for its first show, and returns once it has ended: the benchmark runs the
// canvas's frames itself, and no waiting thread of an earlier benchmark
// takes the VM lock in a later one. The canvas's state is left as it was.
void endCanvasThread();

// The main window for one benchmark, headless (SDL's dummy drivers), on a
// screen of the given size; closed when it goes.
class BenchWindow {
public:
    BenchWindow(int32_t width, int32_t height);
    ~BenchWindow();
    BenchWindow(const BenchWindow&) = delete;
    BenchWindow& operator=(const BenchWindow&) = delete;
    bool open() const { return open_; }

private:
    bool open_ = false;
};

} // namespace bench
