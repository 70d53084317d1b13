/*
 * Edits a working copy of a column order: SetColumns fills it before the dialog runs, the buttons
 * change it and GetColumns reads it afterwards. The vector m_current is the master and the list
 * widget only shows it, so Move and Restore change the vector first and then have Fill rebuild the
 * rows. Cancelling does not roll the copy back, so the caller has to look at the answer of
 * DoModal.
 */
#include "Business/Corvana/Dialogs/CDlgChangeColumnSequence.h"

#include "Common/Controls/DialogWidgets.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

CDlgChangeColumnSequence::CDlgChangeColumnSequence(CWnd* parent, int dpi) : CDialog(parent), m_dpi(dpi > 0 ? dpi : 96)
{
}

CDlgChangeColumnSequence::~CDlgChangeColumnSequence() = default;

void CDlgChangeColumnSequence::SetColumns(const std::vector<SListColItem>& current,
                                          const std::vector<SListColItem>& defaults)
{
    if (!current.empty())
        m_current = current;
    if (!defaults.empty())
        m_defaults = defaults;
}

bool CDlgChangeColumnSequence::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("调整栏目顺序"));
    widget->setFont(DialogTemplateFont(m_dpi));
    m_list = new QListWidget(widget);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    AddControl(kListId, m_list);
    auto* buttons = new QVBoxLayout;
    struct SButton {
        int id;
        const char* text;
    };
    for (const SButton& b : {SButton{kUpId, "上移"}, SButton{kDownId, "下移"}, SButton{kRestoreId, "还原"},
                             SButton{IDOK, "确定"}, SButton{IDCANCEL, "取消"}}) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), widget);
        button->setDefault(b.id == IDOK);
        AddControl(b.id, button);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    OnClicked(kUpId, [this] { Move(-1); });
    OnClicked(kDownId, [this] { Move(1); });
    OnClicked(kRestoreId, [this] { Restore(); });
    auto* row = new QHBoxLayout(widget);
    row->addWidget(m_list);
    row->addLayout(buttons);
    Fill(-1);
    return true;
}

void CDlgChangeColumnSequence::OnDestroy()
{
    m_list = nullptr;
    CDialog::OnDestroy();
}

void CDlgChangeColumnSequence::Fill(int select)
{
    if (m_list == nullptr)
        return;
    m_list->clear();
    for (const SListColItem& column : m_current)
        m_list->addItem(QString::fromStdString(column.title));
    // Row -1 means no current row, which is how the dialog opens and how it looks after a restore.
    m_list->setCurrentRow(select);
    if (select < 0)
        m_list->clearSelection();
}

void CDlgChangeColumnSequence::Move(int offset)
{
    // A list can have a current row without a selection, so the selection is tested as well.
    if (m_list == nullptr || m_list->selectedItems().isEmpty())
        return;
    const int from = m_list->currentRow();
    const int to = from + offset;
    const int count = static_cast<int>(m_current.size());
    // The ends do not wrap: with 5 columns, moving row 0 up gives to = -1 and moving row 4 down
    // gives to = 5, and both are ignored.
    if (from < 0 || from >= count || to < 0 || to >= count)
        return;
    std::swap(m_current[static_cast<std::size_t>(from)], m_current[static_cast<std::size_t>(to)]);
    // Selecting the column at its new row lets repeated clicks carry the same one further.
    Fill(to);
}

void CDlgChangeColumnSequence::Restore()
{
    if (m_defaults.empty())
        return;
    m_current = m_defaults;
    Fill(-1);
}
