/*
 * Loads device information from up to three XML files in one directory and answers queries about
 * item number, serial, OEM name and ISO 11783 codes. vkinfoSetFilepath fixes the directory, either
 * as given or as the first of six search directories that holds any of the files. vkinfoInit
 * resets each record, points current at it and runs the shared XML reader, whose text handlers
 * write into current as matching elements are met. The combined validity in dataValid gates the
 * OEM getters, and vkinfoEnsureRead runs vkinfoInit only on first use. The OEM getters take the
 * value from the highest record index that has one, and the item number prefers the VKINFO_VR
 * record.
 */
#include "vkinfo.h"

#include "cdebug.h"
#include "debugout.h"
#include "cfilefunc.h"
#include "filedesc.h"
#include "filefunc.h"
#include "sysroot.h"
#include "xmlreader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The files are a few hundred bytes; anything far larger is not one of them.
constexpr uint32_t MAX_FILE_SIZE = 65536;
// Placeholders that resetRecord writes; handlers and getters treat a field still equal to them as
// not read.
const char NO_ITEM_NUMBER[] = "000-000";
const char NO_OEM_NAME[] = "NA";
const char* const CATEGORY = "cInitFile";

// Each record starts with its file name, the lowest accepted version and the text the CONTENTS
// element must begin with, the rest being the unread values resetRecord also writes; the minimum
// 1000000 is what parseVersion makes of 1.0.0.
DeviceInfoRecord records[VKINFO_FILE_COUNT] = {
    {"@vk_info.xml", 1000000, "VELMAR GENERAL DEVICE INFORMATION", 0, 0, "", "", -1, 0xFFFFFFFFu, -1, "", -1, -1},
    {"vr_info.xml", 1000000, "VELMAR GENERAL DEVICE INFORMATION", 0, 0, "", "", -1, 0xFFFFFFFFu, -1, "", -1, -1},
    {"oem_info.xml", 1000000, "VELMAR GENERAL OEM INFORMATION", 0, 0, "", "", -1, 0xFFFFFFFFu, -1, "", -1, -1},
};

// The record the text handlers fill; vkinfoInit points it at each record before parsing that
// record's file.
DeviceInfoRecord* current = &records[0];
std::string directoryInUse;  // ends in '/', empty = none
// Stays false after a search that found no file, so the next vkinfoInit searches again.
bool haveDirectory = false;
// Marks a directory given by the caller; the next vkinfoSetFilepath call drops it before anything
// else.
bool customDirectory = false;
uint32_t dataValid = 0;
// Set after the first vkinfoInit so vkinfoEnsureRead reuses dataValid from then on.
bool filesRead = false;

// Cuts the text to capacity - 1 characters and always terminates, so a 40-character value in a
// 32-byte field keeps 31.
void copyField(char* field, size_t capacity, const char* first, const char* last)
{
    size_t length = xmlTextLength(first, last);
    if (length > capacity - 1)
        length = capacity - 1;
    std::memcpy(field, first, length);
    field[length] = '\0';
}

// Text that is not a number gives 0, and characters after the first 31 are cut off before
// conversion.
long readDecimal(const char* first, const char* last)
{
    char digits[32];
    copyField(digits, sizeof digits, first, last);
    return std::strtol(digits, nullptr, 10);
}

// Runs before each file is parsed, so values from an earlier vkinfoInit never survive and the
// first-occurrence guards in the handlers start fresh.
void resetRecord(DeviceInfoRecord& record)
{
    record.versionOk = 0;
    record.contentsOk = 0;
    std::strcpy(record.itemNumber, NO_ITEM_NUMBER);
    record.serialText[0] = '\0';
    record.serialLow = -1;
    record.serialHigh = 0xFFFFFFFFu;
    record.cvpId = -1;
    std::strcpy(record.oemName, NO_OEM_NAME);
    record.manufacturerCode = -1;
    record.ecuIdNumber = -1;
}

