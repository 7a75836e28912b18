/*
 * Drives NumericKeypadWidget through taps on its keys inside an overlay host and watches
 * commitValue with a spy. A refused entry shows up as a CPopupQuery that becomes the manager's
 * current overlay. The tests cover range checks and their messages, first-key replacement, value
 * formatting, the sign key, and the accept, cancel and key shortcuts. They also cover building
 * children only when needed and giving the window back on close.
 */
#include "cformwidget.h"
#include "cpopupquery.h"
#include "kestrompushbutton.h"
#include "numerickeypadwidget.h"
#include "overlay_probe.h"
#include "window_check.h"

#include <doctest/doctest.h>

#include <QBackingStore>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>

namespace {

struct Keypad : OverlayHost {
    // The spy can be built from keypad here because keypad is declared before commits, so it is
    // initialised first.
    Keypad() : keypad(new NumericKeypadWidget(QString(), nullptr)), commits(keypad, &NumericKeypadWidget::commitValue)
    {
        // The C locale keeps '.' as the decimal point, so entries and the expected texts below
        // match.
        QLocale::setDefault(QLocale::c());
    }
    // The keypad has no parent, so the fixture deletes it. This happens before the OverlayHost
    // destructor runs.
    ~Keypad() { delete keypad; }

    KestromPushButton* key(const QString& text) const
    {
        for (KestromPushButton* button : keypad->findChildren<KestromPushButton*>())
            if (button->text() == text)
                return button;
        // Returns null when no key shows that text; callers REQUIRE the result or tap it directly.
        return nullptr;
    }
    KestromPushButton* accept() const { return iconKey(1); }
    KestromPushButton* cancel() const { return iconKey(0); }
    // cancel and accept carry pictures, not texts: cancel sits left of accept
    KestromPushButton* iconKey(int which) const
    {
        QList<KestromPushButton*> withIcons;
        for (KestromPushButton* button : keypad->findChildren<KestromPushButton*>())
            if (!button->icon().isNull())
                withIcons << button;
        // Exactly two keys must carry icons; any other count fails the test here.
        REQUIRE(withIcons.size() == 2);
        std::sort(withIcons.begin(), withIcons.end(),
                  [](KestromPushButton* a, KestromPushButton* b) { return a->x() < b->x(); });
        // Keys are sorted by x, so index 0 is the leftmost (cancel) and 1 is accept.
        return withIcons.at(which);
    }
    // Keys act on touch-down.
    void type(const QString& keys)
    {
        for (QChar c : keys) {
            // '<' stands for the backspace key, whose text is "<--"; every other character must
            // match a key's text exactly.
            KestromPushButton* button = key(c == '<' ? QString("<--") : QString(c));
            REQUIRE(button);
            tap(button);
        }
    }
    void open(double value, double min, double max, const QString& units = QString())
    {
        keypad->setValue(value);
        keypad->setRange(min, max, 0, units);
        keypad->show();
    }
    // Null when no overlay is current or the current one is not a CPopupQuery.
    CPopupQuery* refusal() const { return qobject_cast<CPopupQuery*>(manager->currentOverlay()); }

    NumericKeypadWidget* keypad;
    QSignalSpy commits;
};

}  // namespace

TEST_CASE("the keypad accepts an entry inside its range and refuses any other")
{
    struct Case {
        const char* entry;  // typed after clearing
        double min, max;
        const char* units;
        bool committed;
        double value;
        const char* message;
    };
    // With min equal to max the message carries no range. The entries "", "1..5" and "." count as
    // out of range.
    const Case cases[] = {
        {"150", 0, 100, "%", false, 0, "Invalid value! Value must be between 0 and 100 %."},
        {"100", 0, 100, "%", true, 100, nullptr},
        {"0", 0, 100, "%", true, 0, nullptr},
        {"12.5", 0, 100, "%", true, 12.5, nullptr},
        {"4", 5, 5, "l", false, 0, "Invalid value!"},
        {"5", 5, 5, "l", true, 5, nullptr},
        {"", 0, 100, "%", false, 0, "Invalid value! Value must be between 0 and 100 %."},
        {"1..5", 0, 100, "%", false, 0, "Invalid value! Value must be between 0 and 100 %."},
        {".", 0, 100, "%", false, 0, "Invalid value! Value must be between 0 and 100 %."},
        {"0.5", 0.25, 1500.5, "bar", true, 0.5, nullptr},
        {"2000", 0.25, 1500.5, "bar", false, 0, "Invalid value! Value must be between 0.25 and 1500.5 bar."},
    };
    for (const Case& c : cases) {
        CAPTURE(c.entry);
        CAPTURE(c.min);
        Keypad k;
        // The shown value 1 is removed by Clear, so only the typed entry remains.
        k.open(1, c.min, c.max, c.units);
        tap(k.key("Clear"));
        k.type(c.entry);
        CHECK(k.keypad->entry()->text() == c.entry);
        tap(k.accept());
        if (c.committed) {
            REQUIRE(k.commits.count() == 1);
            CHECK(k.commits.at(0).at(0).toDouble() == c.value);
            CHECK_FALSE(k.keypad->isVisible());
            CHECK(k.refusal() == nullptr);
            continue;
        }
        CHECK(k.commits.count() == 0);
        CHECK_FALSE(k.keypad->isVisible());
        CPopupQuery* query = k.refusal();
        REQUIRE(query);
        CHECK(query->form()->textLabel()->text() == c.message);
        // Dismissing the refusal brings the keypad back once events are processed, with the
        // rejected entry still in place.
        tap(query->form()->button(0));
        pumpEvents();
        CHECK(k.keypad->isVisible());
        CHECK(k.keypad->entry()->text() == c.entry);
        CHECK(k.commits.count() == 0);
    }
}

TEST_CASE("without a range every number is accepted, but never an empty entry")
{
    Keypad k;
    k.keypad->setValue(3);
    k.keypad->show();
    // Setting the text directly skips the first-key replacement.
    k.keypad->entry()->setText("-7.5");
    tap(k.accept());
    REQUIRE(k.commits.count() == 1);
    CHECK(k.commits.at(0).at(0).toDouble() == -7.5);

    // Reopened after the commit, the empty entry is refused with the bare message and the commit
    // count stays at 1.
    k.keypad->show();
    tap(k.key("Clear"));
    tap(k.accept());
    CHECK(k.commits.count() == 1);
    REQUIRE(k.refusal());
    CHECK(k.refusal()->form()->textLabel()->text() == "Invalid value!");
}

TEST_CASE("the first key replaces the shown value; later keys edit it")
{
    Keypad k;
    k.open(12.5, 0, 100);
    CHECK(k.keypad->entry()->text() == "12.5");
    k.type("7");
    // Trace: "12.5" is shown and the first key "7" replaces it. Then "3", "." and "2" append to
    // give "73.2", and backspace leaves "73.".
    CHECK(k.keypad->entry()->text() == "7");
    k.type("3.2<");
    CHECK(k.keypad->entry()->text() == "73.");

    SUBCASE("backspace as the first key empties the entry")
    {
        k.keypad->close();
        k.open(45, 0, 100);
        k.type("<");
        CHECK(k.keypad->entry()->text().isEmpty());
    }
    SUBCASE("a key types its own character, whatever its translated label")
    {
        k.keypad->close();
        k.open(0, 0, 100);
        // The keys are relabelled, but each still types its own character, so the entry reads
        // "7.5" rather than the labels.
        k.key("7")->setText(QStringLiteral("\u00ab7\u00bb"));
        k.key(".")->setText(QStringLiteral(","));
        tap(k.key(QStringLiteral("\u00ab7\u00bb")));
        tap(k.key(QStringLiteral(",")));
        k.type("5");
        CHECK(k.keypad->entry()->text() == "7.5");
        tap(k.accept());
        REQUIRE(k.commits.size() == 1);
        CHECK(k.commits.at(0).at(0).toDouble() == 7.5);
    }
    SUBCASE("the keys carry their key codes")
    {
        // Accessible names are hex key codes: '7', '.', and Qt's backspace code. Clear has none.
        CHECK(k.key("7")->accessibleName() == "0x37");
        CHECK(k.key(".")->accessibleName() == "0x2E");
        CHECK(k.key("<--")->accessibleName() == "0x01000003");
        CHECK(k.key("Clear")->accessibleName().isEmpty());
    }
}

TEST_CASE("values are shown with six significant digits at most")
{
    Keypad k;
    const struct {
        double value;
        const char* text;
    } cases[] = {{2500000, "2.5e+06"}, {0.1, "0.1"}, {12.5, "12.5"}, {123.456789, "123.457"}, {-3, "-3"}};
    for (const auto& c : cases) {
        k.keypad->setValue(c.value);
        CHECK(k.keypad->entry()->text() == c.text);
    }
}

