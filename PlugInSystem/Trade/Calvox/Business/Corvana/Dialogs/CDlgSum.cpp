/*
 * Lets the user tick columns and keeps the ticked ones in m_checked, ready for GetCheckedColumns
 * once the dialog has closed. SetColumns supplies the columns before the dialog runs, and
 * OnInitDialog makes one unticked row for each. Each change in the list then has CollectChecked
 * rebuild the whole choice from the rows, so there is no separate step when OK is pressed.
 */
#include "Business/Corvana/Dialogs/CDlgSum.h"

#include "Common/Controls/DialogWidgets.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

CDlgSum::CDlgSum(CWnd* parent, int dpi) : CDialog(parent), m_dpi(dpi > 0 ? dpi : 96) {}

CDlgSum::~CDlgSum() = default;

void CDlgSum::SetColumns(const std::vector<SListColItem>& columns)
{
    if (!columns.empty())
        m_columns = columns;
    m_checked.clear();
}

bool CDlgSum::OnInitDialog()
{
    QWidget* widget = GetWidget();
    if (widget == nullptr)
        return false;
    widget->setWindowTitle(QString::fromUtf8("查询汇总条件"));
    QFont font = DialogTemplateFont(m_dpi);
    font.setPointSize(9);
    widget->setFont(font);
    m_list = new QListWidget(widget);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The rows are filled before the signals are connected below, because setting flags, ticks and
    // data on an item emits itemChanged as well.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        auto* item = new QListWidgetItem(QString::fromStdString(m_columns[i].title), m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        // Each row carries its index into m_columns, so two columns with the same title stay
        // distinct.
        item->setData(Qt::UserRole, static_cast<int>(i));
    }
    AddControl(kListId, m_list);
    auto* sumRowsOnly = new QCheckBox(QString::fromUtf8("只显示汇总行"), widget);
    AddControl(kSumRowsOnlyId, sumRowsOnly);
    auto* ok = new QPushButton(QString::fromUtf8("确定"), widget);
    auto* cancel = new QPushButton(QString::fromUtf8("取消"), widget);
    ok->setDefault(true);
    AddControl(IDOK, ok);
    AddControl(IDCANCEL, cancel);
    // The choice follows every tick, not only the ticks a selection change happens to follow,
    // so a box ticked last still counts when OK is pressed.
    QObject::connect(m_list, &QListWidget::itemChanged, widget, [this] { CollectChecked(); });
    QObject::connect(m_list, &QListWidget::currentRowChanged, widget, [this] { CollectChecked(); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(sumRowsOnly);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(widget);
    column->addWidget(m_list);
    column->addLayout(buttons);
    return true;
}

void CDlgSum::OnDestroy()
{
    // With the pointer null, a late signal makes CollectChecked return early instead of clearing
    // the choice the caller is about to read.
    m_list = nullptr;
    CDialog::OnDestroy();
}

void CDlgSum::CollectChecked()
{
    if (m_list == nullptr)
        return;
    // The result follows row order, not the order of ticking: ticking row 3 and then row 1 gives
    // columns 1 and 3.
    m_checked.clear();
    for (int row = 0; row < m_list->count(); ++row) {
        const QListWidgetItem* item = m_list->item(row);
        bool valid = false;
        const int index = item->data(Qt::UserRole).toInt(&valid);
        if (item->checkState() == Qt::Checked && valid && index >= 0 && index < static_cast<int>(m_columns.size()))
            m_checked.push_back(m_columns[static_cast<std::size_t>(index)]);
    }
}
