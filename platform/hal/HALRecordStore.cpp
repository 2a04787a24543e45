// The files of one record store: metadata, record files, and the commit
// protocol that keeps a store whole when a change is cut short.

#include "hal/HALRecordStore.h"

#include <algorithm>
#include <new>

#include "hal/device.h"
#include "hal/memory.h"
#include "hal/thread.h"
#include "wince/byteorder.h"
#include "wince/file.h"
#include "wince/folder.h"

namespace {

// The reason for the last refused system call on this thread. refused() sets it, and refusal()
// reads it.
thread_local std::string g_refusal;

// The next metadata is staged here, and renaming it over the metadata file is what commits a
// change.
constexpr char16_t kMetadataTemp[] = u"~metadata.tmp";
// Record files are named "record-<id>.bin".
constexpr std::u16string_view kRecordPrefix = u"record-";
constexpr std::u16string_view kRecordSuffix = u".bin";
// "~put-<id>-<version>.tmp" holds a record's new bytes before the commit that carries that
// version.
constexpr std::u16string_view kPutPrefix = u"~put-";
// "~del-<id>-<version>.tmp" is the record renamed aside by the removal that carries that version.
constexpr std::u16string_view kDeletePrefix = u"~del-";
constexpr std::u16string_view kTempSuffix = u".tmp";

std::u16string decimal(int64_t value)
{
    // Widens the ASCII digits of std::to_string one for one.
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// A whole decimal number from `min` to 2^31 - 1 without sign or leading
// zero; min - 1 for anything else.
int64_t parseNumber(std::u16string_view text, int64_t min)
{
    // Example: "007", "" and "2147483648" all give min - 1, while "12" with min 1 gives 12.
    if (text.empty() || text.size() > 10 || (text[0] == u'0' && text.size() > 1)) {
        return min - 1;
    }
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') {
            return min - 1;
        }
        value = value * 10 + (c - u'0');
    }
    return value >= min && value <= INT32_MAX ? value : min - 1;
}

// A version as written into a temporary name: the word as unsigned decimal.
std::u16string versionText(int32_t version)
{
    // A negative version is written as its unsigned word; for example, -1 becomes "4294967295",
    // and parseLeftover turns it back.
    return decimal(static_cast<uint32_t>(version));
}

// "<prefix><id>-<version><suffix>": the id and the version word; false for
// any other name.
bool parseLeftover(std::u16string_view name, std::u16string_view prefix, int32_t* id,
                   int32_t* version)
{
    // Example: "~put-12-7.tmp" gives id 12 and version 7. Unlike the id, the version may have
    // leading zeros.
    if (name.size() <= prefix.size() + kTempSuffix.size() ||
        name.substr(0, prefix.size()) != prefix ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix) {
        return false;
    }
    std::u16string_view middle =
        name.substr(prefix.size(), name.size() - prefix.size() - kTempSuffix.size());
    size_t dash = middle.find(u'-');
    if (dash == std::u16string_view::npos) {
        return false;
    }
    int64_t recordId = parseNumber(middle.substr(0, dash), 1);
    std::u16string_view versionPart = middle.substr(dash + 1);
    int64_t versionWord = 0;
    if (versionPart.size() > 10 || versionPart.empty()) {
        return false;
    }
    for (char16_t c : versionPart) {
        if (c < u'0' || c > u'9') {
            return false;
        }
        versionWord = versionWord * 10 + (c - u'0');
    }
    // The id must be at least 1, and the version must fit in 32 unsigned bits.
    if (recordId < 1 || versionWord > UINT32_MAX) {
        return false;
    }
    *id = static_cast<int32_t>(recordId);
    *version = static_cast<int32_t>(static_cast<uint32_t>(versionWord));
    return true;
}

