/*
 * Exercises the configuration-file export and import against the live datastore. Each test defines
 * a table whose entries map a file index either to a datastore item (default, scale, apply mode)
 * or to a get/set callback pair with sub-parameters, then runs cfgFileWrite or cfgFileRead on a
 * file built from the document, setup and param helpers. Store brings up the pool and datastore
 * once per program, and the callback globals keep their values across test cases. The checks cover
 * the exact export text, scaling, refusal of whole files and of single parameters or
 * sub-parameters, and the reader's log lines, captured from standard output.
 */
#include "cfgfile.h"

#include "cdebug.h"
#include "datastore.h"
#include "dscatalogue.h"
#include "mempool.h"
#include "test_capture.h"
#include "test_root.h"
#include "toolsmisc.h"

#include <doctest/doctest.h>
#include <cstring>
#include <string>
#include <utility>
#include <unistd.h>

namespace {

// Backing memory handed to memInit: 262144 bytes, 8-byte aligned.
alignas(8) unsigned char poolRegion[262144];

// The datastore with its items and pool 1, as the platform start-up leaves them.
struct Store {
    // Only the first Store of the program calls memInit and datastoreInit, so item values carry
    // from one test case into the next and each test sets the items it checks. Every Store passes
    // 0 to datastoreSetFirstRun, so a test that turns the flag on cannot leave it on for the next
    // one.
    Store()
    {
        static bool ready = false;
        if (!ready) {
            REQUIRE(memInit(poolRegion, sizeof poolRegion, 16384) == 1);
            REQUIRE(datastoreInit(2) == 0);
            ready = true;
        }
        datastoreSetFirstRun(0);
    }
};

// Sub-parameter functions standing in for the process core's.
int32_t tipCounts[4] = {0, 6, 7, 8};
// nozzle holds two sub-parameters for each of five presets. It, tipCounts and setCalls are shared
// by every test case, so a test that checks them first resets the slots it reads.
int32_t nozzle[5][2] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}};
int32_t setCalls = 0;

// Answers 1 with the count for sub 0..3 and 0 beyond that. The expected export lists exactly
// sub-parameters 0..3 for entry 44, so this 0 is what ends the export's walk over the
// sub-parameters.
uint32_t getTips(uint32_t, uint32_t sub, int32_t* value)
{
    if (sub > 3)
        return 0;
    *value = tipCounts[sub];
    return 1;
}
// Counts every call before the range check, so setCalls measures how many sub-parameters the
// reader passed on, not how many were stored.
uint32_t setTips(uint32_t, uint32_t sub, int32_t value)
{
    ++setCalls;
    if (sub > 3)
        return 0;
    tipCounts[sub] = value;
    return 1;
}
// preset is the last argument given to cfgFileDefineCallbackParam, so entry 45 reads row 0 and
// entry 49 reads row 4.
uint32_t getNozzle(uint32_t preset, uint32_t sub, int32_t* value)
{
    if (sub > 1)
        return 0;
    *value = nozzle[preset][sub];
    return 1;
}
uint32_t setNozzle(uint32_t preset, uint32_t sub, int32_t value)
{
    if (sub > 1)
        return 0;
    nozzle[preset][sub] = value;
    return 1;
}

// index is the entry's ID in the file; item is the datastore item; scale 0 or 1 leaves the value
// as it is. Scale 10 divides on export and multiplies on import (see the scaled-item test).
struct ItemEntry {
    uint32_t index;
    uint32_t item;
    int32_t defaultValue;
    int32_t scale;
};

// The console's table: 51 item entries and six callback entries (44 to 49).
const ItemEntry consoleItems[] = {
    {0, 61, 0, 1},     {1, 34, 5000, 0},     {2, 35, 0, 0},      {3, 36, 0, 0},        {4, 14, 1, 0},
    {5, 15, 0, 0},     {6, 16, 0, 0},        {7, 17, 0, 0},      {8, 19, 1, 0},        {9, 20, 0, 0},
    {10, 21, 0, 0},    {11, 22, 0, 0},       {12, 27, 0, 0},     {13, 32, 9, 0},       {14, 37, 60, 0},
    {15, 38, 2500, 0}, {16, 39, 60, 0},      {17, 40, 35, 0},    {18, 41, 15, 0},      {19, 44, 0, 0},
    {20, 45, 121, 0},  {21, 46, 3, 0},       {22, 49, 100, 0},   {23, 50, 100, 0},     {24, 51, 2000, 0},
    {25, 52, 2000, 0}, {26, 212, 650000, 0}, {27, 54, 0, 0},     {28, 55, 2500, 0},    {29, 56, 0, 0},
    {30, 57, 40, 0},   {31, 58, 1023, 0},    {32, 62, 14, 0},    {33, 63, 6, 0},       {34, 69, 500, 0},
    {35, 70, 600, 0},  {36, 71, 258, 0},     {37, 116, 0, 0},    {38, 134, 650000, 0}, {39, 146, 9, 0},
    {40, 147, 1, 0},   {41, 148, 6048, 0},   {42, 149, 2753, 0}, {43, 113, 0, 0},      {50, 4, 2057, 0},
    {51, 152, 0, 0},   {52, 206, 0, 0},      {53, 205, 0, 0},    {54, 211, 0, 0},      {55, 48, 10, 0},
    {56, 207, 5, 0},
};

// The header declares 57 entries, 0..56. The item entries fill every index except 44..49, which
// the callbacks take: 44 for the tip counts and 45..49 for nozzle presets 0..4.
void defineConsoleTable()
{
    REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 57) == 1);
    for (const ItemEntry& e : consoleItems)
        REQUIRE(cfgFileDefineItemParam(e.index, e.item, e.defaultValue, e.scale, CFG_APPLY_ALWAYS) == 1);
    REQUIRE(cfgFileDefineCallbackParam(44, setTips, getTips, 0) == 1);
    for (uint32_t preset = 0; preset < 5; ++preset)
        REQUIRE(cfgFileDefineCallbackParam(45 + preset, setNozzle, getNozzle, preset) == 1);
}

