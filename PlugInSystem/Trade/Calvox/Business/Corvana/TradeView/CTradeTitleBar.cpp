#include "Business/Corvana/TradeView/CTradeTitleBar.h"

#include "Business/Corvana/Accounts/CAccountList.h"
#include "Business/Corvana/TradeView/RectGeometry.h"
#include "Business/Corvana/TradeView/TitleBarArtwork.h"
#include "Business/Corvana/TradeView/TradeViewMessages.h"
#include "Common/Controls/DpiScale.h"
#include "Platform/AsciiCase.h"
#include "Platform/Widgets/Fonts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QToolTip>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr int kTitleFontPixelsAt96 = 14;
constexpr int kButtonFontPixelsAt96 = 12;
// The least drop-down width of the account selector.
constexpr int kMinimumDropWidth = 200;
// The least room of the account selector when the title needs the bar's width, at 96 dpi.
constexpr int kLeastSelectorRoomAt96 = 100;
constexpr int kGapAt96 = 5;
// The title the bar keeps room for on a narrow bar.
constexpr const char* kTitleRoomText = "条件下单";
constexpr QRgb kBuyRed = qRgb(200, 0, 0);
constexpr QRgb kSellGreen = qRgb(0, 200, 0);
constexpr int kStockPage = 0;
constexpr int kFundPage = 3;

// Which page button a business window selects, by its path relative to the page.
struct SSelection {
    int page;
    const char* text;
    int id;
};
constexpr SSelection kSelections[] = {
    {kStockPage, "买入", TradeViewCommandBuy},
    {kStockPage, "担保品买入", TradeViewCommandBuy},
    {kStockPage, "卖出", TradeViewCommandSell},
    {kStockPage, "担保品卖出", TradeViewCommandSell},
    {kStockPage, "撤单", TradeViewCommandCancel},
    {kStockPage, "查询\\当日成交", TradeViewCommandTodayTrades},
    {kStockPage, "查询\\资金股份", TradeViewCommandFundsAndPositions},
    {kFundPage, "场外基金\\基金申购", TradeViewCommandFundPurchase},
    {kFundPage, "场外基金\\基金认购", TradeViewCommandFundSubscribe},
    {kFundPage, "场外基金\\基金赎回", TradeViewCommandFundRedeem},
};

// Each entry of the account selector keeps, beside its text and the account's index, the parts
// a shorter closed form is made of.
constexpr int kAccountRole = Qt::UserRole + 1;  // login kind and account: "Z 100200300"
constexpr int kBranchRole = Qt::UserRole + 2;   // the branch code

// The account selector. Its drop-down list is as wide as its widest entry, kMinimumDropWidth at
// the least; the entries are measured when the list opens, not at each fill (shaping the texts
// costs more than the rest of a login's fill). Closed, it shows the current entry whole when
// there is room, else a shorter form that keeps the account whole: the name left out, then the
// branch code; the entry itself, what the list shows and the account
// switched to stay as they are.
class CAccountSelector final : public QComboBox {
public:
    using QComboBox::QComboBox;

    [[nodiscard]] QString ClosedText() const
    {
        const QString entry = currentText();
        const QString account = currentData(kAccountRole).toString();
        if (account.isEmpty())
            return entry;
        QStyleOptionComboBox option;
        initStyleOption(&option);
        // The style draws the label one pixel in from each side of the edit field.
        const int room =
            style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this).width() - 2;
        const QFontMetrics metrics(font());
        const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= room; };
        if (fits(entry))
            return entry;
        // A name is shown whole or not at all: a name cut to a character or two names no one.
        const QString branch = currentData(kBranchRole).toString();
        if (const QString shorter = account + " " + branch; fits(shorter))
            return shorter;
        return account;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // As QComboBox paints, with the closed form as the label.
        QStylePainter painter(this);
        painter.setPen(palette().color(QPalette::Text));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        option.currentText = ClosedText();
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
        painter.drawControl(QStyle::CE_ComboBoxLabel, option);
    }

    void showPopup() override
    {
        int widest = 0;
        const QFontMetrics metrics(font());
        for (int i = 0; i < count(); ++i)
            widest = std::max(widest, metrics.horizontalAdvance(itemText(i)));
        view()->setMinimumWidth(std::max(widest, kMinimumDropWidth));
        QComboBox::showPopup();
    }
};

QFont BarFont(int pixels, QFont::Weight weight)
{
    QFont font = plat::SongFontPixels(pixels);
    font.setWeight(weight);
    return font;
}

}  // namespace

