#pragma once

// Tab and Enter on a dialog's fields move the focus to the next field of a ring (an edit's text
// selected); Enter on the submit field submits instead. Installed as an event filter on each
// field of the ring. UI thread.
#include <QObject>

#include <functional>
#include <vector>

class QWidget;

class CFieldWalk final : public QObject {
public:
    CFieldWalk(std::vector<QWidget*> ring, QWidget* submitField, std::function<void()> submit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QWidget*> m_ring;
    QWidget* m_submitField;
    std::function<void()> m_submit;
};