// Builds the export's exact text. Every line ends in "\n\r" (newline, then carriage return), and
// entries appear 0..56 in index order. Callback entries become SUB_PARAM lists read from tipCounts
// and nozzle, and item entries carry the item's current datastore value. Because all of this is
// read when the function is called, the call must come while those values are still the ones the
// file was written with.
std::string expectedExport()
{
    std::string text;
    auto line = [&text](const std::string& l) { text += l + "\n\r"; };
    line("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    line("<FILE>");
    line("<HEADER>");
    line("<VERSION>1.0.0</VERSION>");
    line("<CONTENTS>VELMAR STANDARD CONFIGURATION DATA</CONTENTS>");
    line("<DESCRIPTION_AT_MMI>CFGFILE</DESCRIPTION_AT_MMI>");
    line("</HEADER>");
    line("<SUPPORTED_APPLICATIONS>");
    line("<APPLICATION>");
    line("<IMPLEMENT_NAME>KESTROM_SPRAYER</IMPLEMENT_NAME>");
    line("<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION>");
    line("</APPLICATION>");
    line("</SUPPORTED_APPLICATIONS>");
    line("<SETUP>");
    line("<INFO>");
    line("<SETUP_VERSION>1.0.0</SETUP_VERSION>");
    line("<CHANGE_ID>1.0.0</CHANGE_ID>");
    line("</INFO>");
    for (uint32_t index = 0; index < 57; ++index) {
        line("<PARAM>");
        line("<ID>" + std::to_string(index) + "</ID>");
        if (index >= 44 && index <= 49) {
            for (uint32_t sub = 0; sub < (index == 44 ? 4u : 2u); ++sub) {
                const int32_t value = index == 44 ? tipCounts[sub] : nozzle[index - 45][sub];
                line("<SUB_PARAM>");
                line("<ID>" + std::to_string(sub) + "</ID>");
                line("<DATA>" + std::to_string(value) + "</DATA>");
                line("</SUB_PARAM>");
            }
        } else {
            // Each index appears at most once in consoleItems, so an item entry gets exactly one
            // DATA line.
            for (const ItemEntry& e : consoleItems)
                if (e.index == index)
                    line("<DATA>" + std::to_string(datastoreGetAsInt32(e.item)) + "</DATA>");
        }
        line("</PARAM>");
    }
    line("</SETUP>");
    line("</FILE>");
    return text;
}

std::string document(const std::string& header, const std::string& applications, const std::string& setup)
{
    return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<FILE>\n" + header + applications + setup + "</FILE>\n";
}

// Its DESCRIPTION_AT_MMI differs from the one the export writes; the reader still accepts the
// header.
const std::string goodHeader = "<HEADER><VERSION>1.0.0</VERSION><CONTENTS>VELMAR STANDARD CONFIGURATION DATA</CONTENTS>"
                               "<DESCRIPTION_AT_MMI>from the stick</DESCRIPTION_AT_MMI></HEADER>\n";
const std::string goodApplications =
    "<SUPPORTED_APPLICATIONS><APPLICATION><IMPLEMENT_NAME>KESTROM_SPRAYER</IMPLEMENT_NAME>"
    "<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION></APPLICATION></SUPPORTED_APPLICATIONS>\n";

// version defaults to the accepted "1.0.0"; the refusal tests pass older or longer ones.
std::string setup(const std::string& params, const std::string& version = "1.0.0")
{
    return "<SETUP><INFO><SETUP_VERSION>" + version + "</SETUP_VERSION><CHANGE_ID>7.1</CHANGE_ID></INFO>\n" + params +
           "</SETUP>\n";
}

std::string param(const std::string& id, const std::string& data)
{
    return "<PARAM><ID>" + id + "</ID><DATA>" + data + "</DATA></PARAM>\n";
}

// A small table of three item entries: tank content (scale 10), sections, tip spacing.
void defineSmallTable(uint32_t sectionsMode = CFG_APPLY_ALWAYS)
{
    REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 3) == 1);
    REQUIRE(cfgFileDefineItemParam(0, 34, 5000, 10, CFG_APPLY_ALWAYS) == 1);
    // sectionsMode sets only entry 1's apply mode, which lets the missing-file test tell first-run
    // behaviour apart from always-apply.
    REQUIRE(cfgFileDefineItemParam(1, 32, 9, 0, sectionsMode) == 1);
    REQUIRE(cfgFileDefineItemParam(2, 69, 500, 0, CFG_APPLY_ALWAYS) == 1);
}

}  // namespace

TEST_CASE("the console's table exports line for line and reads back")
{
    TestRoot root;
    Store store;
    REQUIRE(datastoreSetFromUint32(34, 4200) == 0);
    REQUIRE(datastoreSetFromUint32(32, 7) == 0);
    REQUIRE(datastoreSetFromUint32(69, 750) == 0);
    defineConsoleTable();
    const std::string path = root.path("/cfgfile.xml");
    // Pre-fills the path with 20000 bytes, longer than the export, so the equality check below
    // proves the export replaces the whole old file and not just its start.
    REQUIRE(writeTextFile(path, std::string(20000, 'x')));
    CHECK(cfgFileWrite(path.c_str()) == 1);
    const std::string expected = expectedExport();
    CHECK(readTextFile(path) == expected);

    // Copies the exported tip counts before zeroing them, so the comparison after the read shows
    // the import restored them.
    const int32_t writtenTips[4] = {tipCounts[0], tipCounts[1], tipCounts[2], tipCounts[3]};
    REQUIRE(datastoreSetFromUint32(34, 1000) == 0);
    REQUIRE(datastoreSetFromUint32(32, 3) == 0);
    REQUIRE(datastoreSetFromUint32(69, 100) == 0);
    // Only subs 1..3 are cleared; tipCounts[0] is 0 in the export too.
    tipCounts[1] = tipCounts[2] = tipCounts[3] = 0;
    defineConsoleTable();
    CHECK(cfgFileRead(path.c_str()) == 1);
    CHECK(datastoreGetAsInt32(34) == 4200);
    CHECK(datastoreGetAsInt32(32) == 7);
    CHECK(datastoreGetAsInt32(69) == 750);
    CHECK(std::memcmp(tipCounts, writtenTips, sizeof tipCounts) == 0);
    CHECK(cfgFileIsParamRead(44) == 1);
    char text[8];
    cfgFileGetChangeId(text, sizeof text);
    CHECK(std::string(text) == "1.0.0");
    // With a buffer size of 4 the written description "CFGFILE" comes back as "CFG": three
    // characters and the terminator.
    cfgFileGetDescription(text, 4);
    CHECK(std::string(text) == "CFG");
}

TEST_CASE("a scaled item is written divided and read back multiplied")
{
    TestRoot root;
    Store store;
    REQUIRE(datastoreSetFromUint32(34, 255) == 0);
    defineSmallTable();
    const std::string path = root.path("/scaled.xml");
    REQUIRE(cfgFileWrite(path.c_str()) == 1);
    // 255 with scale 10 is written as 25, because the division drops the 5. Reading 25 back gives
    // 25 × 10 = 250, so the round trip loses the remainder.
    CHECK(readTextFile(path).find("<ID>0</ID>\n\r<DATA>25</DATA>") != std::string::npos);
    defineSmallTable();
    CHECK(cfgFileRead(path.c_str()) == 1);
    CHECK(datastoreGetAsInt32(34) == 250);
}

