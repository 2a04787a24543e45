// The application manager: reading the MIDlet declaration, creating and
// starting the MIDlet, and driving its life cycle from the platform's
// application events.

#include <gtest/gtest.h>

#include "TestClasses.h"
#include "com/tarquel/velto/AMS.h"
#include "hal/hal.h"
#include "java/lang/ClassNotFoundException.h"
#include "java/lang/InstantiationException.h"
#include "java/lang/RuntimeException.h"
#include "javax/microedition/lcdui/Display.h"
#include "support/AppFolder.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "vm/VMEventRegistry.h"
#include "vm/VMSynchronized.h"

using com::tarquel::velto::AMS;
using javax::microedition::midlet::MIDlet;
using vxtest::CallLog;

namespace {

// Each test writes its own app.prop into folder_, then loads it and reruns the manager's static
// initializer, so a launch sees only that test's declarations.
class AMSTest : public VMFixture {
protected:
    // Loads the application properties from a folder holding this app.prop.
    void useProperties(const std::string& text)
    {
        folder_.writeAppProperties(text);
        HAL_loadProperties();
        AMS::_VM_clinit();
    }

    // Per the life-cycle test below, event 1 pauses an active MIDlet, 2 starts a paused one and 3
    // destroys it; the other two arguments carry no payload here.
    static void post(int32_t event) { HAL_dispatchEvent(event, 0, nullptr); }