// "N.N.N" and nothing else; false leaves the version unread.
bool parseVersion(const char* first, const char* last, uint32_t& version)
{
    uint32_t parts[3] = {0, 0, 0};
    unsigned part = 0;
    bool digitSeen = false;
    for (const char* p = first; p <= last; ++p) {
        if (*p >= '0' && *p <= '9') {
            parts[part] = static_cast<uint16_t>(parts[part] * 10 + unsigned(*p - '0'));
            digitSeen = true;
        } else if (*p == '.' && digitSeen && part < 2) {
            ++part;
            digitSeen = false;
        } else {
            return false;
        }
    }
    if (part != 2 || !digitSeen)
        return false;
    version = parts[0] * 1000000u + parts[1] * 1000u + parts[2];
    return true;
}

int onVersion(const char* first, const char* last, const char*)
{
    uint32_t version = 0;
    // A version that does not parse leaves versionOk at the 0 resetRecord set.
    if (parseVersion(first, last, version))
        current->versionOk = version >= current->minVersion;
    return 1;
}

int onContents(const char* first, const char* last, const char*)
{
    const size_t expected = std::strlen(current->expectedContents);
    // Prefix match: the text must begin with the expected contents, and characters after it are
    // accepted.
    current->contentsOk =
        xmlTextLength(first, last) >= expected && std::memcmp(first, current->expectedContents, expected) == 0;
    return 1;
}

int onItemNumber(const char* first, const char* last, const char*)
{
    // Only the first ITEM_NUMBER is kept, since later ones no longer see the placeholder.
    if (std::strcmp(current->itemNumber, NO_ITEM_NUMBER) == 0)
        copyField(current->itemNumber, sizeof current->itemNumber, first, last);
    return 1;
}

int onSerialNumber(const char* first, const char* last, const char*)
{
    // Only the first serial is taken; serialLow becomes nonnegative once one is read, even an
    // empty one, which gives 0.
    if (current->serialLow >= 0)
        return 1;
    uint32_t low = 0;
    uint32_t high = 0;
    uint32_t lowScale = 1;
    uint32_t highScale = 1;
    unsigned digits = 0;
    // Digits are taken from the right end until a non-digit: the last nine form serialLow and the
    // rest serialHigh, so "1234567890123" gives low 567890123 and high 1234, and "AB12" gives low
    // 12.
    for (const char* p = last; p >= first && *p >= '0' && *p <= '9'; --p, ++digits) {
        const uint32_t digit = uint32_t(*p - '0');
        if (digits < 9) {
            low += digit * lowScale;
            lowScale *= 10;
        } else {
            high += digit * highScale;
            highScale *= 10;
        }
    }
    current->serialLow = static_cast<int32_t>(low);
    current->serialHigh = high;
    copyField(current->serialText, sizeof current->serialText, first, last);
    return 1;
}

int onCvpId(const char* first, const char* last, const char*)
{
    // Only the first CVP_ID is kept, converted to 16 bits.
    if (current->cvpId < 0)
        current->cvpId = static_cast<int16_t>(readDecimal(first, last));
    return 1;
}

int onOemName(const char* first, const char* last, const char*)
{
    // No first-occurrence guard here: the last OEM_NAME in the file wins, as with the manufacturer
    // code and ECU id.
    copyField(current->oemName, sizeof current->oemName, first, last);
    return 1;
}

int onManufacturerCode(const char* first, const char* last, const char*)
{
    current->manufacturerCode = static_cast<int16_t>(readDecimal(first, last));
    return 1;
}

int onEcuId(const char* first, const char* last, const char*)
{
    current->ecuIdNumber = static_cast<int32_t>(readDecimal(first, last));
    return 1;
}

