#pragma once

// One section of the sell-condition editor, drawn by hand: a body filled light violet while the
// investor can edit it and grey otherwise, a dark title strip with its white title, and for the
// conditions section a button placed after the title followed by a white note. The controls of the
// section are its children, laid out below the strip. UI thread.
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

class CSellPolicySection final : public QWidget {
public:
    static constexpr int kTitleHeight = 20;  // at 96 dpi

    CSellPolicySection(int dpi, QWidget* parent);

    void SetTitle(const QString& title);
    void SetActive(bool active);
    [[nodiscard]] bool IsActive() const { return m_active; }
    // A control placed inside the title strip 5 px after the title, and a label after it that
    // reads white on the strip.
    void SetTitleTrail(QWidget* control, QLabel* note);
    [[nodiscard]] int TitleHeight() const;
    [[nodiscard]] QRect TitleRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void PlaceTrail();

    int m_dpi;
    QString m_title;
    bool m_active = false;
    QPointer<QWidget> m_trail;
    QPointer<QLabel> m_note;
};
