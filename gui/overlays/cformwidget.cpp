/*
 * Builds a form panel with three parts. The header is a three-column row holding a left icon, a
 * title and a right icon. The body row holds a leading icon, a scrolling text and a trailing icon,
 * and an optional grid of push buttons sits below a spacer. Each setter creates its widget on the
 * first non-empty value and deletes it again on an empty one, so parts can be set and cleared in
 * any order. The spacer and button grid stay out of the main layout until buttons are first asked
 * for. Button press, release and toggle signals are passed on with the form as sender.
 */
#include "cformwidget.h"

#include "kestrompushbutton.h"
#include "overlaystyle.h"
#include "qtelidedlabel.h"
#include "touchdragscroll.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

CFormWidget::CFormWidget(QWidget* parent)
    : QWidget(parent), mMainLayout(new QVBoxLayout), mBodyLayout(new QHBoxLayout), mHeaderLayout(new QGridLayout),
      mButtonLayout(new QGridLayout), mSpacer(new QSpacerItem(10, 10, QSizePolicy::Minimum, QSizePolicy::Minimum))
{
    // The spacer size and the outer margin come from the style metrics for this widget, replacing
    // the 10 by 10 placeholder the spacer was built with.
    const OverlayStyle::FormMetrics metrics = OverlayStyle::formMetrics(this);
    mSpacer->changeSize(metrics.spacerSize, metrics.spacerSize, QSizePolicy::Minimum, QSizePolicy::Minimum);
    // Stretches of 1, 10 and 1 give the title column ten times the spare width of each icon
    // column: 120 spare pixels become 10, 100 and 10.
    mHeaderLayout->setColumnStretch(0, 1);
    mHeaderLayout->setColumnStretch(1, 10);
    mHeaderLayout->setColumnStretch(2, 1);
    mMainLayout->setContentsMargins(metrics.margin, metrics.margin, metrics.margin, metrics.margin);
    mMainLayout->addLayout(mHeaderLayout);
    // Spare height is split 1 to 3 above and below the body, so the body sits above the vertical
    // centre: 80 spare pixels put 20 above and 60 below.
    mMainLayout->addStretch(1);
    mMainLayout->addLayout(mBodyLayout);
    mMainLayout->addStretch(3);
    // The main layout and everything added to it now belong to the widget; the spacer and button
    // layout are not added yet, so they stay the form's own until setButtonGrid adds them.
    setLayout(mMainLayout);
    OverlayStyle::styleForm(this);
}

void CFormWidget::setTitle(const QString& text)
{
    // An empty title removes the label; a layout drops a child widget on its own when that widget
    // is deleted.
    if (text.isEmpty()) {
        delete mTitle;
        mTitle = nullptr;
        return;
    }
    if (mTitle == nullptr) {
        // A title wider than the form is shortened at its end, never cut at
        // both: the label fills its column and centres the text itself.
        mTitle = new QtElidedLabel(Qt::ElideRight, this);
        OverlayStyle::styleTitleLabel(mTitle);
        mHeaderLayout->addWidget(mTitle, 0, 1);
    }
    mTitle->setElidedText(text);
}

void CFormWidget::setText(const QString& text, bool textLeftAligned)
{
    if (text.isEmpty()) {
        delete mTextArea;
        mTextArea = nullptr;
        mText = nullptr;
        return;
    }
    // The alignment style sheet is applied on every call, so an existing label can switch between
    // left and centred text.
    const bool created = mText == nullptr;
    if (created)
        mText = new QLabel;
    mText->setStyleSheet(textLeftAligned ? QStringLiteral("qproperty-alignment: AlignLeft;")
                                         : QStringLiteral("qproperty-alignment: AlignCenter;"));
    mText->setText(text);
    if (created) {
        OverlayStyle::styleTextLabel(mText);
        // A text longer than the form has room for scrolls: no line is lost.
        mText->setMaximumHeight(QWIDGETSIZE_MAX);
        // Built only with the label: the scroll area takes ownership of the label, so deleting the
        // area on empty text also deletes the label.
        mTextArea = new QScrollArea(this);
        mTextArea->setFrameShape(QFrame::NoFrame);
        mTextArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        mTextArea->setWidgetResizable(true);
        mTextArea->setAutoFillBackground(false);
        mTextArea->viewport()->setAutoFillBackground(false);
        mTextArea->setWidget(mText);
        // Lets a finger drag on the viewport scroll the text as well as the scroll bar.
        new TouchDragScroll(mTextArea->viewport(), mTextArea);
        // Inserted after a leading icon if one exists, keeping the body order icon, text, trailing
        // icon.
        mBodyLayout->insertWidget(mBodyLeadingIcon != nullptr ? 1 : 0, mTextArea);
    }
}

// Returns a reference to the member that holds the icon label, so setIcon can create, replace or
// clear it in place.
QLabel*& CFormWidget::iconPlace(bool leading, bool inHeader)
{
    if (inHeader)
        return leading ? mHeaderLeftIcon : mHeaderRightIcon;
    return leading ? mBodyLeadingIcon : mBodyTrailingIcon;
}

QLabel* CFormWidget::iconLabel(bool leading, bool inHeader) const
{
    // The const_cast only reuses the lookup; the slot is read, not changed.
    return const_cast<CFormWidget*>(this)->iconPlace(leading, inHeader);
}

