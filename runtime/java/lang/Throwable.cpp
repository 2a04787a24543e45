/*
 * Gives exceptions a message and text built from it. toString joins the class name with the
 * message. getStackTraceText builds a report headed by the current thread's name, and
 * printStackTrace prints it to System.err. No frames are recorded, so the location line is always
 * the fixed "at <unknown>".
 */
#include "java/lang/Throwable.h"

#include "java/io/PrintStream.h"
#include "java/lang/StringBuffer.h"
#include "java/lang/System.h"
#include "java/lang/Thread.h"
#include "vm/VMStringLiterals.h"
#include "vm/VMUtf8.h"

namespace java::lang {

VMPtr<Throwable> Throwable::init()
{
    Object::init();
    return VMPtr<Throwable>(this);
}

VMPtr<Throwable> Throwable::init(VMPtr<String> message)
{
    Object::init();
    this->message = message;
    return VMPtr<Throwable>(this);
}

VMPtr<String> Throwable::getMessage()
{
    // init() without a message leaves the zeroed field, so this returns null then.
    return VMPtr<String>(message.get());
}

VMPtr<String> Throwable::toString()
{
    VMPtr<String> name = getClass()->getName();
    VMPtr<String> text = getMessage();
    // With no message the bare class name is returned, without ": ".
    if (!text)
        return name;
    VMPtr<StringBuffer> buffer = StringBuffer::newInstance();
    buffer->init();
    buffer->append(name);
    buffer->appendCString(": ");
    buffer->append(text);
    return buffer->toString();
}

void Throwable::printStackTrace()
{
    System::err()->println(getStackTraceText());
}

VMPtr<String> Throwable::getStackTraceText()
{
    VMPtr<StringBuffer> line = StringBuffer::newInstance();
    line->init();
    VMPtr<Thread> thread = Thread::currentThread();
    if (thread) {
        line->appendCString("Exception in thread \"");
        VMPtr<String> name = thread->getName();
        if (name)
            line->append(_VM_printableString(name));
        line->appendCString("\" ");
    } else {
        line->appendCString("Exception ");
    }
    VMPtr<String> text = getMessage();
    // The class name follows the thread part, then the escaped message if there is one, as in
    // Exception in thread "t" X: msg.
    line->append(getClass()->getName());
    if (text) {
        line->appendCString(": ");
        line->append(_VM_printableString(text));
    }
    // The one line end that is the text's own.
    line->appendCString("\n    at <unknown>");
    return line->toString();
}

} // namespace java::lang

VM_REGISTER_CLASS(java::lang::Throwable, "java.lang.Throwable",
                  "java.lang.Object",
                  "target/winmo/pb_src/j2me/java_lang_Throwable", nullptr);
