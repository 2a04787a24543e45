/*
 * Checks the VM's exception classes as compiled C++ types: each class's registered name, base name
 * and source path, its toString and getMessage with and without a message, and which catch
 * handlers receive it. checkClass and checkMessage are templates over the exception class, so one
 * call per class covers the class and its whole chain of bases. vmCaughtAs<X, H> from the support
 * headers answers whether a handler of type H catches an X. Other tests cover rethrowing through a
 * base pointer, index messages, the error that wraps a throwable, creation by name through Class,
 * tracing by the collector, and printStackTrace's output.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "java/io/EOFException.h"
#include "java/io/UTFDataFormatException.h"
#include "java/io/UnsupportedEncodingException.h"
#include "java/lang/ArithmeticException.h"
#include "java/lang/ArrayIndexOutOfBoundsException.h"
#include "java/lang/ArrayStoreException.h"
#include "java/lang/Class.h"
#include "java/lang/ClassCastException.h"
#include "java/lang/ClassNotFoundException.h"
#include "java/lang/ExceptionInInitializerError.h"
#include "java/lang/IllegalAccessException.h"
#include "java/lang/IllegalMonitorStateException.h"
#include "java/lang/IllegalStateException.h"
#include "java/lang/IllegalThreadStateException.h"
#include "java/lang/InstantiationException.h"
#include "java/lang/InterruptedException.h"
#include "java/lang/NegativeArraySizeException.h"
#include "java/lang/NoClassDefFoundError.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/NumberFormatException.h"
#include "java/lang/OutOfMemoryError.h"
#include "java/lang/SecurityException.h"
#include "java/lang/StringIndexOutOfBoundsException.h"
#include "java/util/NoSuchElementException.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"

using namespace java::lang;

namespace {

class ThrowableTest : public VMFixture {};

// Checks one class: its registered name and base, its toString with and
// without a message, and that a handler for each class of its chain (and for
// VMException, Object and void) catches it.
template<class X, class... Bases>
void checkClass(const char* name, const char* baseName)
{
    // Tags every failure below with the class name, since one test calls this for many classes.
    SCOPED_TRACE(name);
    Class* cls = X::classRecord();
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name, name);
    EXPECT_STREQ(cls->superName, baseName);
    // The source path is a fixed folder followed by the dotted name with each '.' turned into '_',
    // so java.lang.Error ends in java_lang_Error.
    EXPECT_EQ(std::string(cls->sourcePath),
              "target/winmo/pb_src/j2me/" + [&] {
                  std::string s = name;
                  for (char& c : s)
                      c = c == '.' ? '_' : c;
                  return s;
              }());

    // newInstance allocates the object and init() runs the no-argument constructor as a separate
    // step. A bare init leaves no message, so toString is just the class name and getMessage reads
    // as "<null>".
    VMPtr<X> bare = X::newInstance();
    bare->init();
    EXPECT_EQ(vmText(bare->toString()), name);
    EXPECT_EQ(vmText(bare->getMessage()), "<null>");

    EXPECT_TRUE((vmCaughtAs<X, X>()));
    EXPECT_TRUE((vmCaughtAs<X, Throwable>()));
    // Whatever its chain, every class must also be caught by handlers for VMException, Object and
    // void.
    EXPECT_TRUE((vmCaughtAs<X, VMException>()));
    EXPECT_TRUE((vmCaughtAs<X, Object>()));
    EXPECT_TRUE((vmCaughtAs<X, void>()));
    // A fold over && is true for an empty pack, so classes listed without Bases still pass;
    // otherwise each listed base must catch X.
    bool all = (vmCaughtAs<X, Bases>() && ...);
    EXPECT_TRUE(all);
}

// Message form where the class has one.
template<class X>
void checkMessage(const char* name)
{
    SCOPED_TRACE(name);
    VMPtr<X> e = X::newInstance();
    // init(String) sets the message, and toString joins the class name and the message with ": ".
    e->init(vmString("x"));
    EXPECT_EQ(vmText(e->toString()), std::string(name) + ": x");
    EXPECT_EQ(vmText(e->getMessage()), "x");
}

TEST_F(ThrowableTest, EveryClassIsCaughtByItselfAndEachBaseAndNamesItself)
{
    checkClass<Throwable>("java.lang.Throwable", "java.lang.Object");
    checkClass<Exception>("java.lang.Exception", "java.lang.Throwable");
    checkClass<Error>("java.lang.Error", "java.lang.Throwable");
    checkClass<RuntimeException, Exception>("java.lang.RuntimeException", "java.lang.Exception");
    checkClass<java::io::IOException, Exception>("java.io.IOException", "java.lang.Exception");
    checkClass<ClassNotFoundException, Exception>("java.lang.ClassNotFoundException",
                                                  "java.lang.Exception");
    checkClass<InstantiationException, Exception>("java.lang.InstantiationException",
                                                  "java.lang.Exception");
    checkClass<IllegalAccessException, Exception>("java.lang.IllegalAccessException",
                                                  "java.lang.Exception");
    checkClass<InterruptedException, Exception>("java.lang.InterruptedException",
                                                "java.lang.Exception");
    checkClass<IllegalArgumentException, RuntimeException, Exception>(
        "java.lang.IllegalArgumentException", "java.lang.RuntimeException");
    checkClass<IllegalThreadStateException, IllegalArgumentException, RuntimeException,
               Exception>("java.lang.IllegalThreadStateException",
                          "java.lang.IllegalArgumentException");
    checkClass<NumberFormatException, IllegalArgumentException, RuntimeException, Exception>(
        "java.lang.NumberFormatException", "java.lang.IllegalArgumentException");
    checkClass<IndexOutOfBoundsException, RuntimeException, Exception>(
        "java.lang.IndexOutOfBoundsException", "java.lang.RuntimeException");
    checkClass<StringIndexOutOfBoundsException, IndexOutOfBoundsException, RuntimeException,
               Exception>("java.lang.StringIndexOutOfBoundsException",
                          "java.lang.IndexOutOfBoundsException");
    checkClass<ArrayIndexOutOfBoundsException, IndexOutOfBoundsException, RuntimeException,
               Exception>("java.lang.ArrayIndexOutOfBoundsException",
                          "java.lang.IndexOutOfBoundsException");
    checkClass<NullPointerException, RuntimeException, Exception>(
        "java.lang.NullPointerException", "java.lang.RuntimeException");
    checkClass<ClassCastException, RuntimeException, Exception>("java.lang.ClassCastException",
                                                                "java.lang.RuntimeException");
    checkClass<IllegalMonitorStateException, RuntimeException, Exception>(
        "java.lang.IllegalMonitorStateException", "java.lang.RuntimeException");
    checkClass<NegativeArraySizeException, RuntimeException, Exception>(
        "java.lang.NegativeArraySizeException", "java.lang.RuntimeException");
    checkClass<ArrayStoreException, RuntimeException, Exception>("java.lang.ArrayStoreException",
                                                                 "java.lang.RuntimeException");
    checkClass<ArithmeticException, RuntimeException, Exception>("java.lang.ArithmeticException",
                                                                 "java.lang.RuntimeException");
    checkClass<IllegalStateException, RuntimeException, Exception>(
        "java.lang.IllegalStateException", "java.lang.RuntimeException");
    checkClass<SecurityException, RuntimeException, Exception>("java.lang.SecurityException",
                                                               "java.lang.RuntimeException");
    checkClass<java::util::NoSuchElementException, RuntimeException, Exception>(
        "java.util.NoSuchElementException", "java.lang.RuntimeException");
    checkClass<java::io::UnsupportedEncodingException, java::io::IOException, Exception>(
        "java.io.UnsupportedEncodingException", "java.io.IOException");
    checkClass<java::io::UTFDataFormatException, java::io::IOException, Exception>(
        "java.io.UTFDataFormatException", "java.io.IOException");
    checkClass<java::io::EOFException, java::io::IOException, Exception>(
        "java.io.EOFException", "java.io.IOException");
    checkClass<VirtualMachineError, Error>("java.lang.VirtualMachineError", "java.lang.Error");
    checkClass<OutOfMemoryError, VirtualMachineError, Error>("java.lang.OutOfMemoryError",
                                                             "java.lang.VirtualMachineError");
    checkClass<NoClassDefFoundError, Error>("java.lang.NoClassDefFoundError", "java.lang.Error");
    checkClass<ExceptionInInitializerError, Error>("java.lang.ExceptionInInitializerError",
                                                   "java.lang.Error");
}

TEST_F(ThrowableTest, MessageFormsPrefixTheClassName)
{
    checkMessage<Throwable>("java.lang.Throwable");
    checkMessage<Exception>("java.lang.Exception");
    checkMessage<Error>("java.lang.Error");
    checkMessage<RuntimeException>("java.lang.RuntimeException");
    checkMessage<java::io::IOException>("java.io.IOException");
    checkMessage<IllegalArgumentException>("java.lang.IllegalArgumentException");
    checkMessage<NumberFormatException>("java.lang.NumberFormatException");
    checkMessage<StringIndexOutOfBoundsException>("java.lang.StringIndexOutOfBoundsException");
    checkMessage<NullPointerException>("java.lang.NullPointerException");
    checkMessage<IllegalStateException>("java.lang.IllegalStateException");
    checkMessage<java::io::UnsupportedEncodingException>("java.io.UnsupportedEncodingException");
    checkMessage<NoClassDefFoundError>("java.lang.NoClassDefFoundError");

    // An empty message still gets the separator.
    VMPtr<Exception> empty = Exception::newInstance();
    empty->init(vmString(""));
    EXPECT_EQ(vmText(empty->toString()), "java.lang.Exception: ");
}

TEST_F(ThrowableTest, HandlersOfOtherBranchesDoNotCatch)
{
    // Handlers on another branch must not catch: EOFException is an IOException, not a
    // RuntimeException, and the two index exceptions share only their base.
    EXPECT_FALSE((vmCaughtAs<NumberFormatException, Error>()));
    EXPECT_FALSE((vmCaughtAs<OutOfMemoryError, Exception>()));
    EXPECT_FALSE((vmCaughtAs<java::io::EOFException, RuntimeException>()));
    EXPECT_FALSE((vmCaughtAs<StringIndexOutOfBoundsException, ArrayIndexOutOfBoundsException>()));
    EXPECT_TRUE((vmCaughtAs<NumberFormatException, RuntimeException>()));
}

TEST_F(ThrowableTest, RethrowThroughABaseReferenceKeepsTheClass)
{
    // The NumberFormatException is caught through a Throwable pointer and rethrown with VM_THROW.
    // The outer IllegalArgumentException handler catches it only if the rethrow keeps the object's
    // dynamic class instead of the static Throwable type.
    try {
        try {
            vm_throwNew<NumberFormatException>(vmString("12x"));
        } catch (Throwable* caught) {
            VMPtr<Throwable> e(caught);
            VM_THROW(e);
        }
    } catch (IllegalArgumentException* caught) {
        VMPtr<IllegalArgumentException> e(caught);
        EXPECT_EQ(vmText(e->toString()), "java.lang.NumberFormatException: 12x");
        // Returning skips the FAIL below, which is reached only when the outer handler did not
        // run.
        return;
    }
    FAIL() << "not caught as IllegalArgumentException";
}

TEST_F(ThrowableTest, IndexConstructorsBuildTheRangeMessage)
{
    struct Case {
        int32_t index;
        const char* text;
    };
    // The cases include both int32 limits; -2147483647 - 1 spells the minimum because the literal
    // 2147483648 does not fit in an int.
    for (Case c : {Case{-1, "-1"}, Case{0, "0"}, Case{2147483647, "2147483647"},
                   Case{-2147483647 - 1, "-2147483648"}}) {
        // The int constructors of both index exceptions build their message from the index alone,
        // each with its own prefix.
        EXPECT_TRUE(vmThrows<ArrayIndexOutOfBoundsException>(
            [&] { vm_throwNew<ArrayIndexOutOfBoundsException>(c.index); },
            (std::string("Array index out of range: ") + c.text).c_str()));
        EXPECT_TRUE(vmThrows<StringIndexOutOfBoundsException>(
            [&] { vm_throwNew<StringIndexOutOfBoundsException>(c.index); },
            (std::string("String index out of range: ") + c.text).c_str()));
    }
}

TEST_F(ThrowableTest, ExceptionInInitializerErrorKeepsTheThrowable)
{
    VMPtr<IllegalStateException> cause = IllegalStateException::newInstance();
    cause->init(vmString("bad"));
    VMPtr<ExceptionInInitializerError> error = ExceptionInInitializerError::newInstance();
    // init(cause) keeps the throwable for getException but sets no message, so toString is the
    // bare class name.
    error->init(cause);
    EXPECT_EQ(error->getException(), cause);
    EXPECT_EQ(vmText(error->getMessage()), "<null>");
    EXPECT_EQ(vmText(error->toString()), "java.lang.ExceptionInInitializerError");

    VMPtr<ExceptionInInitializerError> bare = ExceptionInInitializerError::newInstance();
    bare->init();
    // Without a cause, getException gives a null reference.
    EXPECT_TRUE(bare->getException() == nullptr);
}

// The collector reaches the message and the wrapped throwable through the
// exception.
TEST_F(ThrowableTest, MessageAndWrappedThrowableAreTraced)
{
    VMPtr<IllegalStateException> cause = IllegalStateException::newInstance();
    cause->init(vmString("inner"));
    VMPtr<ExceptionInInitializerError> error = ExceptionInInitializerError::newInstance();
    error->init(cause);
    EXPECT_TRUE(VMFixture_traces(error.get(), cause.get()));
    EXPECT_TRUE(VMFixture_traces(cause.get(), cause->message.get()));
}

TEST_F(ThrowableTest, CreatedByNameThroughTheRegistryWithoutMessage)
{
    // forName finds the class by its dotted name, and newInstance runs the no-argument
    // constructor, so the message stays null. The result of vm_cast is checked before use.
    VMPtr<Class> cls = Class::forName(vmString("java.lang.IllegalStateException"));
    VMPtr<Object> object = cls->newInstance();
    VMPtr<IllegalStateException> e = vm_cast<IllegalStateException>(object);
    ASSERT_TRUE(e);
    EXPECT_EQ(vmText(e->getMessage()), "<null>");
}

// The test runs on the UI thread, whose thread object is named "System".
TEST_F(ThrowableTest, PrintStackTraceWritesTwoLines)
{
    struct Case {
        const char* message;
        const char* firstLine;
    };
    // A null message prints no colon, while an empty one still prints the separator. In the last
    // case each control char, newline included, is written as \x and two lower-case hex digits, so
    // ESC becomes \x1b and the line stays whole, while the printable ö passes through unchanged.
    for (Case c :
         {Case{nullptr, "Exception in thread \"System\" java.lang.IllegalStateException\n"},
          Case{"bad", "Exception in thread \"System\" java.lang.IllegalStateException: bad\n"},
          Case{"", "Exception in thread \"System\" java.lang.IllegalStateException: \n"},
          // A message from a file cannot drive the terminal nor break the line.
          Case{"bad\x1B[2J\nline\a\u009B\u00F6", "Exception in thread \"System\" "
                                                "java.lang.IllegalStateException: bad\\x1b[2J"
                                                "\\x0aline\\x07\\x9b\u00F6\n"}}) {
        VMPtr<IllegalStateException> e = IllegalStateException::newInstance();
        if (c.message)
            e->init(vmString(c.message));
        else
            e->init();
        ::testing::internal::CaptureStdout();
        e->printStackTrace();
        EXPECT_EQ(::testing::internal::GetCapturedStdout(),
                  std::string(c.firstLine) + "    at <unknown>\n");
    }
}

} // namespace
