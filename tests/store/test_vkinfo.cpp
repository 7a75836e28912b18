/*
 * Tests the device-information reader against XML files written into a temporary directory. Each
 * case builds files from deviceFile, owner and iso, points the reader at a directory through
 * InfoDir, runs vkinfoInit and checks the getters and records. Every change of a file is followed
 * by a fresh vkinfoInit before anything is checked. The cases cover item numbers from vr_info.xml
 * over @vk_info.xml, version and contents checks, serial splitting, the OEM precedence, the
 * directory search and the dump to a serial console.
 */
#include "vkinfo.h"

#include "comport.h"
#include "conout.h"
#include "debugcon.h"
#include "filefunc.h"
#include "test_capture.h"
#include "test_root.h"

#include <doctest/doctest.h>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace {

// Builds a whole device file: a header with version and contents, then the ecuInfo fragments
// inside ECU_INFO; each argument is pasted in as given.
std::string deviceFile(const std::string& contents, const std::string& version, const std::string& ecuInfo)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FILE>\n<HEADER>\n<VERSION>" + version +
           "</VERSION>\n<CONTENTS>" + contents + "</CONTENTS>\n</HEADER>\n<ECU_INFO>\n" + ecuInfo +
           "</ECU_INFO>\n</FILE>\n";
}

// The two contents texts; in the version test a shortened DEVICE text, or OEM in @vk_info.xml,
// makes vkinfoInit return 0.
const char DEVICE[] = "VELMAR GENERAL DEVICE INFORMATION";
const char OEM[] = "VELMAR GENERAL OEM INFORMATION";

// The serial element is left out entirely when serial is empty, so the reader sees no serial at
// all rather than an empty one.
std::string owner(const std::string& item, const std::string& serial = "")
{
    std::string text = "<ECU_INFO_OWNER><ITEM_NUMBER>" + item + "</ITEM_NUMBER>";
    if (!serial.empty())
        text += "<SERIAL_NUMBER>" + serial + "</SERIAL_NUMBER>";
    return text + "</ECU_INFO_OWNER>\n";
}

// As with owner, an empty ecu leaves the ECU_ID element out.
std::string iso(const std::string& name, const std::string& code, const std::string& ecu = "")
{
    std::string text = "<ISO11783><OEM_NAME>" + name + "</OEM_NAME><MANUFACTURER_CODE>" + code + "</MANUFACTURER_CODE>";
    if (!ecu.empty())
        text += "<ECU_ID>" + ecu + "</ECU_ID>";
    return text + "</ISO11783>\n";
}

// A directory of device-information files, used as the directory in use.
struct InfoDir {
    TestRoot root;
    // Initialised after root because members are built in declaration order; root must exist
    // before root.path is called.
    std::string dir = root.path("/info");
    InfoDir()
    {
        mkdir(dir.c_str(), 0755);
        // Makes this the directory in use; the search test shows that passing nullptr returns to
        // the listed directories.
        vkinfoSetFilepath(dir.c_str());
    }
    void put(const char* name, const std::string& text) { REQUIRE(writeTextFile(dir + "/" + name, text)); }
};

}  // namespace

TEST_CASE("the item number comes from vr_info unless it holds the placeholder")
{
    InfoDir info;
    // vr_info.xml holds the placeholder 000-000, so the number from @vk_info.xml is kept.
    info.put("@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-201")));
    info.put("vr_info.xml", deviceFile(DEVICE, "1.0.0", owner("000-000")));
    CHECK(vkinfoInit() == 1);
    CHECK(std::string(vkinfoGetItemNumberText()) == "512-201");

    info.put("vr_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-300")));
    CHECK(vkinfoInit() == 1);
    // With a 5-byte buffer the getter copies four characters and a terminator, so "512-300"
    // becomes "512-", and it still returns 1.
    char number[5];
    CHECK(vkinfoGetItemNumber(number, sizeof number) == 1);
    CHECK(std::string(number) == "512-");
    CHECK(std::string(vkinfoGetItemNumberText()) == "512-300");
}

