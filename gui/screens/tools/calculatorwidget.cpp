/*
 * Implements a pop-up calculator whose display and keys are made lazily through mInside the first
 * time it is shown or used. Two pending levels give multiplication and division precedence over
 * addition and subtraction. mSum with mPendingAdditive holds the additive level, and mFactor with
 * mPendingMultiplicative holds the multiplicative level. chain() folds an operator into its level,
 * applyPendingMultiplicative() closes the product before any additive step or equals, and
 * performEqual() finishes both levels. mWaitingForOperand marks that the next digit starts a new
 * number. Any undefined or non-finite result goes through abortOperation(), which resets both
 * levels and shows the error text. Done emits the shown number.
 */
#include "calculatorwidget.h"

#include "guigeometry.h"
#include "kestrompushbutton.h"
#include "qtelidedlabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace {

// The display's maximum length; changeSignClicked() also checks it, so that adding a sign never
// pushes out a digit.
const int kDisplayLength = 15;
const char* const kErrorText = "####";

// Twice the font size the style gives the widget now, as a sheet of the
// widget's own (a style sheet's font-size overrides setFont).
QString doubledFontSize(QWidget* widget)
{
    // Polishing first applies the current style, so the font read next is the styled one.
    widget->ensurePolished();
    const QFont font = widget->font();
    // Style fonts are given either in pixels or in points, and the unit is kept: a 12pt font
    // yields "font-size: 24pt;".
    return font.pixelSize() > 0 ? QStringLiteral("font-size: %1px;").arg(2 * font.pixelSize())
                                : QStringLiteral("font-size: %1pt;").arg(2 * font.pointSizeF());
}

// The size measured on a stand-in of the widget, which goes again.
QString doubledFontSize(std::unique_ptr<QWidget> standIn)
{
    // The widget passed in is deleted when the unique_ptr goes at the end of this call, so only
    // its measured size remains.
    return doubledFontSize(standIn.get());
}

}  // namespace

CalculatorWidget::CalculatorWidget(const QString& title, bool showDone, QWidget* parent)
    : ModalPopupWindow(parent), mTitleText(title), mShowDone(showDone),
      mInside(this, &CalculatorWidget::buildKeys, &CalculatorWidget::retranslate)
{
    setObjectName(QStringLiteral("CalculatorWidget"));
    setProperty("hasHighlightedBorder", true);
    setProperty("hasBackground", true);
    // The display and the title show twice the font size the style gives them
    // when the calculator is made (at start-up that is before the console's
    // style sheet): measured now on stand-ins, set when they are made.
    mDisplayFontSize = doubledFontSize(std::unique_ptr<QWidget>(makeDisplay()));
    if (!mTitleText.isEmpty())
        mTitleFontSize = doubledFontSize(std::unique_ptr<QWidget>(makeTitle()));
}

QLineEdit* CalculatorWidget::makeDisplay()
{
    auto* display = new QLineEdit(QStringLiteral("0"), this);
    display->setObjectName(QStringLiteral("m_lineEdit"));
    display->setReadOnly(true);
    display->setFocusPolicy(Qt::NoFocus);
    display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    display->setMaxLength(kDisplayLength);
    display->setProperty("hasBorder", true);
    display->setProperty("hasBackground", true);
    display->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return display;
}

QtElidedLabel* CalculatorWidget::makeTitle()
{
    auto* title = new QtElidedLabel(Qt::ElideRight, this);
    title->setObjectName(QStringLiteral("m_titleLabel"));
    title->setAlignment(Qt::AlignCenter);
    return title;
}

QLineEdit* CalculatorWidget::display() const
{
    // Callers may ask for the display before the calculator was ever shown, so building first
    // keeps the returned pointer non-null.
    mInside.build();
    return mDisplay;
}

void CalculatorWidget::setVisible(bool visible)
{
    // The tools menu holds its calculator from the start and most operators
    // never open it: the display and keys are made, laid out and styled the
    // first time it opens.
    if (visible)
        mInside.build();
    ModalPopupWindow::setVisible(visible);
}

// The display and keys in the order, texts and layout they always had.
void CalculatorWidget::buildKeys()
{
    mDisplay = makeDisplay();
    // The sheet measured in the constructor is applied here, because the real display only exists
    // from now on.
    mDisplay->setStyleSheet(mDisplayFontSize);

    mCancel = new KestromPushButton(this);
    mCancel->setObjectName(QStringLiteral("m_cancelButton"));
    mCancel->setProperty("transparent", true);
    mCancel->setSvgIcon(":/images/cancel.svg", GuiGeometry::iconSize50());
    connect(mCancel, &KestromPushButton::takeAction, this, &QWidget::close);
    mDone = new KestromPushButton(this);
    mDone->setObjectName(QStringLiteral("m_doneButton"));
    mDone->setProperty("transparent", true);
    mDone->setSvgIcon(":/images/accept.svg", GuiGeometry::iconSize50());
    // The Done key is always made and laid out; mShowDone only hides it, so the layout needs no
    // second form.
    mDone->setVisible(mShowDone);
    // No taller than their pictures: the height is the keys' below.
    for (KestromPushButton* key : {mCancel, mDone})
        key->setMaximumHeight(GuiGeometry::iconSize50().height());
    connect(mDone, &KestromPushButton::takeAction, this, &CalculatorWidget::donePressed);

    for (int d = 0; d < 10; ++d)
        mDigits[d] = addKey(QString::number(d), &CalculatorWidget::digitClicked);
    mBackspace = addKey(QString(), &CalculatorWidget::backspaceClicked);
    mClear = addKey(QString(), &CalculatorWidget::clear);
    mClearAll = addKey(QString(), &CalculatorWidget::clearAll);
    mMemoryClear = addKey(QString(), &CalculatorWidget::clearMemory);
    mMemoryRead = addKey(QString(), &CalculatorWidget::readMemory);
    mMemorySet = addKey(QString(), &CalculatorWidget::setMemory);
    mMemoryAdd = addKey(QString(), &CalculatorWidget::addToMemory);
    mPoint = addKey(QString(), &CalculatorWidget::pointClicked);
    // The keys whose text is empty here get their translated text in retranslate(), which runs at
    // the end of this method.
    mSign = addKey(QString(QChar(0x00B1)), &CalculatorWidget::changeSignClicked);
    mDivide = addKey(QString(), &CalculatorWidget::multiplicativeOperatorClicked);
    mMultiply = addKey(QString(), &CalculatorWidget::multiplicativeOperatorClicked);
    mSubtract = addKey(QString(), &CalculatorWidget::additiveOperatorClicked);
    mAdd = addKey(QString(), &CalculatorWidget::additiveOperatorClicked);
    mRoot = addKey(QString(QChar(0x221A)), &CalculatorWidget::unaryOperatorClicked);
    mSquare = addKey(QStringLiteral("x") + QChar(0x00B2), &CalculatorWidget::unaryOperatorClicked);
    mReciprocal = addKey(QString(), &CalculatorWidget::unaryOperatorClicked);
    mEqual = addKey(QString(), &CalculatorWidget::equalClicked);

    QGridLayout* keys = new QGridLayout;
    keys->setContentsMargins(0, 0, 0, 0);
    // Five rows of keys at the touch size and the display row fill the
    // window's height: the keys' own borders part them.
    keys->setSpacing(0);
    keys->addWidget(mBackspace, 1, 0, 1, 2);
    keys->addWidget(mClear, 1, 2, 1, 2);
    keys->addWidget(mClearAll, 1, 4, 1, 2);
    keys->addWidget(mMemoryClear, 2, 0);
    keys->addWidget(mMemoryRead, 3, 0);
    keys->addWidget(mMemorySet, 4, 0);
    keys->addWidget(mMemoryAdd, 5, 0);
    for (int d = 1; d <= 9; ++d)
        keys->addWidget(mDigits[d], 4 - (d - 1) / 3, 1 + (d - 1) % 3);
    keys->addWidget(mDigits[0], 5, 1);
    keys->addWidget(mPoint, 5, 2);
    keys->addWidget(mSign, 5, 3);
    keys->addWidget(mDivide, 2, 4);
    keys->addWidget(mMultiply, 3, 4);
    keys->addWidget(mSubtract, 4, 4);
    keys->addWidget(mAdd, 5, 4);
    keys->addWidget(mRoot, 2, 5);
    keys->addWidget(mSquare, 3, 5);
    keys->addWidget(mReciprocal, 4, 5);
    keys->addWidget(mEqual, 5, 5);
    for (int column = 0; column < 6; ++column)
        keys->setColumnStretch(column, 1);

    QHBoxLayout* displayRow = new QHBoxLayout;
    displayRow->setContentsMargins(0, 0, 0, 0);
    displayRow->addWidget(mCancel);
    displayRow->addWidget(mDisplay, 1);
    displayRow->addWidget(mDone);

    QVBoxLayout* layout = new QVBoxLayout(this);
    layout->setContentsMargins(GuiGeometry::standardMargins());
    layout->setSpacing(GuiGeometry::spacing2());
    if (!mTitleText.isEmpty()) {
        mTitle = makeTitle();
        mTitle->setStyleSheet(mTitleFontSize);
        mTitle->setElidedText(mTitleText);
        layout->addWidget(mTitle, 1);
    }
    layout->addLayout(displayRow, 1);
    // The keys take almost all the extra height; the title and display rows each get one share in
    // 102.
    layout->addLayout(keys, 100);
    retranslate();
}

