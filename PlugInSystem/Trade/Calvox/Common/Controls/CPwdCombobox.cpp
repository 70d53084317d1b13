#include "Common/Controls/CPwdCombobox.h"

#include "Platform/Widgets/ControlKinds.h"

#include <QAbstractItemView>
#include <QStyledItemDelegate>

namespace {

// The combo's text is read by the window when it needs it; a selection is no notice to it.
void RegisterPwdComboboxKind()
{
    static const plat::CControlKindRegistration registered(CPwdCombobox::staticMetaObject,
                                                           {"currentText", nullptr, {}});
    (void)registered;
}

QString Masked(const QString& text)
{
    return QString(text.size(), QLatin1Char('*'));
}

// Draws each entry as the combo shows it: masked while the combo's mask is set.
class CMaskingDelegate final : public QStyledItemDelegate {
public:
    CMaskingDelegate(const CPwdCombobox& combo, QObject* parent) : QStyledItemDelegate(parent), m_combo(combo) {}

    QString displayText(const QVariant& value, const QLocale& locale) const override
    {
        const QString text = QStyledItemDelegate::displayText(value, locale);
        return m_combo.IsMasked() ? Masked(text) : text;
    }

private:
    const CPwdCombobox& m_combo;
};

}  // namespace

CPwdCombobox::CPwdCombobox(QWidget* parent) : QComboBox(parent)
{
    RegisterPwdComboboxKind();
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    view()->setItemDelegate(new CMaskingDelegate(*this, this));
    connect(this, &QComboBox::currentIndexChanged, this, [this] { repaint(); });
}

CPwdCombobox::~CPwdCombobox() = default;

void CPwdCombobox::SetMask(bool masked)
{
    m_masked = masked;
    view()->viewport()->update();
}

QString CPwdCombobox::DisplayText(int index) const
{
    const QString text = itemText(index);
    return m_masked ? Masked(text) : text;
}