TEST_CASE("the first item number is kept unless it is the placeholder")
{
    InfoDir info;
    // Two owner entries: the first number is kept, and the second is used only when the first is
    // the placeholder.
    info.put("@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-201") + owner("512-999")));
    vkinfoInit();
    CHECK(std::string(vkinfoRecord(VKINFO_DEVICE)->itemNumber) == "512-201");
    info.put("@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("000-000") + owner("512-999")));
    vkinfoInit();
    CHECK(std::string(vkinfoRecord(VKINFO_DEVICE)->itemNumber) == "512-999");
}

TEST_CASE("the version must be three numbers at or above 1.0.0 and the contents must match")
{
    struct Case {
        const char* version;
        const char* contents;
        uint32_t valid;
    };
    // Only three dot-separated numbers with none empty, nothing after them and at least 1.0.0
    // pass, and only the full DEVICE text.
    const Case cases[] = {
        {"1.0.0", DEVICE, 1},
        {"2.10.3", DEVICE, 1},
        {"1.0", DEVICE, 0},
        {"1.0.0a", DEVICE, 0},
        {"0.9.9", DEVICE, 0},
        {"1..0", DEVICE, 0},
        {"1.0.0", "VELMAR GENERAL DEVICE", 0},
        {"1.0.0", OEM, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(c.contents);
        // Each case gets its own InfoDir, so every case starts from a directory of its own.
        InfoDir info;
        info.put("@vk_info.xml", deviceFile(c.contents, c.version, owner("512-201")));
        CHECK(vkinfoInit() == c.valid);
    }
}

TEST_CASE("a twelve-digit serial number splits into three and nine digits")
{
    InfoDir info;
    info.put("@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-201", "123456789012")));
    vkinfoInit();
    const DeviceInfoRecord* record = vkinfoRecord(VKINFO_DEVICE);
    // 123456789012 splits into its first three digits, 123, and its last nine, 456789012;
    // serialText keeps all twelve.
    CHECK(record->serialHigh == 123);
    CHECK(record->serialLow == 456789012);
    CHECK(std::string(record->serialText) == "123456789012");

    // A serial with non-digits leaves both numbers at 0.
    info.put("@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-201", "SN-12x")));
    vkinfoInit();
    CHECK(vkinfoRecord(VKINFO_DEVICE)->serialHigh == 0);
    CHECK(vkinfoRecord(VKINFO_DEVICE)->serialLow == 0);
}

TEST_CASE("the OEM identity follows the precedence oem, vr, vk")
{
    InfoDir info;
    info.put("@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-201") + iso("DEVICE_MAKER", "11", "7")));
    // vr_info.xml's code 22 beats 11 from @vk_info.xml, but its name NA does not replace
    // DEVICE_MAKER, and the ECU id it lacks still comes from @vk_info.xml.
    info.put("vr_info.xml", deviceFile(DEVICE, "1.0.0", owner("000-000") + iso("NA", "22")));
    REQUIRE(vkinfoInit() == 1);
    CHECK(std::string(vkinfoGetOemNameText()) == "DEVICE_MAKER");
    CHECK(vkinfoGetManufacturerCode() == 22);
    CHECK(vkinfoGetEcuIdNumber() == 7);

    // The oem_info.xml name wins, while its code -1 does not replace 22.
    info.put("oem_info.xml", deviceFile(OEM, "1.0.0", iso("MACHINE_BUILDER", "-1")));
    REQUIRE(vkinfoInit() == 1);
    // An 8-byte buffer cuts MACHINE_BUILDER to its first seven characters.
    char name[8];
    CHECK(vkinfoGetOemName(name, sizeof name) == 1);
    CHECK(std::string(name) == "MACHINE");
    CHECK(std::string(vkinfoGetOemNameText()) == "MACHINE_BUILDER");
    CHECK(vkinfoGetManufacturerCode() == 22);

    // An oem_info.xml below 1.0.0 fails the whole init and clears the OEM identity: empty name
    // text, "---" from the bounded getter, code 0.
    info.put("oem_info.xml", deviceFile(OEM, "0.9.9", iso("MACHINE_BUILDER", "5")));
    CHECK(vkinfoInit() == 0);
    CHECK(std::string(vkinfoGetOemNameText()).empty());
    CHECK(vkinfoGetOemName(name, sizeof name) == 0);
    CHECK(std::string(name) == "---");
    CHECK(vkinfoGetManufacturerCode() == 0);
}

