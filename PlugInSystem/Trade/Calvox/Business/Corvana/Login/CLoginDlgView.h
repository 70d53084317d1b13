#pragma once

// The ground of the login dialog, under its controls: the background with the title band, the
// title, the painted labels, the status line, the brand mark and the close button. A press on
// the close button and a release on it closes the dialog; a press anywhere else moves the
// window. UI thread.
#include "Business/Corvana/Login/LoginDlgLayout.h"

#include <QFont>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class CLoginDlgView final : public QWidget {
    Q_OBJECT

public:
    CLoginDlgView(QWidget* parent, const SLoginDlgLayout& layout, const QFont& normal, const QFont& heading);
    ~CLoginDlgView() override;

    void SetTitle(const QString& title);
    void SetStatus(const QString& text);
    [[nodiscard]] const QString& Status() const { return m_status; }
    // A label ending left of the control's rectangle, vertically centred on it.
    void AddLabel(const QString& text, const QRect& control);
    // A label starting at the right edge of a check box.
    void AddBoxLabel(const QString& text, const QRect& box);
    // Called when the close button was pressed and released on it.
    void SetCloseHandler(std::function<void()> handler) { m_onClose = std::move(handler); }
    [[nodiscard]] bool IsClosePressed() const { return m_closePressed; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    SLoginDlgLayout m_layout;
    QFont m_normal;
    QFont m_heading;
    QPixmap m_ground;
    QString m_title;
    QString m_status;
    std::vector<std::pair<QString, QRect>> m_labels;
    std::vector<std::pair<QString, QRect>> m_boxLabels;
    std::function<void()> m_onClose;
    bool m_closePressed = false;
    bool m_dragging = false;
    QPoint m_dragOffset;
};
