#pragma once

// A borderless pop-up that shows one line of text centred over its parent while long work runs,
// without taking the focus (clicks never activate it). UI thread.
#include <QString>
#include <QWidget>

class CInfoWnd : public QWidget {
    Q_OBJECT

public:
    CInfoWnd();
    ~CInfoWnd() override;

    // Centres the pop-up over parent and shows it without activating it.
    bool CreatePopup(QWidget* parent);
    // The window grows or shrinks around its centre to fit the text: its width plus twice the
    // width of "123456", three text heights high (four with two lines).
    void SetInfoText(const QString& text);
    void SetTwoLines(bool twoLines) { m_twoLines = twoLines; }

    [[nodiscard]] QString InfoText() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_twoLines = false;
    QString m_text;
};
