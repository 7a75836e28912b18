/*
 * Reads and writes an XML configuration file whose PARAM elements set numbered entries, each bound
 * either to a datastore item or to a pair of sub-parameter callbacks. cfgFileSetHeader must come
 * first: it sizes the entry table and sets the application identity a file has to name, and the
 * cfgFileDefine functions then fill the table. cfgFileRead parses the file through the XML
 * reader's path-keyed handlers, where HEADER, APPLICATION and SETUP_VERSION must pass before any
 * PARAM, each PARAM is collected and judged at its end tag, and applyValues then writes read or
 * default values into the datastore. cfgFileWrite prints the table back into one buffer and
 * replaces the file. All state lives in the single ctx.
 */
#include "cfgfile.h"

#include "cdebug.h"
#include "datastore.h"
#include "filedesc.h"
#include "filefunc.h"
#include "mempool.h"
#include "xmlreader.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t IMPLEMENT_NAME_MAX = 32;
constexpr size_t SYSTEM_DESCRIPTION_MAX = 64;
constexpr size_t SETUP_VERSION_MAX = 12;
constexpr size_t TEXT_FIELD_MAX = 32;
constexpr uint32_t WRITE_BUFFER_SIZE = 102400;
constexpr size_t LINE_BUFFER_SIZE = 256;

const char FILE_VERSION[] = "1.0.0";
const char FILE_CONTENTS[] = "VELMAR STANDARD CONFIGURATION DATA";

// One slot of the table; a slot never defined keeps defined false and is skipped on read, write
// and apply. A non-null setSubParam makes it a callback entry, otherwise its DATA, times scale,
// goes to itemId.
struct Entry {
    bool defined;
    uint32_t itemId;
    int32_t valueRead;
    int32_t defaultValue;
    int32_t scale;
    uint32_t applyMode;
    uint8_t isRead;
    bool refused;  // the file gave the entry, and its value was not taken
    CfgSetSubParam setSubParam;
    CfgGetSubParam getSubParam;
    uint32_t callbackArg;
};

// A number as written between two tags. The blanks around it are the file's
// own line breaks and indentation; leading zeros are part of the number.
struct Number {
    // TOO_LARGE is a well-formed number beyond every field's range; within() refuses it like
    // NO_NUMBER while the log still shows its text.
    enum Kind : uint8_t { VALUE, NO_NUMBER, TOO_LARGE };
    Kind kind = NO_NUMBER;
    int64_t value = 0;
    std::string text;  // as written, without the blanks around it, for log lines
};

// An ID or DATA element of a PARAM or SUB_PARAM: the first one and how many came.
struct Given {
    unsigned count = 0;
    Number number;
    std::string secondText;

    // Keeps the first number and only the text of the second, for the log line, while count tells
    // the judges about duplicates: IDs 5, 7 and 9 give count 3, number 5 and secondText "7".
    void take(const Number& n)
    {
        if (count == 0)
            number = n;
        else if (count == 1)
            secondText = n.text;
        ++count;
    }
};

struct SubParam {
    uint32_t line = 0;
    bool beforeId = false;  // came before its PARAM's ID
    Given id;
    Given data;
};

// A PARAM is judged as a whole at its end tag, its sub-parameters in the file's order.
struct Param {
    uint32_t line = 0;
    Given id;
    Given data;
    std::vector<SubParam> subs;
};

// Identity and the texts for writing come from the cfgFile setters and persist; every field from
// versionMatched down is read state, cleared by resetReadState before each parse.
struct Context {
    std::string implementName;
    std::string systemDescription;
    uint16_t minSetupVersion = 0;
    std::vector<Entry> table;
    std::string setupVersion;
    std::string changeId;
    std::string descriptionAtMmi;
    std::string changeIdRead;
    std::string descriptionRead;

    bool versionMatched;
    bool contentsMatched;
    bool implementMatched;
    bool descriptionMatched;
    bool applicationAccepted;
    bool setupVersionAccepted;
    // The last VERSION and CONTENTS texts, for the log line of a refused header.
    bool versionGiven;
    bool contentsGiven;
    std::string versionText;
    std::string contentsText;

    // Each element handler runs at the start and the end tag and flips its toggle, so true means
    // its start tag was just seen; this holds only while the reader calls it exactly twice per
    // element.
    bool headerToggle;
    bool applicationsToggle;
    bool applicationToggle;
    bool paramOpen;
    bool subParamOpen;

    Param param;
    SubParam subParam;
    // Line of the PARAM whose value each entry took; 0: none yet.
    std::vector<uint32_t> takenOnLine;

    // The text being parsed, and the line reached so far by lineAt.
    const char* text;
    uint32_t textLength;
    uint32_t countedTo;
    uint32_t countedLine;
};

// The one shared context: every function here reads and writes it, so one read or write must end
// before another begins.
Context ctx;

constexpr size_t LOGGED_TEXT_MAX = 40;

// A prefix test on the raw text: "1.0.0 extra" still matches FILE_VERSION, while a leading blank
// or a shorter text does not.
bool beginsWith(const char* first, const char* last, const std::string& expected)
{
    const size_t length = xmlTextLength(first, last);
    return length >= expected.size() && std::memcmp(first, expected.data(), expected.size()) == 0;
}

std::string firstBytes(const char* first, const char* last, size_t limit)
{
    const size_t length = xmlTextLength(first, last);
    return std::string(first, length < limit ? length : limit);
}

// XML white space: what a file's own line breaks and indentation put around a value.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// A text as written, for a log line: control bytes shown as '?', a long one cut.
std::string shown(const char* text, size_t length)
{
    // A 50-character value logs as its first 40 characters followed by "...".
    std::string result(text, length < LOGGED_TEXT_MAX ? length : LOGGED_TEXT_MAX);
    for (char& c : result)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = '?';
    if (length > LOGGED_TEXT_MAX)
        result += "...";
    return result;
}

// The text of an element without the blanks around it: first moves to its
// first character, and the length of what is left is returned.
size_t trimBlanks(const char*& first, const char* last)
{
    // A value written as newline, two blanks, 42, tab leaves first at the '4' and returns 2.
    size_t length = xmlTextLength(first, last);
    while (length > 0 && isBlank(*first)) {
        ++first;
        --length;
    }
    while (length > 0 && isBlank(first[length - 1]))
        --length;
    return length;
}

// The text of an element without the blanks around it, for a log line.
std::string shownText(const char* first, const char* last)
{
    const size_t length = trimBlanks(first, last);
    return shown(first, length);
}

// Line (from 1) of a byte of the text being parsed; offsets mostly grow, so
// counting goes on from the last offset asked for.
uint32_t lineAt(uint32_t offset)
{
    // Counting starts again from the top only for an offset earlier than the last one, so a parse
    // that moves forward costs one pass over the text; an offset past the end counts as the end.
    if (offset > ctx.textLength)
        offset = ctx.textLength;
    if (offset < ctx.countedTo) {
        ctx.countedTo = 0;
        ctx.countedLine = 1;
    }
    for (; ctx.countedTo < offset; ++ctx.countedTo)
        if (ctx.text[ctx.countedTo] == '\n')
            ++ctx.countedLine;
    return ctx.countedLine;
}

uint32_t tagLine()
{
    return lineAt(xmlReaderTagOffset());
}

void logAtLine(uint32_t line, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logAtLine(uint32_t line, const char* format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (line != 0)
        CDEBUG_LOG(CDebugLevel::WAR, "cDefault", "line %u: %s", static_cast<unsigned>(line), text);
    else
        CDEBUG_LOG(CDebugLevel::WAR, "cDefault", "%s", text);
}

// A signed decimal number with blanks around it and as many digits as written;
// anything else in the text makes it no number. Beyond any field of the file
// it is too large, whatever its length.
Number readNumber(const char* first, const char* last)
{
    // The value is clamped at 2 to the 40th while digits are read, so value * 10 never overflows
    // however many digits follow, and any clamped number is TOO_LARGE. " -12 " gives -12; "+", an
    // empty text, "1 2" and "0x1F" give no number.
    constexpr int64_t LARGEST = int64_t{1} << 40;
    const size_t length = trimBlanks(first, last);
    Number number;
    number.text = shown(first, length);
    size_t at = 0;
    const bool negative = length > 0 && first[0] == '-';
    if (length > 0 && (first[0] == '-' || first[0] == '+'))
        ++at;
    if (at == length)
        return number;
    int64_t value = 0;
    bool tooLarge = false;
    for (; at < length; ++at) {
        const char c = first[at];
        if (c < '0' || c > '9')
            return number;
        value = value * 10 + (c - '0');
        if (value > LARGEST) {
            tooLarge = true;
            value = LARGEST;
        }
    }
    number.kind = tooLarge ? Number::TOO_LARGE : Number::VALUE;
    number.value = negative ? -value : value;
    return number;
}

bool within(const Number& number, int64_t low, int64_t high)
{
    return number.kind == Number::VALUE && number.value >= low && number.value <= high;
}

// implementMatched and descriptionMatched are not needed here, as applicationAccepted is set only
// when both held in one APPLICATION.
bool headerComplete()
{
    return ctx.versionMatched && ctx.contentsMatched && ctx.applicationAccepted && ctx.setupVersionAccepted;
}

// Why a PARAM cannot be read yet: the first of the file's parts still missing.
const char* missingBeforeParams()
{
    if (!ctx.versionMatched || !ctx.contentsMatched)
        return "the HEADER";
    if (!ctx.applicationAccepted)
        return "an accepted APPLICATION";
    return "an accepted SETUP_VERSION";
}

// The store's limit words are read as the bit pattern of a float, not converted as integers.
float itemLimit(uint32_t bits)
{
    float limit;
    std::memcpy(&limit, &bits, sizeof limit);
    return limit;
}

// The values an item takes as they are and keeps: within its type, which
// would otherwise cut or wrap them, within its limits as the store checks them
// (none when both are 0; an upper limit not above the lower one bounds nothing),
// and within the range the start-up validation keeps, where the item has one:
// a value outside it would be reset to the default at the next start.
void itemRange(uint32_t itemId, int64_t& low, int64_t& high)
{
    struct TypeRange {
        uint32_t type;
        int64_t low;
        int64_t high;
    };
    static constexpr TypeRange kTypeRanges[] = {
        {DS_TYPE_BOOL, 0, 1},
        {DS_TYPE_UCHAR, 0, UINT8_MAX},
        {DS_TYPE_SINT8, INT8_MIN, INT8_MAX},
        {DS_TYPE_UINT8, 0, UINT8_MAX},
        {DS_TYPE_SINT16, INT16_MIN, INT16_MAX},
        {DS_TYPE_UINT16, 0, UINT16_MAX},
        {DS_TYPE_UINT32, 0, UINT32_MAX},
        {DS_TYPE_SINT32, INT32_MIN, INT32_MAX},
        {DS_TYPE_FLOAT32, INT32_MIN, INT32_MAX},
    };
    // Starts from the int32 range the entry's value has to fit; a type missing from the table
    // keeps it, and every later step only narrows the range, so low and high stay within int32.
    low = INT32_MIN;
    high = INT32_MAX;
    const uint32_t type = datastoreGetType(itemId);
    for (const TypeRange& range : kTypeRanges) {
        if (range.type == type) {
            low = std::max(low, range.low);
            high = std::min(high, range.high);
        }
    }
    const double lower = itemLimit(datastoreGetMin(itemId));
    const double upper = itemLimit(datastoreGetMax(itemId));
    // Limits 0.5 and 10.7 give 1..10 after ceil and floor; limits 5 and 5, or 5 and 2, raise low
    // to 5 and leave high as it was.
    if (lower != 0.0 || upper != 0.0) {
        low = std::max(low, static_cast<int64_t>(std::ceil(lower)));
        if (upper > lower)
            high = std::min(high, static_cast<int64_t>(std::floor(upper)));
    }
    // The mode's factors are judged by the sprayer's mode as stored, as the start-up does.
    const DsItemDefault kept = dsItemDefaultInMode(itemId, datastoreGetAsInt32(DS_NH3_MODE) != 0);
    // Only an item whose default is of the validated kind adds a range; others keep the one from
    // type and limits.
    if (kept.kind == DS_DEFAULT_VALIDATED) {
        low = std::max(low, int64_t{kept.validMin});
        high = std::min(high, int64_t{kept.validMax});
    }
}

// ---- element handlers: each runs at the start and at the end tag ----

int onHeader()
{
    // On the start tag the toggle turns true and nothing is checked yet. At the end tag VERSION is
    // reported before CONTENTS, so a file wrong in both logs only its VERSION, and 0 is returned
    // after that refusal line.
    ctx.headerToggle = !ctx.headerToggle;
    if (ctx.headerToggle || (ctx.versionMatched && ctx.contentsMatched))
        return 1;
    const uint32_t line = tagLine();
    if (!ctx.versionMatched && !ctx.versionGiven)
        logAtLine(line, "file refused: no VERSION in the HEADER");
    else if (!ctx.versionMatched)
        logAtLine(line, "file refused: VERSION \"%s\" is not %s", ctx.versionText.c_str(), FILE_VERSION);
    else if (!ctx.contentsGiven)
        logAtLine(line, "file refused: no CONTENTS in the HEADER");
    else
        logAtLine(line, "file refused: CONTENTS \"%s\" is not %s", ctx.contentsText.c_str(), FILE_CONTENTS);
    return 0;
}

int onApplications()
{
    ctx.applicationsToggle = !ctx.applicationsToggle;
    // Accepted when any APPLICATION inside matched; waiting for the end tag lets a later
    // APPLICATION still match.
    if (ctx.applicationsToggle || ctx.applicationAccepted)
        return 1;
    logAtLine(tagLine(), "file refused: no APPLICATION with IMPLEMENT_NAME %s and SYSTEM_DESCRIPTION %s",
              ctx.implementName.c_str(), ctx.systemDescription.c_str());
    return 0;
}

int onApplication()
{
    ctx.applicationToggle = !ctx.applicationToggle;
    if (ctx.applicationToggle)
        return 1;
    if (ctx.implementMatched && ctx.descriptionMatched) {
        ctx.applicationAccepted = true;
    } else {
        // Clears half matches so a name from one APPLICATION and a description from another never
        // combine.
        ctx.implementMatched = false;
        ctx.descriptionMatched = false;
    }
    return 1;
}

// A PARAM or SUB_PARAM before the parts that make the file this console's refuses the file.
int refuseEarlyParam(const char* element)
{
    logAtLine(tagLine(), "file refused: %s before %s", element, missingBeforeParams());
    return 0;
}

// A sub-parameter of a callback entry is refused alone; the entry's others
// still count. True when it was handed to the entry's set function.
bool judgeSubParam(uint32_t index, const SubParam& sub)
{
    // Checks run in this order, and the first failure logs and refuses only this sub-parameter:
    // placement, ID count, ID number and range, DATA count, DATA number and range.
    Entry& entry = ctx.table[index];
    const unsigned e = index;
    if (sub.beforeId) {
        logAtLine(sub.line, "entry %u: sub-parameter refused: it comes before the parameter's ID", e);
        return false;
    }
    if (sub.id.count == 0) {
        logAtLine(sub.line, "entry %u: sub-parameter refused: no ID", e);
        return false;
    }
    if (sub.id.count > 1) {
        logAtLine(sub.line, "entry %u: sub-parameter refused: two IDs, \"%s\" and \"%s\"", e,
                  sub.id.number.text.c_str(), sub.id.secondText.c_str());
        return false;
    }
    const Number& id = sub.id.number;
    if (id.kind == Number::NO_NUMBER) {
        logAtLine(sub.line, "entry %u: sub-parameter ID \"%s\" refused: no number", e, id.text.c_str());
        return false;
    }
    if (!within(id, 0, UINT16_MAX)) {
        logAtLine(sub.line, "entry %u: sub-parameter ID %s refused: outside 0..%u", e, id.text.c_str(),
                  unsigned{UINT16_MAX});
        return false;
    }
    const unsigned s = static_cast<unsigned>(id.value);
    if (sub.data.count == 0) {
        logAtLine(sub.line, "entry %u.%u: sub-parameter refused: no DATA", e, s);
        return false;
    }
    if (sub.data.count > 1) {
        logAtLine(sub.line, "entry %u.%u: sub-parameter refused: two DATAs, \"%s\" and \"%s\"", e, s,
                  sub.data.number.text.c_str(), sub.data.secondText.c_str());
        return false;
    }
    const Number& data = sub.data.number;
    if (data.kind == Number::NO_NUMBER) {
        logAtLine(sub.line, "entry %u.%u: value \"%s\" refused: no number", e, s, data.text.c_str());
        return false;
    }
    if (!within(data, INT32_MIN, INT32_MAX)) {
        logAtLine(sub.line, "entry %u.%u: value %s refused: outside %d..%d", e, s, data.text.c_str(), INT32_MIN,
                  INT32_MAX);
        return false;
    }
    // isRead takes the set function's answer every time, so the last sub-parameter handed over
    // decides it: answers 1 then 0 leave the entry unread.
    entry.isRead = entry.setSubParam(entry.callbackArg, s, static_cast<int32_t>(data.value)) != 0;
    return true;
}

void judgeItemValue(uint32_t index, const Param& param)
{
    Entry& entry = ctx.table[index];
    const unsigned e = index;
    const Number& data = param.data.number;
    if (data.kind == Number::NO_NUMBER) {
        logAtLine(param.line, "entry %u: value \"%s\" refused: no number", e, data.text.c_str());
        return;
    }
    if (!within(data, INT32_MIN, INT32_MAX)) {
        logAtLine(param.line, "entry %u: value %s refused: outside %d..%d", e, data.text.c_str(), INT32_MIN, INT32_MAX);
        return;
    }
    // DATA 25 with scale 10 is 250 for the item, and 250 is what the range check sees. Both
    // factors lie within int32, so the product fits int64; scale 0 or 1 keeps the value as
    // written.
    const int64_t value = entry.scale != 0 ? data.value * entry.scale : data.value;
    int64_t low = 0;
    int64_t high = 0;
    itemRange(entry.itemId, low, high);
    if (value < low || value > high) {
        if (entry.scale != 0 && entry.scale != 1)
            logAtLine(param.line, "entry %u: value %s refused: %lld for the item, outside %lld..%lld", e,
                      data.text.c_str(), static_cast<long long>(value), static_cast<long long>(low),
                      static_cast<long long>(high));
        else
            logAtLine(param.line, "entry %u: value %s refused: outside %lld..%lld", e, data.text.c_str(),
                      static_cast<long long>(low), static_cast<long long>(high));
        return;
    }
    if (ctx.takenOnLine[index] != 0)
        logAtLine(param.line, "entry %u: value %s replaces the one given on line %u", e, data.text.c_str(),
                  static_cast<unsigned>(ctx.takenOnLine[index]));
    // The range from itemRange lies within int32, so this cast keeps the value unchanged.
    entry.valueRead = static_cast<int32_t>(value);
    entry.isRead = 1;
    entry.refused = false;
    ctx.takenOnLine[index] = param.line;
}

// A PARAM names its entry with one ID and gives either one DATA (an item's
// entry) or sub-parameters (a callback entry); anything else is refused with
// a log line, except a DATA beside a callback entry's sub-parameters: the
// sub-parameters count and the DATA is ignored, with a log line, as a file of
// another tool may carry one. An entry given again takes the later value, with
// a log line.
void judgeParam(const Param& param)
{
    // A PARAM with one ID 3 and one DATA 25, where entry 3 is an item entry, passes every check
    // here and reaches judgeItemValue.
    if (param.id.count == 0) {
        logAtLine(param.line, "parameter refused: no ID");
        return;
    }
    if (param.id.count > 1) {
        logAtLine(param.line, "parameter refused: two IDs, \"%s\" and \"%s\"", param.id.number.text.c_str(),
                  param.id.secondText.c_str());
        return;
    }
    const Number& id = param.id.number;
    if (id.kind == Number::NO_NUMBER) {
        logAtLine(param.line, "parameter ID \"%s\" refused: no number", id.text.c_str());
        return;
    }
    // cfgFileRead refuses an empty table, so size - 1 does not wrap here; a slot never defined
    // counts as no entry.
    if (!within(id, 0, int64_t(ctx.table.size()) - 1) || !ctx.table[size_t(id.value)].defined) {
        logAtLine(param.line, "parameter ID %s refused: no such entry, the file has entries 0..%u", id.text.c_str(),
                  static_cast<unsigned>(ctx.table.size() - 1));
        return;
    }
    const uint32_t index = static_cast<uint32_t>(id.value);
    const unsigned e = index;
    Entry& entry = ctx.table[index];
    // Refused until its value is taken below; a value taken earlier in the file
    // stays when a later one is refused.
    if (ctx.takenOnLine[index] == 0)
        entry.refused = true;
    // A DATA beside sub-parameters is ignored for a callback entry but refuses the PARAM for an
    // item entry.
    if (param.data.count > 0 && !param.subs.empty()) {
        if (!entry.setSubParam) {
            logAtLine(param.line, "entry %u refused: both a DATA and sub-parameters", e);
            return;
        }
        if (param.data.count > 1)
            logAtLine(param.line, "entry %u: DATAs \"%s\" and \"%s\" ignored beside the sub-parameters", e,
                      param.data.number.text.c_str(), param.data.secondText.c_str());
        else
            logAtLine(param.line, "entry %u: DATA %s ignored beside the sub-parameters", e,
                      param.data.number.text.c_str());
    } else if (param.data.count > 1) {
        logAtLine(param.line, "entry %u refused: two DATAs, \"%s\" and \"%s\"", e, param.data.number.text.c_str(),
                  param.data.secondText.c_str());
        return;
    }
    if (entry.setSubParam) {
        if (param.subs.empty() && param.data.count > 0) {
            logAtLine(param.line, "entry %u: value %s refused: the entry takes sub-parameters, not a DATA", e,
                      param.data.number.text.c_str());
            return;
        }
        if (param.subs.empty()) {
            logAtLine(param.line, "entry %u refused: no sub-parameters", e);
            return;
        }
        bool handed = false;
        // judgeSubParam comes first in the || so every sub-parameter is judged and logged, even
        // after one was handed over.
        for (const SubParam& sub : param.subs)
            handed = judgeSubParam(index, sub) || handed;
        // The line is noted only when at least one sub-parameter reached the set function, so a
        // later PARAM logs that it replaces this one.
        if (handed)
            ctx.takenOnLine[index] = param.line;
        return;
    }
    if (!param.subs.empty()) {
        logAtLine(param.line, "entry %u refused: sub-parameters where the entry takes a DATA", e);
        return;
    }
    if (param.data.count == 0) {
        logAtLine(param.line, "entry %u refused: no DATA", e);
        return;
    }
    judgeItemValue(index, param);
}

int onParam()
{
    // Checked at both tags: a PARAM before the header parts are accepted refuses the whole file.
    if (!headerComplete())
        return refuseEarlyParam("PARAM");
    ctx.paramOpen = !ctx.paramOpen;
    if (ctx.paramOpen) {
        // A fresh Param at each start tag keeps nothing of the previous PARAM; its line is that of
        // the start tag.
        ctx.param = Param{};
        ctx.param.line = tagLine();
        return 1;
    }
    judgeParam(ctx.param);
    ctx.param = Param{};
    return 1;
}

int onSubParam()
{
    if (!headerComplete())
        return refuseEarlyParam("SUB_PARAM");
    ctx.subParamOpen = !ctx.subParamOpen;
    if (ctx.subParamOpen) {
        ctx.subParam = SubParam{};
        ctx.subParam.line = tagLine();
        // A SUB_PARAM counts as before its PARAM's ID when no ID has been read yet, and
        // judgeSubParam then refuses it.
        ctx.subParam.beforeId = ctx.param.id.count == 0;
        return 1;
    }
    // Sub-parameters wait in their PARAM and are judged only when the PARAM ends.
    ctx.param.subs.push_back(ctx.subParam);
    return 1;
}

// ---- text handlers ----

int onVersion(const char* first, const char* last, const char*)
{
    // A later VERSION replaces an earlier one; only the last is judged at the HEADER's end tag.
    ctx.versionMatched = beginsWith(first, last, FILE_VERSION);
    ctx.versionGiven = true;
    ctx.versionText = shownText(first, last);
    return 1;
}

int onContents(const char* first, const char* last, const char*)
{
    ctx.contentsMatched = beginsWith(first, last, FILE_CONTENTS);
    ctx.contentsGiven = true;
    ctx.contentsText = shownText(first, last);
    return 1;
}

int onDescription(const char* first, const char* last, const char*)
{
    // The first TEXT_FIELD_MAX bytes as written, blanks included.
    ctx.descriptionRead = firstBytes(first, last, TEXT_FIELD_MAX);
    return 1;
}

int onImplementName(const char* first, const char* last, const char*)
{
    ctx.implementMatched = beginsWith(first, last, ctx.implementName);
    return 1;
}

int onSystemDescription(const char* first, const char* last, const char*)
{
    ctx.descriptionMatched = beginsWith(first, last, ctx.systemDescription);
    return 1;
}

int onSetupVersion(const char* first, const char* last, const char*)
{
    // The length limit also keeps the digit count at 12 or less, so number below cannot overflow
    // uint64.
    if (xmlTextLength(first, last) > SETUP_VERSION_MAX) {
        logAtLine(tagLine(), "file refused: SETUP_VERSION \"%s\" is longer than %u characters",
                  shownText(first, last).c_str(), static_cast<unsigned>(SETUP_VERSION_MAX));
        return 0;
    }
    uint64_t number = 0;
    // Only digits count and every other character is skipped: "2.10" reads as 210 and "v1.05" as
    // 105, compared then with the minimum given to cfgFileSetHeader.
    for (const char* p = first; p <= last; ++p)
        if (*p >= '0' && *p <= '9')
            number = number * 10 + uint64_t(*p - '0');
    if (number < ctx.minSetupVersion) {
        logAtLine(tagLine(), "file refused: SETUP_VERSION \"%s\" (%llu) is below %u", shownText(first, last).c_str(),
                  static_cast<unsigned long long>(number), static_cast<unsigned>(ctx.minSetupVersion));
        return 0;
    }
    ctx.setupVersionAccepted = true;
    return 1;
}

int onChangeId(const char* first, const char* last, const char*)
{
    ctx.changeIdRead = firstBytes(first, last, TEXT_FIELD_MAX);
    return 1;
}

int onParamId(const char* first, const char* last, const char*)
{
    ctx.param.id.take(readNumber(first, last));
    return 1;
}

int onParamData(const char* first, const char* last, const char*)
{
    ctx.param.data.take(readNumber(first, last));
    return 1;
}

int onSubParamId(const char* first, const char* last, const char*)
{
    ctx.subParam.id.take(readNumber(first, last));
    return 1;
}

int onSubParamData(const char* first, const char* last, const char*)
{
    ctx.subParam.data.take(readNumber(first, last));
    return 1;
}

// Handlers are keyed by the element's full path from FILE; the element handlers ask for both start
// and end calls, which their toggles count on.
const XmlElementHandler elementHandlers[] = {
    {"<FILE><HEADER>", onHeader, XML_AT_START | XML_AT_END},
    {"<FILE><SUPPORTED_APPLICATIONS>", onApplications, XML_AT_START | XML_AT_END},
    {"<FILE><SUPPORTED_APPLICATIONS><APPLICATION>", onApplication, XML_AT_START | XML_AT_END},
    {"<FILE><SETUP><PARAM>", onParam, XML_AT_START | XML_AT_END},
    {"<FILE><SETUP><PARAM><SUB_PARAM>", onSubParam, XML_AT_START | XML_AT_END},
};

const XmlTextHandler textHandlers[] = {
    {"<FILE><HEADER><VERSION>", onVersion},
    {"<FILE><HEADER><CONTENTS>", onContents},
    {"<FILE><HEADER><DESCRIPTION_AT_MMI>", onDescription},
    {"<FILE><SUPPORTED_APPLICATIONS><APPLICATION><IMPLEMENT_NAME>", onImplementName},
    {"<FILE><SUPPORTED_APPLICATIONS><APPLICATION><SYSTEM_DESCRIPTION>", onSystemDescription},
    {"<FILE><SETUP><INFO><SETUP_VERSION>", onSetupVersion},
    {"<FILE><SETUP><INFO><CHANGE_ID>", onChangeId},
    {"<FILE><SETUP><PARAM><ID>", onParamId},
    {"<FILE><SETUP><PARAM><DATA>", onParamData},
    {"<FILE><SETUP><PARAM><SUB_PARAM><ID>", onSubParamId},
    {"<FILE><SETUP><PARAM><SUB_PARAM><DATA>", onSubParamData},
};

// Clears everything a previous read left, except the entry definitions and defaults, and points
// lineAt at the new text; it has to run before every parse.
void resetReadState(const char* text, uint32_t length)
{
    for (Entry& entry : ctx.table) {
        entry.isRead = 0;
        entry.refused = false;
    }
    ctx.takenOnLine.assign(ctx.table.size(), 0);
    ctx.versionMatched = ctx.contentsMatched = false;
    ctx.implementMatched = ctx.descriptionMatched = false;
    ctx.applicationAccepted = ctx.setupVersionAccepted = false;
    ctx.versionGiven = ctx.contentsGiven = false;
    ctx.versionText.clear();
    ctx.contentsText.clear();
    ctx.headerToggle = ctx.applicationsToggle = ctx.applicationToggle = false;
    ctx.paramOpen = ctx.subParamOpen = false;
    ctx.param = Param{};
    ctx.subParam = SubParam{};
    ctx.text = text;
    ctx.textLength = length;
    ctx.countedTo = 0;
    ctx.countedLine = 1;
}

// Why the XML reader stopped short of a whole document; its handlers say their own.
void logParseFailure(int result, uint32_t length)
{
    // XML_ABORTED stays silent, as the handler that returned 0 has already logged its reason.
    switch (result) {
    case XML_COMPLETE:
    case XML_ABORTED:
        return;
    case XML_INCOMPLETE:
        // The end of the text gives the file's last line number.
        logAtLine(lineAt(length), "file refused: it ends before its closing </FILE>");
        return;
    case XML_TEXT_END_MISMATCH:
        logAtLine(tagLine(), "file refused: a value's end tag does not close its element");
        return;
    case XML_CHILD_IN_TEXT:
        logAtLine(tagLine(), "file refused: an element inside a value");
        return;
    case XML_END_WITHOUT_OPEN:
        logAtLine(tagLine(), "file refused: an end tag where no element is open");
        return;
    case XML_END_MISMATCH:
        logAtLine(tagLine(), "file refused: an end tag that does not close the open element");
        return;
    default:
        logAtLine(tagLine(), "file refused: malformed XML (reader result %d)", result);
        return;
    }
}

// Reads the whole file into a block of pool 1 and parses it in place. A file
// that cannot be opened says nothing here: the caller tells a missing file.
bool parseFile(const char* path)
{
    const int fd = fileOpenRead(path);
    if (fd < 0)
        return false;
    uint32_t size = 0;
    bool parsed = false;
    if (!fileSize(fd, &size)) {
        logAtLine(0, "file refused: its size cannot be read");
    } else if (size > CFG_MAX_FILE_SIZE) {
        logAtLine(0, "file refused: %u bytes, more than %u", static_cast<unsigned>(size),
                  static_cast<unsigned>(CFG_MAX_FILE_SIZE));
    } else {
        // At least one byte is allocated so an empty file still gets a block.
        const MemHandle block = memAlloc(size > 0 ? size : 1);
        char* data = static_cast<char*>(memHandleToPtr(block));
        if (data && fileRead(fd, data, size)) {
            resetReadState(data, size);
            xmlReaderRestart();
            xmlReaderSetElementHandlers(elementHandlers, sizeof elementHandlers / sizeof elementHandlers[0]);
            xmlReaderSetTextHandlers(textHandlers, sizeof textHandlers / sizeof textHandlers[0]);
            const int result = xmlReaderParse(data, size);
            logParseFailure(result, size);
            parsed = result == XML_COMPLETE;
            // The block is freed just below, so lineAt is left with no text; with length 0 it
            // never reads from it.
            ctx.text = nullptr;
            ctx.textLength = 0;
        } else {
            logAtLine(0, "file refused: it cannot be read");
        }
        if (block)
            memFree(block);
    }
    fileClose(fd);
    return parsed;
}

// Runs after every read, accepted or not: an entry with a value read gets it, any other its
// default. With CFG_REFUSED_KEEPS_ITEM an entry refused and not read is skipped, so its item keeps
// what it holds. applyMode decides whether the write happens always or only on the store's first
// run.
void applyValues(CfgRefusedValue refusedValue)
{
    const bool firstRun = datastoreIsFirstRun() != 0;
    for (const Entry& entry : ctx.table) {
        if (!entry.defined || (entry.refused && !entry.isRead && refusedValue == CFG_REFUSED_KEEPS_ITEM))
            continue;
        if (entry.applyMode == CFG_APPLY_ALWAYS || (entry.applyMode == CFG_APPLY_FIRST_RUN && firstRun)) {
            const int32_t value = entry.isRead ? entry.valueRead : entry.defaultValue;
            // The int32 value is handed over as its unsigned bit pattern.
            datastoreSetFromUint32(entry.itemId, static_cast<uint32_t>(value));
        }
    }
}

// The export text, built in one buffer of pool 1; stops for good once full.
class TextBuffer {
public:
    // calloc zeroes the buffer, and line() never fills its last byte, so the text stays
    // zero-terminated.
    TextBuffer() : mHandle(memCalloc(1, WRITE_BUFFER_SIZE)) { }
    ~TextBuffer()
    {
        if (mHandle)
            memFree(mHandle);
    }
    TextBuffer(const TextBuffer&) = delete;
    TextBuffer& operator=(const TextBuffer&) = delete;

    bool valid() const { return mHandle != 0; }
    bool overflowed() const { return mOverflowed; }
    const char* data() const { return static_cast<const char*>(memHandleToPtr(mHandle)); }
    uint32_t length() const { return mLength; }

    void line(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        if (mOverflowed)
            return;
        char text[LINE_BUFFER_SIZE];
        va_list args;
        va_start(args, format);
        // Two bytes are kept back for the line end; a line of 254 characters or more comes back
        // cut and marks the buffer overflowed instead of writing part of it.
        const int written = std::vsnprintf(text, sizeof text - 2, format, args);
        va_end(args);
        if (written < 0 || size_t(written) >= sizeof text - 2) {
            mOverflowed = true;
            return;
        }
        // Each line ends with LF then CR.
        std::memcpy(text + written, "\n\r", 2);
        const uint32_t length = uint32_t(written) + 2;
        // Using >= keeps the final byte zero; once overflowed, every later line is dropped and the
        // caller gives up.
        if (mLength + length >= WRITE_BUFFER_SIZE) {
            mOverflowed = true;
            return;
        }
        std::memcpy(static_cast<char*>(memHandleToPtr(mHandle)) + mLength, text, length);
        mLength += length;
    }

private:
    MemHandle mHandle;
    uint32_t mLength = 0;
    bool mOverflowed = false;
};

void writeEntry(TextBuffer& text, uint32_t index, const Entry& entry)
{
    text.line("<PARAM>");
    text.line("<ID>%u</ID>", index);
    if (entry.getSubParam) {
        int32_t value = 0;
        // Sub-parameter numbers run from 0 upward until the get function answers 0.
        for (uint32_t sub = 0; entry.getSubParam(entry.callbackArg, sub, &value); ++sub) {
            text.line("<SUB_PARAM>");
            text.line("<ID>%u</ID>", sub);
            text.line("<DATA>%d</DATA>", value);
            text.line("</SUB_PARAM>");
        }
    } else {
        int32_t value = datastoreGetAsInt32(entry.itemId);
        // The stored value is divided back by scale: 250 with scale 10 writes 25, and 255 also
        // writes 25 as division truncates. INT32_MIN / -1 does not fit int32, so that one value is
        // written unscaled.
        if (entry.scale != 0 && !(value == INT32_MIN && entry.scale == -1))
            value /= entry.scale;
        text.line("<DATA>%d</DATA>", value);
    }
    text.line("</PARAM>");
}

uint32_t copyText(const std::string& text, char* destination, size_t size)
{
    if (!destination || size == 0)
        return 1;
    // A 10-character text into 8 bytes copies 7 characters and the terminator. The answer is 1
    // even when nothing could be written.
    const size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(destination, text.data(), length);
    destination[length] = '\0';
    return 1;
}

Entry* entryAt(uint32_t index)
{
    return index < ctx.table.size() ? &ctx.table[index] : nullptr;
}

}  // namespace

