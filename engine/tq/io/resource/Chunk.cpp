/*
 * Holds one chunk of a chunked resource format: an int id, an int value and a byte payload kept in
 * a growable buffer. A chunk is either made empty and filled through getOutputStream, or read from
 * a stream whose id readChunk has already consumed, leaving the length, value and bytes. write and
 * toByteArray emit the id, payload length, value and bytes in that order. readChunk picks the
 * class to build from the id and fails on any id it does not know.
 */
#include "tq/io/resource/Chunk.h"

#include "java/io/ByteArrayInputStream.h"
#include "java/io/EOFException.h"
#include "java/io/IOException.h"
#include "java/lang/NullPointerException.h"
#include "java/lang/StringBuffer.h"
#include "tq/io/resource/ChunkVirtualFileSystemOrganization.h"
#include "vm/VMException.h"
#include "vm/VMStringLiterals.h"
#include "vm/VMUtf8.h"
#include "wince/byteorder.h"

namespace tq::io::resource {

using java::io::DataInputStream;
using java::io::DataOutputStream;

void Chunk::makePayload(int32_t chunkId)
{
    payload = java::io::ByteArrayOutputStream::newInstance()->init();
    // Bytes written through this stream grow the payload, so getLength and getData follow them.
    writer = DataOutputStream::newInstance()->init(VMPtr<java::io::ByteArrayOutputStream>(payload));
    id = chunkId;
}

VMPtr<Chunk> Chunk::init(int32_t chunkId)
{
    makePayload(chunkId);
    return VMPtr<Chunk>(this);
}

VMPtr<Chunk> Chunk::init(int32_t chunkId, VMPtr<DataInputStream> in)
{
    readBody(chunkId, vm_nonNull(in));
    return VMPtr<Chunk>(this);
}

void Chunk::readBody(int32_t chunkId, DataInputStream* in)
{
    VMPtr<DataInputStream> source(in);
    makePayload(chunkId);
    // The id has already been read by readChunk; the length comes before the value.
    int32_t length = source->readInt();
    value = source->readInt();
    if (length < 0) {
        VMPtr<java::lang::StringBuffer> text = java::lang::StringBuffer::newInstance()->init();
        text->appendCString("Negative RP chunk length ")->append(length);
        vm_throwNew<java::io::IOException>(text->toString());
    }
    // The bytes as read become the payload's buffer. A length beyond the
    // data ends in EOFException without first allocating the whole claimed
    // size.
    VMPtr<ByteArray> bytes = source->readNBytes(length);
    if (bytes->length < length)
        vm_throwNew<java::io::EOFException>();
    // The read array becomes the buffer, so a later write through getOutputStream appends after
    // it.
    payload->buf = bytes;
    payload->count = length;
}

void Chunk::write(VMPtr<DataOutputStream> out)
{
    vm_nonNull(out)->writeInt(id);
    out->writeInt(getLength());
    out->writeInt(value);
    out->write(getData());
}

bool Chunk::hasId(int32_t other)
{
    return other == id;
}

VMPtr<Chunk::ByteArray> Chunk::getData()
{
    return payload->toByteArray();
}

VMPtr<DataInputStream> Chunk::getInputStream()
{
    // Reads the live buffer up to its current size, without a copy.
    return DataInputStream::newInstance()->init(java::io::ByteArrayInputStream::newInstance()->init(
        VMPtr<ByteArray>(payload->buf), 0, payload->size()));
}

int32_t Chunk::getLength()
{
    return payload->size();
}

void Chunk::setValue(int32_t v)
{
    value = v;
}

int32_t Chunk::getValue()
{
    return value;
}

VMPtr<Chunk::ByteArray> Chunk::toByteArray()
{
    // The serialized chunk, header included: a 3-byte payload gives 4 + 4 + 4 + 3 = 15 bytes.
    VMPtr<java::io::ByteArrayOutputStream> bytes = java::io::ByteArrayOutputStream::newInstance()->init();
    write(DataOutputStream::newInstance()->init(bytes));
    return bytes->toByteArray();
}

VMPtr<DataOutputStream> Chunk::getOutputStream()
{
    return VMPtr<DataOutputStream>(writer);
}

VMPtr<Chunk> Chunk::readChunk(VMPtr<DataInputStream> in)
{
    int32_t chunkId = vm_nonNull(in)->readInt();
    // The subclass reads the rest of the chunk from the same stream.
    if (chunkId == ID_VFSO)
        return ChunkVirtualFileSystemOrganization::newInstance()->init(in);
    if (chunkId == ID_RPHE || chunkId == ID_FSLM)
        return newInstance()->init(chunkId, in);
    VMPtr<java::lang::StringBuffer> text = java::lang::StringBuffer::newInstance()->init();
    text->appendCString("Unknown RP chunk id '")->append(idToString(chunkId))->appendCString("'");
    // vm_throwNew throws, so no chunk is returned for an unknown id.
    vm_throwNew<java::io::IOException>(text->toString());
}

VMPtr<java::lang::String> Chunk::idToString(int32_t chunkId)
{
    VMPtr<ByteArray> bytes = ByteArray::newArray(4);
    // The id's bytes are laid out low byte first.
    writeLE32(reinterpret_cast<uint8_t*>(bytes->elements()), uint32_t(chunkId));
    // One character a byte: the id of a damaged file is no UTF-8, and its
    // message must not fail in the making. A control byte is shown escaped.
    return _VM_printableString(
        java::lang::String::newInstance()->init(bytes, 0, 4, _VM_literal("ISO-8859-1")));
}

} // namespace tq::io::resource

VM_REGISTER_CLASS_NO_CREATOR(tq::io::resource::Chunk, "tq.io.resource.Chunk", "java.lang.Object",
                             "..\\src\\tq_io_resource_Chunk", nullptr);