TEST_CASE("refused files apply no value of their own")
{
    TestRoot root;
    Store store;
    const std::string params = param("1", "5") + param("2", "800");
    struct Case {
        const char* name;
        std::string text;
    };
    // Each text is refused as a whole. The read returns 0, and entries 1 and 2 end at their
    // defaults 9 and 500: neither the file's 5 and 800 nor the held 4 and 300. The truncated case
    // cuts the document at 400 characters, before its closing tags.
    const Case cases[] = {
        {"contents", document("<HEADER><VERSION>1.0.0</VERSION><CONTENTS>VELMAR STANDARD</CONTENTS></HEADER>",
                              goodApplications, setup(params))},
        {"old setup", document(goodHeader, goodApplications, setup(params, "0.9.9"))},
        {"long setup", document(goodHeader, goodApplications, setup(params, "1.0.0.0.0.0.0"))},
        {"param first", document(goodHeader, setup(params), goodApplications)},
        {"no application", document(goodHeader,
                                    "<SUPPORTED_APPLICATIONS><APPLICATION><IMPLEMENT_NAME>OTHER</IMPLEMENT_NAME>"
                                    "<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION></APPLICATION>"
                                    "</SUPPORTED_APPLICATIONS>",
                                    setup(params))},
        {"truncated", document(goodHeader, goodApplications, setup(params)).substr(0, 400)},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        // Held values differ from both the file's values and the defaults, so the checks below can
        // tell which of the three won.
        REQUIRE(datastoreSetFromUint32(32, 4) == 0);
        REQUIRE(datastoreSetFromUint32(69, 300) == 0);
        const std::string path = root.path("/refused.xml");
        REQUIRE(writeTextFile(path, c.text));
        defineSmallTable();
        CHECK(cfgFileRead(path.c_str()) == 0);
        CHECK(datastoreGetAsInt32(32) == 9);
        CHECK(datastoreGetAsInt32(69) == 500);
    }
}

TEST_CASE("a missing file sets the always-apply items to their defaults")
{
    TestRoot root;
    Store store;
    REQUIRE(datastoreSetFromUint32(32, 4) == 0);
    REQUIRE(datastoreSetFromUint32(69, 300) == 0);
    defineSmallTable(CFG_APPLY_FIRST_RUN);
    // Entry 2 is always-apply and takes its default 500. Entry 1 is first-run only, so it keeps
    // the held 4 while the first-run flag is 0.
    CHECK(cfgFileRead(root.path("/missing.xml").c_str()) == 0);
    CHECK(datastoreGetAsInt32(69) == 500);
    CHECK(datastoreGetAsInt32(32) == 4);
    datastoreSetFirstRun(1);
    defineSmallTable(CFG_APPLY_FIRST_RUN);
    CHECK(cfgFileRead(root.path("/missing.xml").c_str()) == 0);
    CHECK(datastoreGetAsInt32(32) == 9);
    // Turns the flag off again so the rest of this test case does not run as a first start.
    datastoreSetFirstRun(0);
}

TEST_CASE("parameters that do not fit are ignored while the read goes on")
{
    TestRoot root;
    Store store;
    const std::string secondApplication =
        "<SUPPORTED_APPLICATIONS><APPLICATION><IMPLEMENT_NAME>OTHER</IMPLEMENT_NAME>"
        "<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION></APPLICATION><APPLICATION>"
        "<IMPLEMENT_NAME>KESTROM_SPRAYER_X</IMPLEMENT_NAME><SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION>"
        "</APPLICATION></SUPPORTED_APPLICATIONS>";
    // 65537 is 65536 + 1, so keeping only its low 16 bits would land it on entry 1. The reader
    // refuses it instead.
    const std::string params = param("3", "1") +             // beyond the table
                               param("65537", "12") +        // would wrap onto entry 1
                               param("2", "123456789012") +  // DATA too long
                               param("1", "100000") +        // outside the item's limits
                               param("0", "") +              // empty: no number
                               param("2", "640");
    const std::string path = root.path("/partial.xml");
    // The setup version "v1+0-0" and the text trailing after </FILE> do not stop the read. An
    // application list holding a name that extends the configured one is accepted, while the
    // refusal tests reject a list holding only an unrelated name.
    REQUIRE(writeTextFile(path, document(goodHeader, secondApplication, setup(params, "v1+0-0")) + "<trailing"));
    REQUIRE(datastoreSetFromUint32(32, 4) == 0);
    defineSmallTable();
    CHECK(cfgFileRead(path.c_str()) == 1);
    // Entry 1's 100000 is outside the item's limits, so item 32 goes from the held 4 to its
    // default 9 and the entry counts as not read.
    CHECK(datastoreGetAsInt32(32) == 9);
    CHECK(cfgFileIsParamRead(1) == 0);
    CHECK(datastoreGetAsInt32(69) == 640);
    CHECK(cfgFileIsParamRead(0) == 0);
    int32_t value = -1;
    // The empty DATA leaves entry 0 unread, yet cfgFileGetParamValue still answers 1 with its
    // default 5000. Index 3 is beyond the table and answers 0.
    CHECK(cfgFileGetParamValue(0, &value) == 1);
    CHECK(value == 5000);
    CHECK(cfgFileGetParamValue(3, &value) == 0);
}

TEST_CASE("sub-parameters reach their set function only after the parameter's id")
{
    TestRoot root;
    Store store;
    REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 2) == 1);
    REQUIRE(cfgFileDefineItemParam(0, 69, 500, 0, CFG_APPLY_ALWAYS) == 1);
    REQUIRE(cfgFileDefineCallbackParam(1, setTips, getTips, 0) == 1);
    const std::string sub = "<SUB_PARAM><ID>2</ID><DATA>11</DATA></SUB_PARAM>"
                            "<SUB_PARAM><ID>3</ID><DATA>12</DATA></SUB_PARAM>";
    // The first PARAM puts its sub-parameters before the ID, and the third gives sub-parameters to
    // an item entry as well as a DATA. Only the second PARAM's sub-parameters, 2 and 3, should
    // reach setTips.
    const std::string params = "<PARAM>" + sub +
                               "<ID>1</ID></PARAM>\n"  // no id before the sub-parameters
                               "<PARAM><ID>1</ID>" +
                               sub +
                               "</PARAM>\n"
                               "<PARAM><ID>0</ID>" +
                               sub + "<DATA>900</DATA></PARAM>\n";
    const std::string path = root.path("/subs.xml");
    REQUIRE(writeTextFile(path, document(goodHeader, goodApplications, setup(params))));
    tipCounts[2] = tipCounts[3] = 0;
    setCalls = 0;
    CHECK(cfgFileRead(path.c_str()) == 1);
    // Two calls, not six, so the sub-parameters of the first and third PARAMs never reached
    // setTips.
    CHECK(setCalls == 2);
    CHECK(tipCounts[2] == 11);
    CHECK(tipCounts[3] == 12);
    CHECK(cfgFileIsParamRead(1) == 1);
    // The whole third PARAM is refused, so its DATA 900 is not taken either.
    CHECK(datastoreGetAsInt32(69) == 500);
}