    vxtest::AppFolder folder_;
};

TEST_F(AMSTest, DeclarationsNameTheClassInTheirThirdField)
{
    // Every form must yield tests.TestMIDlet: all three fields, padded fields around an empty
    // icon, and a bare class name with no commas.
    const char* declarations[] = {
        "MIDlet-1: Test, /icon.png, tests.TestMIDlet\n",
        "MIDlet-1:   Test ,  , tests.TestMIDlet  \n",
        "MIDlet-1: tests.TestMIDlet\n",
    };
    for (const char* text : declarations) {
        SCOPED_TRACE(text);
        // The log is cleared each round so that the front and back checks see only this launch.
        CallLog::clear();
        useProperties(text);
        EXPECT_TRUE(AMS::launchMIDlet(1));
        ASSERT_TRUE(AMS::currentMIDlet);
        EXPECT_EQ(AMS::currentMIDlet->getClass(), vxtest::TestMIDlet::classRecord());
        EXPECT_EQ(AMS::currentMIDlet->state, MIDlet::ACTIVE);
        // A MIDlet launched before hides its canvas first.
        std::vector<std::string> calls = CallLog::all();
        ASSERT_FALSE(calls.empty());
        // A launch's first call is startApp and its last is showNotify.
        EXPECT_EQ(calls.front(), "startApp");
        EXPECT_EQ(calls.back(), "canvas.showNotify");
    }
}

TEST_F(AMSTest, DeclarationsThatNameNoMIDletFail)
{
    // With one comma the whole value is the name, and the exception says so.
    useProperties("MIDlet-1: Test, tests.TestMIDlet\n");
    EXPECT_TRUE(vmThrows<java::lang::ClassNotFoundException>([] { AMS::launchMIDlet(1); },
                                                             "Test, tests.TestMIDlet"));
    // A class that loads but is not a MIDlet fails at creation rather than at lookup.
    useProperties("MIDlet-1: Test, , java.lang.Object\n");
    EXPECT_TRUE(vmThrows<java::lang::InstantiationException>([] { AMS::launchMIDlet(1); },
                                                             "Class not a MIDlet"));
    // When only MIDlet-2 is declared, launching 1 returns false without throwing, creates nothing
    // and calls nothing.
    useProperties("MIDlet-2: Test, , tests.TestMIDlet\n");
    EXPECT_FALSE(AMS::launchMIDlet(1));
    EXPECT_FALSE(AMS::currentMIDlet);
    EXPECT_TRUE(CallLog::all().empty());
}

TEST_F(AMSTest, ApplicationPropertiesAreReadWholeOrNull)
{
    useProperties("MIDlet-Name: Vexalon\nEmpty: \n");
    EXPECT_EQ(vmText(AMS::getAppProperty(vmString("MIDlet-Name"))), "Vexalon");
    // A key present with an empty value reads as an empty string; only an absent key gives null,
    // which vmText shows as "<null>".
    EXPECT_EQ(vmText(AMS::getAppProperty(vmString("Empty"))), "");
    EXPECT_EQ(vmText(AMS::getAppProperty(vmString("Absent"))), "<null>");
}

TEST_F(AMSTest, ApplicationEventsDriveTheLifeCycle)
{
    useProperties("MIDlet-1: Test, , tests.TestMIDlet\n");
    post(1); // before the MIDlet exists: ignored
    post(2);
    post(3);
    EXPECT_TRUE(CallLog::all().empty());

    ASSERT_TRUE(AMS::launchMIDlet(1));
    // Traced against the log below: this 2 adds nothing, the first 1 adds hideNotify and pauseApp,
    // the second 1 nothing, 2 adds startApp and showNotify, the first 3 adds destroyApp true, and
    // the second 3 and the last 2 add nothing.
    post(2); // active already
    post(1);
    post(1); // paused already
    post(2);
    post(3);
    post(3); // destroyed
    post(2);
    // The display hears about inactivity before the manager pauses, and the
    // manager starts the MIDlet before the display shows the canvas again.
    EXPECT_EQ(CallLog::all(), std::vector<std::string>({
                                  "startApp", "canvas.showNotify",
                                  "canvas.hideNotify", "pauseApp",
                                  "startApp", "canvas.showNotify",
                                  "destroyApp true",
                              }));
    EXPECT_EQ(AMS::currentMIDlet->state, MIDlet::DESTROYED);
}

TEST_F(AMSTest, ExitAfterNotifyDestroyedCallsNothing)
{
    useProperties("MIDlet-1: Test, , tests.TestMIDlet\n");
    ASSERT_TRUE(AMS::launchMIDlet(1));
    // After notifyDestroyed, the exit event adds no destroyApp call; the log keeps only the
    // launch's two calls.
    AMS::currentMIDlet->notifyDestroyed();
    post(3);
    EXPECT_EQ(CallLog::all(), std::vector<std::string>({"startApp", "canvas.showNotify"}));
}

TEST_F(AMSTest, RefusedDestroyStillEndsDestroyed)
{
    useProperties("MIDlet-1: Test, , tests.TestMIDlet\n");
    ASSERT_TRUE(AMS::launchMIDlet(1));
    // Even when the MIDlet's destroy refuses, the exit event returns 0 and the state is still
    // DESTROYED.
    vxtest::TestMIDlet::destroyRefuses = true;
    EXPECT_EQ(HAL_dispatchEvent(3, 0, nullptr), 0);
    EXPECT_EQ(AMS::currentMIDlet->state, MIDlet::DESTROYED);
}

TEST_F(AMSTest, FailingStartIsReportedAndLeavesNoMonitorHeld)
{
    useProperties("MIDlet-1: Test, , tests.TestMIDlet\n");
    ASSERT_TRUE(AMS::launchMIDlet(1));
    // Pausing first lets event 2 call startApp, so the failing onStart runs.
    post(1);
    VMStatic<java::lang::Object> held;
    held = java::lang::Object::newInstance();
    // startApp enters a monitor and then throws; the checks after dispatch confirm that neither it
    // nor Display's two locks stays held.
    vxtest::TestMIDlet::onStart = [&] {
        VMSynchronized guard(held.get());
        vm_throwNew<java::lang::RuntimeException>(vmString("start failed"));
    };
    testing::internal::CaptureStdout();
    // The uncaught exception comes back as the dispatch result, and its text is printed to stdout,
    // which is captured here.
    EXPECT_EQ(HAL_dispatchEvent(2, 0, nullptr), VM_EVENT_UNCAUGHT_EXCEPTION);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("java.lang.RuntimeException: start failed"), std::string::npos) << printed;
    // The failed start leaves the state at STARTING, not ACTIVE, which is why the activation below
    // calls startApp again.
    EXPECT_EQ(AMS::currentMIDlet->state, MIDlet::STARTING);
    EXPECT_FALSE(_VM_holdsMonitor(held.get()));
    EXPECT_FALSE(_VM_holdsMonitor(javax::microedition::lcdui::Display::eventLock.get()));
    EXPECT_FALSE(_VM_holdsMonitor(javax::microedition::lcdui::Display::displayLock.get()));
    // A later activation starts it again.
    vxtest::TestMIDlet::onStart = nullptr;
    post(2);
    EXPECT_EQ(AMS::currentMIDlet->state, MIDlet::ACTIVE);
}

} // namespace