KestromPushButton* CalculatorWidget::addKey(const QString& text, void (CalculatorWidget::*slot)())
{
    KestromPushButton* key = new KestromPushButton(this);
    key->setText(text);
    key->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    key->setMinimumSize(GuiGeometry::touchSize());
    // All the operator keys of one kind share a slot, which tells them apart by comparing sender()
    // with the stored key pointers.
    connect(key, &QAbstractButton::clicked, this, slot);
    return key;
}

void CalculatorWidget::retranslate()
{
    mBackspace->setText(tr("Backspace"));
    mClear->setText(tr("Clear"));
    mClearAll->setText(tr("Clear All"));
    mMemoryClear->setText(tr("MC", "Abbr for Memory Clear, on a calculator"));
    mMemoryRead->setText(tr("MR", "Abbr for Memory Read, on a calculator"));
    mMemorySet->setText(tr("MS", "Abbr for Memory Set, on a calculator"));
    mMemoryAdd->setText(tr("M+", "Abbr for Memory Add, on a calculator"));
    mPoint->setText(tr("."));
    mDivide->setText(tr("/"));
    mMultiply->setText(tr("*"));
    mSubtract->setText(tr("-"));
    mAdd->setText(tr("+"));
    mReciprocal->setText(tr("1/x"));
    mEqual->setText(tr("="));
}

void CalculatorWidget::timedUpdate()
{ }

double CalculatorWidget::operand() const
{
    // The display's text is the only store of the current operand; the error text reads as 0.
    return mDisplay->text().toDouble();
}

void CalculatorWidget::showNumber(double value)
{
    // Beyond the largest number there is no result to show.
    if (!std::isfinite(value)) {
        abortOperation();
        return;
    }
    // Six significant digits, switching to exponent form when needed: 1234567 shows as
    // "1.23457e+06".
    mDisplay->setText(QString::number(value, 'g', 6));
}

