// The unit words the pages show: picked by kind, form and unit system, and
// translated in the context of the page class that asks, with that page's own
// comment, so that a translation made for one page never shows on another.
#include "gui_test.h"
#include "units.h"
#include "unitwords.h"

#include <doctest/doctest.h>

#include <QByteArray>
#include <QTranslator>

using UnitWords::Form;
using UnitWords::Kind;

namespace {

const char* const kTankSetup = "ToolsViewWidgets::ConfigOemTankSetup";
const char* const kRegulation2 = "ToolsViewWidgets::ConfigOemRegulationDetails2";
const char* const kRegulation3 = "ToolsViewWidgets::ConfigOemRegulationDetails3";

// Marks the texts of one context, with the comment they were looked up by.
class OneContext : public QTranslator {
public:
    explicit OneContext(const char* context) : mContext(context) { }
    QString translate(const char* context, const char* source, const char* comment, int) const override
    {
        if (mContext != context)
            return QString();
        return QStringLiteral("<%1|%2>").arg(QString::fromUtf8(source), QString::fromUtf8(comment));
    }
    bool isEmpty() const override { return false; }

private:
    QByteArray mContext;
};

struct SystemGuard {
    ~SystemGuard() { unitSetSystem(UNIT_SYSTEM_METRIC); }
};

}  // namespace

TEST_CASE("unit words: metric words in the metric system, imperial words in the imperial and US systems")
{
    WithGuiApplication app;
    SystemGuard guard;
    struct Case {
        uint32_t system;
        Kind kind;
        Form form;
        const char* expected;
    };
    const Case cases[] = {
        {UNIT_SYSTEM_METRIC, Kind::Volume, Form::Short, "l"},
        {UNIT_SYSTEM_METRIC, Kind::Volume, Form::Long, "liters"},
        {UNIT_SYSTEM_METRIC, Kind::Mass, Form::Long, "kilograms"},
        {UNIT_SYSTEM_IMPERIAL, Kind::Volume, Form::Short, "gal"},
        {UNIT_SYSTEM_IMPERIAL, Kind::Mass, Form::Short, "lb"},
        {UNIT_SYSTEM_US, Kind::Volume, Form::Long, "gallons"},
        {UNIT_SYSTEM_US, Kind::Mass, Form::Long, "pounds"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.system);
        CAPTURE(c.expected);
        REQUIRE(unitSetSystem(c.system) == 1);
        CHECK(UnitWords::word(kTankSetup, c.kind, c.form) == QString::fromLatin1(c.expected));
    }
}

TEST_CASE("unit words: translated in the asking page's context with that page's comment")
{
    WithGuiApplication app;
    SystemGuard guard;
    OneContext translator(kRegulation2);
    QCoreApplication::installTranslator(&translator);
    REQUIRE(unitSetSystem(UNIT_SYSTEM_METRIC) == 1);
    // The two pages write the same abbreviation with other comments.
    CHECK(UnitWords::word(kRegulation2, Kind::Flow, Form::Short) == "<l/min|abbr for liters per minute>");
    CHECK(UnitWords::word(kRegulation3, Kind::Flow, Form::Short) == "l/min");
    // A word without a comment is looked up without one.
    CHECK(UnitWords::word(kRegulation2, Kind::Flow, Form::Long) == "<liters/minute|>");
    REQUIRE(unitSetSystem(UNIT_SYSTEM_US) == 1);
    CHECK(UnitWords::word(kRegulation2, Kind::Flow, Form::Short) == "<gal/min|Abbr for gallons per minute>");
    QCoreApplication::removeTranslator(&translator);
}

TEST_CASE("unit words: nothing for a page that shows no such word, nor for an unknown page")
{
    WithGuiApplication app;
    CHECK(UnitWords::word(kRegulation2, Kind::Pressure).isEmpty());
    CHECK(UnitWords::word(kTankSetup, Kind::Flow, Form::Long).isEmpty());
    CHECK(UnitWords::word("ToolsViewWidgets::NoSuchPage", Kind::Volume).isEmpty());
}