// Elements under both ISO11783 and ISO11783_ECU_ID feed the same three fields, with ECU_ID and
// ID_NUMBER filling the same ECU id.
const XmlTextHandler textHandlers[] = {
    {"<FILE><HEADER><VERSION>", onVersion},
    {"<FILE><HEADER><CONTENTS>", onContents},
    {"<FILE><ECU_INFO><ECU_INFO_OWNER><ITEM_NUMBER>", onItemNumber},
    {"<FILE><ECU_INFO><ECU_INFO_OWNER><SERIAL_NUMBER>", onSerialNumber},
    {"<FILE><ECU_INFO><CVP_ID>", onCvpId},
    {"<FILE><ECU_INFO><ISO11783><OEM_NAME>", onOemName},
    {"<FILE><ECU_INFO><ISO11783><MANUFACTURER_CODE>", onManufacturerCode},
    {"<FILE><ECU_INFO><ISO11783><ECU_ID>", onEcuId},
    {"<FILE><ECU_INFO><ISO11783_ECU_ID><OEM_NAME>", onOemName},
    {"<FILE><ECU_INFO><ISO11783_ECU_ID><MANUFACTURER_CODE>", onManufacturerCode},
    {"<FILE><ECU_INFO><ISO11783_ECU_ID><ID_NUMBER>", onEcuId},
};

std::string searchDirectory(unsigned index)
{
    static const char* const fixed[] = {
        "/usr/local/velmar/storage/share/",
        "/usr/local/velmar/greyfell/data/",
        "/usr/local/velmar/ostrand/data/",
    };
    static const char* const home[] = {
        "~/.velmar/storage/share/",
        "~/.velmar/greyfell/data/",
        "~/.velmar/ostrand/data/",
    };
    // Indices 0 to 2 are fixed directories resolved through sysrootPath and 3 to 5 home-relative
    // ones expanded with expandPath; each ends in '/', so a file name can be appended.
    return index < 3 ? sysrootPath(fixed[index]) : expandPath(home[index - 3]);
}

// Reads one file into memory and parses it; false when it could not be parsed.
bool parseRecordFile(const std::string& path, bool& opened)
{
    // opened reports whether the file could be opened and sized, which lets the caller tell a
    // missing file from a bad one.
    opened = false;
    const int fd = fileOpenRead(path.c_str());
    uint32_t size = 0;
    if (fd < 0 || !fileSize(fd, &size)) {
        if (fd >= 0)
            fileClose(fd);
        CDEBUG_LOG(CDebugLevel::WAR, CATEGORY, "file open failed!!! = %s", path.c_str());
        return false;
    }
    opened = true;
    bool parsed = false;
    // A file larger than MAX_FILE_SIZE counts as opened but not parsed.
    if (size <= MAX_FILE_SIZE) {
        // At least one byte is allocated, so an empty file still gets a buffer.
        std::unique_ptr<char[]> data(new char[size > 0 ? size : 1]);
        if (fileRead(fd, data.get(), size)) {
            // The reader is restarted and given only the text handlers before every file, because
            // each file's parse runs through the same reader.
            xmlReaderRestart();
            xmlReaderSetElementHandlers(nullptr, 0);
            xmlReaderSetTextHandlers(textHandlers, sizeof textHandlers / sizeof textHandlers[0]);
            parsed = xmlReaderParse(data.get(), size) == XML_COMPLETE;
        }
    }
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "filename = %s, size = %d", path.c_str(), int(size));
    fileClose(fd);
    return parsed;
}

const char* validText(uint32_t ok)
{
    return ok ? "Valid    " : "Not valid";
}

}  // namespace

uint32_t vkinfoSetFilepath(const char* directory)
{
    // A caller's directory is dropped first, so a later call with null or an empty string falls
    // back to searching.
    if (customDirectory) {
        CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "nullified");
        customDirectory = false;
        haveDirectory = false;
        directoryInUse.clear();
    }
    if (directory && directory[0] != '\0') {
        // A '/' is always appended, so a directory passed with a trailing one gets two.
        directoryInUse = std::string(directory) + "/";
        haveDirectory = true;
        customDirectory = true;
        CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "filepath = %s", directoryInUse.c_str());
        return 1;
    }
    // A directory found by an earlier search is kept without searching again.
    if (haveDirectory)
        return 1;
    // The first search directory holding any of the three files wins; when none does,
    // directoryInUse stays empty and the bare file names are opened.
    for (unsigned i = 0; i < 6 && !haveDirectory; ++i) {
        const std::string candidate = searchDirectory(i);
        for (const DeviceInfoRecord& record : records) {
            if (fileExists(candidate + record.fileName)) {
                directoryInUse = candidate;
                haveDirectory = true;
                break;
            }
        }
    }
    // Returns 1 whether or not a directory was found.
    return 1;
}

