#include "Business/Pentrix/ConditionalOrder/Engine/CRichesManagerSetting.h"
#include "Business/Pentrix/ConditionalOrder/Windows/CDlgGroupSet.h"
#include "Common/Controls/CDlgDownloadProgress.h"
#include "support/ScriptedPresenter.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A control painted alone onto clear pixels, without the window under it or its own children.
QImage PaintedAlone(QWidget* control)
{
    QImage image(control->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    control->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// The share of the pixels a control leaves as they were: one that fills its background leaves
// none, so the dialog would not show through it.
double UntouchedShare(const QImage& image)
{
    long untouched = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            untouched += qAlpha(image.pixel(x, y)) == 0 ? 1 : 0;
    return image.isNull() ? 0.0 : static_cast<double>(untouched) / (image.width() * image.height());
}

bool HasRedInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 200 && qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80)
                return true;
        }
    return false;
}

// The texts, check boxes and radio buttons of a dialog; push buttons draw their own face.
std::vector<QWidget*> StaticAndButtonControls(QWidget* dialog)
{
    std::vector<QWidget*> found;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(w) != nullptr || qobject_cast<QCheckBox*>(w) != nullptr ||
            qobject_cast<QRadioButton*>(w) != nullptr)
            found.push_back(w);
    return found;
}

void ExpectDialogShowsThrough(QWidget* dialog)
{
    const std::vector<QWidget*> controls = StaticAndButtonControls(dialog);
    ASSERT_FALSE(controls.empty());
    for (QWidget* control : controls) {
        const QLabel* label = qobject_cast<QLabel*>(control);
        const QString name = label != nullptr ? label->text() : control->property("text").toString();
        EXPECT_GT(UntouchedShare(PaintedAlone(control)), 0.5) << name.toStdString();
    }
}

TEST(PolicyDialogBackgrounds, TextsAndButtonsShowTheDialogUnderThem)
{
    CDlgDownloadProgress progress(nullptr, CDlgDownloadProgress::kOwnerDataManager, nullptr);
    ASSERT_TRUE(progress.Create());
    progress.SetText("正在下载持仓数据...");
    ExpectDialogShowsThrough(CWidgetWnd::WidgetOf(&progress));
    progress.DestroyWindow();

    ScriptedPresenter presenter;
    CRichesManagerSetting settings;
    CDlgGroupSet dialog(nullptr, settings);
    presenter.RunNextDialog([](CDialog& d) {
        ExpectDialogShowsThrough(CWidgetWnd::WidgetOf(&d));
        // The scope notice is the one red text.
        EXPECT_TRUE(HasRedInk(PaintedAlone(d.GetDlgItem(CDlgGroupSet::kScopeNoticeId))));
        EXPECT_FALSE(HasRedInk(PaintedAlone(d.GetDlgItem(CDlgGroupSet::kRiskNoticeId))));
        d.EndDialog(IDCANCEL);
        return IDCANCEL;
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

}  // namespace
