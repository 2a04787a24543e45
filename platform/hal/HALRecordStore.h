#pragma once
// HALRecordStore: the handle of one open record store, and the store
// folder's files.
//
// A store folder holds "metadata.info" (five little-endian 32-bit words:
// last modified, version, next record id, size, record count) and one file
// "record-<id>.bin" per record with the record's bytes and nothing else.
//
// Every change commits by replacing "metadata.info" in one rename, after
// the new record bytes are on the disk under a temporary name:
//   put (add, set): "~put-<id>-<version>.tmp" is written and flushed, the
//       metadata with that version is committed, the file is renamed to
//       "record-<id>.bin";
//   delete: "record-<id>.bin" is renamed to "~del-<id>-<version>.tmp", the
//       metadata is committed, the file is deleted.
// A change cut short at any point leaves at most one such file; recover()
// finishes it when the metadata on the disk carries its version and undoes
// it otherwise, so the store reads back in its old or its new state. Other
// names beginning with '~' are unfinished temporary files and are removed.
//
// Readers see a change whole: the steps that show it (the renames of the
// metadata and of the record file, and finishing a leftover) run holding the
// VM lock, and so does every read (ViewLock). The steps that wait on the
// disk run without it: the new files are written and flushed before, and
// the folder is synced after, the renames. The renames of one change reach
// the disk in the order they are made (the host file system journals them
// in order); a crash before the sync loses the change or keeps it whole.
//
// The words held here are those of the last change made through this
// handle (or of its open), written and read holding the VM lock. Every
// change starts from the words on the disk, so two handles on one store
// never hand out the same record id.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HALRecordStore {
    // Holds the VM lock for a scope, one more level when the thread holds it
    // already, never calling back into the runtime: a read, or the steps of
    // a change that a reader can see.
    class ViewLock {
    public:
        ViewLock();
        ~ViewLock();
        ViewLock(const ViewLock&) = delete;
        ViewLock& operator=(const ViewLock&) = delete;
    };

    struct Metadata {
        int32_t lastModified = 0;
        int32_t version = 0;
        int32_t nextId = 1;
        int32_t size = 0;
        int32_t count = 0;
    };
    static constexpr size_t kMetadataBytes = 20;
    static constexpr char16_t kMetadataName[] = u"metadata.info";

    enum class Load { Ok, Missing, Damaged };

    // The words of a metadata file's bytes; false unless there are exactly
    // 20 bytes with a next id of at least 1 and a count of at least 0.
    static bool decodeMetadata(const uint8_t* bytes, size_t length, Metadata* out);
    static void encodeMetadata(const Metadata& words, uint8_t* bytes);
    // The id in a record file's name "record-<id>.bin" (decimal digits, from
    // 1 to 2^31 - 2, the ids an add hands out; no sign or leading zero); 0
    // for any other name.
    static int32_t parseRecordName(std::u16string_view name);

    // A handle on the folder (a Windows path ending in a backslash), from
    // the counted platform heap; null when memory runs out.
    static HALRecordStore* create(std::u16string_view folder);
    void destroy();

    // A file a change cut short left behind: the record file a put brings
    // in, the record file a delete takes out, or anything else ('~' names).
    struct Leftover {
        enum class Kind { Put, Delete, Other };
        std::u16string name;
        Kind kind = Kind::Other;
        int32_t id = 0;
        int32_t version = 0;
    };
    std::vector<Leftover> leftovers() const;

    // Reads "metadata.info".
    Load loadMetadata(Metadata* out) const;
    // The ids of the record files, ascending.
    std::vector<int32_t> recordIds() const;
    // The ids as recover(committed) will leave them, without touching the
    // disk, so a store can be checked before anything is changed.
    std::vector<int32_t> recordIdsAfterRecovery(const Metadata& committed) const;
    // Finishes or undoes what a change cut short left behind, by the
    // version on the disk; false when a leftover file could not be handled.
    bool recover(const Metadata& committed) const;
    // Removes every leftover temporary file (a store that has no metadata
    // yet has committed nothing).
    bool discardLeftovers() const;
    // Writes the words as the new "metadata.info" in one step, durable when
    // it returns.
    bool commitMetadata(const Metadata& words) const;
    // Reads the words on the disk and finishes a change cut short (holding
    // the VM lock for that); false when the store is damaged or a leftover
    // could not be handled.
    bool refresh(Metadata* disk) const;
    // The words on the disk, or the held ones when they cannot be read. The
    // caller holds a ViewLock.
    Metadata latest() const;
    // Words that agree with the record files: their count and byte total,
    // the next id past the highest and never below `known`'s, a version
    // after `known`'s; `known` may be null.
    Metadata rebuiltWords(const Metadata* known) const;
    // Copies every readable file of the store folder into the folder `into`
    // (ending in a backslash, existing); false when a copy is not written.
    bool copyFilesTo(const std::u16string& into) const;
    // True when every readable file of the store folder is in the folder
    // `copy` with the same bytes, as such or as the leftover that recover()
    // made it from; the staged metadata aside.
    bool filesKeptIn(const std::u16string& copy) const;
    // Makes the folder's entries durable.
    bool syncFolder() const;

    // The changes; each needs the record-store lock and is called without
    // the VM lock, which it takes for the steps a reader can see. Status as
    // the HAL_ operations: 4 for a record that does not exist, 7 when the
    // disk refuses (the store is then as before).
    int32_t add(const int8_t* data, int32_t length, int32_t* id);
    int32_t set(int32_t id, const int8_t* data, int32_t length);
    int32_t remove(int32_t id);

    // 4 when the record does not exist, 7 when it cannot be read.
    int32_t recordSize(int32_t id, int32_t* size) const;
    // Copies the record when it fits in `room` bytes; *length is set to its
    // length either way, and a record longer than the room gives 8 with
    // nothing written.
    int32_t readRecord(int32_t id, int8_t* buffer, int32_t room, int32_t* length) const;

    std::u16string pathOf(std::u16string_view fileName) const;
    static std::u16string recordName(int32_t id);

    // Why the calling thread's last record-store operation failed, when the
    // host refused a call that decided it: the host's words, noted right
    // after that call, before a clean-up can fail too; empty for a failure
    // the host did not cause (a missing record, a damaged store, no id left).
    // The operations that HAL_getRecordStoreRefusal speaks for start it
    // empty.
    static const std::string& refusal();
    static void clearRefusal();
    // Notes the stand-in's reason for the call that just failed; false, for
    // the caller to return.
    static bool refused();

    // The store folder's full path, ending in a backslash, terminated.
    static constexpr size_t kFolderRoom = 260;
    char16_t folder[kFolderRoom];
    Metadata words;
    // Changes under way on this handle and whether it was closed meanwhile
    // (the last change then frees it); guarded in recordstore.cpp.
    int32_t changes = 0;
    bool closed = false;

private:

    // Writes a file under a temporary name and flushes it; the file is
    // removed again when any step fails.
    bool writeFlushed(const std::u16string& path, const void* bytes, uint32_t length) const;
    // Writes the words into the metadata's temporary file, flushed.
    bool stageMetadata(const Metadata& words) const;
    // Renames the staged metadata over "metadata.info", durable when it
    // returns if asked to be.
    bool publishMetadata(bool durable) const;
    // Reads the words on the disk and checks that the record exists, as a
    // change of an existing record begins.
    int32_t changeOf(int32_t id, Metadata* disk) const;
    // Writes the record bytes under the put name of the next version, then
    // commits `next`.
    int32_t put(int32_t id, const int8_t* data, int32_t length, const Metadata& next);
};
