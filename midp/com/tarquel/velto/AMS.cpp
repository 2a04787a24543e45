/*
 * Boots the application. The registered entry point runs main, which reads the "MIDlet-1"
 * application property, creates the named class as a MIDlet, stores it in currentMIDlet and starts
 * it. staticInit, handed to the class registration below, subscribes two handlers to the
 * platform's life-cycle events. Both handlers act on currentMIDlet, so they do nothing until a
 * launch has set it. Each state change first goes through MIDlet::setState, and the MIDlet's own
 * callback runs only when that call returns true.
 */
#include "com/tarquel/velto/AMS.h"

#include <string>

#include "hal/properties.h"
#include "hal/status.h"
#include "java/lang/Class.h"
#include "java/lang/ClassNotFoundException.h"
#include "java/lang/InstantiationException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/StringBuffer.h"
#include "javax/microedition/midlet/MIDletStateChangeException.h"
#include "vm/VMArray.h"
#include "vm/VMBoot.h"
#include "vm/VMClassRegistry.h"
#include "vm/VMEventRegistry.h"
#include "vm/VMStringLiterals.h"

namespace com::tarquel::velto {

using java::lang::String;
using javax::microedition::midlet::MIDlet;

namespace {

// Platform event numbers. Each listener subscribes with a mask built as 1 << event.
constexpr int32_t kInactive = 1;
constexpr int32_t kActive = 2;
constexpr int32_t kExit = 3;

void entryPoint(intptr_t)
{
    AMS::main();
}

} // namespace

void AMS::staticInit()
{
    // The mask is 1 << 2 = 4, so only the activation event reaches onActivate.
    HAL_addEventListener(&AMS::onActivate, 1u << kActive, 0);
    // The mask is (1 << 1) | (1 << 3) = 2 | 8 = 10. Deactivation and exit share one handler, which
    // tells them apart by the event number.
    HAL_addEventListener(&AMS::onDeactivateOrExit, (1u << kInactive) | (1u << kExit), 2);
}

void AMS::main()
{
    main(nullptr);
}

void AMS::main(VMPtr<VMArray<String, 1>>)
{
    if (!launchMIDlet(1)) {
        std::string why = "Failed to load MIDlet! " +
                          HAL_describeMissingApplicationProperty("MIDlet-1") + ".";
        _VM_fatalError(why.c_str());
    }
}

VMPtr<String> AMS::getAppProperty(VMPtr<String> key)
{
    vm_nonNull(key);
    // A negative length means the key is absent, so no array is allocated.
    int32_t length = HAL_getApplicationPropertyLength(key->chars(), key->length());
    if (length < 0)
        return nullptr;
    VMPtr<String::CharArray> value = String::CharArray::newArray(length);
    // length goes in as the array's size and comes back as the count written, and the string is
    // built from that many chars. A property that vanished between the two calls gives null, like
    // an absent one.
    int32_t status = HAL_getApplicationProperty(key->chars(), key->length(), value->elements(),
                                                &length);
    if (status == HAL_NOT_FOUND)
        return nullptr;
    if (status != HAL_OK)
        _VM_fatalError("HAL_getApplicationProperty() failed!");
    return String::newInstance()->init(value, 0, length);
}

bool AMS::launchMIDlet(int32_t n)
{
    VMPtr<java::lang::StringBuffer> key = java::lang::StringBuffer::newInstance()->init();
    key->append(_VM_literal("MIDlet-"));
    key->append(n);
    VMPtr<String> declaration = getAppProperty(key->toString());
    if (!declaration)
        return false;
    // Name, icon, class: only the third field is used; with fewer than two
    // commas the whole value is taken.
    int32_t first = declaration->indexOf(',');
    // Example: "Game, /g.png, com.x.Game" gives first 4 and second 12, so substring(13) trims to
    // "com.x.Game". With no comma, first is -1, the search starts at 0 and second is -1, so
    // substring(0) is the whole value.
    int32_t second = declaration->indexOf(',', first + 1);
    VMPtr<String> className = declaration->substring(second + 1)->trim();
    VMPtr<MIDlet> midlet = createMIDlet(className);
    // Set before startApp runs, so the event handlers reach this MIDlet from now on. A throw from
    // createMIDlet leaves it null.
    currentMIDlet = midlet;
    if (midlet->setState(MIDlet::STARTING))
        start(midlet);
    return true;
}

VMPtr<MIDlet> AMS::createMIDlet(VMPtr<String> className)
{
    VMPtr<java::lang::Class> cls;
    try {
        cls = java::lang::Class::forName(className);
    } catch (java::lang::ClassNotFoundException* caught) {
        VMPtr<java::lang::ClassNotFoundException> unnamed(caught);
        // The lookup does not say which name it missed; the user needs it.
        vm_throwNew<java::lang::ClassNotFoundException>(className);
    }
    VMPtr<Object> instance = cls->newInstance();
    if (!_VM_isInstanceOf(_VM_getClassRegistry(), instance.get(), MIDlet::classRecord()))
        vm_throwNew<java::lang::InstantiationException>(_VM_literal("Class not a MIDlet"));
    return vm_cast<MIDlet>(instance);
}

void AMS::start(const VMPtr<MIDlet>& midlet)
{
    // ACTIVE is set only after startApp returns, so an exception from startApp leaves the state at
    // STARTING.
    midlet->startApp();
    midlet->setState(MIDlet::ACTIVE);
}

void AMS::onActivate(int32_t event, int32_t, const intptr_t*)
{
    VMPtr<MIDlet> midlet = currentMIDlet;
    if (!midlet || event != kActive)
        return;
    if (midlet->setState(MIDlet::STARTING))
        start(midlet);
}

void AMS::onDeactivateOrExit(int32_t event, int32_t, const intptr_t*)
{
    VMPtr<MIDlet> midlet = currentMIDlet;
    if (!midlet)
        return;
    if (event == kInactive) {
        if (midlet->setState(MIDlet::PAUSING)) {
            midlet->pauseApp();
            midlet->setState(MIDlet::PAUSED);
        }
    } else if (event == kExit) {
        if (midlet->setState(MIDlet::DESTROYING)) {
            try {
                // A MIDletStateChangeException is swallowed so that DESTROYED is still set. Any
                // other exception leaves the handler with the state at DESTROYING.
                midlet->destroyApp(true);
            } catch (javax::microedition::midlet::MIDletStateChangeException* refused) {
                VMPtr<javax::microedition::midlet::MIDletStateChangeException> ignored(refused);
            }
            midlet->setState(MIDlet::DESTROYED);
        }
    }
}

} // namespace com::tarquel::velto

VM_REGISTER_CLASS_NO_CREATOR(com::tarquel::velto::AMS, "com.tarquel.velto.AMS", "java.lang.Object",
                             "target/winmo/pb_src/j2me/com_tarquel_velto_AMS",
                             &com::tarquel::velto::AMS::staticInit);
// entryPoint is the function the VM is given for running this class. It ignores its argument and
// calls main().
VM_REGISTER_ENTRY_POINT(com::tarquel::velto::AMS, &com::tarquel::velto::entryPoint);
