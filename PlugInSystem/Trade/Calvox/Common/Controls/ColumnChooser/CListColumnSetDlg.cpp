/*
 * Shows a list of tickable columns and collects the ticked ones as copies of the source records.
 * Entries given before the window exists wait in m_entries, and OnInitDialog turns them into rows.
 * Each row carries its index into the source array, which OnSelChange uses to rebuild m_chosen
 * whenever the list changes.
 */
#include "Common/Controls/ColumnChooser/CListColumnSetDlg.h"

#include "Common/Controls/DialogUnits.h"
#include "Common/Utility/PluginGlobals.h"

#include <QListWidget>
#include <QPushButton>
#include <QWidget>

namespace {

constexpr int kSourceIndexRole = Qt::UserRole;

}  // namespace

CListColumnSetDlg::CListColumnSetDlg(CWnd* parent) : CDialog(parent) {}

CListColumnSetDlg::~CListColumnSetDlg() = default;

void CListColumnSetDlg::SetSourceColumns(const SListColItem* columns, int count)
{
    // Only the pointer is kept. A null array or a negative count gives a count of 0, so no index
    // passes the check in OnSelChange.
    m_source = columns;
    m_sourceCount = columns != nullptr ? std::max(count, 0) : 0;
}

void CListColumnSetDlg::AddEntry(const std::string& text, bool checked, int sourceIndex)
{
    // The entry is stored in either case; a row is added at once only if the list already exists.
    m_entries.push_back({text, checked, sourceIndex});
    if (QListWidget* list = List()) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
        item->setData(kSourceIndexRole, sourceIndex);
    }
}

QListWidget* CListColumnSetDlg::List() const
{
    return qobject_cast<QListWidget*>(GetDlgItem(kListId));
}

bool CListColumnSetDlg::OnInitDialog()
{
    QWidget* form = GetWidget();
    if (form == nullptr)
        return false;
    const int dpi = PluginDpi();
    form->setWindowTitle(QStringLiteral("列设置"));
    form->setFont(DialogUnitsFont(dpi));
    const SDialogBaseUnits base = SongDialogBaseUnits(dpi);
    form->setFixedSize(MapDialogSize(QSize(151, 195), base));

    auto* list = new QListWidget(form);
    list->setGeometry(MapDialogRect(QRect(10, 7, 86, 178), base));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    AddControl(kListId, list);
    auto* ok = new QPushButton(QStringLiteral("确定"), form);
    ok->setGeometry(MapDialogRect(QRect(104, 153, 39, 14), base));
    ok->setDefault(true);
    AddControl(IDOK, ok);
    auto* cancel = new QPushButton(QStringLiteral("取消"), form);
    cancel->setGeometry(MapDialogRect(QRect(104, 171, 39, 14), base));
    AddControl(IDCANCEL, cancel);

    // The entries are moved out first because AddEntry appends to m_entries again, which would
    // invalidate a loop running over it. The signals are connected after the filling, so the
    // initial ticks do not run OnSelChange and m_chosen stays as it was until the first change.
    const std::vector<Entry> entries = std::move(m_entries);
    m_entries.clear();
    for (const Entry& e : entries)
        AddEntry(e.text, e.checked, e.sourceIndex);
    // A tick and a change of the selected entry both count as a change of the list.
    QObject::connect(list, &QListWidget::itemChanged, form, [this] { OnSelChange(); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, form, [this] { OnSelChange(); });
    return true;
}

void CListColumnSetDlg::OnSelChange()
{
    // The result is rebuilt from nothing each time, so it follows the row order and cannot hold
    // leftovers from earlier ticks. Selecting a row triggers this too, but only ticks decide what
    // is kept.
    m_chosen.clear();
    const QListWidget* list = List();
    if (list == nullptr)
        return;
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        // Only a full tick counts; a partly checked entry does not.
        if (item->checkState() != Qt::Checked)
            continue;
        // A row whose index is not set yet fails the conversion and is skipped. With 5 source
        // columns, indexes 0 to 4 pass, while -1 and 5 are left out silently.
        bool ok = false;
        const int index = item->data(kSourceIndexRole).toInt(&ok);
        if (ok && index >= 0 && index < m_sourceCount)
            m_chosen.push_back(m_source[index]);
    }
}
