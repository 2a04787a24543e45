#pragma once
// java.lang.Throwable: the base of every exception of the class library. It
// holds only a message; exceptions carry no stack trace and no cause.
//
// A subclass with the usual constructors is one line in its class body:
//   class X : public Base { VM_EXCEPTION(X, Base) };
// which gives it the class glue, the most-derived throw and the init forms
// init() and init(String).

#include "java/lang/String.h"
#include "vm/VMException.h"

namespace java::lang {


class Throwable : public VMException {
    VM_THROWABLE(Throwable, VMException)

    VMPtr<Throwable> init();
    VMPtr<Throwable> init(VMPtr<String> message);

    virtual VMPtr<String> getMessage();
    // Writes getStackTraceText() as a line to the system error stream.
    virtual void printStackTrace();
    // "Exception in thread \"<name>\" " (or "Exception " on no thread), the
    // class name, ": " and the message when there is one; a line end and
    // "    at <unknown>". No line end after the last line. The name and the
    // message are shown with their control characters escaped
    // (_VM_printableString), so that each line is one line on a terminal.
    VMPtr<String> getStackTraceText();
    // The class name, then ": " and the message when there is one.
    VMPtr<String> toString() override;

    VMField<String> message;

    VM_FIELDS(message)
};

} // namespace java::lang

#define VM_EXCEPTION(X, Base)                                                                 \
    VM_THROWABLE(X, Base)                                                                           \
    VMPtr<X> init()                                                                           \
    {                                                                                         \
        Base::init();                                                                         \
        return VMPtr<X>(this);                                                                \
    }                                                                                         \
    VMPtr<X> init(VMPtr<::java::lang::String> message)                                        \
    {                                                                                         \
        Base::init(message);                                                                  \
        return VMPtr<X>(this);                                                                \
    }                                                                                         \
                                                                                              \
public:
