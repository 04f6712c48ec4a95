// Renders every parameter page and sub-page with the default case and with a case that uses
// every option, as step 1 sets them up, and checks what a user sees: no caption cut short, no
// control lying over another. The pictures go to PERMSIM_SHOT_DIR when it is set, else to a
// temporary folder.
#include "PagesFixture.h"
#include "FrameWidgets.h"
#include "ModelPictures.h"
#include "pagecases.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {


// Controls a user reads or types into; their children are part of them.
bool IsLeaf(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const FlexGrid*>(w)
           || qobject_cast<const ModelPicture*>(w) || qobject_cast<const UpDown*>(w);
}

void CollectShown(QWidget* parent, QList<QWidget*>& shown)
{
    for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible() || child->objectName().isEmpty())
            continue;
        if (IsLeaf(child) || qobject_cast<QGroupBox*>(child))
            shown.append(child);
        if (!IsLeaf(child))
            CollectShown(child, shown);
    }
}

QString Name(const QWidget* w) { return w->objectName(); }

// The caption text of a control and the width it has for it, or an empty caption.
std::pair<QString, int> CaptionRoom(const QWidget* w)
{
    if (const auto* label = qobject_cast<const QLabel*>(w); label != nullptr && !label->wordWrap())
        return {label->text(), label->contentsRect().width()};
    if (const auto* group = qobject_cast<const QGroupBox*>(w))
        return {group->title(), group->width() - 16};
    if (const auto* option = qobject_cast<const QAbstractButton*>(w)) {
        if (qobject_cast<const QPushButton*>(w))
            return {option->text(), option->width() - 8};
        // The indicator and its gap come before the caption.
        return {option->text(), option->width() - 22};
    }
    return {};
}

// Problems of the page in view: captions wider than their room, controls over each other.
QStringList LayoutProblems(QWidget* page)
{
    QStringList problems;
    QList<QWidget*> shown;
    CollectShown(page, shown);
    for (QWidget* w : shown) {
        auto [caption, room] = CaptionRoom(w);
        caption.remove(QLatin1Char('&'));
        if (!caption.isEmpty() && w->fontMetrics().horizontalAdvance(caption) > room)
            problems.append(QStringLiteral("%1 cut: \"%2\"").arg(Name(w), caption));
    }
    for (int i = 0; i < shown.size(); ++i) {
        for (int j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(page, QPoint(0, 0)), a->size());
            const QRect rb(b->mapTo(page, QPoint(0, 0)), b->size());
            if (ra.intersects(rb))
                problems.append(QStringLiteral("%1 over %2").arg(Name(a), Name(b)));
        }
    }
    return problems;
}

QString ShotFolder(const QTemporaryDir& fallback)
{
    const QString folder = qEnvironmentVariableIsSet("PERMSIM_SHOT_DIR") ? qEnvironmentVariable("PERMSIM_SHOT_DIR")
                                                                         : fallback.path();
    QDir().mkpath(folder);
    return folder;
}

class PageShots : public PagesWindowTest {
protected:
    // Renders and checks every enabled page and sub-page of the case on step 1.
    void ShootPages(const QString& folder, const QString& prefix)
    {
        auto* pages = Ctl<TabControl>("sstP");
        for (int p = 0; p < pages->count(); ++p) {
            if (!pages->isTabEnabled(p))
                continue;
            pages->setCurrentIndex(p);
            const char* subTabs = p == 6 ? "sst6P" : p == 7 ? "sst7P" : nullptr;
            auto* sub = subTabs != nullptr ? Ctl<TabControl>(subTabs) : nullptr;
            const int subPages = sub != nullptr ? sub->count() : 1;
            for (int s = 0; s < subPages; ++s) {
                if (sub != nullptr) {
                    if (!sub->isTabEnabled(s))
                        continue;
                    sub->setCurrentIndex(s);
                }
                const QString file = prefix + QStringLiteral("_page%1").arg(p) + (sub ? QStringLiteral("_%1").arg(s) : "");
                SCOPED_TRACE(file.toStdString());
                QWidget* page = Form().Control(frmSPACE::ElementName("picP1", p));
                EXPECT_EQ(LayoutProblems(page), QStringList());
                EXPECT_TRUE(Form().grab().save(QDir(folder).filePath(file + ".png")));
            }
            if (sub != nullptr)
                sub->setCurrentIndex(0);
        }
    }
};

TEST_F(PageShots, DefaultCase)
{
    QTemporaryDir fallback;
    Form().cmdNext_Click();
    ShootPages(ShotFolder(fallback), "params_default");
}

// Every option, with a second metabolite, subcutaneous migration and an indirect-response
// model, on a two-layer and a one-layer skin.
TEST_F(PageShots, EveryOption)
{
    QTemporaryDir fallback;
    for (int layers = 0; layers < 2; ++layers) {
        ChooseModel(pagecases::Choice(2, layers, 1, 1, 1, 1));
        ModelState& m = Model();
        m.FormulationParams.DissolutionControlled = 1;
        m.SkinParams.Clearance = 1;
        m.SkinParams.SubcutDepth = 0.05;
        m.MetabolismParams.VmaxBC = 1;
        m.MetabolismParams.KmBC = 1;
        m.MetabolismParams.EnzymeDistribution = 1;
        m.MetabolismParams.Inhibition = 1;
        m.MetaboliteParams.BindingScheme = {0, 1};
        m.PdParams.PkPdModel = 2;
        m.PdParams.Equation = 1;
        Form().cmdNext_Click();
        ShootPages(ShotFolder(fallback), layers == 0 ? "params_all" : "params_all_1layer");
        Form().cmdBack_Click();
    }
}

// In vitro, with the vehicle compartment: the diffusion cell, no clearance, no pharmacokinetics.
TEST_F(PageShots, InVitroVehicle)
{
    QTemporaryDir fallback;
    ChooseModel(pagecases::Choice(3, 0, 0, 1, 0, 0));
    Model().SkinParams.Condition = 1;
    Form().cmdNext_Click();
    ShootPages(ShotFolder(fallback), "params_invitro");
    Ctl<TabControl>("sstP")->setCurrentIndex(2);
    EXPECT_EQ(VisibleMembers("pic2P"), QList<int>{2});
}

}  // namespace
