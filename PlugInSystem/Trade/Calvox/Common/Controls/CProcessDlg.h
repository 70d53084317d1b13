#pragma once

// A modeless progress dialog ("执行进度"): a line of text over a progress bar, for batch work
// of the conditional-order windows. The text is control 1211, the bar control 1597. UI thread.
// A batch stepping faster than the screen does not wait on the window: it shows a step at once
// when it showed none within the last frame, else the latest step when the frame ends.
#include "Platform/Widgets/CDialog.h"

#include <QRect>
#include <QSize>

#include <memory>
#include <string>

class CFramePacer;
class QProgressBar;

// The dialog's layout at a dpi: 227 × 46 dialog units of "宋体" 9, the text at 7,7 (213 × 13)
// above the bar at 7,25 (213 × 14).
struct SProcessDlgLayout {
    QSize client;
    QRect text;
    QRect bar;
};
[[nodiscard]] SProcessDlgLayout ProcessDlgLayout(int dpi);

class CProcessDlg : public CDialog {
public:
    static constexpr int kTextId = 1211;
    static constexpr int kProgressId = 1597;

    explicit CProcessDlg(CWnd* parent = nullptr);
    ~CProcessDlg() override;

    void SetRange(short lower, short upper);
    void SetProgress(const char* text, int position);

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    void ShowStep();

    QProgressBar* m_bar = nullptr;         // while the window exists
    std::unique_ptr<CFramePacer> m_paint;  // while the window exists
    // The latest step, shown now or when the frame ends.
    std::string m_text;
    int m_position = 0;
};
