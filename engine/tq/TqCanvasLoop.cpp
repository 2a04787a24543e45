// The canvas thread: the wait for the first show, the frame loop, frame
// pacing, the application-state notices and the suspend/resume machine.

#include <algorithm>

#include "java/lang/InterruptedException.h"
#include "java/lang/System.h"
#include "java/lang/Throwable.h"
#include "tq/Resources.h"
#include "tq/TqCanvas.h"
#include "vm/VMSynchronized.h"
#include "vm/VMThread.h"

namespace tq {

using java::lang::Thread;

// ---- Thread body ----

void TqCanvas::run()
{
    // Any throwable from the loop is judged by whether a stop was under way when it escaped.
    try {
        runLoop();
    } catch (java::lang::Throwable* caught) {
        VMPtr<java::lang::Throwable> escaped(caught);
        // A stop tears down what the game's frame was using (it runs while
        // the frame waits for the VM): the frame's failure is the stop's.
        if (applicationState == STATE_STOPPING)
            return;
        throw;
    }
}

// Polls every 50 ms for started, which showNotify sets. It then runs the start-up steps once and
// repeats runFrame until a stop.
void TqCanvas::runLoop()
{
    // A canvas stopped before its loop starts, also after its first show,
    // ends its thread here: the loop would start the stopped game again.
    while (!started && applicationState != STATE_STOPPING)
        sleep(50);
    if (applicationState == STATE_STOPPING)
        return;
    startPointerInput();
    // refreshScreenSize below reads the current size, so a change reported before the start would
    // only repeat it.
    sizeChangePending = false;
    refreshScreenSize();
    applicationState = STATE_RUNNING;
    // State 0 falls in applicationStateChanged's 0 to 2 branch. A refresh is requested, timing
    // restarts so the wait for the first show is not counted, and keys are reset.
    applicationStateChanged(0);

    while (applicationState != STATE_STOPPING) {
        if (!runFrame())
            return;
    }
    stopPointerInput();
    instance = nullptr;
}

// Size changes and suspend or resume requests are settled before the game runs; processPauseResume
// may block this thread until a resume settles.
bool TqCanvas::runFrame()
{
    processSizeChange();
    processPauseResume();
    // Hidden time is polled at 100 ms, and resetTiming keeps it from counting as one long frame.
    if (!isShown()) {
        sleep(100);
        resetTiming = true;
    } else {
        updateFrameTiming();
        processPendingCallbacks();
        update();
        // A stop inside update, through applicationStateChanged(3) and shutdown, ends the frame
        // before the closed media manager is ticked.
        if (applicationState == STATE_STOPPING)
            return false;
        if (mediaManager && isShown()) {
            VMPtr<java::lang::Runnable> tick =
                vm_cast<java::lang::Runnable>(VMPtr<MediaManager>(mediaManager));
            if (tick)
                tick->run();
            if (applicationState == STATE_STOPPING)
                return false;
        }
        if (isShown()) {
            clearBorders = refreshRequested;
            refreshRequested = false;
            renderFrame(getGraphics());
            flushGraphics();
        }
    }
    VMThread::yield();
    return true;
}

void TqCanvas::processSizeChange()
{
    if (!sizeChangePending)
        return;
    refreshScreenSize();
    applicationStateChanged(4);
    sizeChangePending = false;
}

void TqCanvas::renderFrame(VMPtr<Graphics> g)
{
    // Without a graphics context nothing is drawn; the refresh request makes a later frame clear
    // the borders.
    if (!g) {
        refreshRequested = true;
        return;
    }
    int32_t vw = viewportWidth;
    int32_t vh = viewportHeight;
    int32_t vx = viewportOffsetX;
    int32_t vy = viewportOffsetY;
    if (vw != screenWidth || vh != screenHeight) {
        if (clearBorders) {
            g->setColor(int32_t(0xFF000000u));
            // m is the spare height halved, rounded up. A 321-high screen with a 300-high viewport
            // gives (21 + 1) / 2 = 11 rows at the bottom; the top bar is vy rows.
            uint32_t m = uint32_t(screenHeight - vh + 1) / 2;
            if (m != 0) {
                if (vy > 0)
                    g->fillRect(0, 0, screenWidth, vy);
                g->fillRect(0, screenHeight - int32_t(m), screenWidth, int32_t(m));
            }
            // The side bars span only the viewport's rows; the top and bottom bars already cover
            // the full width.
            m = uint32_t(screenWidth - vw + 1) / 2;
            if (m != 0) {
                if (vx > 0)
                    g->fillRect(0, vy, vx, vh);
                g->fillRect(screenWidth - int32_t(m), vy, int32_t(m), vh);
            }
        }
        g->translate(vx, vy);
    }
    clipToViewport(g);
    paint(g);
}

// ---- Frame pacing ----

void TqCanvas::updateFrameTiming()
{
    // frameBudget is pacing time owed: frames shorter than minFrameTime add to it and longer ones
    // take from it. Above 40 ms, an eighth of it, with the frame's own time added, is slept.
    int64_t now = java::lang::System::currentTimeMillis();
    if (resetTiming) {
        frameTime = reportedFrameTime(minFrameTime);
        resetTiming = false;
        frameBudget = 0;
        lastFrameTime = now;
        return;
    }
    int32_t elapsed = int32_t(now - lastFrameTime);
    int32_t frame = std::max(elapsed, minFrameTime);
    elapsed = std::max(elapsed, 0);
    int32_t owed = std::clamp(frame - elapsed, -250, 250);
    frameBudget = std::clamp(frameBudget + owed, -500, 500);
    // Take minimum 50, maximum 100, budget 20 and a 20 ms frame. Owed is 30, so the budget becomes
    // 50, then 70, and the sleep is 8 ms. With 28 ms since the last frame, the budget ends at 42.
    if (frameBudget > 40) {
        // A stall counts as one frame of the maximum length, so the budget a
        // settled loop carries never turns a stall into a long sleep.
        int32_t stall = elapsed - std::min(elapsed, maxFrameTime);
        frameBudget += elapsed - stall;
        sleep(frameBudget / 8);
        now = java::lang::System::currentTimeMillis();
        frameBudget -= std::max(int32_t(now - lastFrameTime) - stall, 0);
    }
    // The reported length is capped at maxFrameTime, so a stall never reports as one huge frame.
    frameTime = reportedFrameTime(std::min(frame, maxFrameTime));
    lastFrameTime = now;
}

void TqCanvas::recomputeFrameTimeBounds()
{
    // The bounds may come in either order: 100 and 33 give a minimum of 33 and a maximum of 100.
    minFrameTime = std::max(0, std::min(frameTimeBoundA, frameTimeBoundB));
    maxFrameTime = std::max(1, std::max(frameTimeBoundA, frameTimeBoundB));
}

void TqCanvas::sleep(int32_t ms)
{
    // Waits of 50 ms or more yield first; an interrupt just ends the wait early.
    if (ms <= 0)
        return;
    if (ms >= 50)
        VMThread::yield();
    try {
        Thread::sleep(ms);
    } catch (java::lang::InterruptedException* caught) {
        VMPtr<java::lang::InterruptedException> ignored(caught);
    }
}

// ---- Notices and activity requests ----

void TqCanvas::requestRefresh()
{
    refreshRequested = true;
}

void TqCanvas::showNotify()
{
    // Before the loop runs, this resume is dropped by requestActivityState; setting started is
    // what lets runLoop begin.
    requestActivityState(ACTIVITY_RESUME);
    started = true;
}

void TqCanvas::hideNotify()
{
    requestActivityState(ACTIVITY_SUSPEND);
}

void TqCanvas::sizeChanged(int32_t, int32_t)
{
    // The canvas thread reads the new size itself in processSizeChange; the arguments go unused.
    requestRefresh();
    sizeChangePending = true;
}

void TqCanvas::requestActivityState(int32_t request)
{
    if (applicationState == STATE_STOPPING)
        return;
    if (request == ACTIVITY_EXIT) {
        applicationStateChanged(ACTIVITY_EXIT);
        return;
    }
    if (request != ACTIVITY_SUSPEND && request != ACTIVITY_RESUME) {
        applicationStateChanged(request);
        return;
    }
    // Requests before the loop runs are dropped.
    if (applicationState != STATE_RUNNING)
        return;
    // Both suspend and resume stop media channel -1 at once, on the calling thread.
    if (mediaManager)
        VMPtr<MediaManager>(mediaManager)->stopChannel(-1);
    if (request == ACTIVITY_SUSPEND)
        holdPointerQueue();
    // The request and its time are written under the canvas thread's monitor, the one
    // processPauseResume takes. A newer request replaces an older one and restarts the settle
    // time.
    VMPtr<Thread> lock = canvasThread;
    if (lock) {
        VMSynchronized guard(lock);
        requestedActivity = request;
        activityRequestTime = java::lang::System::currentTimeMillis();
    } else {
        requestedActivity = request;
        activityRequestTime = java::lang::System::currentTimeMillis();
    }
}

void TqCanvas::applicationStateChanged(int32_t state)
{
    // Only the first 3 shuts down, since shutdown marks the canvas as stopping; states other than
    // 0 to 3 do nothing here.
    if (state == 3) {
        if (applicationState != STATE_STOPPING) {
            shutdown();
            VMPtr<MIDlet>(midlet)->notifyDestroyed();
        }
    } else if (state >= 0 && state <= 2) {
        refreshRequested = true;
        resetTiming = true;
        resetKeys();
    }
}

// Every request passes through the suspended state; a resume is carried
// out once it is RESUME_SETTLE_MS old and the canvas is shown. The waits end
// when a suspend request arrives or the canvas stops.
void TqCanvas::processPauseResume()
{
    for (;;) {
        if (requestedActivity == ACTIVITY_NONE)
            return;
        if (activityState != ACTIVITY_SUSPEND) {
            // Entering suspension blocks touches and sends state 1 once; requests arriving while
            // already suspended skip it.
            blockPointerInput();
            applicationStateChanged(1);
            activityState = ACTIVITY_SUSPEND;
        }
        VMPtr<Thread> lock = canvasThread;
        if (!lock)
            return;
        {
            VMSynchronized guard(lock);
            // A suspend request is consumed at once; the next pass then finds none and returns
            // with the canvas suspended.
            if (requestedActivity == ACTIVITY_SUSPEND)
                requestedActivity = ACTIVITY_NONE;
        }
        while (requestedActivity == ACTIVITY_RESUME && !isShown()) {
            if (applicationState == STATE_STOPPING)
                return;
            sleep(50);
        }
        while (requestedActivity == ACTIVITY_RESUME && isShown()) {
            if (applicationState == STATE_STOPPING)
                return;
            int64_t now = java::lang::System::currentTimeMillis();
            // Until the latest request is RESUME_SETTLE_MS old, the check repeats every 250 ms.
            if (int32_t(now - activityRequestTime) < RESUME_SETTLE_MS) {
                sleep(250);
                continue;
            }
            bool resume = false;
            {
                VMSynchronized guard(lock);
                // Checked again under the lock: the UI thread may have replaced the resume with a
                // suspend meanwhile.
                if (requestedActivity == ACTIVITY_RESUME) {
                    requestedActivity = ACTIVITY_NONE;
                    resume = true;
                }
            }
            if (resume) {
                applicationStateChanged(2);
                unblockPointerInput();
                activityState = ACTIVITY_RESUME;
                applicationStateChanged(5);
            }
        }
    }
}

void TqCanvas::shutdown()
{
    // Stopping is marked first so every wait on the canvas thread ends; a null canvasThread makes
    // later requests skip the monitor.
    applicationState = STATE_STOPPING;
    canvasThread = nullptr;
    Resources::closePack();
    if (mediaManager)
        VMPtr<MediaManager>(mediaManager)->close();
}

bool TqCanvas::openUrl(VMPtr<java::lang::String> url)
{
    if (mediaManager)
        VMPtr<MediaManager>(mediaManager)->stopChannel(-1);
    // In MIDP a true result means the MIDlet must exit before the request is handled.
    if (VMPtr<MIDlet>(midlet)->platformRequest(url))
        requestActivityState(ACTIVITY_EXIT);
    return true;
}

bool TqCanvas::openUrlAlias(VMPtr<java::lang::String> url)
{
    return openUrl(url);
}

} // namespace tq