uint32_t vkinfoInit()
{
    if (!haveDirectory)
        vkinfoSetFilepath(nullptr);
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "@VK_info:");
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "vkinfoInit() filepath: %s", directoryInUse.c_str());
    dataValid = 0;
    uint32_t result = 0;
    for (uint32_t index = 0; index < VKINFO_FILE_COUNT; ++index) {
        current = &records[index];
        resetRecord(*current);
        const std::string path = directoryInUse + current->fileName;
        bool opened = false;
        const bool parsed = parseRecordFile(path, opened);
        if (opened) {
            CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "File index %i, name %s, Parser done: %s", int(index),
                       current->fileName, parsed ? "Ok" : "Error");
            // Each opened file other than VKINFO_OEM sets result to 1, and any opened file that
            // failed to parse or lacks valid contents or version sets it to 0, so the last opened
            // file that changes it decides and a missing file leaves it as it was. All three files
            // good give 1; the OEM file alone gives 0.
            if (index != VKINFO_OEM)
                result = 1;
            if (!parsed || !current->contentsOk || !current->versionOk)
                result = 0;
        }
        CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "File index %i, name %s, path = %s, retval %s", int(index),
                   current->fileName, path.c_str(), result ? "Ok" : "Error");
        DumpFileData(index);
    }
    dataValid = result;
    filesRead = true;
    return dataValid;
}

uint32_t vkinfoEnsureRead()
{
    // Only the first call reads the files; later ones return the stored validity until vkinfoInit
    // is called again.
    return filesRead ? dataValid : vkinfoInit();
}

const char* vkinfoGetItemNumberText()
{
    // Not gated by dataValid: the VKINFO_VR item number wins once read, otherwise the
    // VKINFO_DEVICE one is used, which may still be the placeholder.
    if (std::strcmp(records[VKINFO_VR].itemNumber, NO_ITEM_NUMBER) != 0)
        return records[VKINFO_VR].itemNumber;
    return records[VKINFO_DEVICE].itemNumber;
}

uint32_t vkinfoGetItemNumber(char* destination, size_t size)
{
    if (destination && size > 0) {
        // Cuts to size - 1 characters and always terminates; the return is dataValid, not whether
        // an item number was read.
        std::strncpy(destination, vkinfoGetItemNumberText(), size - 1);
        destination[size - 1] = '\0';
    }
    return dataValid;
}

const char* vkinfoGetOemNameText()
{
    if (!dataValid)
        return "";
    // Searches from VKINFO_OEM down to index 0, so the OEM file's name wins over those of the
    // device files.
    for (int index = VKINFO_OEM; index >= 0; --index)
        if (std::strcmp(records[index].oemName, NO_OEM_NAME) != 0)
            return records[index].oemName;
    return "";
}

uint32_t vkinfoGetOemName(char* destination, size_t size)
{
    const char* name = vkinfoGetOemNameText();
    const bool found = name[0] != '\0';
    if (destination && size > 0) {
        // "---" is copied and 0 returned when no record holds a name or the data are not valid.
        std::strncpy(destination, found ? name : "---", size - 1);
        destination[size - 1] = '\0';
    }
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "name = %s", found ? name : "---");
    return found ? 1 : 0;
}

uint32_t vkinfoGetManufacturerCode()
{
    // 0 means invalid data or no code found, the same value a code of 0 gives.
    if (!dataValid)
        return 0;
    for (int index = VKINFO_OEM; index >= 0; --index)
        if (records[index].manufacturerCode >= 0)
            return uint32_t(records[index].manufacturerCode);
    return 0;
}