// Names of the folder's entries that match the pattern and are files.
std::vector<std::u16string> filesMatching(const std::u16string& pattern)
{
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data;
    // The pattern is a full path with wildcards, but the names returned are bare file names, ready
    // for pathOf.
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            names.emplace_back(data.cFileName);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

int32_t now()
{
    // Milliseconds truncated to 32 bits.
    return static_cast<int32_t>(HAL_currentTimeMillis());
}

// Opens an existing file for reading; 4 when it does not exist, 7 when it
// cannot be opened (the refusal noted).
int32_t openForReading(const std::u16string& path, HANDLE* file)
{
    *file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                        nullptr);
    if (*file != INVALID_HANDLE_VALUE) {
        return 0;
    }
    DWORD error = GetLastError();
    // Only a missing file or folder counts as absent; every other failure is noted as a refusal.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
        return 4;
    }
    HALRecordStore::refused();
    return 7;
}

// The length of an open file; false beyond 2^31 - 1 bytes.
bool lengthOf(HANDLE file, int32_t* length)
{
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    // A low word equal to INVALID_FILE_SIZE can be a real size, so GetLastError decides. A nonzero
    // high word or more than 2^31 - 1 bytes is refused.
    if ((low == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) || high != 0 ||
        low > INT32_MAX) {
        return false;
    }
    *length = static_cast<int32_t>(low);
    return true;
}

// A whole file's bytes; false when it cannot be read.
bool readWhole(const std::u16string& path, std::vector<uint8_t>* bytes)
{
    HANDLE file = INVALID_HANDLE_VALUE;
    if (openForReading(path, &file) != 0) {
        return false;
    }
    int32_t size = 0;
    DWORD read = 0;
    bool whole = lengthOf(file, &size);
    if (whole) {
        bytes->resize(static_cast<size_t>(size));
        // An empty file needs no read and counts as whole.
        whole = size == 0 ||
                (ReadFile(file, bytes->data(), static_cast<DWORD>(size), &read, nullptr) &&
                 read == static_cast<DWORD>(size));
    }
    CloseHandle(file);
    return whole;
}

}  // namespace

// ---- File formats ------------------------------------------------------------

bool HALRecordStore::decodeMetadata(const uint8_t* bytes, size_t length, Metadata* out)
{
    // The metadata must be exactly kMetadataBytes long.
    if (!bytes || length != kMetadataBytes) {
        return false;
    }
    int32_t word[5];
    for (int i = 0; i < 5; ++i) {
        word[i] = static_cast<int32_t>(readLE32(bytes + 4 * i));
    }
    Metadata words{word[0], word[1], word[2], word[3], word[4]};
    // A next id below 1 or a negative count makes the metadata damaged.
    if (words.nextId < 1 || words.count < 0) {
        return false;
    }
    *out = words;
    return true;
}

void HALRecordStore::encodeMetadata(const Metadata& words, uint8_t* bytes)
{
    // Five little-endian words in this order: last modified, version, next id, size and count.
    const int32_t word[5] = {words.lastModified, words.version, words.nextId, words.size,
                             words.count};
    for (int i = 0; i < 5; ++i) {
        writeLE32(bytes + 4 * i, static_cast<uint32_t>(word[i]));
    }
}

int32_t HALRecordStore::parseRecordName(std::u16string_view name)
{
    // Returns 0 for any name that is not "record-<id>.bin" with an id in range.
    if (name.size() <= kRecordPrefix.size() + kRecordSuffix.size() ||
        name.substr(0, kRecordPrefix.size()) != kRecordPrefix ||
        name.substr(name.size() - kRecordSuffix.size()) != kRecordSuffix) {
        return 0;
    }
    int64_t id = parseNumber(name.substr(kRecordPrefix.size(), name.size() - kRecordPrefix.size() -
                                                                   kRecordSuffix.size()),
                             1);
    // The largest int is never handed out (an add needs the id after it), so
    // a file of that number is no record of the store.
    return id < 1 || id >= INT32_MAX ? 0 : static_cast<int32_t>(id);
}

std::u16string HALRecordStore::recordName(int32_t id)
{
    return std::u16string(kRecordPrefix) + decimal(id) + std::u16string(kRecordSuffix);
}

// ---- Handle ------------------------------------------------------------------

HALRecordStore::ViewLock::ViewLock()
{
    // Holds the VM lock for the object's lifetime, so readers see the metadata and record files
    // change together.
    HAL_lockVM();
}

