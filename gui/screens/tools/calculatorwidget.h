#pragma once
// The on-screen pocket calculator: four operations with multiplication and
// division before addition and subtraction, square root, square, reciprocal,
// sign change and one memory, in a frameless modal window of its own (an alarm
// closes it like its cancel key). Built once and only hidden when closed, so
// display, pending operations and memory survive until the next opening. With
// the Done key shown it hands its result to commitValue(double). The display
// and keys are made the first time it opens, or earlier for a caller that asks
// for the display or calls a slot that needs them; a closed calculator gives
// back its window (modalpopups.h).
//
// An undefined operation (division by zero, root of a negative number,
// reciprocal of zero) or a result too large for a number clears everything but
// the memory and shows "####"; the next digit starts a new number.
#include "modalpopups.h"
#include "widgetinside.h"

#include <QString>

class KestromPushButton;
class QLineEdit;
class QtElidedLabel;

class CalculatorWidget : public ModalPopupWindow {
    Q_OBJECT
public:
    CalculatorWidget(const QString& title, bool showDone, QWidget* parent = nullptr);

    void timedUpdate() override;
    void setVisible(bool visible) override;
    // Asking for the display makes the keys with it.
    QLineEdit* display() const;

signals:
    void commitValue(double value);

public slots:
    // Every slot but clearMemory() makes the display and the keys first: a
    // caller may press keys before the first opening.
    void digitClicked();
    void unaryOperatorClicked();
    void additiveOperatorClicked();
    void multiplicativeOperatorClicked();
    void equalClicked();
    void pointClicked();
    void changeSignClicked();
    void backspaceClicked();
    void clear();
    void clearAll();
    void clearMemory();
    void readMemory();
    void setMemory();
    void addToMemory();
    void donePressed();

private:
    // A pending operation is kept as what it does, not as its key's text, so
    // that a language change while one is pending does not lose it.
    enum class Operation { None, Add, Subtract, Multiply, Divide };

    // The keys' texts, on every language change once the keys are made.
    void retranslate();
    QLineEdit* makeDisplay();
    QtElidedLabel* makeTitle();
    void buildKeys();
    KestromPushButton* addKey(const QString& text, void (CalculatorWidget::*slot)());
    double operand() const;
    void showNumber(double value);
    bool apply(Operation operation, double value);
    bool applyPendingMultiplicative();
    void chain(Operation& pending, double& result, Operation pressed);
    void abortOperation();
    bool performEqual();

    const QString mTitleText;
    const bool mShowDone;
    ToolsViewWidgets::WidgetInside mInside;
    QString mDisplayFontSize;
    QString mTitleFontSize;
    QtElidedLabel* mTitle = nullptr;
    QLineEdit* mDisplay = nullptr;
    KestromPushButton* mCancel = nullptr;
    KestromPushButton* mDone = nullptr;
    KestromPushButton* mDigits[10] = {};
    KestromPushButton* mBackspace = nullptr;
    KestromPushButton* mClear = nullptr;
    KestromPushButton* mClearAll = nullptr;
    KestromPushButton* mMemoryClear = nullptr;
    KestromPushButton* mMemoryRead = nullptr;
    KestromPushButton* mMemorySet = nullptr;
    KestromPushButton* mMemoryAdd = nullptr;
    KestromPushButton* mPoint = nullptr;
    KestromPushButton* mSign = nullptr;
    KestromPushButton* mDivide = nullptr;
    KestromPushButton* mMultiply = nullptr;
    KestromPushButton* mSubtract = nullptr;
    KestromPushButton* mAdd = nullptr;
    KestromPushButton* mRoot = nullptr;
    KestromPushButton* mSquare = nullptr;
    KestromPushButton* mReciprocal = nullptr;
    KestromPushButton* mEqual = nullptr;

    double mMemory = 0.0;
    double mSum = 0.0;
    double mFactor = 0.0;
    Operation mPendingAdditive = Operation::None;
    Operation mPendingMultiplicative = Operation::None;
    bool mWaitingForOperand = true;
};
