#pragma once

// What the condition panels and the restrict-submission panel share: a child window of the
// editor's condition area over one sell group, its background and painted sentence with the
// edits moved between the runs, the dotted separator, the arming of its coupled edits, the
// walk of Tab and Enter through its own controls, and its message boxes. UI thread.
#include "Business/Pentrix/ConditionalOrder/Editing/ISellPolicyTypeWnd.h"
#include "Business/Pentrix/ConditionalOrder/Editing/SellPanelSentence.h"
#include "Platform/Widgets/CWidgetWnd.h"

#include <string>
#include <vector>

class CDlgSellPolicy;
class CSellPanelSurface;
class QFont;
class QPainter;
class SPolicyGroup;
class STradeSignalItem;

class CSellPanelWnd : public CWidgetWnd, public ISellPolicyTypeWnd {
public:
    // editor: the sell editor whose services the panel asks; a panel without one shows its
    // controls but loads, checks and couples nothing.
    CSellPanelWnd(SPolicyGroup* group, CDlgSellPolicy* editor, int concise, int index);
    ~CSellPanelWnd() override;

    // Makes the window as a child of parent, builds the controls and loads the stored entry.
    bool Create(CWnd* parent);

    void SetModified() override { m_armed = true; }
    void Destroy() override;
    [[nodiscard]] CWidgetWnd* GetWnd() override { return this; }

    [[nodiscard]] bool IsArmed() const { return m_armed; }
    [[nodiscard]] const SSentenceLayout& SentencePlaces() const { return m_sentence; }
    // The tip of the link run at the point of the panel; empty elsewhere.
    [[nodiscard]] QString LinkTipAt(const QPoint& at) const;

protected:
    virtual void Build() = 0;
    virtual void Load() = 0;
    [[nodiscard]] virtual std::vector<SSentencePart> Sentence() const = 0;
    [[nodiscard]] virtual SSentenceFrame Frame() const = 0;
    // A change notice of one of the panel's edits, armed and with an editor only.
    virtual void OnValueChange(int id) = 0;
    // Keys walk the panel's controls; the restrict-submission panel leaves them alone.
    [[nodiscard]] virtual bool WalksKeys() const { return true; }

    // Places the edits and the runs of the sentence; with an editor only.
    void LayoutSentence();
    [[nodiscard]] int Dpi() const { return m_dpi; }
    [[nodiscard]] QFont PanelFont(bool bold) const;
    [[nodiscard]] QRect DialogRect(int x, int y, int width, int height) const;
    [[nodiscard]] QWidget* Surface() const;
    [[nodiscard]] STradeSignalItem* Item() const;
    int Box(const std::string& text, const char* title, UINT icon);
    void Arm() { m_armed = true; }

    SPolicyGroup* m_group;
    CDlgSellPolicy* m_editor;
    int m_concise;
    int m_editable = 0;
    int m_index;

private:
    void Paint(QPainter& painter) const;
    bool WalkFocus(QWidget* from, int key);

    int m_dpi;
    bool m_armed = false;
    CSellPanelSurface* m_surface = nullptr;
    SSentenceLayout m_sentence;
};
