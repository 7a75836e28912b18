// The tip preset set-up page over the real datastore, presets and nozzle data.
#include "configmachineimplparamnozsetup.h"
#include "eventids.h"
#include "face_check.h"
#include "guigeometry.h"
#include "nozimage.h"
#include "nozzle_fixture.h"
#include "screen_check.h"
#include "settingpage_drive.h"

#include <QFile>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>

#include <string>

using ToolsViewWidgets::ConfigMachineImplParamNozSetup;

namespace {

enum { PresetRow = 0, SeriesRow = 1, CapacityRow = 2, FactoryRow = 3 };

// Shows the page through the generic setting-page driver, then drains the debug trace. A later
// takeDebugText in a test then holds only the calls made after the page was built.
ConfigMachineImplParamNozSetup* showPage(NozzleFixture& f)
{
    auto* page = showSettingPage<ConfigMachineImplParamNozSetup>(f);
    takeDebugText();
    return page;
}

// The text label on a grid button (name above the picture).
QLabel* nameLabel(KestromPushButton* option)
{
    // Returns the first child label with non-empty text. The picture label carries no text, so
    // text alone tells the two labels apart. Returns null when no label has text.
    for (QLabel* label : option->findChildren<QLabel*>())
        if (!label->text().isEmpty())
            return label;
    return nullptr;
}

// Counterpart of nameLabel: returns the first child label whose text is empty, taken to be the one
// holding the picture. Returns null when every label has text.
QLabel* imageLabel(KestromPushButton* option)
{
    for (QLabel* label : option->findChildren<QLabel*>())
        if (label->text().isEmpty())
            return label;
    return nullptr;
}

// The capacity codes of a series, in catalogue order.
std::vector<int> seriesCodes(uint32_t series)
{
    // Builds the option ids a capacity grid is expected to hold: for each index j below
    // nozinfoSizeCount(series), the code nozinfoSizeCode gives. Each code is cast to int so the
    // vector compares directly with gridOptionIds.
    std::vector<int> codes;
    for (uint32_t j = 0; j < nozinfoSizeCount(series); ++j)
        codes.push_back(static_cast<int>(nozinfoSizeCode(series, j)));
    return codes;
}

QByteArray customFile()
{
    // Gives an empty array when the file cannot be opened. Comparing these bytes before and after
    // lets a test prove the file was not rewritten at all.
    QFile file(QString::fromStdString(nozinfoCustomFilePath()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList customKeys()
{
    // Reads the custom file as INI and lists the keys of the noz_custom group. An empty list means
    // no custom tip value is left.
    QSettings settings(QString::fromStdString(nozinfoCustomFilePath()), QSettings::IniFormat);
    settings.beginGroup("noz_custom");
    return settings.allKeys();
}

}  // namespace

TEST_CASE("tip preset page: rows, pictures and screenshot")
{
    NozzleFixture f;
    auto* page = showPage(f);
    // The pathway ends in "(1)"; the tip reference data page tested in test_nozsetup2 ends in
    // "(2)".
    CHECK(pathwayText(page) == "...Implement Parameters->Tip Preset Setup (1)");
    // The preset button shows the preset index plus one, so the default preset, index 0, reads
    // "1".
    CHECK(button(page, "m_btnNozzlePresetValue")->text() == "1");
    // Line breaks in the series text become spaces, so the check does not depend on where the
    // button wraps the name.
    CHECK(button(page, "m_btnNozzleType")->text().replace('\n', ' ') == "Extended Range Flat Fan");
    CHECK(button(page, "m_btnNozzleSizeSelection")->text() == "01(Orange)");
    CHECK(button(page, "m_btnRestore")->text() == "Restore");
    CHECK(labelButton(page, FactoryRow)->text() == "Factory Settings");
    CHECK(showsIcon(labelButton(page, PresetRow), ":/images/msg_information.svg"));
    // The series and capacity rows show the active tip.
    const QImage tip = QIcon(NozImage::NozzleImage::instance()->getNozzleImage(3, 0, GuiGeometry::iconSize50()))
                           .pixmap(GuiGeometry::iconSize50())
                           .toImage();
    // Both rows are compared with the series 3, size 0 tip picture as images drawn at the same 50
    // size, so the check is on what is shown, not on which icon object holds it.
    CHECK(labelButton(page, SeriesRow)->icon().pixmap(GuiGeometry::iconSize50()).toImage() == tip);
    CHECK(labelButton(page, CapacityRow)->icon().pixmap(GuiGeometry::iconSize50()).toImage() == tip);
    // Button bar ids 0, 1 and 2 must all be visible on this page.
    for (int id : {0, 1, 2})
        CHECK(buttonBarButton(page, id)->isVisible());
    CHECK_SCREEN(f.screen(), "nozsetup_page");
}

TEST_CASE("tip preset page: choosing a preset makes it active at once")
{
    NozzleFixture f;
    // Preset 1 gets series 0 size 2 and preset 3 gets series 4 size 1. The case table below shows
    // these as "Twin Fluid" and "Low Pressure Flat Fan", both with capacity "02(Yellow)".
    NozzleFixture::setPreset(1, 0, 2);
    NozzleFixture::setPreset(3, 4, 1);
    auto* page = showPage(f);

    ButtonGridWidget* grid = openGrid(button(page, "m_btnNozzlePresetValue"));
    // The grid holds the five presets, ids 0 to 4. The active preset 0 carries the highlighted
    // border.
    CHECK(gridOptionIds(grid) == std::vector<int>{0, 1, 2, 3, 4});
    CHECK(gridOption(grid, 0)->property("hasHighlightedBorder").toBool());
    // Option names pair a short series name with the capacity. For example, preset 3 (series 4,
    // size 1) reads "LPFF-02".
    CHECK(nameLabel(gridOption(grid, 3))->text() == "LPFF-02");
    CHECK(nameLabel(gridOption(grid, 1))->text() == "TF-02");
    CHECK_SCREEN(f.screen(), "nozsetup_preset_grid");
    // Choosing option 3 here is the first case of the loop below, which is why the loop does not
    // choose preset 3 a second time.
    chooseGridOption(grid, 3);

    struct Case {
        int preset;
        uint32_t runFlag;
        const char* series;
        const char* capacity;
    };
    // Preset 3 was chosen in the grid above; the others are chosen the same way.
    for (const Case& c : {Case{3, 0, "Low Pressure Flat Fan", "02(Yellow)"}, Case{1, 1, "Twin Fluid", "02(Yellow)"},
                          Case{2, 0, "Extended Range Flat Fan", "02(Yellow)"}}) {
        CAPTURE(c.preset);
        if (c.preset != 3) {
            chooseOption(button(page, "m_btnNozzlePresetValue"), c.preset);
        }
        // Each choice makes exactly two process calls, in this order: select the preset, then make
        // it the preset being edited. Both carry the preset index.
        CHECK(takeProcessCalls() == std::vector<PostedEvent>{{EV_SELECT_NOZZLE_PRESET, uint32_t(c.preset)},
                                                             {EV_SET_EDIT_PRESET, uint32_t(c.preset)}});
        // The current preset and the selection item both take the index at once, without waiting
        // for a refresh.
        CHECK(datastoreGetUint16(DS_CURRENT_TIP_PRESET) == c.preset);
        CHECK(datastoreGetUint16(DS_TIP_PRESET_SELECTION) == c.preset);
        // Among these cases the run flag item reads 1 only for preset 1, the Twin Fluid tip.
        CHECK(datastoreGetBool(DS_RUN_FLAG_228) == c.runFlag);
        CHECK(button(page, "m_btnNozzlePresetValue")->text() == QString::number(c.preset + 1));
        CHECK(button(page, "m_btnNozzleType")->text().replace('\n', ' ') == c.series);
        // The capacity row follows on the next refresh.
        f.tick100ms();
        CHECK(button(page, "m_btnNozzleSizeSelection")->text() == c.capacity);
    }
}

TEST_CASE("tip preset page: opening the preset grid redraws only the presets whose tip changed")
{
    NozzleFixture f;
    auto* page = showPage(f);
    ButtonGridWidget* grid = openGrid(button(page, "m_btnNozzlePresetValue"));
    // Records each option's picture by its pixmap cache key. A newly made pixmap gets a new key,
    // so an equal key later means that option's picture was not drawn again.
    std::vector<qint64> pictures;
    for (int id = 0; id < 5; ++id)
        pictures.push_back(imageLabel(gridOption(grid, id))->pixmap(Qt::ReturnByValue).cacheKey());
    // Choosing the active preset closes the grid. The process calls this makes are drained so they
    // do not reach later checks.
    chooseGridOption(grid, 0);
    takeProcessCalls();

    // Preset 2's tip changes to series 6 size 3 while the grid is closed. Only that option's
    // picture should be redrawn when the grid reopens.
    NozzleFixture::setPreset(2, 6, 3);
    tapButton(button(page, "m_btnNozzlePresetValue"));
    for (int id = 0; id < 5; ++id) {
        CAPTURE(id);
        // The check is true when option 2 has a new key and options 0, 1, 3 and 4 keep their
        // recorded keys.
        CHECK((imageLabel(gridOption(grid, id))->pixmap(Qt::ReturnByValue).cacheKey() == pictures[id]) == (id != 2));
    }
    // The name of the changed option follows the new tip too.
    CHECK(nameLabel(gridOption(grid, 2))->text() == "AIFF-04");
    chooseGridOption(grid, 0);
}

TEST_CASE("tip preset page: the series grid and a change of series")
{
    NozzleFixture f;
    // Preset 0 is series 3 size 4. That is the tip checked below when the series in use is chosen
    // again.
    NozzleFixture::setPreset(0, 3, 4);
    auto* page = showPage(f);
    // Shown, the page has made none of its grids' options: the capacity grid
    // makes the sizes of the series in use when it is asked for them.
    const auto seriesOptions = [page] {
        // Counts widgets under the page named m_series followed by a digit, meaning the series
        // grid's option buttons once they exist.
        return page->findChildren<QWidget*>(QRegularExpression("^m_series\\d")).size();
    };
    // Straight after showing, the page has no series option buttons yet.
    CHECK(seriesOptions() == 0);
    CHECK(page->findChildren<QWidget*>(QRegularExpression("^m_preset\\d")).isEmpty());
    auto* capacityGrid = page->findChild<ButtonGridWidget*>("m_capacityGrid");
    // The capacity grid knows its ids (series 3's codes) without having made any buttons. The
    // bound of 40 keeps the number of buttons the shown page holds small.
    CHECK(capacityGrid->findChildren<KestromPushButton*>().isEmpty());
    CHECK(gridOptionIds(capacityGrid) == seriesCodes(3));
    CHECK(page->findChildren<KestromPushButton*>().size() < 40);

    ButtonGridWidget* grid = openGrid(button(page, "m_btnNozzleType"));
    const auto& order = ConfigMachineImplParamNozSetup::seriesOrder();
    // Opening the series grid makes one option per entry of seriesOrder, in that order. The last
    // entry is id 18, the user tip.
    CHECK(seriesOptions() == static_cast<int>(order.size()));
    CHECK(gridOptionIds(grid) == std::vector<int>(order.begin(), order.end()));
    CHECK(gridOptionIds(grid).back() == 18);
    CHECK(nameLabel(gridOption(grid, 18))->text() == "User Tip");
    CHECK(nameLabel(gridOption(grid, 3))->text() == "Extended Range Flat Fan");
    CHECK(gridOption(grid, 3)->property("hasHighlightedBorder").toBool());
    // The series grid spans more than one page. Showing an option by id turns the grid to the page
    // that holds it.
    CHECK(grid->pageCount() > 1);
    CHECK_SCREEN(f.screen(), "nozsetup_series_grid_page1");
    showGridOption(grid, gridOptionIds(grid).at(grid->pageButtons(1).size() - 1));
    CHECK(grid->currentPage() == 2);
    CHECK_SCREEN(f.screen(), "nozsetup_series_grid_page2");
    showGridOption(grid, 18);
    CHECK_SCREEN(f.screen(), "nozsetup_series_grid_last");

    // The series in use: nothing is called.
    chooseGridOption(grid, 3);
    CHECK(takeDebugText().empty());
    CHECK(nozpresetGetNozzleSizeIx(0) == 4);

    // Another series: its first size, and the capacity grid holds its sizes.
    chooseOption(button(page, "m_btnNozzleType"), 4);
    // The trace must show the series set before size index 0 is set. The text after "Changed=" is
    // not checked.
    const std::string trace = takeDebugText();
    const size_t type = trace.find("nozpresetSetNozzleType( 0 4 ), Changed=");
    const size_t size = trace.find("nozpresetSetNozzleSizeIx( 0 0 ), Changed=");
    CHECK(type != std::string::npos);
    CHECK(size != std::string::npos);
    CHECK(type < size);
    CHECK(nozpresetGetNozzleType(0) == 4);
    CHECK(nozpresetGetNozzleSizeIx(0) == 0);
    CHECK(button(page, "m_btnNozzleType")->text() == "Low Pressure Flat Fan");
    // After a refresh tick the capacity row shows series 4's first size.
    f.tick100ms();
    CHECK(button(page, "m_btnNozzleSizeSelection")->text() == "015(Green)");
    tapButton(button(page, "m_btnNozzleSizeSelection"));
    // When reopened, the capacity grid holds series 4's codes.
    CHECK(gridOptionIds(shownButtonGrid()) == seriesCodes(4));
    chooseGridOption(shownButtonGrid(), 3);
}

TEST_CASE("tip preset page: the capacity grid and its texts")
{
    NozzleFixture f;
    // Series 3 size 0. The capacity grid's ids are codes, not indices, so the highlighted option
    // below is code 2, the code at index 0 of series 3.
    NozzleFixture::setPreset(0, 3, 0);
    auto* page = showPage(f);

    ButtonGridWidget* grid = openGrid(button(page, "m_btnNozzleSizeSelection"));
    CHECK(gridOptionIds(grid) == seriesCodes(3));
    CHECK(gridOption(grid, 2)->property("hasHighlightedBorder").toBool());
    CHECK(nameLabel(gridOption(grid, 10))->text() == "06(Gray)");
    CHECK_SCREEN(f.screen(), "nozsetup_capacity_grid");
    // Choosing code 9 stores size index 6, the position of code 9 among series 3's codes, and the
    // button reads "05(Brown)".
    chooseGridOption(grid, 9);
    CHECK(nozpresetGetNozzleSizeIx(0) == 6);
    CHECK(button(page, "m_btnNozzleSizeSelection")->text() == "05(Brown)");

    // The longest colour names fit the buttons.
    tapButton(button(page, "m_btnNozzleSizeSelection"));
    // Option labels are overwritten with the texts of codes 16, 18 and 17, so the screenshot shows
    // the longest colour names on real buttons.
    nameLabel(gridOption(grid, 2))->setText(ConfigMachineImplParamNozSetup::capacityString("0067", 16, true));
    nameLabel(gridOption(grid, 3))->setText(ConfigMachineImplParamNozSetup::capacityString("XX", 18, true));
    nameLabel(gridOption(grid, 4))->setText(ConfigMachineImplParamNozSetup::capacityString("12", 17, true));
    CHECK_SCREEN(f.screen(), "nozsetup_capacity_long_colours");
    chooseGridOption(grid, 9);

    // The user tip: sizes of codes 20 and above, without a colour.
    chooseOption(button(page, "m_btnNozzleType"), 18);
    f.tick100ms();
    CHECK(button(page, "m_btnNozzleSizeSelection")->text() == "User 1()");
    tapButton(button(page, "m_btnNozzleSizeSelection"));
    CHECK(gridOptionIds(grid) == seriesCodes(18));
    CHECK(nameLabel(gridOption(grid, 22))->text() == "User 3()");
    // Code 22 sits at index 2 of series 18's codes, so choosing it stores size index 2.
    chooseGridOption(grid, 22);
    CHECK(nozpresetGetNozzleSizeIx(0) == 2);

    struct Case {
        const char* size;
        int code;
        const char* text;
    };
    // capacityString puts the code's colour in brackets after the size text. Codes 0, 20, 61 and
    // 62 give empty brackets. The last argument does not change the text in any of these cases.
    for (const Case& c :
         {Case{"0050", 1, "0050(Blue Lilac)"}, Case{"08", 11, "08(White)"}, Case{"10", 12, "10(Light Blue)"},
          Case{"0067", 16, "0067(Olive Green)"}, Case{"XX", 19, "XX(Stainless Steel)"}, Case{"User 1", 20, "User 1()"},
          Case{"x", 61, "x()"}, Case{"y", 0, "y()"}, Case{"z", 62, "z()"}}) {
        CAPTURE(c.code);
        CHECK(ConfigMachineImplParamNozSetup::capacityString(c.size, c.code, true) == c.text);
        CHECK(ConfigMachineImplParamNozSetup::capacityString(c.size, c.code, false) == c.text);
    }
}

TEST_CASE("tip preset page: restoring every tip's reference data after the question")
{
    NozzleFixture f;
    NozzleFixture::setPreset(0, 3, 1);
    // One tip of a preset, one that no preset uses.
    REQUIRE(nozinfoSetCustomRefFlow(3, 1, 12345) == 1);
    REQUIRE(nozinfoSetCustomPressRange(7, 2, 150, 450) == 1);
    // The catalogue flow is read with NOZINFO_FLAG_STATIC. It must differ from 12345, or the
    // restore below could not be seen.
    const uint32_t catalogueFlow = nozinfoSystemRefFlow(3, 1, NOZINFO_FLAG_STATIC);
    REQUIRE(catalogueFlow != 12345);
    const QByteArray before = customFile();
    // The two custom writes leave three keys under noz_custom.
    REQUIRE(customKeys().size() == 3);
    auto* page = showPage(f);

    tapButton(button(page, "m_btnRestore"));
    CHECK(popupTexts(currentPopup())
              .contains("Are you sure, you want to restore data for all tips to factory settings?"));
    CHECK_SCREEN(f.screen(), "nozsetup_restore_query");
    // Answering No keeps both custom values and leaves the file's bytes exactly as they were.
    tapPopupButton(currentPopup(), "No");
    CHECK(nozinfoSystemRefFlow(3, 1, 0) == 12345);
    CHECK(nozinfoPressureLimit(7, 2, NOZINFO_FLAG_MAXIMUM) == 450);
    CHECK(customFile() == before);

    tapButton(button(page, "m_btnRestore"));
    tapPopupButton(currentPopup(), "Yes");
    // Answering Yes empties noz_custom. Reads without the STATIC flag then equal the catalogue
    // reads for both tips, the unused tip included.
    CHECK(customKeys().isEmpty());
    CHECK(nozinfoSystemRefFlow(3, 1, 0) == catalogueFlow);
    CHECK(nozinfoPressureLimit(7, 2, NOZINFO_FLAG_MAXIMUM) ==
          nozinfoPressureLimit(7, 2, NOZINFO_FLAG_MAXIMUM | NOZINFO_FLAG_STATIC));
    CHECK(nozinfoPressureLimit(7, 2, 0) == nozinfoPressureLimit(7, 2, NOZINFO_FLAG_STATIC));
    // The presets stay.
    CHECK(nozpresetGetNozzleType(0) == 3);
    CHECK(nozpresetGetNozzleSizeIx(0) == 1);
    // The restore touches tip data only: the preset's series and size stay, and no process call is
    // made.
    CHECK(takeProcessCalls().empty());
}

TEST_CASE("tip preset page: the 100 ms refresh follows the active preset without new widgets")
{
    NozzleFixture f;
    NozzleFixture::setPreset(2, 5, 3);
    auto* page = showPage(f);
    // The selection item is set to 4 while the current preset is 0. One tick puts 0 back, so the
    // refresh writes the current preset over the selection.
    f.setItem(DS_TIP_PRESET_SELECTION, 4);
    const int widgets = page->findChildren<QWidget*>().size();
    f.tick100ms();
    CHECK(datastoreGetUint16(DS_TIP_PRESET_SELECTION) == 0);

    // Made active elsewhere (the working screen): the page follows.
    processEvent(EV_SELECT_NOZZLE_PRESET, 2);
    f.tick100ms();
    CHECK(datastoreGetUint16(DS_TIP_PRESET_SELECTION) == 2);
    CHECK(button(page, "m_btnNozzlePresetValue")->text() == "3");
    CHECK(button(page, "m_btnNozzleType")->text().replace('\n', ' ') == "Reduced Drift Flat Fan");
    CHECK(button(page, "m_btnNozzleSizeSelection")->text() == "03(Blue)");
    // Fifty more ticks leave the widget count unchanged: the refresh updates the existing buttons
    // and makes none.
    f.tick100ms(50);
    CHECK(page->findChildren<QWidget*>().size() == widgets);

    // Hidden, it does not run.
    page->hide();
    pumpEvents();
    f.setItem(DS_TIP_PRESET_SELECTION, 4);
    f.tick100ms();
    CHECK(datastoreGetUint16(DS_TIP_PRESET_SELECTION) == 4);
}

TEST_CASE("tip preset page: help texts")
{
    NozzleFixture f;
    // Each row's help is matched by a fragment of its text.
    checkHelps(showPage(f),
               {
                   {0, "Tip Preset", "Tip presets allow saving of up to five tips for quick recall."},
                   {1, "Tip Series", "or an optional user defined tip."},
                   {2, "Tip Capacity", "tip capacity will need to be encoded manually."},
                   {3, "Factory Settings", "Reset all tip settings to the default setting for all tips."},
               },
               4);
}

TEST_CASE("tip preset page: the pictures of the preset, series and capacity grids lie on their buttons' faces")
{
    NozzleFixture f;
    auto* page = showPage(f);
    for (const char* value : {"m_btnNozzlePresetValue", "m_btnNozzleType", "m_btnNozzleSizeSelection"}) {
        CAPTURE(value);
        ButtonGridWidget* grid = openGrid(button(page, value));
        // checkGridPictures is given imageLabel to find each option's picture. Each grid is closed
        // and events pumped before the next one opens.
        checkGridPictures(grid, imageLabel);
        grid->close();
        pumpEvents();
    }
}
