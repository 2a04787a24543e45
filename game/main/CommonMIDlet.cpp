/*
 * Runs the MIDlet's life cycle. The first startApp checks resource parts 1 to checkedParts, builds
 * the canvas, then the Main that drives it, and shows the canvas; later starts only notify it.
 * pauseApp hides the canvas, and destroyApp closes sound, stops Main and asks the canvas to exit.
 */
#include "main/CommonMIDlet.h"

#include "javax/microedition/lcdui/Display.h"
#include "main/CommonCanvas.h"
#include "tq/Resources.h"

namespace main {

VMPtr<CommonMIDlet> CommonMIDlet::init()
{
    MIDlet::init();
    return VMPtr<CommonMIDlet>(this);
}

void CommonMIDlet::startApp()
{
    // An existing canvas means this is a resume, so the parts are not checked again and nothing is
    // rebuilt.
    if (canvas) {
        canvas->showNotify();
        return;
    }
    for (int32_t part = 1; part <= checkedParts; part++)
        tq::Resources::checkPart(part);
    canvas = CommonCanvas::newInstance()->init(VMPtr<CommonMIDlet>(this));
    main = Main::newInstance()->init(VMPtr<tq::TqCanvas>(canvas));
    javax::microedition::lcdui::Display::getDisplay(VMPtr<CommonMIDlet>(this))
        ->setCurrent(VMPtr<javax::microedition::lcdui::Displayable>(canvas));
}

void CommonMIDlet::pauseApp()
{
    if (canvas)
        canvas->hideNotify();
}

void CommonMIDlet::destroyApp(bool)
{
    // After a start that never got this far there is no hub to stop.
    if (main)
        main->closeSound();
    // Runs even when no Main was created.
    Main::stop();
    main = nullptr;
    if (canvas)
        canvas->requestActivityState(tq::TqCanvas::ACTIVITY_EXIT);
}

} // namespace main

VM_REGISTER_CLASS(main::CommonMIDlet, "main.CommonMIDlet", "javax.microedition.midlet.MIDlet",
                  "..\\src\\main_CommonMIDlet", nullptr);