TEST_CASE("the sign key: enabled only for a negative minimum; it negates the entry")
{
    Keypad k;
    k.open(5, 0, 10);
    // With a minimum of 0 the sign key is disabled; only a negative minimum enables it.
    CHECK_FALSE(k.key("-/+")->isEnabled());
    k.keypad->close();
    k.open(5, -10, 10);
    REQUIRE(k.key("-/+")->isEnabled());
    tap(k.key("-/+"));
    CHECK(k.keypad->entry()->text() == "-5");
    k.keypad->entry()->setText("junk");
    tap(k.key("-/+"));  // not a number: read as 0
    bool isNumber = false;
    // The text may be "0" or "-0"; either must parse as the number 0.
    CHECK(k.keypad->entry()->text().toDouble(&isNumber) == 0.0);
    CHECK(isNumber);
}

TEST_CASE("accepting twice commits once; cancel and Escape close without a value; Return accepts")
{
    Keypad k;
    k.open(42, 0, 100);
    tap(k.accept());
    // The first accept closes the keypad, so the second tap commits nothing more.
    tap(k.accept());
    CHECK(k.commits.count() == 1);
    CHECK(k.refusal() == nullptr);

    k.open(42, 0, 100);
    tap(k.cancel());
    CHECK_FALSE(k.keypad->isVisible());
    CHECK(k.commits.count() == 1);

    k.open(42, 0, 100);
    QTest::keyClick(k.keypad, Qt::Key_Escape);
    CHECK_FALSE(k.keypad->isVisible());
    k.open(43, 0, 100);
    // Return commits the new value 43 as the second commit, after Escape committed nothing.
    QTest::keyClick(k.keypad, Qt::Key_Return);
    REQUIRE(k.commits.count() == 2);
    CHECK(k.commits.at(1).at(0).toDouble() == 43);
}

TEST_CASE("a keypad that never opens holds nothing inside; what it was given shows when it opens")
{
    Keypad k;
    k.keypad->setTitle("Spacing");
    k.keypad->setValue(0.25);
    k.keypad->setRange(-1, 1, 2, "m");
    // Title, value and range are only stored until the keypad opens; no child widget exists yet.
    CHECK(k.keypad->findChildren<QWidget*>().isEmpty());

    SUBCASE("asked for its entry early, it makes the entry alone, showing the value")
    {
        QLineEdit* entry = k.keypad->entry();
        REQUIRE(entry != nullptr);
        CHECK(entry->text() == "0.25");
        // entry() builds the line edit alone, and later setValue calls keep updating it before the
        // keys exist.
        CHECK(k.keypad->findChildren<QWidget*>() == QList<QWidget*>{entry});
        k.keypad->setValue(7);
        CHECK(entry->text() == "7");
        k.keypad->show();
        CHECK(k.keypad->entry() == entry);
        CHECK(entry->text() == "7");
    }
    SUBCASE("opened")
    {
        k.keypad->show();
        CHECK(k.keypad->entry()->text() == "0.25");
    }
    // After either subcase, the full keypad must exist: 16 keys, one entry and one visible title
    // label.
    pumpEvents();
    CHECK(k.keypad->findChildren<KestromPushButton*>().size() == 16);
    CHECK(k.keypad->findChildren<QLineEdit*>().size() == 1);
    CHECK(k.keypad->entry()->objectName() == "m_lineEdit");
    const QList<QLabel*> labels = k.keypad->findChildren<QLabel*>();
    REQUIRE(labels.size() == 1);
    CHECK(labels.first()->text() == "Spacing");
    CHECK(labels.first()->isVisible());
    REQUIRE(k.key("-/+") != nullptr);
    CHECK(k.key("-/+")->isEnabled());
    // The range given before the keys existed still holds.
    tap(k.key("Clear"));
    k.type("2");
    tap(k.accept());
    CHECK(k.commits.count() == 0);
    REQUIRE(k.refusal());
    CHECK(k.refusal()->form()->textLabel()->text() == "Invalid value! Value must be between -1 and 1 m.");
}

TEST_CASE("a closed keypad gives its window back and paints whole when opened again")
{
    Keypad k;
    k.open(42, 0, 100);
    pumpEvents();
    REQUIRE(k.keypad->backingStore() != nullptr);
    // Once shown, the backing store must match the keypad's size.
    CHECK(k.keypad->backingStore()->size() == k.keypad->size());
    tap(k.cancel());
    REQUIRE_FALSE(k.keypad->isVisible());
    checkWindowGivenBack(k.keypad);

    // Reopening after the window was given back must again give a backing store of the keypad's
    // size and show the new value.
    k.open(43, 0, 100);
    pumpEvents();
    REQUIRE(k.keypad->backingStore() != nullptr);
    CHECK(k.keypad->backingStore()->size() == k.keypad->size());
    CHECK(k.keypad->entry()->text() == "43");
}
