#pragma once

// Two things in one class, as the menus of the trading screen use it:
// - a pop-up menu whose entries we draw ourselves: flat grey entries with a light strip for
//   icons at the left, a framed yellow highlight under the mouse, grey text for disabled
//   entries and a thin sunken line for separators (command id 0);
// - a node of a tree of command items (ICommandItem, query ids 0 and 2) to which plug-ins add
//   their commands; the node owns its children.
// Sizes scale with the host's dpi, read at every use. UI thread.
#include "Common/Interfaces/ICommandItem.h"
#include "Platform/Win32Types.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QPainter;
class QPoint;
class QWidget;

class COwnDrawMenu final : public ICommandItem {
public:
    // AppendMenu flags (Win32's values).
    static constexpr UINT kOwnerDraw = 0x0100;
    static constexpr UINT kDisabled = 0x0002;
    // The longest text an item keeps, in bytes (its record holds 64 with the terminator).
    static constexpr int kMaxTextBytes = 63;

    // A menu (or the root of a tree): no record, no owner.
    COwnDrawMenu();
    // A child item: a copy of the record, its owner (not owned), enabled.
    COwnDrawMenu(const SCommandItemInfo& info, ICommandItemProvider* owner);
    ~COwnDrawMenu();
    COwnDrawMenu(const COwnDrawMenu&) = delete;
    COwnDrawMenu& operator=(const COwnDrawMenu&) = delete;

    // ICommandItem, in slot order
    void* QueryInterface(int id) override;
    int Reserved01() override { return 0; }
    int GetSubItemCount() override { return static_cast<int>(m_children.size()); }
    ICommandItem* GetSubItem(int index) override;
    ICommandItem* FindSubItem(int id, ICommandItemProvider* owner) override;
    ICommandItem* AddSubItem(SCommandItemInfo info, ICommandItemProvider* owner) override;
    void Reserved06(std::intptr_t, std::intptr_t, std::intptr_t) override {}
    void Reserved07() override {}
    int Reserved08() override { return 0; }
    void Reserved09(std::intptr_t) override {}
    int Reserved10() override { return 0; }
    BOOL SetText(const char* text) override;
    int Reserved12() override { return 0; }
    void SetEnabled(BOOL enabled) override { m_enabled = enabled; }
    int GetText(char* buffer, int size) override;
    void Reserved15(std::intptr_t) override {}
    BOOL IsEnabled() override { return m_enabled; }
    void Reserved17(std::intptr_t) override {}
    int Reserved18() override { return 0; }
    int Reserved19(std::intptr_t, std::intptr_t) override { return 0; }
    void Reserved20(std::intptr_t) override {}
    void Reserved21(std::intptr_t, std::intptr_t) override {}
    void Reserved22(std::intptr_t, std::intptr_t) override {}
    int Reserved23() override { return 0; }
    void Reserved24(std::intptr_t) override {}
    void SetId(int id) override;
    int GetId() override;
    ICommandItemProvider* GetOwner() override { return m_owner; }
    void Reserved28(std::intptr_t) override {}
    int Reserved29() override { return 0; }
    void Reserved30(std::intptr_t) override {}
    void Reserved31() override {}

    // The pop-up menu. Entries are appended with kOwnerDraw (and kDisabled for a disabled
    // one); id 0 makes a separator. The text is copied.
    void CreatePopupMenu();
    BOOL AppendMenu(UINT flags, int id, const char* text);
    // A sub-menu entry titled text, holding a copy of sub's entries as they are now.
    BOOL AppendSubMenu(const COwnDrawMenu& sub, const char* text);
    // Shows the menu with its top-left corner at the global point, over owner's window, and
    // waits for the choice: the chosen command id, 0 when nothing was chosen.
    int TrackPopupMenu(const QPoint& at, QWidget* owner);
    void DestroyMenu();
    [[nodiscard]] int EntryCount() const { return static_cast<int>(m_entries.size()); }

    // An entry's size: 120 × 22 at 96 dpi, a separator 3 high.
    [[nodiscard]] static QSize MeasureItem(int commandId, int dpi);
    // The same, widened to hold a text longer than the entry (the menu makes all its entries
    // as wide as its widest).
    [[nodiscard]] static QSize MeasureItem(int commandId, const QString& text, int dpi);
    // Draws one entry into rect: the highlight or the grey ground, then the text.
    static void DrawItem(QPainter& painter, const QRect& rect, int commandId, const QString& text, bool selected,
                         bool disabled, int dpi);
    // The 13 × 24 highlight picture stretched over a selected entry: an orange frame line at
    // top and bottom, pale yellow above the middle, deep yellow below.
    [[nodiscard]] static QImage HighlightBitmap();

private:
    struct SEntry {
        UINT flags = 0;
        int id = 0;
        std::string text;
        std::vector<SEntry> subEntries;  // a sub-menu's entries; then id is unused
    };

    SCommandItemInfo m_info;
    std::vector<std::unique_ptr<COwnDrawMenu>> m_children;
    ICommandItemProvider* m_owner = nullptr;
    BOOL m_enabled = TRUE;
    bool m_menuCreated = false;
    std::vector<SEntry> m_entries;
};
