#pragma once
// A themed push button that shows two lines, a value above its unit, each in
// its own "fontsize" step and centred together as one block. Apart from its
// painting it is a KestromPushButton (key click, takeAction(id), cancel margin).
#include "kestrompushbutton.h"

#include <QFont>
#include <QRect>
#include <QStaticText>
#include <QString>

class QPainter;

class TwoStringPushButton : public KestromPushButton {
    Q_OBJECT
    // Published for the screenshot check of the tests: what is drawn, and how.
    Q_PROPERTY(QString firstText READ firstText)
    Q_PROPERTY(QString secondText READ secondText)
    Q_PROPERTY(QFont firstFont READ firstFont)
    Q_PROPERTY(QFont secondFont READ secondFont)
    Q_PROPERTY(QRect firstTextRect READ firstTextRect)
    Q_PROPERTY(QRect secondTextRect READ secondTextRect)
public:
    explicit TwoStringPushButton(QWidget* parent = nullptr);
    TwoStringPushButton(int id, QWidget* parent);
    TwoStringPushButton(const QString& firstStep, const QString& secondStep, QWidget* parent);
    TwoStringPushButton(int id, const QString& firstStep, const QString& secondStep, QWidget* parent);
    ~TwoStringPushButton() override;

    void setFirstText(const QString& text);
    void setFirstText(const QString& text, const QString& step);
    void setSecondText(const QString& text);
    void setSecondText(const QString& text, const QString& step);

    QString firstText() const { return mFirst.text; }
    QString secondText() const { return mSecond.text; }
    QString firstStep() const { return mFirst.step; }
    QString secondStep() const { return mSecond.step; }
    // The fonts the style sheet gives a push button of each line's step.
    QFont firstFont() const;
    QFont secondFont() const;
    // Where paintEvent draws each line, from the top of the box.
    QRect firstTextRect() const;
    QRect secondTextRect() const;

    QString face() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // A line laid out once for its text and font: shaping is a good part of a
    // paint, and most paints show a line as it was (the unit under a new value).
    struct Line {
        QStaticText layout;
        QFont font;
        qreal advance = 0.0;
    };
    // One of the two lines: its text, its step with the hidden button that
    // carries the style sheet's font of that step, and its layout.
    struct Part {
        explicit Part(const QString& initialStep) : step(initialStep) { }
        QString text;
        QString step;
        KestromPushButton* carrier = nullptr;
        Line line;
    };

    void setUp();
    QRect contentsArea() const;
    // A hidden button whose only job is to carry the style sheet's font of a step.
    static KestromPushButton* makeCarrier(const QString& step);
    void setText(Part& part, const QString& text);
    void setText(Part& part, const QString& text, const QString& step);
    // Draws text centred in the width of box, from its top.
    static void drawLine(QPainter& painter, Line& line, const QString& text, const QFont& font, const QRect& box);

    Part mFirst;
    Part mSecond;
};
