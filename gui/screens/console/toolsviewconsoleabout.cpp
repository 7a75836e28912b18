/*
 * Shows and saves the console's version information. Each show retranslates and rebuilds the text
 * from versionText, so the label follows the current build and hardware detection. Save writes the
 * same text plus a clock stamp to a new file on the USB stick and reports success only when
 * everything was written. VersionEntry holds a name and value whose value counts only after
 * setValues, and versionEntryText formats it.
 */
#include "toolsviewconsoleabout.h"

#include "clock.h"
#include "cpopupmessage.h"
#include "greyfellcommon.h"
#include "guigeometry.h"
#include "hwrevision.h"
#include "kestrompushbutton.h"
#include "settingpagekit.h"
#include "version.h"

#include <QDateTime>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ToolsViewWidgets {

namespace {

const char* const kProductLine = "Quorin 5520 ";
// versionText joins its three lines with this, so the saved file carries CRLF line ends.
const char* const kLineEnd = "\r\n";

}  // namespace

VersionEntry::VersionEntry(const QByteArray& name, const QByteArray& secondName) : mName(name), mSecondName(secondName)
{ }

void VersionEntry::setNames(const QByteArray& name, const QByteArray& secondName)
{
    mName = name;
    mSecondName = secondName;
}

void VersionEntry::setValues(const QByteArray& value, const QByteArray& suffix)
{
    mValue = value;
    mValueSuffix = suffix;
    // setValues is the only call that makes the entry valid; clearValues undoes it.
    mValid = true;
}

void VersionEntry::clearValues()
{
    mValid = false;
    mValue.clear();
    mValueSuffix.clear();
}

ToolsViewConsoleAbout::ToolsViewConsoleAbout(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ToolsViewConsoleAbout"));
    mKit = SettingPageKit::forPage(this, &ToolsViewConsoleAbout::buildInside);
    mKit->onShow([this] {
        retranslate();
        // The file's line ends; on the screen plain line breaks.
        mVersionLabel->setText(versionText().replace(QLatin1String(kLineEnd), QLatin1String("\n")));
        // The minimum height is the hint plus 4 px, so the column's stretches cannot squeeze the
        // version lines.
        mVersionLabel->setMinimumHeight(mVersionLabel->sizeHint().height() + 4);
    });
}

void ToolsViewConsoleAbout::buildInside()
{
    mKit->buttonBar()->setButtonsVisible(true, false, true);
    mKit->setNavigation<Navigation::HomeOrBack>(this);
    mKit->setPlace(Place::ConsoleAbout);
    mKit->retranslateWith(this, &ToolsViewConsoleAbout::retranslate);

    mVersionLabel = new QLabel(this);
    mVersionLabel->setObjectName(QStringLiteral("m_versionLabel"));
    mSaveButton = new KestromPushButton(this);
    mSaveButton->setObjectName(QStringLiteral("m_btnSave"));
    mSaveButton->setMinimumSize(GuiGeometry::settingButtonSize());
    connect(mSaveButton, &KestromPushButton::takeAction, this, &ToolsViewConsoleAbout::saveInfo);
    // Enabled exactly while a stick is present, following insertion and removal.
    mKit->addUsbButton(mSaveButton);

    auto* saveRow = new QHBoxLayout;
    saveRow->addStretch(1);
    saveRow->addWidget(mSaveButton);
    saveRow->addStretch(1);
    mKit->column()->insertStretch(1, 1);
    mKit->column()->addWidget(mVersionLabel);
    mKit->column()->addLayout(saveRow);
    mKit->column()->addStretch(10);
    retranslate();
}

QString ToolsViewConsoleAbout::versionText()
{
    const SuiteVersions& build = SuiteVersions::build();
    // A tagged build shows its version text; any other build shows the development line with no
    // number.
    const QString software = build.isTaggedBuild()
                                 ? tr("Software version: ", " ") + QString::fromStdString(build.versionText())
                                 : tr("Software development version:");
    uint32_t revision = 0;
    // When detection succeeds with revision 3, the line reads "Hardware ID: 3"; when it fails,
    // revision is not used.
    const QString hardware = hwRevisionDetect(&revision, nullptr)
                                 ? tr("Hardware ID: %1", "%1 is the ID number").arg(revision)
                                 : tr("Hardware ID: Unknown", " ");
    return QString::fromLatin1(kProductLine) + QString::fromLatin1(kLineEnd) + software +
           QString::fromLatin1(kLineEnd) + hardware;
}

QString ToolsViewConsoleAbout::versionEntryText(const VersionEntry& entry)
{
    if (!entry.valid())
        return QString();
    // An entry named Boot with value 1.2 and suffix -rc reads "Boot: v1.2-rc"; an invalid entry
    // gives an empty string.
    return tr("%1: v%2%3", "This string is used to display software version information, the 'v' stands for version")
        .arg(QString::fromLatin1(entry.name()), QString::fromLatin1(entry.value()),
             QString::fromLatin1(entry.valueSuffix()));
}

void ToolsViewConsoleAbout::retranslate()
{
    mSaveButton->setText(tr("Save", "button"));
}

void ToolsViewConsoleAbout::saveInfo()
{
    const QString path = GreyfellCommon::uniqueUsbFileName("about", ".txt");
    // The console's own clock stamps the file, as it stamps jobs and logs.
    const QString stamp = QDateTime(rtcGetQDate(), rtcGetQTime()).toString(Qt::ISODate);
    // toLatin1 turns characters Latin-1 cannot hold, as in some translated texts, into question
    // marks.
    const QByteArray content = (versionText() + QString::fromLatin1(kLineEnd) + stamp).toLatin1();
    QFile file(path);
    bool saved = file.open(QIODevice::WriteOnly);
    if (saved) {
        // Reported saved only when every byte reached the stick: a full or
        // pulled stick is a failure, not a success.
        saved = file.write(content) == content.size();
        // flush is attempted even after a short write, and the earlier result is kept.
        saved = file.flush() && saved;
        file.close();
        // Checked after close, which can itself fail while writing out buffered data.
        saved = saved && file.error() == QFileDevice::NoError;
    }
    if (saved)
        CPopupMessage::showInformationMessage(tr("Saved version information to USB drive."), 9, 3, 21, 0);
    else
        CPopupMessage::showError(tr("Failed to save version information."), 9, 3, 21, 0);
}

void ToolsViewConsoleAbout::handleButtonBarPressed(int id)
{
    // The kit carries out the HomeOrBack navigation set in buildInside.
    mKit->barPressed(id);
}

}  // namespace ToolsViewWidgets
