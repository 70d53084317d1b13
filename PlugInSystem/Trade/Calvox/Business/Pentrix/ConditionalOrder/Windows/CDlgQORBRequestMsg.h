#pragma once

// The small message the conditional-order view shows for the market-data client: a question
// with OK and Cancel (mode 2: may the client read the account's data?) or a notice with one
// button (mode 1). It is sized from its text, centred over the host's main window, and while
// it is open the view can find it to close it. UI thread.
#include "Platform/Widgets/CDialog.h"

#include <QRect>
#include <QSize>

#include <string>
#include <vector>

class QPushButton;

// The lines of a message: split at every "\r\n"; a non-empty rest after the last is a line.
[[nodiscard]] std::vector<std::string> SplitRequestMessageLines(const std::string& text);

// The dialog's size for lines of these lengths (code-page bytes) at dpi, widened when the
// widest line as drawn (pixels) would not fit between the text's margins: the byte count
// assumes a font that the screen's may exceed.
[[nodiscard]] QSize RequestMessageSize(const std::vector<std::size_t>& lineBytes, int dpi, int widestLine = 0);

// Where the two buttons go in a client area of that size; an empty rectangle hides a button.
struct SRequestMessageButtons {
    QRect ok;
    QRect second;
};
[[nodiscard]] SRequestMessageButtons PlaceRequestMessageButtons(int mode, const QSize& client, const QSize& button,
                                                                int dpi);

class CDlgQORBRequestMsg final : public CDialog {
public:
    static constexpr int kTemplateId = 3089;
    static constexpr int kNoticeMode = 1;
    static constexpr int kQuestionMode = 2;

    explicit CDlgQORBRequestMsg(CWnd* parent);
    ~CDlgQORBRequestMsg() override;

    void SetMessage(int mode, const std::string& text, const std::string& caption);

    // The open message, or null; the view closes it through its window.
    [[nodiscard]] static CDlgQORBRequestMsg* Open();
    // Closes the open message, if any: posted, not sent, so its own loop ends it.
    static void CloseOpen();

    [[nodiscard]] const std::vector<std::string>& Lines() const { return m_lines; }

protected:
    bool OnInitDialog() override;
    void OnDestroy() override;

private:
    int m_mode = kNoticeMode;
    std::string m_caption;
    std::string m_text;
    std::vector<std::string> m_lines;
    QPushButton* m_ok = nullptr;
    QPushButton* m_second = nullptr;
};