HALRecordStore::ViewLock::~ViewLock()
{
    HAL_unlockVM();
}

// ---- Refusals ----------------------------------------------------------------

const std::string& HALRecordStore::refusal()
{
    return g_refusal;
}

void HALRecordStore::clearRefusal()
{
    g_refusal.clear();
}

bool HALRecordStore::refused()
{
    // Always returns false, so "call() || refused()" keeps the call's result and notes the reason
    // when the call fails.
    g_refusal = wince::lastErrorReason();
    return false;
}

HALRecordStore* HALRecordStore::create(std::u16string_view path)
{
    // The path must be shorter than kFolderRoom. pathOf appends file names directly to it.
    if (path.size() >= kFolderRoom) {
        return nullptr;
    }
    void* block = HAL_malloc(sizeof(HALRecordStore));
    if (!block) {
        return nullptr;
    }
    auto* store = new (block) HALRecordStore{};
    // The zeroed record ends the copied path.
    std::copy(path.begin(), path.end(), store->folder);
    return store;
}

void HALRecordStore::destroy()
{
    this->~HALRecordStore();
    HAL_free(this);
}

std::u16string HALRecordStore::pathOf(std::u16string_view fileName) const
{
    return std::u16string(folder) + std::u16string(fileName);
}

// ---- Reading the folder ---------------------------------------------------------

HALRecordStore::Load HALRecordStore::loadMetadata(Metadata* out) const
{
    HANDLE file = INVALID_HANDLE_VALUE;
    int32_t status = openForReading(pathOf(kMetadataName), &file);
    if (status != 0) {
        // Only a missing file is Missing; every other problem opening or reading the file is
        // Damaged.
        return status == 4 ? Load::Missing : Load::Damaged;
    }
    // One byte more than the format, so a longer file is seen as such.
    uint8_t bytes[kMetadataBytes + 1];
    DWORD read = 0;
    bool ok = ReadFile(file, bytes, sizeof(bytes), &read, nullptr) || refused();
    CloseHandle(file);
    return ok && decodeMetadata(bytes, read, out) ? Load::Ok : Load::Damaged;
}