TEST_CASE("without files the data are invalid and the item number is the placeholder")
{
    InfoDir info;
    CHECK(vkinfoInit() == 0);
    char number[16];
    // With no valid data the getter still fills in 000-000 but returns 0.
    CHECK(vkinfoGetItemNumber(number, sizeof number) == 0);
    CHECK(std::string(number) == "000-000");

    // A file cut off after its version counts as no valid data.
    info.put("@vk_info.xml", "<FILE><HEADER><VERSION>1.0.0</VERSION>");
    CHECK(vkinfoInit() == 0);
}

TEST_CASE("the search takes the first listed directory that holds any of the files")
{
    TestRoot root;
    const std::string greyfell = root.path("/usr/local/velmar/greyfell/data");
    const std::string ostrand = root.path("/usr/local/velmar/ostrand/data");
    REQUIRE(makePath(greyfell));
    REQUIRE(makePath(ostrand));
    REQUIRE(writeTextFile(ostrand + "/@vk_info.xml", deviceFile(DEVICE, "1.0.0", owner("512-203"))));
    REQUIRE(writeTextFile(greyfell + "/oem_info.xml", deviceFile(OEM, "1.0.0", iso("BUILDER", "3"))));
    // Setting a directory and then nullptr makes the reader search its listed directories again.
    vkinfoSetFilepath("/somewhere");
    vkinfoSetFilepath(nullptr);
    vkinfoInit();
    // The greyfell directory comes first and holds only the OEM file.
    CHECK(std::string(vkinfoGetItemNumberText()) == "000-000");
    // The OEM record is still read from that first directory.
    CHECK(std::string(vkinfoRecord(VKINFO_OEM)->oemName) == "BUILDER");
}

TEST_CASE("the dump reaches the serial console installed as the debug output")
{
    InfoDir info;
    info.put("@vk_info.xml",
             deviceFile(DEVICE, "1.0.0", owner("512-201", "123456789012") + iso("DEVICE_MAKER", "11", "7")));
    REQUIRE(vkinfoInit() == 1);
    REQUIRE(comportInit() == 1);
    // Registers the console driver on port 0, opens it and selects it as the debug output, with
    // mask 1 and level 0 so the dump is printed.
    REQUIRE(comportRegister(0, conoutDriver, 1000, 8000, nullptr, nullptr, 0) == 1);
    comportOpen(0, 7, 3, 2, 0);
    comselectInit(0);
    debugSetMask(1);
    debugSetLevel(0);

    std::string printed;
    {
        // Standard output goes to a file under the test root and is read before the capture ends
        // with the block.
        StdoutCapture output(info.root.path("/dump.txt"));
        vkinfoDump();
        printed = output.text();
    }
    const char* const lines[] = {
        "Data read from @vk_info.xml and oem_info.xml\r\n",
        "  Item Number  : 512-201\r\n",
        "  Serial NumStr: 123456789012\r\n",
        "  Serial Number: 123456789012\r\n",
        "    OEM Name         : DEVICE_MAKER\r\n",
        "    Manufacturer code:      11\r\n",
        "    ECU Id number    :       7\r\n",
    };
    // Each line is searched for anywhere in the output, ending in CRLF; neither order nor extra
    // lines are checked.
    for (const char* line : lines) {
        CAPTURE(line);
        CHECK(printed.find(line) != std::string::npos);
    }

    // With the category mask closed the dump prints nothing.
    debugSetMask(0);
    {
        StdoutCapture output(info.root.path("/closed.txt"));
        vkinfoDump();
        printed = output.text();
    }
    // The mask is reopened for what runs after this case.
    debugSetMask(1);
    CHECK(printed.find("Data read from @vk_info.xml and oem_info.xml\r\n") == std::string::npos);
    // Closes port 0, opened above.
    comportClose(0);
}