uint32_t vkinfoGetEcuIdNumber()
{
    if (!dataValid)
        return 0;
    for (int index = VKINFO_OEM; index >= 0; --index)
        if (records[index].ecuIdNumber >= 0)
            return uint32_t(records[index].ecuIdNumber);
    return 0;
}

const DeviceInfoRecord* vkinfoRecord(uint32_t index)
{
    // nullptr for an index past the table.
    return index < VKINFO_FILE_COUNT ? &records[index] : nullptr;
}

void DumpFileData(uint32_t index)
{
    if (index >= VKINFO_FILE_COUNT)
        return;
    const DeviceInfoRecord& r = records[index];
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "Data read from %s", r.fileName);
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Version      : %s", validText(r.versionOk));
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Contents     : %s", validText(r.contentsOk));
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Item Number  : %s", r.itemNumber);
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Serial NumStr: %s", r.serialText);
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Serial Number: %7lu", static_cast<unsigned long>(uint32_t(r.serialLow)));
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Serial Number: (OwnerSerNoHi) %lu,  (OwnerSerNo) %09lu",
               static_cast<unsigned long>(r.serialHigh), static_cast<unsigned long>(uint32_t(r.serialLow)));
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  Corvane+ Id: %7i", int(r.cvpId));
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "  ISO11783 data:");
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "    OEM Name         : %s", r.oemName);
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "    Manufacturer code: %7i", int(r.manufacturerCode));
    CDEBUG_LOG(CDebugLevel::LOG, CATEGORY, "    ECU Id number    : %7li", long(r.ecuIdNumber));
}

void vkinfoDump()
{
    const DeviceInfoRecord& vk = records[VKINFO_DEVICE];
    const DeviceInfoRecord& vr = records[VKINFO_VR];
    const DeviceInfoRecord& oem = records[VKINFO_OEM];
    // The serial comes from the VKINFO_VR record when it read one, otherwise from VKINFO_DEVICE,
    // and is 0 when neither did.
    const DeviceInfoRecord& serialSource = vr.serialLow >= 0 ? vr : vk;
    const unsigned long serialHigh = serialSource.serialLow >= 0 ? serialSource.serialHigh : 0;
    const unsigned long serialLow = serialSource.serialLow >= 0 ? uint32_t(serialSource.serialLow) : 0;
    // Same precedence for the CVP id, with 0 when neither record has one.
    const int cvp = vr.cvpId >= 0 ? vr.cvpId : (vk.cvpId >= 0 ? vk.cvpId : 0);
    debugPrintf(0, "Data read from @vk_info.xml and oem_info.xml\r\n");
    debugPrintf(0, "  Data         : %s\r\n", validText(dataValid));
    debugPrintf(0, "  Version      : VR: %s, VK: %s, OEM: %s\r\n", validText(vr.versionOk), validText(vk.versionOk),
                validText(oem.versionOk));
    debugPrintf(0, "  Contents     : VR: %s, VK: %s, OEM: %s\r\n", validText(vr.contentsOk), validText(vk.contentsOk),
                validText(oem.contentsOk));
    debugPrintf(0, "  Item Number  : %s\r\n", vkinfoGetItemNumberText());
    debugPrintf(0, "  Serial NumStr: %s\r\n", vr.serialText[0] ? vr.serialText : vk.serialText);
    // The high part followed by the low part padded to nine digits rejoins the serial: high 1234
    // and low 567890123 print 1234567890123.
    debugPrintf(0, "  Serial Number: %lu%09lu\r\n", serialHigh, serialLow);
    debugPrintf(0, "  Corvane+ Id: %7u\r\n", unsigned(cvp));
    debugPrintf(0, "  ISO11783 data:\r\n");
    debugPrintf(0, "    OEM Name         : %s\r\n", vkinfoGetOemNameText());
    debugPrintf(0, "    Manufacturer code: %7u\r\n", unsigned(vkinfoGetManufacturerCode()));
    debugPrintf(0, "    ECU Id number    : %7lu\r\n", static_cast<unsigned long>(vkinfoGetEcuIdNumber()));
}
