// The suitability family's dialogs driven as the investor does, with a browser control that
// records what it is asked to show and completes its document when the test says.
#include "Business/Mirelle/Suitability/CAdequacyConfirmDlg.h"
#include "Business/Mirelle/Suitability/CConfirmDlg.h"
#include "Business/Mirelle/Suitability/CCustInfoConfirmDlg.h"
#include "Business/Mirelle/Suitability/CPDFBrowserDlg.h"
#include "Business/Mirelle/Suitability/CWebConfirmDlg.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"
#include "Platform/Widgets/WebBrowser.h"
#include "support/ScriptedPresenter.h"
#include "support/StubTradeBusiWndManager.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTextEdit>
#include <QWidget>

namespace {

// Nothing is loaded here: the calls are only recorded, and a test completes the document by
// calling the stored handler itself. This makes the moment of completion exact, with no waiting.
class ScriptBrowser final : public IWebBrowser {
public:
    // The widget is a child of the given parent and is deleted by Qt along with it, so the class
    // has no destructor for it.
    explicit ScriptBrowser(QWidget* parent) : m_widget(new QWidget(parent)) {}
    QWidget* Widget() const override { return m_widget; }
    void Navigate(const std::string& url) override { navigated.push_back(url); }
    void SetHtml(const std::string& html) override { htmls.push_back(html); }
    void Reload() override {}
    std::string Location() const override { return navigated.empty() ? "" : navigated.back(); }
    // The dialog's handler is kept in a public member. Calling it before a dialog has set one
    // would throw, as an empty std::function does.
    void OnDocumentComplete(std::function<void(const std::string&)> handler) override { complete = std::move(handler); }
    void OnNavigateComplete(std::function<void(const std::string&)>) override {}
    void GoBack() override {}
    void SetSilent(bool) override {}

    std::vector<std::string> navigated;
    std::vector<std::string> htmls;
    std::function<void(const std::string&)> complete;

private:
    QWidget* m_widget;
};

// Puts a factory in place through which the dialogs get a ScriptBrowser, and keeps a pointer to
// the latest one for the callbacks.
class SuitabilityDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        plat::SetWebBrowserFactory([this](QWidget* parent) {
            auto made = std::make_unique<ScriptBrowser>(parent);
            // Ownership goes to the caller with the returned unique_ptr; this plain pointer is
            // only for looking. It is good while that browser lives, which is why the tests use it
            // inside the modal callback.
            browser = made.get();
            return made;
        });
    }
    // The factory captures the fixture, so it has to be removed before the fixture is destroyed.
    void TearDown() override { plat::SetWebBrowserFactory({}); }

    // Gives null when the id is missing or belongs to something other than a button; the callers
    // use the result without a check.
    static QAbstractButton* Button(CDialog& dialog, int id)
    {
        return qobject_cast<QAbstractButton*>(dialog.GetDlgItem(id));
    }

    ScriptedPresenter presenter;
    ScriptBrowser* browser = nullptr;
};

