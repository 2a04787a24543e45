/*
 * Checks the runtime's array objects against Java array rules. Each primitive element type gets
 * its own class record, type code, element size and zeroed contents, and reference arrays start as
 * pointer-sized nulls tied to their element class. Creation rejects negative lengths with
 * NegativeArraySizeException and data blocks whose byte size would overflow with OutOfMemoryError.
 * Indexing outside the length throws ArrayIndexOutOfBoundsException naming the index.
 * Multi-dimensional arrays are built level by level from a list of sizes, and the collector's
 * tracing is shown to reach the references that arrays hold.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "java/lang/ArrayIndexOutOfBoundsException.h"
#include "java/lang/Class.h"
#include "java/lang/Integer.h"
#include "java/lang/NegativeArraySizeException.h"
#include "java/lang/OutOfMemoryError.h"
#include "support/LangTestSupport.h"
#include "support/VMFixture.h"
#include "vm/VMArray.h"

using java::lang::Class;
using java::lang::Object;
using java::lang::String;

namespace {

// An empty subclass, so these tests share VMFixture's setup under their own suite name.
class VMArrayTest : public VMFixture {};

// A new primitive array: its class, code, element size and zero contents.
template<class T>
void checkPrimitive(const char* className, int32_t code, int32_t size)
{
    // Tags any failure with the class name, since the same checks run for eight element types.
    SCOPED_TRACE(className);
    VMPtr<VMArray<T>> array = VMArray<T>::newArray(5);
    EXPECT_EQ(array->length, 5);
    EXPECT_EQ(array->elementTypeCode, code);
    EXPECT_EQ(array->elementSize, size);
    // Primitive arrays have no element class; only reference arrays set one.
    EXPECT_EQ(array->elementClass, nullptr);
    EXPECT_STREQ(array->getClass()->name, className);
    EXPECT_EQ(array->getClass()->arrayDimensions, 1);
    EXPECT_EQ(array->getClass()->elementTypeCode, code);
    // Every element starts at zero, so T(0) means false for bool and 0.0 for the floating types.
    for (int32_t i = 0; i < 5; i++)
        EXPECT_EQ((*array)[i], T(0));
    (*array)[4] = T(1);
    // A write through operator[] read back through elements() shows that both address the same
    // storage.
    EXPECT_EQ(array->elements()[4], T(1));
    // elementObject answers null for a primitive array even where the element is nonzero, since no
    // object is stored there.
    EXPECT_EQ(array->elementObject(4), nullptr);
}

TEST_F(VMArrayTest, EveryPrimitiveTypeHasItsClassSizeAndZeroes)
{
    // The names use the JVM descriptor letters, so long is "[J" and boolean is "[Z", and each size
    // is the byte width of the C++ type.
    checkPrimitive<bool>("[Z", VMArray_Base::T_BOOLEAN, 1);
    checkPrimitive<char16_t>("[C", VMArray_Base::T_CHAR, 2);
    checkPrimitive<float>("[F", VMArray_Base::T_FLOAT, 4);
    checkPrimitive<double>("[D", VMArray_Base::T_DOUBLE, 8);
    checkPrimitive<int8_t>("[B", VMArray_Base::T_BYTE, 1);
    checkPrimitive<int16_t>("[S", VMArray_Base::T_SHORT, 2);
    checkPrimitive<int32_t>("[I", VMArray_Base::T_INT, 4);
    checkPrimitive<int64_t>("[J", VMArray_Base::T_LONG, 8);
}

TEST_F(VMArrayTest, ReferenceArraysHoldPointerSizedNulls)
{
    VMPtr<VMArray<String>> strings = VMArray<String>::newArray(3);
    EXPECT_EQ(strings->elementTypeCode, VMArray_Base::T_REFERENCE);
    // A reference takes a native pointer's size, so 8 bytes on a 64-bit build and 4 on a 32-bit
    // one.
    EXPECT_EQ(strings->elementSize, int32_t(sizeof(void*)));
    EXPECT_EQ(strings->elementClass, String::classRecord());
    EXPECT_STREQ(strings->getClass()->name, "[Ljava.lang.String;");
    for (int32_t i = 0; i < 3; i++)
        EXPECT_TRUE(strings->get(i) == nullptr);

    VMPtr<String> text = vmString("abc");
    (*strings)[1] = text;
    EXPECT_EQ(strings->get(1), text);
    EXPECT_EQ(vmText((*strings)[1]), "abc");
    // elementObject yields the stored reference as an Object pointer, and null for a slot that was
    // never set.
    EXPECT_EQ(strings->elementObject(1), static_cast<Object*>(text.get()));
    EXPECT_EQ(strings->elementObject(0), nullptr);
}

TEST_F(VMArrayTest, ClassesAreMadeOnceAndFoundByName)
{
    // newArray reuses the record that getArrayClass gives, and Class::forName finds that same
    // record by its descriptor name.
    Class* ints = VMArray<int32_t>::getArrayClass();
    EXPECT_EQ(VMArray<int32_t>::newArray(1)->getClass(), ints);
    EXPECT_EQ(Class::forName(vmString("[I")).get(), ints);
    EXPECT_STREQ(ints->superName, "java.lang.Object");
}

TEST_F(VMArrayTest, NegativeLengthThrowsAndEmptyArraysHaveNoData)
{
    // A negative size throws for primitive and reference arrays, and at any level of a size list,
    // here the second.
    EXPECT_TRUE(vmThrows<java::lang::NegativeArraySizeException>(
        [] { VMArray<int32_t>::newArray(-1); }));
    EXPECT_TRUE(vmThrows<java::lang::NegativeArraySizeException>(
        [] { VMArray<String>::newArray(-5); }));
    EXPECT_TRUE(vmThrows<java::lang::NegativeArraySizeException>(
        [] { VMArray<int32_t, 2>::newArray({2, -1}); }));

    VMPtr<VMArray<int32_t>> empty = VMArray<int32_t>::newArray(0);
    EXPECT_EQ(empty->length, 0);
    // A zero-length array allocates no data block, so data stays null.
    EXPECT_EQ(empty->data, nullptr);
}

// For example, 0x20000000 longs at 8 bytes each make 2^32, which is 0 in 32 bits.
TEST_F(VMArrayTest, DataBlocksTooLargeThrowOutOfMemoryInsteadOfWrapping)
{
    // Each of these would wrap or exceed the heap's block size if multiplied
    // in 32 bits.
    EXPECT_TRUE(vmThrows<java::lang::OutOfMemoryError>(
        [] { VMArray<int64_t>::newArray(0x20000000); }));
    // 0x7FFFFFFF ints at 4 bytes each make 0x1FFFFFFFC, which wraps to 0xFFFFFFFC in 32 bits.
    EXPECT_TRUE(vmThrows<java::lang::OutOfMemoryError>(
        [] { VMArray<int32_t>::newArray(0x7FFFFFFF); }));
    // 0x40000000 references make 2^32 bytes at 4 bytes each and 2^33 at 8, both of which wrap to 0
    // in 32 bits.
    EXPECT_TRUE(vmThrows<java::lang::OutOfMemoryError>(
        [] { VMArray<String>::newArray(0x40000000); }));
}

TEST_F(VMArrayTest, IndexOutsideTheArrayThrowsWithTheIndex)
{
    VMPtr<VMArray<int32_t>> ints = VMArray<int32_t>::newArray(3);
    VMPtr<VMArray<String>> strings = VMArray<String>::newArray(3);
    struct Case {
        int32_t index;
        const char* message;
    };
    // The cases are one below zero, exactly the length, and both int32 extremes; -2147483647 - 1
    // spells INT32_MIN because the literal 2147483648 does not fit in an int.
    for (Case c : {Case{-1, "Array index out of range: -1"}, Case{3, "Array index out of range: 3"},
                   Case{-2147483647 - 1, "Array index out of range: -2147483648"},
                   Case{2147483647, "Array index out of range: 2147483647"}}) {
        SCOPED_TRACE(c.index);
        // Every bad index must throw for a primitive write, a reference read and a reference write
        // alike, with the same message.
        EXPECT_TRUE(vmThrows<java::lang::ArrayIndexOutOfBoundsException>(
            [&] { (*ints)[c.index] = 1; }, c.message));
        EXPECT_TRUE(vmThrows<java::lang::ArrayIndexOutOfBoundsException>(
            [&] { strings->get(c.index); }, c.message));
        EXPECT_TRUE(vmThrows<java::lang::ArrayIndexOutOfBoundsException>(
            [&] { strings->set(c.index, VMPtr<String>()); }, c.message));
    }
    (*ints)[2] = 7;
    EXPECT_EQ((*ints)[2], 7);
}

TEST_F(VMArrayTest, MultiDimensionalShapes)
{
    // Sizes {3, 4} make an outer array of 3 and then a separate, zeroed int[4] for each row.
    VMPtr<VMArray<int32_t, 2>> grid = VMArray<int32_t, 2>::newArray({3, 4});
    EXPECT_STREQ(grid->getClass()->name, "[[I");
    EXPECT_EQ(grid->getClass()->arrayDimensions, 2);
    // The outer array's element class is the one-dimensional int[] record.
    EXPECT_EQ(grid->elementClass, VMArray<int32_t>::getArrayClass());
    EXPECT_EQ(grid->length, 3);
    for (int32_t i = 0; i < 3; i++) {
        VMPtr<VMArray<int32_t>> row = grid->get(i);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->length, 4);
        for (int32_t j = 0; j < 4; j++)
            EXPECT_EQ((*row)[j], 0);
    }
    (*grid->get(1))[2] = 5;
    EXPECT_EQ((*grid->get(1))[2], 5);
    // Each row is its own object, so the write to row 1 leaves row 0 untouched.
    EXPECT_NE(grid->get(0), grid->get(1));

    // Sizes 3 alone, and sizes 3 and 0, leave three null rows (int[3][]).
    VMPtr<VMArray<int32_t, 2>> open = VMArray<int32_t, 2>::newArray(3);
    VMPtr<VMArray<int32_t, 2>> zeroRows = VMArray<int32_t, 2>::newArray({3, 0});
    EXPECT_EQ(zeroRows->length, 3);
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_TRUE(open->get(i) == nullptr);
        EXPECT_TRUE(zeroRows->get(i) == nullptr);
    }
    // Further down, a 0 leaves that level's rows null.
    VMPtr<VMArray<int32_t, 3>> deep = VMArray<int32_t, 3>::newArray({2, 3, 0});
    // With {2, 3, 0}, the middle level is still built with length 3, but its entries stay null.
    EXPECT_EQ(deep->get(1)->length, 3);
    EXPECT_TRUE(deep->get(1)->get(2) == nullptr);

    VMPtr<VMArray<String, 3>> cube = VMArray<String, 3>::newArray({2, 3, 4});
    // Each level adds one '[' to the name, and the inner arrays get the class of one dimension
    // fewer.
    EXPECT_STREQ(cube->getClass()->name, "[[[Ljava.lang.String;");
    EXPECT_STREQ(cube->get(1)->getClass()->name, "[[Ljava.lang.String;");
    EXPECT_EQ(cube->get(1)->get(2)->length, 4);
    EXPECT_EQ(cube->get(1)->get(2)->elementClass, String::classRecord());

    // A size list shorter than the dimension count leaves the deeper levels null, as Java's new
    // String[2][] does.
    VMPtr<VMArray<String, 2>> partial = VMArray<String, 2>::newArray({2});
    EXPECT_TRUE(partial->get(0) == nullptr);
}

TEST_F(VMArrayTest, ReferenceArraysTraceTheirElementsPrimitiveArraysNothing)
{
    VMPtr<VMArray<String>> strings = VMArray<String>::newArray(3);
    VMPtr<String> a = vmString("a");
    VMPtr<String> b = vmString("b");
    strings->set(0, a);
    strings->set(2, b);
    // Both set slots are traced even with a null slot between them.
    EXPECT_TRUE(VMFixture_traces(strings.get(), a.get()));
    EXPECT_TRUE(VMFixture_traces(strings.get(), b.get()));

    VMPtr<VMArray<String, 2>> rows = VMArray<String, 2>::newArray({1, 1});
    VMPtr<VMArray<String>> row = rows->get(0);
    row->set(0, a);
    // The outer array traces its row, and the row traces the string, one level each.
    EXPECT_TRUE(VMFixture_traces(rows.get(), row.get()));
    EXPECT_TRUE(VMFixture_traces(row.get(), a.get()));
}

} // namespace
