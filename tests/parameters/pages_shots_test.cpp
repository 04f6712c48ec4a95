// Renders every parameter page and sub-page with the default case and with a case that uses
// every option, as step 1 sets them up, and checks what a user sees: no caption cut short, no
// control lying over another. The pictures go to PERMSIM_SHOT_DIR when it is set, else to a
// temporary folder.
#include "LayoutCheck.h"
#include "PagesFixture.h"
#include "pagecases.h"

#include <QCheckBox>
#include <QRadioButton>

namespace {

using layoutcheck::LayoutProblems;
using layoutcheck::ShotFolder;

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
                const QString file =
                    prefix + QStringLiteral("_page%1").arg(p) + (sub ? QStringLiteral("_%1").arg(s) : "");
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