std::vector<int32_t> HALRecordStore::recordIds() const
{
    std::vector<int32_t> ids;
    // The wildcard only narrows the search; parseRecordName drops names that are not records. Ids
    // come back in ascending order.
    for (const std::u16string& name : filesMatching(pathOf(u"record-*.*"))) {
        if (int32_t id = parseRecordName(name)) {
            ids.push_back(id);
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

HALRecordStore::Metadata HALRecordStore::latest() const
{
    Metadata disk;
    // Falls back to the in-memory words when the file cannot be loaded.
    return loadMetadata(&disk) == Load::Ok ? disk : words;
}

HALRecordStore::Metadata HALRecordStore::rebuiltWords(const Metadata* known) const
{
    // Counts every record file, adds the sizes that can be read, and raises nextId past the
    // largest id. For example, a known nextId of 5 with files 3 and 9 gives 10.
    Metadata rebuilt;
    if (known) {
        rebuilt.version = known->version + 1;
        rebuilt.nextId = known->nextId;
    }
    for (int32_t id : recordIds()) {
        int32_t size = 0;
        if (recordSize(id, &size) == 0) {
            rebuilt.size += size;
        }
        rebuilt.count++;
        rebuilt.nextId = std::max(rebuilt.nextId, id + 1);
    }
    rebuilt.lastModified = now();
    return rebuilt;
}

bool HALRecordStore::copyFilesTo(const std::u16string& into) const
{
    // Copies every readable file in the folder, including leftovers, and stops at the first one
    // that cannot be written.
    for (const std::u16string& name : filesMatching(pathOf(u"*"))) {
        std::vector<uint8_t> bytes;
        if (!readWhole(pathOf(name), &bytes)) {
            continue;  // nothing of it can be kept
        }
        if (!writeFlushed(into + name, bytes.data(), static_cast<uint32_t>(bytes.size()))) {
            return false;
        }
    }
    return true;
}

// True when every readable file of the store, other than the staged metadata, is in the copy with
// the same bytes. A file can also match a copy leftover that recover() would turn into it.
bool HALRecordStore::filesKeptIn(const std::u16string& copy) const
{
    // The copy's leftovers that recover() may have made a record of:
    // (record name, leftover name).
    std::vector<std::pair<std::u16string, std::u16string>> leftovers;
    for (const std::u16string& name : filesMatching(copy + u"~*")) {
        int32_t id = 0;
        int32_t version = 0;
        if (parseLeftover(name, kPutPrefix, &id, &version) ||
            parseLeftover(name, kDeletePrefix, &id, &version)) {
            leftovers.emplace_back(recordName(id), name);
        }
    }
    auto sameIn = [&](const std::u16string& name, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> kept;
        return readWhole(copy + name, &kept) && kept == bytes;
    };
    for (const std::u16string& name : filesMatching(pathOf(u"*"))) {
        std::vector<uint8_t> bytes;
        if (name == kMetadataTemp || !readWhole(pathOf(name), &bytes) || sameIn(name, bytes)) {
            continue;
        }
        if (std::none_of(leftovers.begin(), leftovers.end(), [&](const auto& leftover) {
                return leftover.first == name && sameIn(leftover.second, bytes);
            })) {
            return false;
        }
    }
    return true;
}

// ---- Commit protocol --------------------------------------------------------------

bool HALRecordStore::writeFlushed(const std::u16string& path, const void* bytes,
                                  uint32_t length) const
{
    // CREATE_ALWAYS truncates any old file. The flush comes before the close, so the bytes are on
    // disk before any rename, and a half-written file is deleted.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return refused();
    }
    DWORD written = 0;
    bool ok = ((length == 0 || WriteFile(file, bytes, length, &written, nullptr)) &&
               FlushFileBuffers(file)) ||
              refused();
    CloseHandle(file);
    if (!ok) {
        DeleteFileW(path.c_str());
    }
    return ok;
}

bool HALRecordStore::stageMetadata(const Metadata& next) const
{
    uint8_t bytes[kMetadataBytes];
    encodeMetadata(next, bytes);
    return writeFlushed(pathOf(kMetadataTemp), bytes, sizeof(bytes));
}

bool HALRecordStore::publishMetadata(bool durable) const
{
    // This rename is the commit point. With durable set, it returns only once the rename is
    // written through.
    return MoveFileExW(pathOf(kMetadataTemp).c_str(), pathOf(kMetadataName).c_str(),
                       MOVEFILE_REPLACE_EXISTING | (durable ? MOVEFILE_WRITE_THROUGH : 0)) ||
           refused();
}

bool HALRecordStore::commitMetadata(const Metadata& next) const
{
    if (!stageMetadata(next)) {
        return false;
    }
    if (!publishMetadata(true)) {
        // A staged file left behind would be listed as a leftover and deleted by recover().
        DeleteFileW(pathOf(kMetadataTemp).c_str());
        return false;
    }
    return true;
}

bool HALRecordStore::syncFolder() const
{
    // A write-through move of the metadata onto itself changes nothing and
    // returns once the folder is on the disk.
    std::u16string metadata = pathOf(kMetadataName);
    // Unlike the other steps, a failure here is not noted as a refusal.
    return MoveFileExW(metadata.c_str(), metadata.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

std::vector<HALRecordStore::Leftover> HALRecordStore::leftovers() const
{
    std::vector<Leftover> found;
    // Every "~" file is listed, including the staged metadata and names that fit neither pattern.
    for (std::u16string& name : filesMatching(pathOf(u"~*"))) {
        Leftover leftover;
        if (parseLeftover(name, kPutPrefix, &leftover.id, &leftover.version)) {
            leftover.kind = Leftover::Kind::Put;
        } else if (parseLeftover(name, kDeletePrefix, &leftover.id, &leftover.version)) {
            leftover.kind = Leftover::Kind::Delete;
        }
        leftover.name = std::move(name);
        found.push_back(std::move(leftover));
    }
    return found;
}

std::vector<int32_t> HALRecordStore::recordIdsAfterRecovery(const Metadata& committed) const
{
    std::vector<int32_t> ids = recordIds();
    for (const Leftover& leftover : leftovers()) {
        // A leftover whose version equals the committed version belongs to a change that was
        // published.
        bool done = leftover.version == committed.version;
        // A put brings its record in when done; an undone delete brings it back.
        if ((leftover.kind == Leftover::Kind::Put && done) ||
            (leftover.kind == Leftover::Kind::Delete && !done)) {
            ids.push_back(leftover.id);
        }
    }
    std::sort(ids.begin(), ids.end());
    // Removes the duplicate when a record file and its finished put leftover both exist. For
    // example, with committed version 8, "~put-4-8.tmp" adds 4 and "~del-6-7.tmp" brings 6 back.
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool HALRecordStore::recover(const Metadata& committed) const
{
    bool clean = true;
    for (const Leftover& leftover : leftovers()) {
        std::u16string path = pathOf(leftover.name);
        std::u16string record = pathOf(recordName(leftover.id));
        bool done = leftover.version == committed.version;
        bool handled = false;
        switch (leftover.kind) {
        case Leftover::Kind::Put:
            // A put that was published is renamed into its record, and one that was not is
            // deleted.
            handled = done ? MoveFileExW(path.c_str(), record.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                           : DeleteFileW(path.c_str());
            break;
        case Leftover::Kind::Delete:
            // A published delete loses its marker, and an unpublished one is renamed back into its
            // record.
            handled = done ? DeleteFileW(path.c_str())
                           : MoveFileExW(path.c_str(), record.c_str(),
                                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            break;
        case Leftover::Kind::Other:
            handled = DeleteFileW(path.c_str());
            break;
        }
        // Every leftover is tried even after a failure; the result is false if any failed.
        clean = (handled || refused()) && clean;
    }
    return clean;
}

bool HALRecordStore::discardLeftovers() const
{
    bool clean = true;
    for (const std::u16string& name : filesMatching(pathOf(u"~*"))) {
        // Deletes every "~" file without looking at versions, and tries each one even after a
        // failure.
        clean = (DeleteFileW(pathOf(name).c_str()) || refused()) && clean;
    }
    return clean;
}

bool HALRecordStore::refresh(Metadata* disk) const
{
    if (loadMetadata(disk) != Load::Ok) {
        return false;
    }
    if (leftovers().empty()) {
        return true;
    }
    // Leftovers are finished against the metadata just read from disk.
    ViewLock shown;  // finishing a leftover changes what readers see
    return recover(*disk);
}

// ---- Changes ----------------------------------------------------------------------

int32_t HALRecordStore::put(int32_t id, const int8_t* data, int32_t length, const Metadata& next)
{
    // The steps run in this order: write and flush the bytes under a temporary name, stage the
    // metadata, then, under the view lock, publish, update words and rename the bytes into the
    // record.
    std::u16string temp = pathOf(std::u16string(kPutPrefix) + decimal(id) + u"-" +
                                 versionText(next.version) + std::u16string(kTempSuffix));
    if (!writeFlushed(temp, data, static_cast<uint32_t>(length))) {
        return 7;
    }
    if (!stageMetadata(next)) {
        DeleteFileW(temp.c_str());
        return 7;
    }
    bool committed = false;
    bool whole = false;
    {
        ViewLock shown;
        committed = publishMetadata(false);
        if (committed) {
            words = next;
            // If the rename fails, recover() tries to finish every leftover against the committed
            // version.
            whole = MoveFileExW(temp.c_str(), pathOf(recordName(id)).c_str(),
                                MOVEFILE_REPLACE_EXISTING) ||
                    recover(next);
        }
    }
    // Nothing was published, so both staged files are removed and the store is unchanged.
    if (!committed) {
        DeleteFileW(pathOf(kMetadataTemp).c_str());
        DeleteFileW(temp.c_str());
        return 7;
    }
    // The change stands and readers see it already, so a failed sync is no
    // failure of the change: 7 would have the caller make it again.
    syncFolder();
    return whole ? 0 : 7;  // committed: the next change or open finishes it
}

int32_t HALRecordStore::add(const int8_t* data, int32_t length, int32_t* id)
{
    Metadata disk;
    if (!refresh(&disk)) {
        return 7;
    }
    // The largest int is never handed out as an id.
    if (disk.nextId == INT32_MAX) {
        return 7;  // no id left
    }
    Metadata next = disk;
    next.version++;
    next.nextId++;
    next.count++;
    next.size += length;
    next.lastModified = now();
    // Example: a disk nextId of 5 and a count of 2 give the new record id 5, with nextId 6 and
    // count 3.
    int32_t newId = disk.nextId;
    int32_t status = put(newId, data, length, next);
    if (status == 0) {
        *id = newId;
    }
    return status;
}

int32_t HALRecordStore::changeOf(int32_t id, Metadata* disk) const
{
    if (!refresh(disk)) {
        return 7;
    }
    int32_t size = 0;
    // Fills *disk with the current metadata for the caller to edit. Returns 0 when the record
    // exists, or 4 when it is missing.
    return recordSize(id, &size);
}

int32_t HALRecordStore::set(int32_t id, const int8_t* data, int32_t length)
{
    Metadata next;
    if (int32_t status = changeOf(id, &next)) {
        return status;
    }
    // Only the version and the time change; the count and next id stay the same.
    next.version++;
    next.lastModified = now();
    return put(id, data, length, next);
}

int32_t HALRecordStore::remove(int32_t id)
{
    Metadata next;
    if (int32_t status = changeOf(id, &next)) {
        return status;
    }
    next.version++;
    next.count--;
    next.lastModified = now();
    // The metadata is staged first. The record is then renamed to its marker without replacing
    // anything, and the publish commits the removal.
    if (!stageMetadata(next)) {
        return 7;
    }
    std::u16string record = pathOf(recordName(id));
    std::u16string marker = pathOf(std::u16string(kDeletePrefix) + decimal(id) + u"-" +
                                   versionText(next.version) + std::u16string(kTempSuffix));
    bool committed = false;
    {
        ViewLock shown;
        // If the rename fails, refused() notes the reason and the removal is not committed.
        if (MoveFileExW(record.c_str(), marker.c_str(), 0) || refused()) {
            committed = publishMetadata(false);
            if (committed) {
                words = next;
            } else {
                // The publish failed, so the marker is renamed back and the record stands as
                // before.
                MoveFileExW(marker.c_str(), record.c_str(), MOVEFILE_REPLACE_EXISTING);
            }
        }
    }
    if (!committed) {
        DeleteFileW(pathOf(kMetadataTemp).c_str());
        return 7;
    }
    // The marker goes once the commit is on the disk; one left here is
    // removed by recover().
    if (syncFolder()) {
        DeleteFileW(marker.c_str());
    }
    return 0;
}

// ---- Reading records ----------------------------------------------------------------

int32_t HALRecordStore::recordSize(int32_t id, int32_t* size) const
{
    // A read with no room gives the length alone.
    int32_t status = readRecord(id, nullptr, 0, size);
    // With no room, any non-empty record returns 8 along with its length, so 8 means success here.
    // An empty record reads nothing and returns 0 with length 0.
    return status == 8 ? 0 : status;
}

int32_t HALRecordStore::readRecord(int32_t id, int8_t* buffer, int32_t room,
                                   int32_t* length) const
{
    // An id below 1 is reported as missing, just like an absent file.
    if (id < 1) {
        return 4;
    }
    HANDLE file = INVALID_HANDLE_VALUE;
    int32_t status = openForReading(pathOf(recordName(id)), &file);
    if (status != 0) {
        return status;
    }
    int32_t size = 0;
    if (!lengthOf(file, &size)) {
        status = 7;
    } else if (size > room) {
        *length = size;
        status = 8;
    } else {
        DWORD read = 0;
        bool whole = ReadFile(file, buffer, static_cast<DWORD>(size), &read, nullptr) || refused();
        if (!whole || read != static_cast<DWORD>(size)) {
            status = 7;
        } else {
            *length = size;
        }
    }
    CloseHandle(file);
    return status;
}
