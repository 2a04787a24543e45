/*
 * Exercises the runtime's object basics: identity, hashing and toString, the object list and its
 * construction flags, and marking during a collection. Each test runs in VMFixture, which supplies
 * _VM_instance. The Collecting class runs a collection from inside its own constructor, so a
 * collection sees an object that is still being built. The collect hook is process-wide, so the
 * test that installs one puts back the previous hook before it checks anything.
 */
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "java/lang/Class.h"
#include "java/lang/String.h"
#include "support/VMFixture.h"
#include "vm/VMHeap.h"
#include "vm/VMInstance.h"
#include "vm/VMCString.h"
#include "vm/VMUtf8.h"

namespace vmtest {

// A class whose constructor runs a collection, as an allocation inside a
// constructor may.
class Collecting : public virtual java::lang::Object {
    VM_CLASS(Collecting, java::lang::Object)
    Collecting() { _VM_collectGarbage(_VM_instance); }
    VMPtr<Collecting> init() { return VMPtr<Collecting>(this); }
};

} // namespace vmtest

// The dotted name registered here is the one toString prints before the '@'.
VM_REGISTER_CLASS(vmtest::Collecting, "vmtest.Collecting", "java.lang.Object", "vmtest/Collecting",
                  nullptr);

namespace {

// Gives an empty string when the conversion leaves no text, so comparisons never read a null
// pointer.
std::string text(const VMPtr<java::lang::String>& string)
{
    VMCString bytes;
    _VM_stringToCString(string, &bytes);
    return bytes.text() ? bytes.text() : "";
}

using VMObject = VMFixture;

TEST_F(VMObject, IdentityOperations)
{
    VMPtr<java::lang::Object> a = _VM_newObject();
    VMPtr<java::lang::Object> b = _VM_newObject();
    // The hash is the object's address cut to 32 bits, so two live objects hash apart only as far
    // as their addresses differ in those bits.
    EXPECT_EQ(a->hashCode(), static_cast<int32_t>(reinterpret_cast<uintptr_t>(a.get())));
    EXPECT_TRUE(a->equals(a));
    EXPECT_FALSE(a->equals(b));
    // An empty reference is never equal to an object.
    EXPECT_FALSE(a->equals(VMPtr<java::lang::Object>()));
    EXPECT_EQ(a->getClass(), java::lang::Object::classRecord());
}

TEST_F(VMObject, ToStringIsDottedNameAtLowerCaseHexHash)
{
    VMPtr<vmtest::Collecting> object = vmtest::Collecting::newInstance();
    char expected[64];
    // The cast to unsigned makes %x print the plain 32-bit pattern; a hash of -1 prints ffffffff,
    // not a minus sign.
    std::snprintf(expected, sizeof expected, "vmtest.Collecting@%x",
                  static_cast<uint32_t>(object->hashCode()));
    EXPECT_EQ(text(object->toString()), expected);
}

TEST_F(VMObject, NewObjectIsListedAndFlaggedUntilConstructionEnds)
{
    // A bare new leaves the object flagged as under construction until _VM_endConstruction runs,
    // and it puts the object at the head of the object list.
    VMPtr<java::lang::Object> object(new java::lang::Object());
    EXPECT_EQ(_VM_instance->objectList, object.get());
    EXPECT_EQ(object->flags, java::lang::Object::MARKED | java::lang::Object::UNDER_CONSTRUCTION);
    _VM_endConstruction(object.get());
    EXPECT_EQ(object->flags, java::lang::Object::MARKED);
}

uint32_t flagsSeenByCollector = 0;

void recordNewestFlags(VMInstance* vm)
{
    // The head of the list is the newest object, which here is the Collecting still inside its
    // constructor.
    flagsSeenByCollector = vm->objectList->flags;
}

TEST_F(VMObject, ObjectUnderConstructionIsFlaggedWhenACollectionRuns)
{
    VMCollectHook saved = _VM_setCollectHook(&recordNewestFlags);
    VMPtr<vmtest::Collecting> object = vmtest::Collecting::newInstance();
    _VM_setCollectHook(saved);
    EXPECT_TRUE(flagsSeenByCollector & java::lang::Object::UNDER_CONSTRUCTION);
    EXPECT_FALSE(object->flags & java::lang::Object::UNDER_CONSTRUCTION);
}

TEST_F(VMObject, DestroyingUnlinksFromTheObjectList)
{
    VM_SKIP_UNDER_GC_STRESS();
    VMPtr<java::lang::Object> first = _VM_newObject();
    // Only a raw pointer is kept, so no VMPtr refers to the object when it is deleted by hand.
    java::lang::Object* middle = _VM_newObject().get();
    VMPtr<java::lang::Object> last = _VM_newObject();
    delete middle;
    // The list runs from newest to oldest through objNext, so unlinking middle must join its two
    // neighbours in both directions.
    EXPECT_EQ(last->objNext, first.get());
    EXPECT_EQ(first->objPrev, last.get());
}

// The visit mark of the last collection counts as unvisited in the next,
// and marking replaces it.
TEST_F(VMObject, MarkStopsAtObjectsVisitedInThisCollectionOnly)
{
    using java::lang::Object;
    VMPtr<Object> object = _VM_newObject();
    const uint32_t visited = _VM_markStack.visited;
    object->flags = visited;
    _VM_mark(object.get(), Object::MARKED | Object::VISITED);
    EXPECT_EQ(object->flags, visited);
    // This leaves the other visit mark set, which stands for a visit in the last collection.
    // Marking then treats the object as unvisited, sets MARKED and swaps in the current mark.
    object->flags = Object::VISIT_MARKS & ~visited;
    _VM_mark(object.get(), Object::MARKED | Object::VISITED);
    EXPECT_EQ(object->flags, Object::MARKED | visited);
}

} // namespace