CTradeTitleBar::CTradeTitleBar(std::function<int()> dpi, const CAccountList* accounts, const QFont* font,
                               QWidget* parent)
    : CTradeBaseWnd(nullptr, parent), m_dpi(std::move(dpi)), m_accountList(accounts),
      m_background(TitleBarBitmap(kTitleBackgroundBitmap)), m_buttons(InitialTitleBarButtons()),
      m_accounts(new CAccountSelector(this))
{
    const int dpiNow = Dpi();
    // The bar's title is the heaviest weight the font offers.
    m_titleFont = BarFont(ScaleByDpi(kTitleFontPixelsAt96, dpiNow), QFont::Black);
    m_buttonFont = BarFont(ScaleByDpi(kButtonFontPixelsAt96, dpiNow), QFont::Medium);
    for (auto* group : {&m_buttons.stock, &m_buttons.fund, &m_buttons.window})
        for (const SButtonItem& b : *group)
            m_bitmaps.emplace(b.bitmap, TitleBarBitmap(b.bitmap));
    m_bitmaps.emplace(m_buttons.refresh.bitmap, TitleBarBitmap(m_buttons.refresh.bitmap));
    m_accounts->setObjectName("AccountSelector");
    m_accounts->setGeometry(0, 0, 1, 1);
    if (font != nullptr)
        m_accounts->setFont(*font);
    QObject::connect(m_accounts, &QComboBox::activated, this, [this](int) { OnAccountSelChange(); });
}

QString CTradeTitleBar::ClosedAccountEntry() const
{
    return static_cast<const CAccountSelector*>(m_accounts)->ClosedText();
}

int CTradeTitleBar::Dpi() const
{
    const int dpi = m_dpi ? m_dpi() : 0;
    return dpi > 0 ? dpi : 96;
}

void CTradeTitleBar::SetTitle(const std::string& text)
{
    m_title = text;
    m_titleDrawn = true;
    update();
}

std::string CTradeTitleBar::ShownTitle() const
{
    const std::size_t last = m_title.rfind('\\');
    return last == std::string::npos ? m_title : m_title.substr(last + 1);
}

STitleText CTradeTitleBar::TitleText() const
{
    if (!TitleDrawn())
        return {};
    const QFontMetrics title(m_titleFont);
    const QFontMetrics small(m_buttonFont);
    return FitTitle(
        QString::fromStdString(ShownTitle()), TitleBand(m_buttons, rect(), Dpi()), small.height(),
        [&](const QString& text, bool inSmall) { return (inSmall ? small : title).horizontalAdvance(text); });
}

QString CTradeTitleBar::TitleTip() const
{
    return TitleText().cut ? QString::fromStdString(ShownTitle()) : QString();
}

bool CTradeTitleBar::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return CTradeBaseWnd::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QRect band = TitleBand(m_buttons, rect(), Dpi());
    const QString tip = TitleTip();
    if (!tip.isEmpty() && band.contains(help->pos()))
        QToolTip::showText(help->globalPos(), tip, this, band);
    else
        QToolTip::hideText();
    return true;
}

int CTradeTitleBar::SelectorRoom() const
{
    const int dpi = Dpi();
    // Room for the shown entry beside the arrow, the scaled room of the bar at the least.
    int room = ScaleByDpi(kAccountSelectorRoom, dpi);
    int least = ScaleByDpi(kLeastSelectorRoomAt96, dpi);
    if (m_accounts->count() > 0) {
        const auto roomFor = [&](const QString& shown) {
            QStyleOptionComboBox option;
            option.initFrom(m_accounts);
            const int text = m_accounts->fontMetrics().horizontalAdvance(shown);
            const QSize whole = m_accounts->style()->sizeFromContents(QStyle::CT_ComboBox, &option,
                                                                      QSize(text, m_accounts->height()), m_accounts);
            return whole.width() + ScaleByDpi(kGapAt96, dpi);
        };
        room = std::max(room, roomFor(m_accounts->currentText()));
        // The closed selector's shortest form, the account alone, always shows whole.
        least = std::max(least, roomFor(m_accounts->currentData(kAccountRole).toString()));
    }
    // On a narrow bar every window button and a title of four characters ("条件下单") keep their
    // width: the selector gives up what they lack, down to the room of a few characters and never
    // below that of the account, which goes before the title (closed, the selector then shows a
    // shorter form; its list still shows the entries whole). Each pixel of room takes one from
    // the title's band. The title itself moves nothing, so the buttons stay where they are when
    // windows open.
    STitleBarButtons trial = m_buttons;
    LayoutTitleBar(trial, rect(), dpi, 0);
    const int title = QFontMetrics(m_titleFont).horizontalAdvance(QString::fromUtf8(kTitleRoomText));
    const int spare = TitleBand(trial, rect(), dpi).width() - title;
    return std::min(room, std::max(least, spare));
}