bool CalculatorWidget::apply(Operation operation, double value)
{
    switch (operation) {
    case Operation::Add:
        mSum += value;
        break;
    case Operation::Subtract:
        mSum -= value;
        break;
    case Operation::Multiply:
        mFactor *= value;
        break;
    case Operation::Divide:
        // Division by zero is reported as a failure instead of producing an infinity.
        if (value == 0.0)
            return false;
        mFactor /= value;
        break;
    case Operation::None:
        break;
    }
    // Failure covers overflow on either level too, so the callers turn it into the error display.
    return std::isfinite(mSum) && std::isfinite(mFactor);
}

// The pending multiplication or division completes the product, which then
// stands as the operand of the additive step. False after an error.
bool CalculatorWidget::applyPendingMultiplicative()
{
    if (mPendingMultiplicative == Operation::None)
        return true;
    if (!apply(mPendingMultiplicative, operand())) {
        abortOperation();
        return false;
    }
    // Resetting mFactor and the pending operator after showing the product lets the next
    // multiplicative chain start fresh from the display.
    showNumber(mFactor);
    mFactor = 0.0;
    mPendingMultiplicative = Operation::None;
    return true;
}

void CalculatorWidget::abortOperation()
{
    clearAll();
    mDisplay->setText(QString::fromLatin1(kErrorText));
}

void CalculatorWidget::digitClicked()
{
    mInside.build();
    const auto* key = qobject_cast<KestromPushButton*>(sender());
    if (key == nullptr)
        return;
    const QString digit = key->text();
    // A leading zero is not repeated on a display showing 0.
    if (mDisplay->text() == QLatin1String("0") && digit == QLatin1String("0"))
        return;
    // The first digit after an operator or a result replaces the display instead of appending to
    // it.
    if (mWaitingForOperand) {
        mDisplay->clear();
        mWaitingForOperand = false;
    }
    mDisplay->setText(mDisplay->text() + digit);
}

void CalculatorWidget::unaryOperatorClicked()
{
    mInside.build();
    const QObject* key = sender();
    const double value = operand();
    double result = 0.0;
    if (key == mRoot) {
        if (value < 0.0) {
            abortOperation();
            return;
        }
        result = std::sqrt(value);
    } else if (key == mSquare) {
        result = value * value;
    } else if (key == mReciprocal) {
        if (value == 0.0) {
            abortOperation();
            return;
        }
        result = 1.0 / value;
    } else {
        return;
    }
    // The result becomes the operand of any pending operation, and the next digit starts a new
    // number.
    showNumber(result);
    mWaitingForOperand = true;
}

void CalculatorWidget::additiveOperatorClicked()
{
    mInside.build();
    const QObject* key = sender();
    const Operation pressed = key == mSubtract ? Operation::Subtract : key == mAdd ? Operation::Add : Operation::None;
    if (pressed == Operation::None)
        return;
    // Trace for 2 + 3 * 4: on + mSum becomes 2, and on * mFactor becomes 3. Pressing = applies the
    // product first, giving 12, and then the sum, giving 14. If the product fails, it has already
    // aborted and nothing is chained.
    if (applyPendingMultiplicative())
        chain(mPendingAdditive, mSum, pressed);
}

void CalculatorWidget::multiplicativeOperatorClicked()
{
    mInside.build();
    const QObject* key = sender();
    const Operation pressed = key == mDivide     ? Operation::Divide
                              : key == mMultiply ? Operation::Multiply
                                                 : Operation::None;
    if (pressed == Operation::None)
        return;
    // A multiplicative operator does not close the additive level, so it stays pending under the
    // product.
    chain(mPendingMultiplicative, mFactor, pressed);
}

// The operation pending on result's level applied to the operand (the
// operand starts result where none is pending); pressed then waits for the
// next operand. An undefined result clears everything.
void CalculatorWidget::chain(Operation& pending, double& result, Operation pressed)
{
    if (pending != Operation::None) {
        // The operand applies to the pending operation, e.g. with mSum 2 and a pending Add, an
        // operand of 5 makes mSum 7, which is then shown.
        if (!apply(pending, operand())) {
            abortOperation();
            return;
        }
        showNumber(result);
    } else {
        // With nothing pending, the shown number starts this level's running value.
        result = operand();
    }
    pending = pressed;
    mWaitingForOperand = true;
}