TEST_F(SuitabilityDialogs, TheMissingAgreementNoticeNamesTheSiteAndHotlineWithOkAlone)
{
    mirelle::CConfirmDlg dialog("网上营业厅", "https://online.example", "95500");
    presenter.RunNextDialog([](CDialog& d) {
        auto* text = qobject_cast<QTextEdit*>(d.GetDlgItem(11043));
        EXPECT_TRUE(text != nullptr && text->isReadOnly());
        EXPECT_EQ(text->toPlainText().toStdString(),
                  "您好！由于您尚未进行有效的电子签名认证，无法继续进行后续的业务操作，您可以通过浏览器访问网上营业厅（"
                  "https://online.example） 选择“电子签名约定书”按指引办理。如有疑问请电询95500");
        EXPECT_FALSE(d.GetDlgItem(IDCANCEL)->isVisible());
        EXPECT_EQ(d.GetWidget()->windowTitle().toStdString(), "适当性确认");
        Button(d, IDOK)->click();
        // The callback returns IDCANCEL while DoModal is expected to give IDOK. Only the click on
        // OK can bring that about, so the test fails if the button does not end the dialog. Other
        // tests here use the same contrast.
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SuitabilityDialogs, TheRefusalNoticeShowsTheCallersText)
{
    mirelle::CAdequacyConfirmDlg dialog;
    // The text must be set before DoModal, because the edit is already expected to hold it when
    // the callback runs.
    dialog.m_text = "不能销售";
    presenter.RunNextDialog([](CDialog& d) {
        EXPECT_EQ(qobject_cast<QTextEdit*>(d.GetDlgItem(11106))->toPlainText().toStdString(), "不能销售");
        EXPECT_EQ(Button(d, IDOK)->text().toStdString(), "确认");
        Button(d, IDOK)->click();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SuitabilityDialogs, TheWebConfirmationShowsHtmlOrGoesOnlyToWebAddresses)
{
    struct Case {
        mirelle::CWebConfirmDlg::EPage kind;
        const char* text;
        bool navigated;
        bool html;
    };
    using P = mirelle::CWebConfirmDlg::EPage;
    // Guess decides by the text: "about:blank" is shown as HTML, an https address is opened. Html
    // never navigates, even when its text looks like an address. Address opens web addresses only,
    // so with javascript: or file: the browser is asked for nothing at all.
    const Case cases[] = {
        {P::Guess, "about:blank", false, true},
        {P::Guess, "https://a.example/x", true, false},
        {P::Html, "https://a.example/x", false, true},
        {P::Address, "https://a.example/x", true, false},
        {P::Address, "javascript:alert(1)", false, false},
        {P::Address, "file:///etc/passwd", false, false},
    };
    mirelle::CWebConfirmDlg dialog;
    for (const Case& c : cases) {
        // One dialog object serves all the cases, so SetPage must fully replace the kind and text
        // of the run before.
        dialog.SetPage(c.kind, c.text);
        presenter.RunNextDialog([&c, this](CDialog&) {
            // Comparing the whole list also shows that each run gets a new browser: the https
            // address is opened in two cases, yet the list holds it once.
            EXPECT_EQ(browser->navigated, c.navigated ? std::vector<std::string>{c.text} : std::vector<std::string>{})
                << c.text;
            EXPECT_EQ(browser->htmls, c.html ? std::vector<std::string>{c.text} : std::vector<std::string>{}) << c.text;
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    dialog.SetPage(P::Html, "<p>ok</p>");
    presenter.RunNextDialog([](CDialog& d) {
        Button(d, IDOK)->click();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SuitabilityDialogs, TheDocumentIsAcknowledgedOnlyOnceCompleteAndChecked)
{
    mirelle::CPDFBrowserDlg dialog("https://docs.example/contract.pdf", "电子合同", {1, 2, 3, 4});
    presenter.RunNextDialog([this](CDialog& d) {
        EXPECT_EQ(browser->navigated, std::vector<std::string>{"https://docs.example/contract.pdf"});
        EXPECT_EQ(d.GetWidget()->windowTitle().toStdString(), "电子合同");
        QAbstractButton* ok = Button(d, IDOK);
        QAbstractButton* statement = Button(d, mirelle::CPDFBrowserDlg::kStatementId);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(statement->isEnabled());
        // The remaining time stands at one second until the document completes and then goes to
        // zero; no clock is waited for.
        EXPECT_EQ(d.GetDlgItemText(mirelle::CPDFBrowserDlg::kRemainingId), "还需要1秒");
        // Plays the engine's part. The handler runs at once, so the box can be checked on the next
        // line without pumping events.
        browser->complete("https://docs.example/contract.pdf");
        EXPECT_TRUE(statement->isEnabled());
        EXPECT_EQ(d.GetDlgItemText(mirelle::CPDFBrowserDlg::kRemainingId), "还需要0秒");
        EXPECT_FALSE(ok->isEnabled());
        statement->click();
        EXPECT_TRUE(ok->isEnabled());
        // Unchecking must take the permission back, so OK follows the current state of the box and
        // not the first click.
        statement->click();
        EXPECT_FALSE(ok->isEnabled());
        statement->click();
        // Cancel sits at the client's right edge; the browser fills the client above the row.
        QWidget* cancel = d.GetDlgItem(IDCANCEL);
        // QRect::right() is the last column inside the rectangle, x + width - 1. In a client 600
        // wide, a button flush with the edge therefore has right() at 599.
        EXPECT_EQ(cancel->geometry().right(), d.GetWidget()->width() - 1);
        EXPECT_LT(d.GetDlgItem(mirelle::CPDFBrowserDlg::kBrowserId)->geometry().bottom(), cancel->y());
        EXPECT_LT(ok->geometry().right(), cancel->x());
        ok->click();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

TEST_F(SuitabilityDialogs, ADocumentOutsideTheWebIsNotOpened)
{
    mirelle::CPDFBrowserDlg dialog("file:///etc/passwd", "电子合同", {});
    presenter.RunNextDialog([this](CDialog&) {
        // The dialog still opens and can be cancelled; only the navigation is left out.
        EXPECT_TRUE(browser->navigated.empty());
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Names the two dictionaries' codes; the sex code "9" has no name.
class DictionaryManager final : public StubTradeBusiWndManager {
public:
    const char* GetDictItemName(const char* key, const char* code) override
    {
        // Dictionary and code are joined into one key, so "Bkhxb:0" and "Bzjlx:0" get different
        // names although the code is the same.
        const std::string asked = std::string(key) + ":" + code;
        m_name = asked == "Bkhxb:0" ? "男" : asked == "Bzjlx:0" ? "身份证" : "";
        // The pointer refers to m_name and is valid until the next call, so a caller has to copy
        // the text before asking again.
        return m_name.c_str();
    }

private:
    std::string m_name;
};

TEST_F(SuitabilityDialogs, TheCustomerInformationShowsTheFirstRowWithItsNamesInFieldsNobodyCanEdit)
{
    struct Case {
        const char* table;  // null: no table
        std::vector<std::string> texts;
    };
    // The texts stand in the order of Fields(), eight to a case. The first table has two rows, of
    // which only 张三's may appear. The last two cases differ in kind, a table without rows and no
    // table at all, but both leave every field empty.
    const Case cases[] = {
        {"custname,sex,idtype,idno,telno,postid,email,addr;张三,0,0,110101,13800000000,100000,a@b.cn,北京路1号;"
         "李四,1,1,2,3,4,5,6;",
         {"张三", "男", "身份证", "110101", "13800000000", "100000", "a@b.cn", "北京路1号"}},
        // A code without a name shows as it is; a column the answer lacks stays empty.
        {"custname,sex,idtype;王五,9,1;", {"王五", "9", "1", "", "", "", "", ""}},
        {"custname,sex;", {"", "", "", "", "", "", "", ""}},
        {nullptr, {"", "", "", "", "", "", "", ""}},
    };
    DictionaryManager manager;
    for (const Case& c : cases) {
        CTextTable table;
        // A null entry skips the parsing, and the dialog below is then given a null pointer in
        // place of the empty table.
        if (c.table != nullptr) {
            ASSERT_TRUE(table.Parse(plat::Utf8ToGbk(c.table))) << c.table;
        }
        mirelle::CCustInfoConfirmDlg dialog(c.table != nullptr ? &table : nullptr, nullptr, &manager);
        presenter.RunNextDialog([&c](CDialog& d) {
            const auto& fields = mirelle::CCustInfoConfirmDlg::Fields();
            for (std::size_t i = 0; i < fields.size(); ++i) {
                auto* edit = qobject_cast<QLineEdit*>(d.GetDlgItem(fields[i].id));
                // A missing field is reported with its label, and the null check after it lets the
                // remaining fields still be tested.
                EXPECT_TRUE(edit != nullptr && !edit->isEnabled()) << fields[i].label;
                if (edit != nullptr) {
                    EXPECT_EQ(edit->text().toStdString(), c.texts[i]) << fields[i].label;
                }
            }
            // The loop relies on the ids from the first star to the note being consecutive, with a
            // label at each of them; all must be red.
            for (int id = mirelle::CCustInfoConfirmDlg::kFirstStarId; id <= mirelle::CCustInfoConfirmDlg::kNoteId;
                 ++id) {
                auto* label = qobject_cast<QLabel*>(d.GetDlgItem(id));
                EXPECT_NE(label, nullptr) << id;
                if (label != nullptr) {
                    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 0, 0)) << id;
                }
            }
            EXPECT_EQ(d.GetWidget()->windowTitle().toStdString(), "客户信息确认");
            return IDCANCEL;
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    // The cases above all end in cancel, so a separate run covers the confirming button.
    CTextTable table;
    ASSERT_TRUE(table.Parse(plat::Utf8ToGbk("custname;张三;")));
    mirelle::CCustInfoConfirmDlg dialog(&table, nullptr, &manager);
    presenter.RunNextDialog([](CDialog& d) {
        EXPECT_EQ(Button(d, IDOK)->text().toStdString(), "确定");
        Button(d, IDOK)->click();
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
}

}  // namespace
