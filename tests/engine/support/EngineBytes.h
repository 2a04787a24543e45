#pragma once
// Byte arrays of the VM to and from std::vector, and big-endian building,
// for the engine's reader and writer tests.

#include <cstdint>
#include <string>
#include <vector>

#include "java/io/ByteArrayInputStream.h"
#include "java/io/DataInputStream.h"
#include "vm/VMArray.h"
#include "wince/byteorder.h"

using Bytes = std::vector<uint8_t>;
using VMByteArray = VMArray<int8_t, 1>;

inline VMPtr<VMByteArray> vmBytes(const Bytes& b)
{
    VMPtr<VMByteArray> a = VMByteArray::newArray(int32_t(b.size()));
    for (size_t i = 0; i < b.size(); i++)
        (*a)[int32_t(i)] = int8_t(b[i]);
    return a;
}

inline VMPtr<VMByteArray> vmBytes(const std::string& b)
{
    return vmBytes(Bytes(b.begin(), b.end()));
}

inline Bytes bytesOf(const VMPtr<VMByteArray>& a)
{
    const uint8_t* p = reinterpret_cast<const uint8_t*>(a->elements());
    return Bytes(p, p + a->length);
}

// A text table as the engine reads it: the count, then each text's length
// and bytes.
inline Bytes textTable(const std::vector<std::string>& texts)
{
    Bytes b;
    appendBE16(b, uint16_t(texts.size()));
    for (const std::string& t : texts) {
        appendBE16(b, uint16_t(t.size()));
        b.insert(b.end(), t.begin(), t.end());
    }
    return b;
}

// A data stream over a copy of the bytes.
inline VMPtr<java::io::DataInputStream> vmDataStream(const Bytes& b)
{
    return java::io::DataInputStream::newInstance()->init(
        java::io::ByteArrayInputStream::newInstance()->init(vmBytes(b)));
}
