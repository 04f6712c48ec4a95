// Renders the main window at its smallest size and enlarged, at step 0, on every parameter page and on
// every result and data page. The pictures go to PERMSIM_SHOT_DIR when it is set (for
// looking at them), else to a temporary folder.
#include "FrameFixture.h"
#include "FrameWidgets.h"
#include "pictureframe.h"

#include <QAbstractScrollArea>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Shot {
    const char* file;
    int pane;          // picM index
    const char* tabs;  // tab control turned to `page`, or empty
    int page;
    std::vector<std::pair<const char*, int>> shown;  // control array and the one element shown
    std::vector<const char*> hidden = {};            // further controls hidden
};

void ShowOnly(frmSPACE& form, const QString& base, int index)
{
    const QList<QWidget*> elements = form.ControlArray<QWidget>(base);
    for (int i = 0; i < elements.size(); ++i)
        elements[i]->setVisible(i == index);
}

const std::vector<Shot>& Shots()
{
    static const std::vector<Shot> shots = {
        {"step0_simulation", 0, "", 0, {{"fraM", 0}, {"picM01A", 1}, {"picM01B", 0}}},
        {"step0_analysis", 0, "", 0, {{"fraM", 1}}},
        {"param0_application", 1, "sstP", 0, {}},
        {"param1_dissolved", 1, "sstP", 1, {{"fra1P", 0}}},
        {"param1_dispersed", 1, "sstP", 1, {{"fra1P", 1}}},
        {"param1_vehicle", 1, "sstP", 1, {{"fra1P", 2}}},
        {"param2_structure", 1, "sstP", 2, {{"fra2P", 0}, {"pic2P", 1}}},
        {"param3_permeation", 1, "sstP", 3, {{"fra3P", 0}}},
        {"param4_pk", 1, "sstP", 4, {}},
        {"param5_binding", 1, "sstP", 5, {}, {"fra5P(1)", "fra5P(3)"}},
        {"param6_kinetics", 1, "sstP", 6, {{"pic6P", 0}}},
        {"param6_enzyme", 1, "sstP", 6, {{"pic6P", 1}, {"pic6P2", 1}}},
        {"param6_inhibition", 1, "sstP", 6, {{"pic6P", 2}}},
        {"param7_permeation", 1, "sstP", 7, {{"pic7P", 0}, {"fra7P", 0}}},
        {"param7_pk", 1, "sstP", 7, {{"pic7P", 1}}},
        {"param7_binding", 1, "sstP", 7, {{"pic7P", 2}, {"fra7P3", 4}}},
        {"param8_iontophoresis", 1, "sstP", 8, {{"fra8P2", 0}}},
        {"param9_pd", 1, "sstP", 9, {{"pic9P", 2}}},
        {"param9_pd_indirect", 1, "sstP", 9, {{"pic9P", 7}}},
        {"result0_simulation", 2, "sstD(0)", 0, {}},
        {"result1_calculated", 2, "sstD(0)", 1, {}},
        {"result2_amount", 2, "sstD(0)", 2, {}},
        {"result3_blood", 2, "sstD(0)", 3, {}},
        {"result4_distribution_data", 2, "sstD(0)", 4, {}},
        {"result5_distribution_graph", 2, "sstD(0)", 5, {}},
        {"result6_pd_data", 2, "sstD(0)", 6, {}},
        {"result7_pd_graph", 2, "sstD(0)", 7, {}},
        {"data0_sheet", 2, "sstD(1)", 0, {}},
        {"data1_steady_state", 2, "sstD(1)", 1, {{"fra1E", 0}}},
        {"data1_matrix", 2, "sstD(1)", 1, {{"fra1E", 1}}},
        {"data1_auc", 2, "sstD(1)", 1, {{"fra1E", 2}}},
        {"data1_compartment", 2, "sstD(1)", 1, {{"fra1E", 3}}},
        {"data1_fick", 2, "sstD(1)", 1, {{"fra1E", 4}}},
        {"data2_sheet2", 2, "sstD(1)", 2, {}},
        {"data3_graph2", 2, "sstD(1)", 3, {}},
        {"data4_one_layer", 2, "sstD(1)", 4, {{"fra4E", 0}}},
        {"data4_two_layer", 2, "sstD(1)", 4, {{"fra4E", 1}}},
        {"data4_deconvolution", 2, "sstD(1)", 4, {{"fra4E", 2}}},
        {"data5_calculated", 2, "sstD(1)", 5, {}},
    };
    return shots;
}

