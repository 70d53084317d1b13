#pragma once

// The login dialog's account combo: an editable combo whose entries it can show masked, one
// '*' per character, while the user protects the account. A change of selection repaints it at
// once and is not reported to the window (the window reads the text when it needs it). UI
// thread.
#include <QComboBox>

class CPwdCombobox final : public QComboBox {
    Q_OBJECT

public:
    explicit CPwdCombobox(QWidget* parent = nullptr);
    ~CPwdCombobox() override;

    // While set, the list shows its entries masked; the edit field is masked by its owner.
    void SetMask(bool masked);
    [[nodiscard]] bool IsMasked() const { return m_masked; }

    // An entry as the list shows it.
    [[nodiscard]] QString DisplayText(int index) const;

private:
    bool m_masked = false;
};