TEST_CASE("an export that fills the stick leaves the previous file whole")
{
    TestRoot root;
    Store store;
    defineConsoleTable();
    REQUIRE(makeDirs(root.path("/media/sda1")));
    const std::string path = root.path("/media/sda1/cfgfile.xml");
    // The previous file is a shortened but closed export, so it can be told apart from a complete
    // one.
    const std::string previous = expectedExport().substr(0, 300) + "</SETUP>\n\r</FILE>\n\r";
    REQUIRE(writeTextFile(path, previous));
    // The export runs in a child process so the 512-byte file-size limit stays out of this one.
    // The child succeeds only if limitFileSize works and the export reports failure.
    const int status =
        runInChild([&path] { return limitFileSize(512) && cfgFileWrite(path.c_str()) == 0 ? 0 : 1; }, nullptr);
    CHECK(status == 0);
    // The failed export left the previous text byte for byte, not a partial file.
    CHECK(readTextFile(path) == previous);
    CHECK(cfgFileWrite(path.c_str()) == 1);
    CHECK(readTextFile(path) == expectedExport());
}

TEST_CASE("the export reports failure when the text is not written")
{
    TestRoot root;
    Store store;
    defineSmallTable();
    const std::string blocker = root.path("/plainfile");
    REQUIRE(writeTextFile(blocker, "x"));
    // A plain file is used as a directory, so the path cannot be created and the export answers 0.
    CHECK(cfgFileWrite((blocker + "/cfgfile.xml").c_str()) == 0);

    // A table whose text outgrows the buffer writes nothing.
    REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 1) == 1);
    // The getter succeeds for every sub below 100000, so this single entry asks for 100000
    // sub-parameters. That text outgrows the export's buffer.
    REQUIRE(cfgFileDefineCallbackParam(
                0, setTips,
                [](uint32_t, uint32_t sub, int32_t* value) -> uint32_t {
                    *value = int32_t(sub);
                    return sub < 100000;
                },
                0) == 1);
    const std::string path = root.path("/huge.xml");
    CHECK(cfgFileWrite(path.c_str()) == 0);
    // The failed export created no file at all.
    CHECK(access(path.c_str(), F_OK) != 0);

    // The 33-character implement name is refused. So are the 13-character setup version and the
    // 33-character change id further down.
    CHECK(cfgFileSetHeader(std::string(33, 'n').c_str(), "KESTROM", 100, 3) == 0);
    CHECK(cfgFileWrite(path.c_str()) == 0);
    CHECK(cfgFileRead(path.c_str()) == 0);
    CHECK(cfgFileSetSetupVersion("1234567890123") == 0);
    CHECK(cfgFileSetChangeId(std::string(33, 'c').c_str()) == 0);
}

namespace {

// Reads the file and returns what the reader logged.
std::string readLogged(const TestRoot& root, const std::string& text)
{
    // Fixed paths are reused on each call. The read must succeed, and stdout is flushed before the
    // capture is read so buffered log lines are included.
    const std::string path = root.path("/numbers.xml");
    REQUIRE(writeTextFile(path, text));
    StdoutCapture log(root.path("/numbers.log"));
    CHECK(cfgFileRead(path.c_str()) == 1);
    std::fflush(stdout);
    return log.text();
}

std::string subParam(const std::string& id, const std::string& data)
{
    return "<SUB_PARAM><ID>" + id + "</ID><DATA>" + data + "</DATA></SUB_PARAM>";
}

}  // namespace

TEST_CASE("a text that holds no number is refused and logged with its entry, never read as 0")
{
    TestRoot root;
    Store store;
    // From here on log lines are written at once.
    CDebug::getInstance().shutdown();

    SUBCASE("an item's value: the entry is not read, as when the file leaves it out")
    {
        struct Case {
            const char* data;
            const char* logged;  // nullptr: taken as 640
        };
        // A null logged value means the text is taken as 640: surrounding blanks, newlines, a tab
        // and a leading + are accepted. Any other text is refused and logged with its blanks
        // trimmed (" 640 1 " becomes "640 1") and a control byte shown as '?'.
        const Case cases[] = {
            {"640", nullptr}, {"  640  ", nullptr}, {"\n\r640\n\r", nullptr}, {"\t+640", nullptr},  {"", ""},
            {"   ", ""},      {"abc", "abc"},       {"640abc", "640abc"},     {" 640 1 ", "640 1"}, {"6.4", "6.4"},
            {"0x10", "0x10"}, {"-", "-"},           {"- 6", "- 6"},           {"640\x01", "640?"},
        };
        for (const Case& c : cases) {
            CAPTURE(std::string(c.data));
            REQUIRE(datastoreSetFromUint32(69, 300) == 0);
            defineSmallTable();
            const std::string logged =
                readLogged(root, document(goodHeader, goodApplications, setup(param("2", c.data))));
            CHECK(cfgFileIsParamRead(2) == (c.logged == nullptr ? 1 : 0));
            // A refused value leaves entry 2 unread, so item 69 takes the default 500, not the
            // held 300.
            CHECK(datastoreGetAsInt32(69) == (c.logged == nullptr ? 640 : 500));
            if (c.logged == nullptr)
                CHECK(logged.find("refused") == std::string::npos);
            else
                CHECK(logged.find("entry 2: value \"" + std::string(c.logged) + "\" refused: no number") !=
                      std::string::npos);
        }
    }

    SUBCASE("ids and sub-parameters: only the one refused is left out, the entry's others still count")
    {
        REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 2) == 1);
        REQUIRE(cfgFileDefineItemParam(0, 69, 500, 0, CFG_APPLY_ALWAYS) == 1);
        REQUIRE(cfgFileDefineCallbackParam(1, setTips, getTips, 0) == 1);
        // An empty id would have been entry 0 and sub-parameter 0.
        const std::string params = param("", "640") + param("x1", "640") + "<PARAM><ID>1</ID>" + subParam("1", "") +
                                   subParam("", "15") + subParam("2", "1 1") + subParam("3", " 13 ") + "</PARAM>\n";
        // Every slot starts at 9, so any slot changed by the read stands out.
        tipCounts[0] = tipCounts[1] = tipCounts[2] = tipCounts[3] = 9;
        setCalls = 0;
        REQUIRE(datastoreSetFromUint32(69, 300) == 0);
        const std::string logged = readLogged(root, document(goodHeader, goodApplications, setup(params)));
        // Both PARAMs naming entry 0 are refused for their IDs, so item 69 ends at its default
        // 500, as if the file left entry 0 out.
        CHECK(datastoreGetAsInt32(69) == 500);
        // Of entry 1's four sub-parameters only " 13 " holds a number, so setTips runs once, for
        // sub 3.
        CHECK(setCalls == 1);
        CHECK(tipCounts[0] == 9);
        CHECK(tipCounts[1] == 9);
        CHECK(tipCounts[2] == 9);
        CHECK(tipCounts[3] == 13);
        const char* const lines[] = {
            "parameter ID \"\" refused: no number",        "parameter ID \"x1\" refused: no number",
            "entry 1.1: value \"\" refused: no number",    "entry 1: sub-parameter ID \"\" refused: no number",
            "entry 1.2: value \"1 1\" refused: no number",
        };
        for (const char* line : lines) {
            CAPTURE(std::string(line));
            CHECK(logged.find(line) != std::string::npos);
        }
    }
}