// Renders every shot of the table into `folder` under `prefix`; with `framesWhole` each grid
// in view is checked for a whole frame.
void RenderShots(frmSPACE* form, const QString& folder, const QString& prefix, bool framesWhole = false);

TEST(MainWindowPictures, EveryPaneAndPageRendersSmallestAndEnlarged)
{
    auto form = SetUpMainWindow();
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                         : scratch.path();
    QDir().mkpath(folder);
    ShowDataTypeOptions(2);
    form->Control<QRadioButton>("optM0(1)")->setChecked(true);
    // Two open cases, as the case tabs show them.
    auto cases = form->Control<QTabBar>("tbsD");
    cases->addTab("PMSD001");
    cases->addTab("PMSD002");
    RenderShots(form.get(), folder, "");
    // Enlarged, the panes and pages follow the window.
    form->resize(1100, 760);
    LayoutMainWindow();
    RenderShots(form.get(), folder, "large_");
}

// Also run with the screen scaled by 1.5 and by 2 (see CMakeLists.txt): at a fractional scale
// a grid whose edge falls between two device pixels must still show that side of its frame.
TEST(MainWindowPictures, EveryGridShowsItsWholeFrameAtTheScreenScale)
{
    auto form = SetUpMainWindow();
    QTemporaryDir scratch;
    const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                         : scratch.path();
    QDir().mkpath(folder);
    const QString scale = QString::number(form->devicePixelRatioF()).replace('.', '_');
    RenderShots(form.get(), folder, QStringLiteral("scale%1_").arg(scale), true);
}

void RenderShots(frmSPACE* form, const QString& folder, const QString& prefix, bool framesWhole)
{
    for (const Shot& shot : Shots()) {
        SCOPED_TRACE(shot.file);
        ShowOnly(*form, "picM", shot.pane);
        const QString tabs = shot.tabs;
        if (!tabs.isEmpty()) {
            ShowOnly(*form, "sstD", tabs == "sstD(1)" ? 1 : tabs == "sstD(0)" ? 0 : -1);
            auto control = form->Control<TabControl>(tabs);
            control->show();
            control->setCurrentIndex(shot.page);
            const QString pages = tabs == "sstP" ? "picP1" : tabs == "sstD(0)" ? "picD0" : "picD1";
            ShowOnly(*form, pages, shot.page);
        }
        for (const auto& [base, index] : shot.shown) {
            ShowOnly(*form, base, index);
            // A sub-page is shown with its own tab turned to it.
            const QString subTabs = QString(base) == "pic6P" ? "sst6P" : QString(base) == "pic7P" ? "sst7P" : "";
            if (!subTabs.isEmpty())
                form->Control<TabControl>(subTabs)->setCurrentIndex(index);
        }
        for (const char* name : shot.hidden)
            form->Control(name)->hide();
        const QImage image = form->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.deviceIndependentSize().toSize(), form->size());
        EXPECT_TRUE(image.save(QDir(folder).filePath(prefix + shot.file + ".png")));
        if (!framesWhole)
            continue;
        for (QAbstractScrollArea* grid : form->findChildren<QAbstractScrollArea*>()) {
            if ((qobject_cast<QTableView*>(grid) != nullptr) && grid->isVisible() && grid->frameWidth() > 0) {
                SCOPED_TRACE(grid->objectName().toStdString());
                EXPECT_EQ(SidesWithoutFrame(grid), "");
            }
        }
    }
}

}  // namespace
