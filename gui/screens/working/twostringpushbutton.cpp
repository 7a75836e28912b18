#include "twostringpushbutton.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTransform>
#include <QVariant>

TwoStringPushButton::TwoStringPushButton(QWidget* parent)
    : KestromPushButton(parent), mFirst("large"), mSecond("medium")
{
    setUp();
}

TwoStringPushButton::TwoStringPushButton(int id, QWidget* parent)
    : KestromPushButton(id, parent), mFirst("large"), mSecond("medium")
{
    setUp();
}

TwoStringPushButton::TwoStringPushButton(const QString& firstStep, const QString& secondStep, QWidget* parent)
    : KestromPushButton(parent), mFirst(firstStep), mSecond(secondStep)
{
    setUp();
}

TwoStringPushButton::TwoStringPushButton(int id, const QString& firstStep, const QString& secondStep, QWidget* parent)
    : KestromPushButton(id, parent), mFirst(firstStep), mSecond(secondStep)
{
    setUp();
}

TwoStringPushButton::~TwoStringPushButton()
{
    delete mFirst.carrier;
    delete mSecond.carrier;
}

// The base has set the auto-repeat delay, focus, margins, key click and
// takeAction; only the font carriers are this button's own.
void TwoStringPushButton::setUp()
{
    mFirst.carrier = makeCarrier(mFirst.step);
    mSecond.carrier = makeCarrier(mSecond.step);
}

KestromPushButton* TwoStringPushButton::makeCarrier(const QString& step)
{
    KestromPushButton* carrier = new KestromPushButton(nullptr);
    carrier->setProperty("fontsize", step);
    carrier->ensurePolished();
    return carrier;
}

void TwoStringPushButton::setText(Part& part, const QString& text)
{
    if (text == part.text)
        return;
    part.text = text;
    update();
}

void TwoStringPushButton::setText(Part& part, const QString& text, const QString& step)
{
    if (text == part.text && step == part.step)
        return;
    part.text = text;
    if (step != part.step) {
        part.step = step;
        part.carrier->setProperty("fontsize", step);
        part.carrier->style()->unpolish(part.carrier);
        part.carrier->style()->polish(part.carrier);
    }
    update();
}

void TwoStringPushButton::setFirstText(const QString& text)
{
    setText(mFirst, text);
}

void TwoStringPushButton::setFirstText(const QString& text, const QString& step)
{
    setText(mFirst, text, step);
}

void TwoStringPushButton::setSecondText(const QString& text)
{
    setText(mSecond, text);
}

void TwoStringPushButton::setSecondText(const QString& text, const QString& step)
{
    setText(mSecond, text, step);
}

QFont TwoStringPushButton::firstFont() const
{
    return mFirst.carrier->font();
}

QFont TwoStringPushButton::secondFont() const
{
    return mSecond.carrier->font();
}

QRect TwoStringPushButton::contentsArea() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
}

// The first line is a value: its box ends on its baseline (a value has no
// descenders). The second line's box is a whole line, descenders included.
// The block is centred in the room the style leaves for the contents (which
// moves with a press); a block taller than the room keeps its bottom inside
// and gives up the blank top of the value's line.
QRect TwoStringPushButton::firstTextRect() const
{
    const QRect area = contentsArea();
    const int h1 = QFontMetrics(firstFont()).ascent();
    const int h2 = QFontMetrics(secondFont()).height();
    const int block = h1 + h2;
    const int top = block <= area.height() ? area.top() + (area.height() - block) / 2 : area.bottom() + 1 - block;
    return QRect(area.left(), top, area.width(), h1);
}

QRect TwoStringPushButton::secondTextRect() const
{
    const QRect first = firstTextRect();
    return QRect(first.left(), first.bottom() + 1, first.width(), QFontMetrics(secondFont()).height());
}

QString TwoStringPushButton::face() const
{
    return KestromPushButton::face() + QChar(0x1F) + mFirst.text + QChar(0x1F) + mSecond.text;
}

void TwoStringPushButton::paintEvent(QPaintEvent* event)
{
    KestromPushButton::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::ButtonText));
    // Each line from the top of its box: the value's baseline is its box's bottom.
    drawLine(painter, mFirst.line, mFirst.text, firstFont(), firstTextRect());
    drawLine(painter, mSecond.line, mSecond.text, secondFont(), secondTextRect());
}

void TwoStringPushButton::drawLine(QPainter& painter, Line& line, const QString& text, const QFont& font,
                                   const QRect& box)
{
    painter.setFont(font);
    // The painter's font, as the painter resolved it: a layout made for another
    // font would be made again at every paint.
    const QFont& drawn = painter.font();
    if (line.layout.text() != text || line.font != drawn) {
        line.layout.setTextFormat(Qt::PlainText);
        line.layout.setText(text);
        line.layout.prepare(QTransform(), drawn);
        line.font = drawn;
        line.advance = QFontMetricsF(drawn).horizontalAdvance(text);
    }
    painter.drawStaticText(QPointF(box.left() + (box.width() - line.advance) / 2, box.top()), line.layout);
}
