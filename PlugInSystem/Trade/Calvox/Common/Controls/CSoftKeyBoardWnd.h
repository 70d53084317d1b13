#pragma once

// The on-screen keyboard of a password field: ten digit keys and 26 letter keys (or the digits
// alone), shuffled anew
// at every opening with numbers from the system's cryptographic source, so that the places
// clicked tell a watcher (or a recorder of mouse positions) nothing; then caps, backspace,
// close and enter. Each key goes to the field through ISoftKeyBoardCallBack. A window of its
// own beside the field that never takes the focus, so typing stays in the field. UI thread.
#include <QFont>
#include <QWidget>

#include <vector>

class ISoftKeyBoardCallBack;

class CSoftKeyBoardWnd final : public QWidget {
    Q_OBJECT

public:
    // parent: the password field; callback: it too (not owned); dpi: the screen's.
    CSoftKeyBoardWnd(QWidget* parent, ISoftKeyBoardCallBack* callback, int dpi);
    ~CSoftKeyBoardWnd() override;

    // Shuffles the keys, lays them out and repaints; caps goes off.
    void ResetKeys();
    // Ten digit keys in place of digits and letters (and a smaller window); from the next
    // ResetKeys on.
    void SetDigitsOnly(bool digitsOnly);
    [[nodiscard]] bool IsDigitsOnly() const { return m_digitsOnly; }

    // The keys in position order (none before the first ResetKeys), their rectangles in the
    // window, and the caps state.
    [[nodiscard]] const std::vector<char>& Keys() const { return m_keys; }
    [[nodiscard]] QRect KeyRect(int index) const;
    [[nodiscard]] bool IsCaps() const { return m_caps; }
    [[nodiscard]] bool IsPressed(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LayOut();
    void Act(char key);
    [[nodiscard]] QRect ClientRect() const;

    ISoftKeyBoardCallBack* m_callback;
    int m_dpi;
    bool m_caps = false;
    bool m_digitsOnly = false;
    std::vector<char> m_keys;
    std::vector<QRect> m_rects;  // in the window, border included
    std::vector<bool> m_pressed;
    QFont m_keyFont;
    QFont m_characterFont;
    QFont m_hintFont;
};