namespace {

// Reads the file and returns its result with what the reader logged.
std::pair<uint32_t, std::string> readWithLog(const TestRoot& root, const std::string& text)
{
    // Like readLogged, but it returns the read's result rather than requiring success, so refused
    // files can be checked too.
    const std::string path = root.path("/refusals.xml");
    REQUIRE(writeTextFile(path, text));
    StdoutCapture log(root.path("/refusals.log"));
    const uint32_t result = cfgFileRead(path.c_str());
    std::fflush(stdout);
    return {result, log.text()};
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    // The search resumes one character after each match, so overlapping matches are counted too.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The small table's entry 1 as a callback entry: the tip counts.
void defineTipsTable()
{
    REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 3) == 1);
    REQUIRE(cfgFileDefineItemParam(0, 69, 500, 0, CFG_APPLY_ALWAYS) == 1);
    REQUIRE(cfgFileDefineCallbackParam(1, setTips, getTips, 0) == 1);
    REQUIRE(cfgFileDefineItemParam(2, 32, 9, 0, CFG_APPLY_ALWAYS) == 1);
}

}  // namespace

TEST_CASE("a number is measured without the blanks around it, whatever its leading zeros; one too large is logged")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    struct Case {
        std::string id;
        std::string data;
        int32_t stored;      // tip spacing after the read; 500 is its default
        std::string logged;  // empty: nothing refused
    };
    const std::string pretty = "\n\r        250\n\r    ";
    // Leading zeros do not count toward a number's length, so 28 zeros before the ID 2 and 36
    // after the + are still taken. 20000 fails item 69's range 10..19999 and 2147483648 fails the
    // int32 range; both leave the default 500. A value of 60 nines is logged as 40 nines followed
    // by "...".
    const Case cases[] = {
        {"2", pretty, 250, ""},
        {"\n\r  2\n\r", "250", 250, ""},
        {"2", "000000000250", 250, ""},
        {"00000000000000000000000000002", "+00000000000000000000000000000000000250", 250, ""},
        {"2", "19999", 19999, ""},
        {"2", "20000", 500, "line 6: entry 2: value 20000 refused: outside 10..19999"},
        {"2", "2147483648", 500, "line 6: entry 2: value 2147483648 refused: outside -2147483648..2147483647"},
        {"2", " 123456789012 ", 500, "line 6: entry 2: value 123456789012 refused: outside -2147483648..2147483647"},
        {"2", "-99999999999999999999999999", 500,
         "line 6: entry 2: value -99999999999999999999999999 refused: outside -2147483648..2147483647"},
        {"2", std::string(60, '9'), 500, "line 6: entry 2: value " + std::string(40, '9') + "... refused: outside"},
        {"99999999999999999999", "250", 500,
         "line 6: parameter ID 99999999999999999999 refused: no such entry, the file has entries 0..2"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CAPTURE(c.data);
        REQUIRE(datastoreSetFromUint32(69, 300) == 0);
        defineSmallTable();
        const auto read = readWithLog(root, document(goodHeader, goodApplications, setup(param(c.id, c.data))));
        CHECK(read.first == 1);
        CHECK(datastoreGetAsInt32(69) == c.stored);
        if (c.logged.empty())
            CHECK(read.second.find("refused") == std::string::npos);
        else
            CHECK(read.second.find(c.logged) != std::string::npos);
    }
}

TEST_CASE("a parameter that does not name one entry with one value is refused with its line and the reason")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    const std::string sub = "<SUB_PARAM><ID>2</ID><DATA>11</DATA></SUB_PARAM>";
    struct Case {
        const char* name;
        std::string params;  // from line 6 on
        int32_t spacing;     // entry 0, default 500
        int32_t sections;    // entry 2, default 9
        const char* logged;
    };
    // Every case logs exactly one "refused" or "replaces" line. A later PARAM for the same entry
    // replaces a taken value, a refused repeat keeps the earlier value, and an entry refused first
    // can still be given again.
    const Case cases[] = {
        {"no ID", "<PARAM><DATA>640</DATA></PARAM>\n", 500, 9, "line 6: parameter refused: no ID"},
        {"no DATA", "<PARAM><ID>0</ID></PARAM>\n", 500, 9, "line 6: entry 0 refused: no DATA"},
        {"two IDs", "<PARAM><ID>0</ID><ID>2</ID><DATA>12</DATA></PARAM>\n", 500, 9,
         "line 6: parameter refused: two IDs, \"0\" and \"2\""},
        {"two DATAs", "<PARAM><ID>0</ID><DATA>640</DATA><DATA>700</DATA></PARAM>\n", 500, 9,
         "line 6: entry 0 refused: two DATAs, \"640\" and \"700\""},
        {"an ID beyond the table", "<PARAM><ID>3</ID><DATA>640</DATA></PARAM>\n", 500, 9,
         "line 6: parameter ID 3 refused: no such entry, the file has entries 0..2"},
        {"an ID that would wrap onto entry 2", "<PARAM><ID>65538</ID><DATA>12</DATA></PARAM>\n", 500, 9,
         "line 6: parameter ID 65538 refused: no such entry, the file has entries 0..2"},
        {"an entry given twice: the later counts",
         "<PARAM><ID>0</ID><DATA>640</DATA></PARAM>\n<PARAM><ID>0</ID><DATA>700</DATA></PARAM>\n", 700, 9,
         "line 7: entry 0: value 700 replaces the one given on line 6"},
        {"an entry given again with a refused value keeps the one taken",
         "<PARAM><ID>0</ID><DATA>640</DATA></PARAM>\n<PARAM><ID>0</ID><DATA>6</DATA></PARAM>\n", 640, 9,
         "line 7: entry 0: value 6 refused: outside 10..19999"},
        {"an entry refused first may be given again",
         "<PARAM><ID>0</ID><DATA>6</DATA></PARAM>\n<PARAM><ID>0</ID><DATA>700</DATA></PARAM>\n", 700, 9,
         "line 6: entry 0: value 6 refused: outside 10..19999"},
        {"sub-parameters of an item's entry", "<PARAM><ID>0</ID>" + sub + "</PARAM>\n", 500, 9,
         "line 6: entry 0 refused: sub-parameters where the entry takes a DATA"},
        {"a DATA and sub-parameters", "<PARAM><ID>0</ID>" + sub + "<DATA>640</DATA></PARAM>\n", 500, 9,
         "line 6: entry 0 refused: both a DATA and sub-parameters"},
        {"the parameters around a refused one still count",
         "<PARAM><ID>2</ID><DATA>12</DATA></PARAM>\n<PARAM>\n<ID>0</ID>\n</PARAM>\n"
         "<PARAM><ID>0</ID><DATA>640</DATA></PARAM>\n",
         640, 12, "line 7: entry 0 refused: no DATA"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        REQUIRE(datastoreSetFromUint32(69, 300) == 0);
        REQUIRE(datastoreSetFromUint32(32, 4) == 0);
        defineTipsTable();
        setCalls = 0;
        const auto read = readWithLog(root, document(goodHeader, goodApplications, setup(c.params)));
        CHECK(read.first == 1);
        CHECK(datastoreGetAsInt32(69) == c.spacing);
        CHECK(datastoreGetAsInt32(32) == c.sections);
        CHECK(setCalls == 0);
        CHECK(read.second.find(c.logged) != std::string::npos);
        // Exactly one such line per case, so the refusal did not cascade to the parameters around
        // it.
        CHECK(countOf(read.second, "refused") + countOf(read.second, "replaces") == 1);
    }
}

