#include "colourschemes.h"

#include "datastore.h"
#include "dscatalogue.h"

#include <QApplication>
#include <QFile>
#include <QFont>

static void registerSchemeSheets()
{
    Q_INIT_RESOURCE(colourschemes);
}

void colourSchemesInitResources()
{
    static const bool registered = (registerSchemeSheets(), true);
    (void)registered;
}

namespace ColourSchemes {

namespace {

// Scheme n's style sheet; the file names do not say which mode uses a sheet.
const char* const kSchemeSheets[] = {
    ":/stylesheets/velmar_night.qss",   ":/stylesheets/velmar_day.qss",     ":/stylesheets/velmar_lightpurple.qss",
    ":/stylesheets/velmar_jdgreen.qss", ":/stylesheets/velmar_casered.qss", ":/stylesheets/velmar_highviz.qss",
};
// The board's font, the application's, and what stands in for it where it is missing.
const char* const kSheetFont = "Tahoma";
const char* const kSheetFontStandIn = "DejaVu Sans Condensed";

}  // namespace

int count()
{
    return int(sizeof kSchemeSheets / sizeof kSchemeSheets[0]);
}

QString sheetPath(int scheme)
{
    colourSchemesInitResources();
    if (scheme < 0 || scheme >= count())
        return QString();
    return QString::fromLatin1(kSchemeSheets[scheme]);
}

int storedScheme(bool night)
{
    return datastoreGetUint16(night ? DS_NIGHT_STYLE : DS_DAY_STYLE);
}

QString storedSheetPath()
{
    return sheetPath(storedScheme(datastoreGetBool(DS_NIGHT_MODE) != 0));
}

void installSheetFont()
{
    QFont::insertSubstitution(QString::fromLatin1(kSheetFont), QString::fromLatin1(kSheetFontStandIn));
    QFont font = QApplication::font();
    font.setFamily(QString::fromLatin1(kSheetFont));
    QApplication::setFont(font);
}

bool apply(const QString& path)
{
    QFile sheet(path);
    if (!sheet.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(sheet.readAll());
    // Qt restyles for a changed application sheet by polishing every widget
    // once for each polished widget above it as well (ten times over on the
    // console's pages). Set where no sheet was, the sheet's style replaces the
    // application's and polishes each widget once: the same widgets, styled
    // the same, at a fraction of the cost.
    if (!qApp->styleSheet().isEmpty())
        qApp->setStyleSheet(QString());
    qApp->setStyleSheet(text);
    return true;
}

}  // namespace ColourSchemes