uint32_t cfgFileSetHeader(const char* implementName, const char* systemDescription, uint16_t minSetupVersion,
                          uint16_t entryCount)
{
    // Clearing first means a refused call leaves no table, and cfgFileRead and cfgFileWrite answer
    // 0 until a call succeeds.
    ctx.table.clear();
    if (!implementName || !systemDescription || std::strlen(implementName) > IMPLEMENT_NAME_MAX ||
        std::strlen(systemDescription) > SYSTEM_DESCRIPTION_MAX || entryCount == 0)
        return 0;
    ctx.implementName = implementName;
    ctx.systemDescription = systemDescription;
    ctx.minSetupVersion = minSetupVersion;
    // SETUP_VERSION and CHANGE_ID for writing start as FILE_VERSION until their setters change
    // them.
    ctx.setupVersion = FILE_VERSION;
    ctx.changeId = FILE_VERSION;
    ctx.descriptionAtMmi = "CFGFILE";
    ctx.table.assign(entryCount, Entry{});
    return 1;
}

uint32_t cfgFileDefineItemParam(uint32_t index, uint32_t itemId, int32_t defaultValue, int32_t scale,
                                uint32_t applyMode)
{
    // The index has to be below entryCount; defining the same index again replaces the earlier
    // definition completely.
    Entry* entry = entryAt(index);
    if (!entry)
        return 0;
    *entry = Entry{};
    entry->defined = true;
    entry->itemId = itemId;
    entry->defaultValue = defaultValue;
    entry->scale = scale;
    entry->applyMode = applyMode;
    return 1;
}