TEST_CASE("a malformed sub-parameter is refused alone, with its line and the reason; the entry's others still count")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    struct Case {
        const char* name;
        std::string subs;  // of entry 1, from line 7 on, one a line; then sub-parameter 3 with 13
        const char* logged;
    };
    // A refusal names "entry 1.2" when the sub-parameter's ID is known and "entry 1" when it is
    // not. The sub ID range is 0..65535, and a value must fit in int32.
    const Case cases[] = {
        {"no ID", "<SUB_PARAM><DATA>15</DATA></SUB_PARAM>\n", "line 7: entry 1: sub-parameter refused: no ID"},
        {"no DATA", "<SUB_PARAM><ID>2</ID></SUB_PARAM>\n", "line 7: entry 1.2: sub-parameter refused: no DATA"},
        {"empty", "<SUB_PARAM></SUB_PARAM>\n", "line 7: entry 1: sub-parameter refused: no ID"},
        {"two IDs", "<SUB_PARAM><ID>2</ID><ID>0</ID><DATA>15</DATA></SUB_PARAM>\n",
         "line 7: entry 1: sub-parameter refused: two IDs, \"2\" and \"0\""},
        {"two DATAs", "<SUB_PARAM><ID>2</ID><DATA>15</DATA><DATA>16</DATA></SUB_PARAM>\n",
         "line 7: entry 1.2: sub-parameter refused: two DATAs, \"15\" and \"16\""},
        {"an ID beyond 16 bits", "<SUB_PARAM><ID>65538</ID><DATA>15</DATA></SUB_PARAM>\n",
         "line 7: entry 1: sub-parameter ID 65538 refused: outside 0..65535"},
        {"a value of 2^31, as written", "<SUB_PARAM><ID>2</ID><DATA>2147483648</DATA></SUB_PARAM>\n",
         "line 7: entry 1.2: value 2147483648 refused: outside -2147483648..2147483647"},
        {"a value of 3000000000, as written", "<SUB_PARAM><ID>2</ID><DATA>3000000000</DATA></SUB_PARAM>\n",
         "line 7: entry 1.2: value 3000000000 refused: outside -2147483648..2147483647"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        defineTipsTable();
        tipCounts[0] = tipCounts[1] = tipCounts[2] = tipCounts[3] = 9;
        setCalls = 0;
        const std::string params =
            "<PARAM><ID>1</ID>\n" + c.subs + "<SUB_PARAM><ID>3</ID><DATA>13</DATA></SUB_PARAM>\n</PARAM>\n";
        const auto read = readWithLog(root, document(goodHeader, goodApplications, setup(params)));
        CHECK(read.first == 1);
        // Only sub 3's 13 reaches setTips, and the entry still counts as read.
        CHECK(setCalls == 1);
        CHECK(tipCounts[2] == 9);
        CHECK(tipCounts[3] == 13);
        CHECK(cfgFileIsParamRead(1) == 1);
        CHECK(read.second.find(c.logged) != std::string::npos);
        CHECK(countOf(read.second, "refused") == 1);
    }

    SUBCASE("before the parameter's ID, or in place of it, or a DATA in place of them")
    {
        const struct {
            std::string params;
            const char* logged;
        } more[] = {
            {"<PARAM>\n<SUB_PARAM><ID>2</ID><DATA>15</DATA></SUB_PARAM>\n<ID>1</ID>\n"
             "<SUB_PARAM><ID>3</ID><DATA>13</DATA></SUB_PARAM>\n</PARAM>\n",
             "line 7: entry 1: sub-parameter refused: it comes before the parameter's ID"},
            {"<PARAM><ID>1</ID><DATA>13</DATA></PARAM>\n",
             "line 6: entry 1: value 13 refused: the entry takes sub-parameters, not a DATA"},
            {"<PARAM><ID>1</ID></PARAM>\n", "line 6: entry 1 refused: no sub-parameters"},
        };
        for (const auto& m : more) {
            CAPTURE(m.params);
            defineTipsTable();
            tipCounts[2] = tipCounts[3] = 9;
            setCalls = 0;
            const auto read = readWithLog(root, document(goodHeader, goodApplications, setup(m.params)));
            CHECK(read.first == 1);
            CHECK(tipCounts[2] == 9);
            CHECK(read.second.find(m.logged) != std::string::npos);
            CHECK(countOf(read.second, "refused") == 1);
        }
    }
}