void CTradeTitleBar::RecalcLayout()
{
    LayoutTitleBar(m_buttons, rect(), Dpi(), SelectorRoom());
    m_accounts->setGeometry(m_buttons.accountSelector);
    m_accounts->setVisible(!m_buttons.accountSelector.isEmpty());
}

void CTradeTitleBar::resizeEvent(QResizeEvent* event)
{
    CTradeBaseWnd::resizeEvent(event);
    RecalcLayout();
}

void CTradeTitleBar::OnPageChanged(int pageCode)
{
    m_pageCode = pageCode;
    m_titleDrawn = false;
    const bool titled = !m_title.empty();
    for (SButtonItem& b : m_buttons.stock)
        b.visible = pageCode == kStockPage && titled ? 1 : 0;
    for (SButtonItem& b : m_buttons.fund)
        b.visible = pageCode == kFundPage && titled ? 1 : 0;
    RecalcLayout();
    repaint();
}

void CTradeTitleBar::OnBusiWndOpening(bool show)
{
    std::vector<SButtonItem>* group = m_pageCode == kStockPage  ? &m_buttons.stock
                                      : m_pageCode == kFundPage ? &m_buttons.fund
                                                                : nullptr;
    if (group != nullptr)
        for (SButtonItem& b : *group)
            b.visible = show ? 1 : 0;
    RecalcLayout();
    if (group != nullptr) {
        int selected = 0;
        for (const SSelection& s : kSelections)
            if (s.page == m_pageCode && plat::EqualsNoCase(m_title, s.text))
                selected = s.id;
        for (SButtonItem& b : *group)
            b.state = b.id == selected ? 1 : 0;
    }
    update();
}

void CTradeTitleBar::FillAccountList()
{
    if (m_accountList == nullptr)
        return;
    const CAccountList& list = *m_accountList;
    const SAccountInfo* current = list.Current();
    int currentEntry = 0;
    // Each entry keeps the account's own index: accounts without login records are not listed,
    // so an entry's position need not be the account's.
    struct SEntry {
        QString text;
        int index;
        QString account;
        QString branch;
    };
    std::vector<SEntry> entries;
    for (int i = 0; i < list.Count(); ++i) {
        const SAccountInfo* account = list.At(i);
        if (account == nullptr || account->RecordCount() < 1)
            continue;
        const SKyvernAccountRecord first = account->LoginRecord(0);
        if (account == current)
            currentEntry = static_cast<int>(entries.size());
        const QString kindAndAccount = QString::fromStdString(account->LoginKind() + " " + account->AccountText());
        const QString name = QString::fromStdString(first.customerName);
        const QString branch = QString::fromStdString(first.branchCode);
        entries.push_back({kindAndAccount + " " + name + " " + branch, i, kindAndAccount, branch});
    }
    // The selector is filled anew only when its entries change: each message of a login that
    // added accounts asks for a fill, and most find the entries they would make already there.
    bool same = static_cast<int>(entries.size()) == m_accounts->count();
    for (int i = 0; same && i < m_accounts->count(); ++i)
        same = m_accounts->itemText(i) == entries[i].text && m_accounts->itemData(i).toInt() == entries[i].index &&
               m_accounts->itemData(i, kAccountRole).toString() == entries[i].account;
    if (!same) {
        m_accounts->clear();
        for (const SEntry& e : entries) {
            m_accounts->addItem(e.text, e.index);
            const int at = m_accounts->count() - 1;
            m_accounts->setItemData(at, e.account, kAccountRole);
            m_accounts->setItemData(at, e.branch, kBranchRole);
        }
    }
    if (m_accounts->count() > 0) {
        m_accounts->setCurrentIndex(currentEntry);
        RecalcLayout();
        OnAccountSelChange();
    }
}

void CTradeTitleBar::OnAccountSelChange()
{
    RecalcLayout();
    const QVariant account = m_accounts->currentData();
    if (account.isValid() && m_switchAccount)
        m_switchAccount(account.toInt());
}

void CTradeTitleBar::SendCommand(const SButtonItem& button, bool withRect)
{
    if (!m_command)
        return;
    if (!withRect) {
        m_command(button.id, std::nullopt);
        return;
    }
    m_command(button.id, QRect(mapToGlobal(button.rect.topLeft()), button.rect.size()));
}

void CTradeTitleBar::RedrawButton(const SButtonItem& button)
{
    repaint(button.rect);
}

