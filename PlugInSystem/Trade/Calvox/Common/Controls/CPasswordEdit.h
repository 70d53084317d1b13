#pragma once

// A password field with a small keyboard icon at its right end: the text is typed into an inner
// edit that shows '*' for each character, and a click on the icon opens (or closes) the soft
// keyboard beside the field, reshuffled at every opening. The keyboard follows the field when
// its owner moves (MoveSoftKeyBoard, and a check every 100 ms). The keyboard's enter key acts
// as Enter pressed in the inner edit; either gives the field's ReturnPressed. UI thread.
#include "Common/Controls/ISoftKeyBoardCallBack.h"

#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <memory>

class CControlTimer;
class CSoftKeyBoardWnd;
class QLineEdit;

class CPasswordEdit final : public QWidget, public ISoftKeyBoardCallBack {
    Q_OBJECT
    Q_PROPERTY(QString text READ TextQ WRITE SetTextQ USER true)

public:
    // The inner edit's control id, as the field's owners know it.
    static constexpr int kInnerEditId = 2000;
    // How often an open keyboard checks that it still stands beside its field.
    static constexpr unsigned kFollowIntervalMs = 100;

    // dpi: the screen's.
    CPasswordEdit(QWidget* parent, int dpi);
    ~CPasswordEdit() override;

    void SetText(const std::string& text);
    [[nodiscard]] std::string GetText() const;
    void SetFocusSelectAll();
    [[nodiscard]] QLineEdit* GetEdit() const { return m_edit; }
    [[nodiscard]] CSoftKeyBoardWnd* GetSoftKeyBoard() const { return m_keyboard; }
    void HideSoftKeyBoard();
    // The soft keyboard offers the ten digits alone (a bank's password).
    void SetDigitsOnly(bool digitsOnly);
    // Places a visible keyboard beside the field again.
    void MoveSoftKeyBoard();
    [[nodiscard]] QRect IconArea() const { return m_iconArea; }

    // The 16 × 13 keyboard icon drawn at the field's right end.
    [[nodiscard]] static QPixmap KeyboardIcon();

    // ISoftKeyBoardCallBack
    void OnSoftKeyChar(char key) override;
    void OnSoftKeyEnter() override;

Q_SIGNALS:
    // Enter in the field, typed or from the soft keyboard.
    void ReturnPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] QString TextQ() const;
    void SetTextQ(const QString& text);
    void PlaceKeyboard();
    void CheckKeyboardPlace();
    [[nodiscard]] QRect EditOnScreen() const;

    int m_dpi;
    QLineEdit* m_edit;
    CSoftKeyBoardWnd* m_keyboard;
    QPixmap m_icon;
    QRect m_editArea;
    QRect m_iconArea;
    QRect m_lastEditOnScreen;
    std::unique_ptr<CControlTimer> m_followTimer;
};