TEST_CASE("a DATA beside a callback entry's sub-parameters is ignored with its line; the sub-parameters count")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    const std::string subs = "<SUB_PARAM><ID>2</ID><DATA>11</DATA></SUB_PARAM><SUB_PARAM><ID>3</ID><DATA>13</DATA>"
                             "</SUB_PARAM>";
    struct Case {
        const char* name;
        std::string params;  // from line 6 on
        const char* logged;
    };
    // Whether one DATA comes before or after the sub-parameters, or two come around them, exactly
    // one "ignored" line is logged and both sub-parameters are applied.
    const Case cases[] = {
        {"before them", "<PARAM><ID>1</ID><DATA>5</DATA>" + subs + "</PARAM>\n",
         "line 6: entry 1: DATA 5 ignored beside the sub-parameters"},
        {"after them", "<PARAM><ID>1</ID>" + subs + "<DATA>5</DATA></PARAM>\n",
         "line 6: entry 1: DATA 5 ignored beside the sub-parameters"},
        {"two of them", "<PARAM><ID>1</ID><DATA>5</DATA>" + subs + "<DATA>6</DATA></PARAM>\n",
         "line 6: entry 1: DATAs \"5\" and \"6\" ignored beside the sub-parameters"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        defineTipsTable();
        tipCounts[1] = tipCounts[2] = tipCounts[3] = 9;
        setCalls = 0;
        const auto read = readWithLog(root, document(goodHeader, goodApplications, setup(c.params)));
        CHECK(read.first == 1);
        CHECK(setCalls == 2);
        CHECK(tipCounts[1] == 9);
        CHECK(tipCounts[2] == 11);
        CHECK(tipCounts[3] == 13);
        CHECK(cfgFileIsParamRead(1) == 1);
        CHECK(read.second.find(c.logged) != std::string::npos);
        CHECK(countOf(read.second, "ignored") == 1);
        CHECK(countOf(read.second, "refused") == 0);
    }
}

TEST_CASE("the density and sprayer-mode factors are taken within the range of the sprayer's mode as stored")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    struct Case {
        bool nh3Mode;
        const char* entry;  // 0: the density factor, 1: the sprayer-mode factor
        int32_t value;
        bool taken;
        const char* range;
    };
    // The accepted range depends on the NH3 mode as stored. The density factor takes 300..1100
    // with the mode on and 800..2000 with it off; the sprayer-mode factor takes 1000..35000 on and
    // 1..200 off. For example, 2000 is refused with the mode on and taken with it off.
    const Case cases[] = {
        {true, "0", 300, true, "300..1100"},     {true, "0", 1101, false, "300..1100"},
        {true, "0", 2000, false, "300..1100"},   {false, "0", 2000, true, "800..2000"},
        {false, "0", 799, false, "800..2000"},   {false, "0", 300, false, "800..2000"},
        {true, "1", 35000, true, "1000..35000"}, {true, "1", 200, false, "1000..35000"},
        {false, "1", 1, true, "1..200"},         {false, "1", 1000, false, "1..200"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.nh3Mode);
        CAPTURE(c.entry);
        CAPTURE(c.value);
        REQUIRE(datastoreSetFromUint32(DS_NH3_MODE, c.nh3Mode ? 1 : 0) == 0);
        const uint32_t item = std::string(c.entry) == "0" ? DS_DENSITY_FACTOR : DS_SPRAYER_MODE_FACTOR;
        // The item starts at its default for that mode, so a refused value is seen to leave it
        // there under CFG_REFUSED_KEEPS_ITEM.
        const uint32_t held = dsItemDefaultInMode(item, c.nh3Mode).value;
        REQUIRE(datastoreSetFromUint32(item, held) == 0);
        REQUIRE(cfgFileSetHeader("KESTROM_SPRAYER", "KESTROM", 100, 2) == 1);
        REQUIRE(cfgFileDefineItemParam(0, DS_DENSITY_FACTOR, 0, 0, CFG_APPLY_ALWAYS) == 1);
        REQUIRE(cfgFileDefineItemParam(1, DS_SPRAYER_MODE_FACTOR, 0, 0, CFG_APPLY_ALWAYS) == 1);
        const std::string path = root.path("/factors.xml");
        const std::string text = std::to_string(c.value);
        REQUIRE(writeTextFile(path, document(goodHeader, goodApplications, setup(param(c.entry, text)))));
        StdoutCapture log(root.path("/factors.log"));
        CHECK(cfgFileRead(path.c_str(), CFG_REFUSED_KEEPS_ITEM) == 1);
        std::fflush(stdout);
        CHECK(datastoreGetAsInt32(item) == (c.taken ? c.value : int32_t(held)));
        const std::string refusal =
            "entry " + std::string(c.entry) + ": value " + text + " refused: outside " + c.range;
        CHECK((log.text().find(refusal) != std::string::npos) == !c.taken);
    }
    // Turns the mode off again so later tests see the ranges for the mode switched off.
    REQUIRE(datastoreSetFromUint32(DS_NH3_MODE, 0) == 0);
}

TEST_CASE("a refused file names the line where it was refused and why")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    const std::string params = param("1", "5") + param("2", "800");
    const std::string whole = document(goodHeader, goodApplications, setup(params));
    struct Case {
        const char* name;
        std::string text;
        const char* logged;
        int32_t sections;  // read before the failure: kept
    };
    const Case cases[] = {
        {"no VERSION",
         document("<HEADER>\n<CONTENTS>VELMAR STANDARD CONFIGURATION DATA</CONTENTS>\n</HEADER>\n", goodApplications,
                  setup(params)),
         "line 5: file refused: no VERSION in the HEADER", 9},
        {"another VERSION", document("<HEADER><VERSION>2.0</VERSION></HEADER>\n", goodApplications, setup(params)),
         "line 3: file refused: VERSION \"2.0\" is not 1.0.0", 9},
        {"an unknown APPLICATION",
         document(goodHeader,
                  "<SUPPORTED_APPLICATIONS>\n<APPLICATION><IMPLEMENT_NAME>OTHER</IMPLEMENT_NAME>"
                  "<SYSTEM_DESCRIPTION>KESTROM</SYSTEM_DESCRIPTION></APPLICATION>\n</SUPPORTED_APPLICATIONS>\n",
                  setup(params)),
         "line 6: file refused: no APPLICATION with IMPLEMENT_NAME KESTROM_SPRAYER and SYSTEM_DESCRIPTION KESTROM", 9},
        {"no SETUP_VERSION", document(goodHeader, goodApplications, "<SETUP>\n" + params + "</SETUP>\n"),
         "line 6: file refused: PARAM before an accepted SETUP_VERSION", 9},
        {"a PARAM before the HEADER", document(setup(params), goodHeader, goodApplications),
         "line 4: file refused: PARAM before the HEADER", 9},
        {"a value closed by another element's end tag",
         document(goodHeader, goodApplications, setup(param("1", "5") + "<PARAM><ID>2</ID><DATA>8</ID></PARAM>\n")),
         "line 7: file refused: a value's end tag does not close its element", 5},
        {"an end tag of an element not open",
         document(goodHeader, goodApplications, setup(param("1", "5") + "<PARAM><ID>2</ID></DATA></PARAM>\n")),
         "line 7: file refused: an end tag that does not close the open element", 5},
        {"a file that stops short", whole.substr(0, whole.find("<PARAM><ID>2")),
         "line 7: file refused: it ends before its closing </FILE>", 5},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        REQUIRE(datastoreSetFromUint32(32, 4) == 0);
        defineSmallTable();
        const auto read = readWithLog(root, c.text);
        CHECK(read.first == 0);
        // Values taken before the failure stay in the datastore, while entry 2 still ends at its
        // default 500.
        CHECK(datastoreGetAsInt32(32) == c.sections);
        CHECK(datastoreGetAsInt32(69) == 500);
        CHECK(read.second.find(c.logged) != std::string::npos);
        CHECK(countOf(read.second, "refused") == 1);
    }

    SUBCASE("too large to be read")
    {
        defineSmallTable();
        // One byte over CFG_MAX_FILE_SIZE is refused before any parsing, and the log gives both
        // sizes.
        const auto read = readWithLog(root, std::string(CFG_MAX_FILE_SIZE + 1, ' '));
        CHECK(read.first == 0);
        CHECK(read.second.find("file refused: 102401 bytes, more than 102400") != std::string::npos);
    }
}

