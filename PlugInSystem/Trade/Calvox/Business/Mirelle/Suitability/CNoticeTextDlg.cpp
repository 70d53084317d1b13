/*
 * Builds a one-button notice window whose wording comes from a derived class. The constructor
 * copies the form, and OnInitDialog takes the caption, button text and text id from it and calls
 * NoticeText to fill the read-only edit. The form's strings are copied as pointers only, so they
 * must outlive the dialog.
 */
#include "Business/Mirelle/Suitability/CNoticeTextDlg.h"

#include "Common/Controls/DialogPlacement.h"
#include "Common/Controls/DialogWidgets.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Utility/PluginGlobals.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace mirelle {
namespace {

// The template's client size at 96 dpi.
constexpr QSize kNoticeClient96(400, 220);
constexpr QSize kNoticeButton96(75, 23);

}  // namespace

CNoticeTextDlg::CNoticeTextDlg(const SNoticeTextForm& form, CWnd* parent) : CDialog(parent), m_form(form) {}

bool CNoticeTextDlg::OnInitDialog()
{
    QWidget* widget = GetWidget();
    const int dpi = PluginDpi();
    widget->setFont(DialogTemplateFont(dpi));
    widget->setWindowTitle(QString::fromUtf8(m_form.caption));
    auto* text = new QTextEdit(widget);
    text->setReadOnly(true);
    text->setLineWrapMode(QTextEdit::WidgetWidth);
    // NoticeText is called here and not in the constructor, where the derived part does not exist
    // yet and its override could not be reached.
    text->setPlainText(QString::fromStdString(NoticeText()));
    auto* ok = new QPushButton(QString::fromUtf8(m_form.okText), widget);
    ok->setDefault(true);
    ok->setFixedSize(ScaleByDpi(kNoticeButton96.width(), dpi), ScaleByDpi(kNoticeButton96.height(), dpi));
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    // Kept out of the layout as well as hidden, but registered below so that IDCANCEL still has a
    // control.
    cancel->hide();
    AddControl(m_form.textId, text);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    auto* layout = new QVBoxLayout(widget);
    const int margin = ScaleByDpi(8, dpi);
    layout->setContentsMargins(margin, margin, margin, margin);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    widget->resize(ScaleByDpi(kNoticeClient96.width(), dpi), ScaleByDpi(kNoticeClient96.height(), dpi));
    CentreDialog(widget, widget->parentWidget());
    return true;
}

}  // namespace mirelle