bool CalculatorWidget::performEqual()
{
    if (!applyPendingMultiplicative())
        return false;
    if (mPendingAdditive != Operation::None) {
        if (!apply(mPendingAdditive, operand())) {
            abortOperation();
            return false;
        }
        mPendingAdditive = Operation::None;
    } else {
        // With no additive step pending, equals just shows the current operand (or the closed
        // product).
        mSum = operand();
    }
    showNumber(mSum);
    // mSum is cleared after showing, so the next chain starts from the display and not from the
    // old total.
    mSum = 0.0;
    mWaitingForOperand = true;
    return true;
}

void CalculatorWidget::equalClicked()
{
    mInside.build();
    performEqual();
}

void CalculatorWidget::pointClicked()
{
    mInside.build();
    if (mWaitingForOperand)
        mDisplay->setText(QStringLiteral("0"));
    // The point is checked in its translated form, so a second press on a number that already has
    // one does nothing.
    const QString point = tr(".");
    if (!mDisplay->text().contains(point))
        mDisplay->setText(mDisplay->text() + point);
    mWaitingForOperand = false;
}

void CalculatorWidget::changeSignClicked()
{
    mInside.build();
    QString text = mDisplay->text();
    const double value = operand();
    if (value > 0.0) {
        // On a full display the sign would push out the last digit.
        if (text.size() >= kDisplayLength)
            return;
        text.prepend(tr("-"));
    } else if (value < 0.0) {
        // A negative number's text begins with its sign, so removing the first character makes it
        // positive.
        text.remove(0, 1);
    }
    mDisplay->setText(text);
}

void CalculatorWidget::backspaceClicked()
{
    mInside.build();
    // A shown result or operator operand is not edited; only a number being typed is.
    if (mWaitingForOperand)
        return;
    QString text = mDisplay->text();
    text.chop(1);
    // A lone sign is no number either.
    if (text.isEmpty() || text == tr("-")) {
        text = QStringLiteral("0");
        mWaitingForOperand = true;
    }
    mDisplay->setText(text);
}

void CalculatorWidget::clear()
{
    mInside.build();
    // Clear only resets a number being typed and keeps the pending operations; clearAll() resets
    // both levels.
    if (mWaitingForOperand)
        return;
    mDisplay->setText(QStringLiteral("0"));
    mWaitingForOperand = true;
}

void CalculatorWidget::clearAll()
{
    mInside.build();
    mSum = 0.0;
    mFactor = 0.0;
    mPendingAdditive = Operation::None;
    mPendingMultiplicative = Operation::None;
    mDisplay->setText(QStringLiteral("0"));
    mWaitingForOperand = true;
}

void CalculatorWidget::clearMemory()
{
    // The display is not touched, so this needs no build.
    mMemory = 0.0;
}

void CalculatorWidget::readMemory()
{
    mInside.build();
    showNumber(mMemory);
    // Clearing the wait flag means the next digit is appended to the recalled value instead of
    // replacing it.
    mWaitingForOperand = false;
}

void CalculatorWidget::setMemory()
{
    mInside.build();
    // The pending chain is finished first, and the stored value is its shown result; after an
    // error, memory keeps its old value.
    if (performEqual())
        mMemory = operand();
}

void CalculatorWidget::addToMemory()
{
    mInside.build();
    if (!performEqual())
        return;
    const double sum = mMemory + operand();
    // An overflowing memory sum shows the error and leaves the old memory value unchanged.
    if (!std::isfinite(sum)) {
        abortOperation();
        return;
    }
    mMemory = sum;
}

void CalculatorWidget::donePressed()
{
    mInside.build();
    // The emitted value is whatever the display shows; a pending operation that was not finished
    // with = is not applied.
    emit commitValue(operand());
    close();
}