TEST_CASE("every entry of the console's table takes only what the start-up validation keeps; a refused value leaves "
          "the item as it was")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    size_t checked = 0;
    for (const ItemEntry& e : consoleItems) {
        // Only items whose start-up default is DS_DEFAULT_VALIDATED have limits to try; the other
        // entries are skipped.
        const DsItemDefault& kept = dsItemDefaults[e.item];
        if (kept.kind != DS_DEFAULT_VALIDATED)
            continue;
        ++checked;
        const std::string range = std::to_string(kept.validMin) + ".." + std::to_string(kept.validMax);
        struct Value {
            int64_t value;
            bool taken;
            uint32_t held;  // the item's value before the read
        };
        // Each value is tried once with the item holding the opposite bound, so a taken value
        // always shows as a change. The bounds themselves must be taken, and one step beyond
        // either bound must be refused and leave the held value.
        const Value values[] = {
            {int64_t{kept.validMin}, true, kept.validMax},
            {int64_t{kept.validMax}, true, kept.validMin},
            {int64_t{kept.validMin} - 1, false, kept.validMax},
            {int64_t{kept.validMax} + 1, false, kept.validMin},
        };
        for (const Value& v : values) {
            // A bound at the edge of int32 has no neighbour that fits, so that trial is skipped.
            if (v.value < INT32_MIN || v.value > INT32_MAX)
                continue;
            const std::string text = std::to_string(v.value);
            CAPTURE(e.index);
            CAPTURE(text);
            REQUIRE(datastoreSetFromUint32(e.item, v.held) == 0);
            defineConsoleTable();
            const std::string path = root.path("/kept.xml");
            REQUIRE(writeTextFile(path,
                                  document(goodHeader, goodApplications, setup(param(std::to_string(e.index), text)))));
            StdoutCapture log(root.path("/kept.log"));
            CHECK(cfgFileRead(path.c_str(), CFG_REFUSED_KEEPS_ITEM) == 1);
            std::fflush(stdout);
            CHECK(datastoreGetAsInt32(e.item) == (v.taken ? v.value : int64_t{v.held}));
            CHECK(cfgFileIsParamRead(e.index) == (v.taken ? 1 : 0));
            const std::string refusal =
                "line 6: entry " + std::to_string(e.index) + ": value " + text + " refused: outside " + range;
            CHECK((log.text().find(refusal) != std::string::npos) == !v.taken);
        }
    }
    // Every entry whose item the start-up validates was tried.
    CHECK(checked == 33);
}

TEST_CASE("a refused value takes the entry's default, as an entry the file leaves out, or leaves the item as it was")
{
    TestRoot root;
    Store store;
    CDebug::getInstance().shutdown();
    struct Case {
        const char* name;
        std::string params;  // of the small table: tank content (scale 10), sections, spacing
        CfgRefusedValue refused;
        int32_t sections;  // entry 1, held 4, default 9
        int32_t spacing;   // entry 2, held 300, default 500
        int32_t given;     // entry 1's value for the core: the one taken, else the default
    };
    const std::string refusedSections = param("1", "100");
    // Under CFG_REFUSED_TAKES_DEFAULT a refused 100 puts item 32 at its default 9. Under
    // CFG_REFUSED_KEEPS_ITEM it leaves the held 4. In both modes cfgFileGetParamValue reports the
    // taken value, or the default 9 when none was taken. Entry 2 is never in the file, so item 69
    // always ends at 500.
    const Case cases[] = {
        {"beyond the limits, at a first start", refusedSections, CFG_REFUSED_TAKES_DEFAULT, 9, 500, 9},
        {"beyond the limits, at an import", refusedSections, CFG_REFUSED_KEEPS_ITEM, 4, 500, 9},
        {"no number, at an import", param("1", "many"), CFG_REFUSED_KEEPS_ITEM, 4, 500, 9},
        {"no DATA, at an import", "<PARAM><ID>1</ID></PARAM>\n", CFG_REFUSED_KEEPS_ITEM, 4, 500, 9},
        {"two DATAs, at an import", "<PARAM><ID>1</ID><DATA>5</DATA><DATA>6</DATA></PARAM>\n", CFG_REFUSED_KEEPS_ITEM,
         4, 500, 9},
        {"refused, then given again", refusedSections + param("1", "12"), CFG_REFUSED_KEEPS_ITEM, 12, 500, 12},
        {"taken, then given again beyond the limits", param("1", "12") + refusedSections, CFG_REFUSED_KEEPS_ITEM, 12,
         500, 12},
        {"refused before a fault in the file", refusedSections + "<PARAM><ID>2</ID><DATA>8</ID></PARAM>\n",
         CFG_REFUSED_KEEPS_ITEM, 4, 500, 9},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        REQUIRE(datastoreSetFromUint32(32, 4) == 0);
        REQUIRE(datastoreSetFromUint32(69, 300) == 0);
        defineSmallTable();
        const std::string path = root.path("/refused.xml");
        REQUIRE(writeTextFile(path, document(goodHeader, goodApplications, setup(c.params))));
        // The result is not checked because the last case's file is refused while the others are
        // read.
        cfgFileRead(path.c_str(), c.refused);
        CHECK(datastoreGetAsInt32(32) == c.sections);
        CHECK(datastoreGetAsInt32(69) == c.spacing);
        int32_t value = 0;
        // The entry's value as handed to the core stays the default 9 even when the item keeps its
        // held 4.
        REQUIRE(cfgFileGetParamValue(1, &value) == 1);
        CHECK(value == c.given);
    }
}