void CFormWidget::placeIcon(QLabel* label, bool leading, bool inHeader)
{
    // Header icons take columns 0 and 2, pushed to the outer edges; a leading body icon goes in
    // front of everything in the body row, a trailing one after it.
    if (inHeader)
        mHeaderLayout->addWidget(label, 0, leading ? 0 : 2, leading ? Qt::AlignLeft : Qt::AlignRight);
    else if (leading)
        mBodyLayout->insertWidget(0, label);
    else
        mBodyLayout->addWidget(label);
}

void CFormWidget::setIcon(const QPixmap& pixmap, bool leading, bool inHeader)
{
    QLabel*& place = iconPlace(leading, inHeader);
    // A null pixmap removes the icon, and the slot is cleared so the next non-null pixmap creates
    // a fresh label.
    if (pixmap.isNull()) {
        delete place;
        place = nullptr;
        return;
    }
    if (place == nullptr) {
        place = new QLabel(this);
        placeIcon(place, leading, inHeader);
    }
    place->setPixmap(pixmap);
}

void CFormWidget::setButtonGrid(int rows, int columns)
{
    const int total = rows * columns;
    // Only an identical shape is skipped: 2 by 3 and 3 by 2 have the same count but still get
    // re-laid.
    if (total == mButtonCount && rows == mButtonRows && columns == mButtonColumns)
        return;
    // A zero or negative count tears the grid down. Disconnecting first means no button signal
    // reaches the form while the buttons are destroyed.
    if (total <= 0) {
        for (KestromPushButton* button : mButtons) {
            button->disconnect(this);
            mButtonLayout->removeWidget(button);
            delete button;
        }
        mButtons.clear();
        if (mButtonRowShown) {
            mMainLayout->removeItem(mSpacer);
            mMainLayout->removeItem(mButtonLayout);
            // removeItem leaves the layout parented to the main layout; clearing the parent makes
            // it the form's again, which the destructor relies on.
            mButtonLayout->setParent(nullptr);
            mButtonRowShown = false;
        }
        mButtonRows = mButtonColumns = mButtonCount = 0;
        return;
    }
    if (!mButtonRowShown) {
        // Added at the end of the main layout, below the stretch that follows the body.
        mMainLayout->addItem(mSpacer);
        mMainLayout->addLayout(mButtonLayout);
        mButtonRowShown = true;
    }
    while (mButtons.size() < total) {
        // Buttons are only appended or trimmed from the end, so the existing ones keep their
        // signals, text and ids.
        KestromPushButton* button = OverlayStyle::createFormButton(this, mButtons.size());
        connect(button, &CIdPushButton::Pressed, this, &CFormWidget::vButtonPressed);
        connect(button, &CIdPushButton::Released, this, &CFormWidget::vButtonReleased);
        connect(button, &CIdPushButton::Toggled, this, &CFormWidget::vButtonToggleChanged);
        mButtons.append(button);
    }
    while (mButtons.size() > total) {
        KestromPushButton* button = mButtons.takeLast();
        mButtonLayout->removeWidget(button);
        delete button;
    }
    mButtonRows = rows;
    mButtonColumns = columns;
    mButtonCount = total;
    // All buttons are taken out and put back so a new column count moves each to its place.
    for (KestromPushButton* button : mButtons)
        mButtonLayout->removeWidget(button);
    // Positions run row by row from the column count alone: with 3 columns, index 4 lands at row
    // 1, column 1.
    for (int i = 0; i < mButtons.size(); ++i)
        mButtonLayout->addWidget(mButtons.at(i), i / columns, i % columns);
}

CFormWidget::~CFormWidget()
{
    // Out of the main layout, the button row is the form's own to delete.
    if (!mButtonRowShown) {
        delete mSpacer;
        delete mButtonLayout;
    }
}

bool CFormWidget::hasButtonRow() const
{
    // True only while both the spacer and the button grid are in the main layout, which is the
    // case from the first non-empty grid until the grid is cleared.
    return mMainLayout->indexOf(mButtonLayout) >= 0 && mMainLayout->indexOf(mSpacer) >= 0;
}

KestromPushButton* CFormWidget::button(int index) const
{
    // An out-of-range index gives null, which setButtonText and setButtonIcon silently ignore.
    return index >= 0 && index < mButtons.size() ? mButtons.at(index) : nullptr;
}

void CFormWidget::setButtonText(int index, const QString& text)
{
    if (KestromPushButton* b = button(index))
        b->setText(text);
}

void CFormWidget::setButtonIcon(int index, const QIcon& icon)
{
    if (KestromPushButton* b = button(index))
        b->setIcon(icon);
}

void CFormWidget::setButtonSpacing(int pixels)
{
    mButtonLayout->setSpacing(pixels);
}

void CFormWidget::vButtonPressed(int id)
{
    // The form is passed along with the id, so one receiver can tell several forms apart.
    emit ButtonPressed(this, id);
}

void CFormWidget::vButtonReleased(int id)
{
    emit ButtonReleased(this, id);
}

void CFormWidget::vButtonToggleChanged(int id, bool on)
{
    emit ButtonToggleChanged(this, id, on);
}

void CFormWidget::paintEvent(QPaintEvent*)
{
    // Nothing is painted unless the flag is set, leaving the form see-through over whatever lies
    // beneath.
    if (mPaintBackground)
        OverlayStyle::paintStyledBackground(this);
}

void CFormWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Emitted after the base handling, so receivers read the new size; pop-ups resize themselves
    // to follow it.
    emit Resized();
}
