/*
 * Gathers the widget pointers of the sell-condition editor in one nested struct, so that the
 * dialog's sources can reach a control by member instead of looking it up. It has no behaviour of
 * its own: the pointers start null, and a control has to be created and stored here before code
 * dereferences it. The stop-loss and take-profit members mirror the control groups that
 * StopLossModeView and TakeProfitModeView show or hide.
 */
#pragma once

// The sell-condition editor's typed controls, shared by its source files only.
#include "Business/Pentrix/ConditionalOrder/Editing/CDlgSellPolicy.h"

#include <array>

// Holds plain pointers and has no destructor, so destroying the struct deletes no widget.
struct CDlgSellPolicy::SControls {
public:
    std::array<CSellPolicySection*, 3> sections{};
    // Key information.
    QLineEdit* code = nullptr;
    QLabel* name = nullptr;
    CPriceEdit* buyCost = nullptr;
    QLabel* costReference = nullptr;
    QLineEdit* quantity = nullptr;
    QLabel* quantityReference = nullptr;
    QComboBox* shareholder = nullptr;
    QDateEdit* buyDate = nullptr;
    QDateEdit* plannedDate = nullptr;
    CPriceEdit* rangeHigh = nullptr;
    QLabel* rangeText = nullptr;
    CPriceEdit* preClose = nullptr;
    QLabel* preCloseText = nullptr;
    QComboBox* sellType = nullptr;
    QComboBox* buyBar = nullptr;
    QComboBox* beginHour = nullptr;
    QComboBox* beginMinute = nullptr;
    QComboBox* endHour = nullptr;
    QComboBox* endMinute = nullptr;
    // Quote modes.
    QComboBox* stopMode = nullptr;
    // StopLossModeView lists the sign, offset and spin ids as hidden for every mode.
    QComboBox* stopSign = nullptr;
    CPriceEdit* stopOffset = nullptr;
    COrderSpin* stopSpin = nullptr;
    QCheckBox* stopSzRepost = nullptr;
    QCheckBox* stopShRepost = nullptr;
    QLineEdit* stopDelay = nullptr;
    CPriceEdit* stopRatio = nullptr;
    QComboBox* takeMode = nullptr;
    QComboBox* takeSign = nullptr;
    CPriceEdit* takeOffset = nullptr;
    COrderSpin* takeSpin = nullptr;
    QCheckBox* takeRepost = nullptr;
    QLineEdit* takeDelay = nullptr;
    CPriceEdit* takeRatio = nullptr;
    QCheckBox* takeLimitDown = nullptr;
    // A repost trio apart from takeRepost, takeDelay and takeRatio, because the limit mode and the
    // Shanghai best-five mode each show their own.
    QCheckBox* takeShRepost = nullptr;
    QLineEdit* takeShDelay = nullptr;
    CPriceEdit* takeShRatio = nullptr;
    QCheckBox* takeSzRepost = nullptr;
    QLabel* takeCageNote = nullptr;
    // Texts between the quote controls, shown with the mode they belong to.
    QWidget* stopLimitNote = nullptr;
    QWidget* stopLimitDownNote = nullptr;
    QWidget* stopSzRow = nullptr;
    QWidget* stopShRow = nullptr;
    QWidget* takeLimitRow = nullptr;
    QWidget* takeLimitRepostRow = nullptr;
    QLabel* takeLimitRepostTail = nullptr;
    QWidget* takeShRow = nullptr;
    QWidget* takeSzRow = nullptr;
    // Buttons and the rest.
    QPushButton* protect = nullptr;
    QCheckBox* concise = nullptr;
    QPushButton* confirm = nullptr;
    QPushButton* save = nullptr;
    QPushButton* submit = nullptr;
    QLabel* resubmitText = nullptr;
    QPushButton* close = nullptr;
    QPushButton* conditions = nullptr;
    // The braces matter: without them the array's pointers would start indeterminate, not null.
    std::array<QPushButton*, 2> hidden{};
};