void CTradeTitleBar::ButtonDown(const QPoint& p)
{
    if (m_buttons.refresh.rect.contains(p)) {
        m_buttons.refresh.state = 1;
        update();
        return;
    }
    SButtonItem& test = m_buttons.test;
    if (test.visible != 0 && test.rect.contains(p)) {
        test.state = 1;
        RedrawButton(test);
        SendCommand(test, true);
        test.state = 0;
        RedrawButton(test);
        return;
    }
    for (auto* group : {&m_buttons.stock, &m_buttons.fund})
        for (const SButtonItem& b : *group)
            if (b.visible != 0 && b.rect.contains(p)) {
                SendCommand(b, false);
                break;
            }
    for (SButtonItem& b : m_buttons.window) {
        if (!b.rect.contains(p))
            continue;
        b.state = 1;
        RedrawButton(b);
        if (b.id == TradeViewCommandSystemMenu || b.id == TradeViewCommandAccountMenu) {
            // The view runs its menu before the send returns; the button shows pressed meanwhile.
            SendCommand(b, true);
            b.state = 0;
            RedrawButton(b);
        }
        break;
    }
}

void CTradeTitleBar::ButtonUp(const QPoint& p)
{
    m_buttons.refresh.state = 0;
    m_buttons.test.state = 0;
    if (m_buttons.refresh.rect.contains(p))
        SendCommand(m_buttons.refresh, false);
    for (SButtonItem& b : m_buttons.window)
        if (b.id == TradeViewCommandLock || b.id >= TradeViewCommandMinimise)
            b.state = 0;
    for (const SButtonItem& b : m_buttons.window)
        if (b.rect.contains(p)) {
            SendCommand(b, true);
            break;
        }
    update();
}

void CTradeTitleBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ButtonDown(event->position().toPoint());
    CTradeBaseWnd::mousePressEvent(event);
}

void CTradeTitleBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        ButtonUp(event->position().toPoint());
    CTradeBaseWnd::mouseReleaseEvent(event);
}

void CTradeTitleBar::DrawButton(QPainter& painter, const SButtonItem& button, const QColor& caption)
{
    const auto it = m_bitmaps.find(button.bitmap);
    if (it != m_bitmaps.end() && !it->second.isNull()) {
        const int half = it->second.height() / 2;
        painter.drawPixmap(button.rect, it->second, QRect(0, button.state == 1 ? half : 0, it->second.width(), half));
    }
    painter.setPen(caption);
    painter.drawText(button.rect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(button.text));
}

void CTradeTitleBar::DrawContent(QPainter& painter)
{
    const int dpi = Dpi();
    painter.drawPixmap(rect(), m_background);
    if (const STitleText title = TitleText(); !title.lines.empty()) {
        painter.setFont(title.small ? m_buttonFont : m_titleFont);
        painter.setPen(Qt::black);
        const QRect band = TitleBand(m_buttons, rect(), dpi);
        if (title.lines.size() == 1) {
            painter.drawText(band, Qt::AlignCenter | Qt::TextSingleLine, title.lines.front());
        } else {
            // The two lines stand together in the middle of the band.
            const int line = QFontMetrics(m_buttonFont).height();
            const int top = band.top() + (band.height() - 2 * line) / 2;
            for (std::size_t i = 0; i < title.lines.size(); ++i)
                painter.drawText(QRect(band.left(), top + static_cast<int>(i) * line, band.width(), line),
                                 Qt::AlignCenter | Qt::TextSingleLine, title.lines[i]);
        }
    }
    painter.setFont(m_buttonFont);
    for (const SButtonItem& b : m_buttons.stock) {
        if (b.visible == 0)
            continue;
        const bool selected = b.state == 1;
        const QColor caption = selected && b.id == TradeViewCommandBuy    ? QColor(kBuyRed)
                               : selected && b.id == TradeViewCommandSell ? QColor(kSellGreen)
                                                                          : QColor(Qt::black);
        DrawButton(painter, b, caption);
    }
    for (const SButtonItem& b : m_buttons.fund)
        if (b.visible != 0)
            DrawButton(painter, b,
                       b.state == 1 && b.id == TradeViewCommandFundPurchase ? QColor(kBuyRed) : QColor(Qt::black));
    DrawButton(painter, m_buttons.refresh, Qt::black);
    for (const SButtonItem& b : m_buttons.window)
        if (!b.rect.isEmpty())
            DrawButton(painter, b, b.id == TradeViewCommandLock ? QColor(kBuyRed) : QColor(Qt::black));
    if (m_buttons.test.visible != 0)
        DrawButton(painter, m_buttons.test, Qt::black);
}