uint32_t cfgFileDefineCallbackParam(uint32_t index, CfgSetSubParam set, CfgGetSubParam get, uint32_t argument)
{
    Entry* entry = entryAt(index);
    if (!entry)
        return 0;
    *entry = Entry{};
    entry->defined = true;
    entry->setSubParam = set;
    entry->getSubParam = get;
    entry->callbackArg = argument;
    return 1;
}

uint32_t cfgFileRead(const char* path, CfgRefusedValue refusedValue)
{
    if (ctx.table.empty())
        return 0;
    // applyValues runs even when path is null or the file is refused, so entries are applied under
    // its rules in every case.
    const bool accepted = path && parseFile(path);
    applyValues(refusedValue);
    return accepted ? 1 : 0;
}

uint32_t cfgFileWrite(const char* path)
{
    if (ctx.table.empty() || !path)
        return 0;
    TextBuffer text;
    if (!text.valid())
        return 0;
    text.line("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
    text.line("<FILE>");
    text.line("<HEADER>");
    text.line("<VERSION>%s</VERSION>", FILE_VERSION);
    text.line("<CONTENTS>%s</CONTENTS>", FILE_CONTENTS);
    text.line("<DESCRIPTION_AT_MMI>%s</DESCRIPTION_AT_MMI>", ctx.descriptionAtMmi.c_str());
    text.line("</HEADER>");
    text.line("<SUPPORTED_APPLICATIONS>");
    text.line("<APPLICATION>");
    text.line("<IMPLEMENT_NAME>%s</IMPLEMENT_NAME>", ctx.implementName.c_str());
    text.line("<SYSTEM_DESCRIPTION>%s</SYSTEM_DESCRIPTION>", ctx.systemDescription.c_str());
    text.line("</APPLICATION>");
    text.line("</SUPPORTED_APPLICATIONS>");
    // Gives up before any entry is printed when the fixed part alone overflowed.
    if (text.overflowed())
        return 0;
    text.line("<SETUP>");
    text.line("<INFO>");
    text.line("<SETUP_VERSION>%s</SETUP_VERSION>", ctx.setupVersion.c_str());
    text.line("<CHANGE_ID>%s</CHANGE_ID>", ctx.changeId.c_str());
    text.line("</INFO>");
    for (uint32_t index = 0; index < ctx.table.size(); ++index)
        if (ctx.table[index].defined)
            writeEntry(text, index, ctx.table[index]);
    text.line("</SETUP>");
    text.line("</FILE>");
    if (text.overflowed())
        return 0;
    // Only a text that fit whole reaches the file; after an overflow this function answers 0
    // without touching it.
    return fileReplace(path, text.data(), text.length()) ? 1 : 0;
}

uint32_t cfgFileGetParamValue(uint32_t index, int32_t* value)
{
    const Entry* entry = entryAt(index);
    if (!entry || !value)
        return 0;
    *value = entry->isRead ? entry->valueRead : entry->defaultValue;
    return 1;
}

uint32_t cfgFileGetParamDefault(uint32_t index, int32_t* value)
{
    const Entry* entry = entryAt(index);
    if (!entry || !value)
        return 0;
    *value = entry->defaultValue;
    return 1;
}

uint32_t cfgFileIsParamRead(uint32_t index)
{
    const Entry* entry = entryAt(index);
    // For a callback entry this is the set function's last answer; for an item entry 1 once a
    // value was taken.
    return entry ? entry->isRead : 0;
}

uint32_t cfgFileGetDescription(char* destination, size_t size)
{
    return copyText(ctx.descriptionRead, destination, size);
}

uint32_t cfgFileGetChangeId(char* destination, size_t size)
{
    return copyText(ctx.changeIdRead, destination, size);
}

uint32_t cfgFileSetSetupVersion(const char* text)
{
    if (!text || std::strlen(text) > SETUP_VERSION_MAX)
        return 0;
    ctx.setupVersion = text;
    return 1;
}

uint32_t cfgFileSetChangeId(const char* text)
{
    if (!text || std::strlen(text) > TEXT_FIELD_MAX)
        return 0;
    ctx.changeId = text;
    return 1;
}

uint32_t cfgFileSetDescription(const char* text)
{
    if (!text || std::strlen(text) > TEXT_FIELD_MAX)
        return 0;
    ctx.descriptionAtMmi = text;
    return 1;
}
