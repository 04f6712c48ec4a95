// The designed main window: every control at its designed place, with its designed caption.
// The set-up routines of modSPACE then bring these controls into their working state.
#include "ControlUtils.h"
#include "FormDesign.h"
#include "FrameWidgets.h"
#include "ModelPictures.h"
#include "Twips.h"
#include "frmSPACE.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

namespace {

// These are the captions of the ten parameter pages, in page order. Each & makes the next letter
// the tab's access key, and no two captions in this list share that letter.
const QStringList kParameterTabs = {"TTS &Application",  "Formulation &Design", "Skin Str&ucture",  "Skin Pe&rmeation",
                                    "&Pharmacokinetics", "Skin Bindin&g",       "S&kin Metabolism", "Metabo&lites",
                                    "&Iontophoresis",    "Pharmacod&ynamics"};
// These are the captions of the eight result pages, one for each page picD0(k) built by
// DesignResultPages.
const QStringList kResultTabs = {"Si&mulation",
                                 "&Calculated Data",
                                 "Permeation Amo&unt",
                                 "Bl&ood Concentration",
                                 "Skin &Distribution (Data)",
                                 "Skin D&istribution (Graph)",
                                 "&Pharmacodynamics (Data)",
                                 "Pharmacody&namics (Graph)"};
// These are the captions of the six data pages. The last one has no access key.
const QStringList kDataTabs = {"&Data Sheet", "&Graph", "Data &Sheet 2", "G&raph 2", "Anal&ysis", "Calculated Data"};

// Designed sizes of the panes' tab controls and pages before the first layout (the window at
// its smallest size); the layout sets the working sizes.
constexpr int kTabControlWidth = 11640;
constexpr int kTabControlHeight = 5760;
// Pages sit at 120, 720 inside their tab control. So 120 + 11280 leaves 240 on the right of the
// 11640-wide control, and 720 + 4920 leaves 120 under its 5760 height.
constexpr int kPageWidth = 11280;
constexpr int kPageHeight = 4920;
// This width sets the graph button, and also the tool pictures sized from it on the Permeation
// Amount page and the first graph page.
constexpr int kGraphButtonWidth = 3300;
// Its access key is free on every page that shows it (P, G and A belong to tabs and buttons).
const char* const kGraphButtonCaption = "Graph for All Data (Pre&view)...";

// Builds an indexed control name, the same one later lookups use. For example, At("picM", 0) names
// the pane that DesignStep0Pane fetches as picM(0).
QString At(const QString& base, int index) { return FormDesign::At(base, index); }

// Creates one model drawing of the given kind inside parent, names it, registers it with the form
// and places it in twips. Callers often give several drawings one place.
ModelPicture* Drawing(frmSPACE* form, QWidget* parent, const QString& name, PictureKind kind, int left, int top,
                      int width, int height)
{
    auto picture = new ModelPicture(kind, parent);
    picture->setObjectName(name);
    // The drawing is registered under the name set above, so Control can find it later.
    form->RegisterControl(picture);
    PlaceTwips(picture, left, top, width, height);
    return picture;
}

// Tab goes from the case tabs through the pane shown, top to bottom and left to right, and
// then to the window buttons; hidden controls (the other mode, the other data types, the
// other steps) are passed over. An option group is one stop.
void OrderTabStops(frmSPACE* form)
{
    // Step 0's chain starts at the case tab bar and the mode options. It then walks the
    // simulation-mode controls, then the data-analysis ones. Both modes share one chain.
    QStringList step0 = {"tbsD", "optMode(0)", "optMode(1)", "txtM"};
    // Each pair is a base name and a count, expanded below into base(0) through base(count - 1);
    // for example, chkP gives chkP(0) to chkP(3).
    const std::pair<const char*, int> arrays[] = {{"optM0", 4}, {"optM02", 2}, {"chkP", 4}};
    for (const auto& [base, count] : arrays) {
        for (int i = 0; i < count; ++i)
            step0.append(At(base, i));
    }
    step0.append("cmdOpen(0)");
    // Next come the five observed-data type options, then the choices inside each type's frame, in
    // type order.
    for (int k = 0; k < 5; ++k)
        step0.append(At("optM1", k));
    step0 << "optM10(0)"
          << "optM10(1)"
          << "cboM10"
          << "cboM11";
    for (int i = 0; i < 4; ++i)
        step0.append(At("optM12", i));
    step0 << "cboM12"
          << "cboM13(0)"
          << "cboM13(1)"
          << "txtM14"
          << "cmdOpen(1)";
    // Every name must already be registered, which is why DesignWindow calls this after all its
    // Design routines.
    QList<QWidget*> chain;
    for (const QString& name : step0)
        chain.append(form->Control(name));
    SetTabOrder(chain);

    // The window buttons follow the last control of every pane.
    QList<QWidget*> buttons = {form->previousInFocusChain()};
    // cmdNext and cmdAdd share one place on the window, and both are put in the chain.
    for (const char* name : {"cmdExit", "cmdReset", "cmdBack", "cmdNext", "cmdAdd"})
        buttons.append(form->Control(name));
    SetTabOrder(buttons);

    // Each option array named here becomes a single tab stop, so Tab reaches the group once.
    for (const char* base : {"optMode", "optM0", "optM02", "optM1", "optM10", "optM12"})
        MakeOptionGroupOneTabStop(form->ControlArray<QAbstractButton>(base));

    // A data sheet is read left to right: the replicate grid, then its tools on the right.
    for (int set = 0; set < 2; ++set) {
        const QString tools = QStringLiteral("cmd%1E").arg(set * 2);
        // The tools button takes its name from the page number, not the set. Set 1 lives on page
        // 2, so its chain is msgE(1), cmd2E, msgE2(1), matching the names built in
        // DesignDataPages.
        SetTabOrder({form->Control(At("msgE", set)), form->Control(tools), form->Control(At("msgE2", set))});
    }
}

}  // namespace

// Builds the whole window in this order: the central widget, the case tab bar, three stacked panes
// and the window buttons, then each pane's contents and the menus. The tab order comes last
// because it needs every control to exist.
void frmSPACE::DesignWindow()
{
    // Each Design routine makes its own FormDesign on this form. The controls it builds can then
    // be found with Control by their names.
    FormDesign d(this);
    auto client = new QWidget(this);
    client->setObjectName("client");
    // This is set before the panes are built, because DesignParameterPages places lblWanted on
    // centralWidget().
    setCentralWidget(client);

    // The case tab bar is built here directly rather than through FormDesign. It is registered so
    // OrderTabStops can find it as tbsD.
    auto tabs = new QTabBar(client);
    tabs->setObjectName("tbsD");
    // Tabs keep their natural width, and no base line is drawn under them.
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    RegisterControl(tabs);
    // The panes start at 960 = 480 + 480, directly under this bar.
    PlaceTwips(tabs, 0, 480, 12000, 480);

    // Three panes, picM(0), picM(1) and picM(2), share one place 12000 by 6000. Step 0 fills
    // picM(0), the parameter pages fill picM(1), and both the result and data tab controls go on
    // picM(2).
    for (int i = 0; i < 3; ++i)
        d.Picture(client, At("picM", i), 0, 960, 12000, 6000);

    // Buttons sit at 7440, which is 480 below the panes' bottom edge at 960 + 6000 = 6960.
    d.Command(client, "cmdExit", "E&xit PERM-SIM", 120, 7440, 2055);
    d.Command(client, "cmdReset", "&Reset", 2295, 7440, 1335);
    d.Command(client, "cmdBack", "< &Back", 7920, 7440, 1335);
    d.Command(client, "cmdNext", "&Next >", 9495, 7440, 1335);
    // cmdAdd takes exactly the place of cmdNext.
    d.Command(client, "cmdAdd", "&Add Data >", 9495, 7440, 1335);

    // These routines look the panes up by name, so they must run after the loop above.
    DesignStep0Pane();
    DesignParameterPages();
    DesignResultPages();
    DesignDataPages();
    DesignMenus();
    OrderTabStops(this);
}

// Fills pane picM(0) with the mode choice and the comment box. Below them, the two mode frames
// share one place, each with the options, lists and drawings its mode needs.
void frmSPACE::DesignStep0Pane()
{
    FormDesign d(this);
    QWidget* pane = Control("picM(0)");
    // Qt radio buttons that share a parent are exclusive by default. So the two mode options,
    // placed straight on the pane, form one group apart from the options held in frames and
    // pictures below.
    d.Option(pane, "optMode(0)", "&Simulation", 240, 240, 1800);
    d.Option(pane, "optMode(1)", "Data &Analysis", 2160, 240, 2100);
    d.Label(pane, "lblM", "Comment:", 4560, 240, 1080);
    d.Box(pane, "txtM", 5640, 240, 6120);

    // Simulation mode: formulation and skin model with their pictures, and the model options.
    QGroupBox* sim = d.Frame(pane, "fraM(0)", "Simulation Mode", 240, 1080, 11520, 4800);
    QGroupBox* model = d.Frame(sim, "fraM0", "Formulation - Skin Permeation Model", 120, 300, 8280, 4380);
    // The four formulation options get their own picture as parent. This keeps them exclusive
    // among themselves and apart from the two skin options in picM02(1).
    QWidget* formulations = d.Picture(model, "picM02(0)", 120, 300, 2760, 1740);
    const char* const formulationCaptions[] = {"&Constant Delivery", "&Drug-Dissolved Matrix", "Drug-Dispersed &Matrix",
                                               "&Vehicle Compartment"};
    const PictureKind formulationPictures[] = {PictureKind::FormulationConstant, PictureKind::FormulationDissolved,
                                               PictureKind::FormulationDispersed, PictureKind::FormulationVehicle};
    for (int i = 0; i < 4; ++i) {
        // Rows are 420 apart: option 3 sits at 60 + 3 * 420 = 1320, inside the 1740-high picture.
        d.Option(formulations, At("optM0", i), formulationCaptions[i], 60, 60 + i * 420, 2580);
        // All four formulation drawings share one place beside the options. Their parent is the
        // model frame, not the option picture.
        Drawing(this, model, At("picM01A", i), formulationPictures[i], 3000, 300, 5160, 1740);
    }
    QWidget* skins = d.Picture(model, "picM02(1)", 120, 2160, 2760, 900);
    d.Option(skins, "optM02(0)", "Skin &2-Layer", 60, 60, 2580);
    d.Option(skins, "optM02(1)", "Skin &1-Layer", 60, 480, 2580);
    Drawing(this, model, "picM01B(0)", PictureKind::Skin2Layer, 3000, 2160, 5160, 2100);
    // Both skin drawings share one place under the formulation drawings.
    Drawing(this, model, "picM01B(1)", PictureKind::Skin1Layer, 3000, 2160, 5160, 2100);

    QGroupBox* options = d.Frame(sim, "fraM01", "Model Options", 8520, 300, 2880, 2100);
    const char* const optionCaptions[] = {"Skin Binding", "Skin Metabolism", "Iontophoresis", "Pharmacodynamics"};
    for (int i = 0; i < 4; ++i)
        d.Check(options, At("chkP", i), optionCaptions[i], 180, 360 + i * 420, 2580);
    d.Command(sim, "cmdOpen(0)", "&Open File...", 8520, 4200, 2880);

    // Data analysis mode: the observed-data type and the sub-choices of each type.
    QGroupBox* dataMode = d.Frame(pane, "fraM(1)", "Data Analysis Mode", 240, 1080, 11520, 4800);
    QGroupBox* types = d.Frame(dataMode, "fraM11", "Observed Data Type", 120, 300, 2760, 2460);
    const char* const typeCaptions[] = {"&In Vitro Skin Permeation", "In &Vitro Matrix Release", "&Pharmacokinetics",
                                        "Drug &Distribution in Skin", "Phar&macodynamics"};
    const char* const typeFrames[] = {"In Vitro Skin Permeation", "In Vitro Matrix Release", "Pharmacokinetics",
                                      "Drug Distribution in Skin", "Pharmacodynamics"};
    // This array holds the five type frames so each can be filled below. All five share one place
    // to the right of the type options.
    QGroupBox* typeFrame[5];
    for (int k = 0; k < 5; ++k) {
        d.Option(types, At("optM1", k), typeCaptions[k], 120, 330 + k * 420, 2520);
        typeFrame[k] = d.Frame(dataMode, At("fraM12", k), typeFrames[k], 3000, 360, 8400, 4260);
    }
    d.Command(dataMode, "cmdOpen(1)", "&Open File...", 120, 4200, 2760);

    // The 1-layer and 2-layer options are the only options in fraM12(0), so they form their own
    // exclusive group.
    d.Option(typeFrame[0], "optM10(0)", "1-Layer Analysis", 240, 360, 7800);
    d.Option(typeFrame[0], "optM10(1)", "2-Layer Analysis (for Intact and Stripped Skin Data)", 240, 780, 7800);
    d.Label(typeFrame[0], "lblM10", "Measure of Cumulative Amount:", 240, 1320, 3000);
    d.List(typeFrame[0], "cboM10", 3300, 1320, 1800);

    d.Label(typeFrame[1], "lblM11", "Measure of Cumulative Amount:", 240, 360, 3000);
    d.List(typeFrame[1], "cboM11", 3300, 360, 1800);

    const char* const routes[] = {"Transdermal Delivery", "i.v. Bolus Injection", "Continuous i.v. Infusion",
                                  "Oral Administration"};
    for (int i = 0; i < 4; ++i)
        d.Option(typeFrame[2], At("optM12", i), routes[i], 240, 360 + i * 420, 3600);
    d.Label(typeFrame[2], "lblM12", "Measure of Blood Concentration:", 240, 2280, 3000);
    d.List(typeFrame[2], "cboM12", 3300, 2280, 1800);
    // Two hint drawings share one place beside the four route options.
    Drawing(this, typeFrame[2], "picM12(0)", PictureKind::HintAucDeconvolution, 4200, 300, 3960, 1800);
    Drawing(this, typeFrame[2], "picM12(1)", PictureKind::HintCurveFitting, 4200, 300, 3960, 1800);

    d.Label(typeFrame[3], "lblM13(0)", "Measure of Skin Depth:", 240, 360, 3000);
    d.List(typeFrame[3], "cboM13(0)", 3300, 360, 1800);
    d.Label(typeFrame[3], "lblM13(1)", "Measure of Drug Concentration:", 240, 780, 3000);
    d.List(typeFrame[3], "cboM13(1)", 3300, 780, 1800);

    // This label and the closing "]" label bracket the effect-unit box, which runs from 3600 to
    // 5400.
    d.Label(typeFrame[4], "lblM14(0)", "Measure of Pharmacologic Effect: [", 240, 360, 3300);
    d.Box(typeFrame[4], "txtM14", 3600, 360, 1800);
    d.Label(typeFrame[4], "lblM14(1)", "]", 5460, 360, 300);

    // Only the option that turns on calls its handler. Qt also emits toggled for the option turned
    // off, and the on check drops that call, so one change of choice gives one optM10_Click.
    for (int i = 0; i < 2; ++i)
        connect(Control<QRadioButton>(At("optM10", i)), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optM10_Click(i);
        });
    // The four routes use the same pattern: one optM12_Click per change, carrying the index of the
    // option turned on.
    for (int i = 0; i < 4; ++i)
        connect(Control<QRadioButton>(At("optM12", i)), &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optM12_Click(i);
        });
}

// Builds the parameter tab control on pane picM(1), with ten stacked pages, one per caption in
// kParameterTabs, and fills each page. Pages 6 and 7 hold tab controls of their own. Many frames
// and drawings share one place, one per model choice. The hidden lblWanted label is added last,
// under the panes.
void frmSPACE::DesignParameterPages()
{
    FormDesign d(this);
    TabControl* sstP =
        d.Tabs(Control("picM(1)"), "sstP", 5, kParameterTabs, 120, 120, kTabControlWidth, kTabControlHeight);
    QWidget* page[10];
    // Every page takes the same place inside the tab control: 120, 720, 11280 by 4920.
    for (int p = 0; p < 10; ++p)
        page[p] = d.Picture(sstP, At("picP1", p), 120, 720, kPageWidth, kPageHeight);

    // Page 0: calculation length and the application schedule.
    d.Label(page[0], "lbl0P2(0)", "Duration for Medication (Total Calculation Length) [h]:", 120, 120, 5280);
    d.Box(page[0], "txt0P", 5460, 120, 1800);
    QGroupBox* schedule = d.Frame(page[0], "fra0P", "Application Schedule", 120, 600, 9000, 4200);
    d.Label(schedule, "lbl0P2(1)", "Dose(s):", 240, 420, 900);
    // The spin control sits at 1935, 15 past the value label's right edge at 1200 + 720 = 1920.
    d.ValueLabel(schedule, "lbl0P", 1200, 420, 720);
    d.Spin(schedule, "upd0P", 1935, 420);
    d.Label(schedule, "lbl0P2(2)", "Measure of Time:", 2760, 420, 1740);
    d.List(schedule, "cbo0P", 4560, 420, 1200);
    d.Grid(schedule, "msg0P", 240, 960, 8520, 3000);

    // Page 1: one frame per formulation.
    const FormDesign::Row unitRow{240, 4260, 2340, 6660, 1800};
    // This is the left edge shared by the aid buttons and the range notes beside the rows.
    const int aidLeft = 8580;
    // There are three frames at one place, one for each formulation except constant delivery,
    // which has none. lbl1P and txt1P run from 0 to 12 across the three frames, and cbo1P from 0
    // to 4.
    QGroupBox* dissolved =
        d.Frame(page[1], "fra1P(0)", "Drug Dissolved Matrix - Diffusion Model", 120, 120, 11040, 4560);
    QGroupBox* dispersed =
        d.Frame(page[1], "fra1P(1)", "Drug Dispersed Matrix - Diffusion Model", 120, 120, 11040, 4560);
    QGroupBox* vehicle = d.Frame(page[1], "fra1P(2)", "Vehicle Compartment Model - Finite Dose", 120, 120, 11040, 4560);
    d.ValueRow(dissolved, unitRow, 420, "lbl1P(0)", "Thickness of Matrix", "txt1P(0)", "cbo1P(0)");
    d.ValueRow(dissolved, unitRow, 810, "lbl1P(1)", "Diffusion Coefficient in Matrix [cm2/s]:", "txt1P(1)");
    d.Command(dissolved, "cmd1P(0)", "Diffusivity Data (&1)...", aidLeft, 795, 2280);
    d.ValueRow(dissolved, unitRow, 1200, "lbl1P(2)", "Matrix/Skin Partition Coefficient, Kds [-]:", "txt1P(2)");
    // Aid buttons sit 15 above their rows: 1185 against 1200 here, and 795 against 810 for the
    // diffusivity button.
    d.Command(dissolved, "cmd1P2(0)", "Kds=Cd/Cs", aidLeft, 1185, 1500);
    d.ValueRow(dissolved, unitRow, 1590, "lbl1P(3)", "Initial Drug Concentration in Matrix, Cd", "txt1P(3)",
               "cbo1P(1)");

    d.ValueRow(dispersed, unitRow, 420, "lbl1P(4)", "Thickness of Matrix", "txt1P(4)", "cbo1P(2)");
    d.ValueRow(dispersed, unitRow, 810, "lbl1P(5)", "Diffusion Coefficient in Matrix [cm2/s]:", "txt1P(5)");
    d.Command(dispersed, "cmd1P(1)", "Diffusivity Data (&1)...", aidLeft, 795, 2280);
    d.ValueRow(dispersed, unitRow, 1200, "lbl1P(6)", "Matrix/Skin Partition Coefficient, Kds [-]:", "txt1P(6)");
    d.Command(dispersed, "cmd1P2(1)", "Kds=Cd/Cs", aidLeft, 1185, 1500);
    d.ValueRow(dispersed, unitRow, 1590, "lbl1P(7)", "Drug Solubility in Matrix, Cd", "txt1P(7)", "cbo1P(3)");
    d.ValueRow(dispersed, unitRow, 1980, "lbl1P(8)",
               "Ratio of Loading Amount (g/cm3) to Solubility (g/cm3) [-]:", "txt1P(8)");
    d.Label(dispersed, "lbl1P2(0)", "(> 1)", aidLeft, 1980, 900);
    // The check box fills the gap between the ratio row at 1980 and the dissolution-rate row at
    // 2850.
    d.Check(dispersed, "chk1P", "Dissolution-Controlled Mechanism in Matrix", 240, 2460, 6000);
    d.ValueRow(dispersed, unitRow, 2850, "lbl1P(9)", "Drug Dissolution Rate Constant in Matrix [1/s]:", "txt1P(9)");
    d.Label(dispersed, "lbl1P2(1)", "(> 0)", aidLeft, 2850, 900);

    d.ValueRow(vehicle, unitRow, 420, "lbl1P(10)", "Initial Drug Concentration in Vehicle, Cd", "txt1P(10)",
               "cbo1P(4)");
    d.ValueRow(vehicle, unitRow, 810, "lbl1P(11)", "Volume of Vehicle [mL]:", "txt1P(11)");
    d.ValueRow(vehicle, unitRow, 1200, "lbl1P(12)", "Vehicle/Skin Partition Coefficient, Kds [-]:", "txt1P(12)");
    d.Command(vehicle, "cmd1P2(2)", "Kds=Cd/Cs", aidLeft, 1185, 1500);

    // Page 2: condition, skin thickness by model and the clearance from the skin.
    d.Option(page[2], "opt2P2(0)", "In Vivo Condition (&7)", 240, 180, 3000);
    d.Option(page[2], "opt2P2(1)", "In Vitro Condition (&8)", 3360, 180, 3000);
    d.Command(page[2], "cmd2P", "Thickness Data (&2)...", 6840, 150, 2520);
    const FormDesign::Row skinRow{240, 3780, 1140, 5040, 1440};
    // The skin-thickness frames for the two skin models share one place.
    QGroupBox* thick2 =
        d.Frame(page[2], "fra2P(0)", "Skin Thickness for 2-Layer Model - In Vivo Condition", 120, 960, 6600, 1290);
    d.ValueRow(thick2, skinRow, 390, "lbl2P(0)", "Thickness of Stratum Corneum", "txt2P(0)", "cbo2P(0)");
    d.ValueRow(thick2, skinRow, 780, "lbl2P(1)", "Distance to Dermal Microcirculation", "txt2P(1)", "cbo2P(1)");
    QGroupBox* thick1 =
        d.Frame(page[2], "fra2P(1)", "Skin Thickness for 1-Layer Model - In Vivo Condition", 120, 960, 6600, 1290);
    d.ValueRow(thick1, skinRow, 390, "lbl2P(2)", "Distance to Dermal Microcirculation", "txt2P(2)", "cbo2P(2)");
    QGroupBox* clearance = d.Frame(page[2], "fra2P2", "Clearance from Skin (In Vivo)", 120, 2370, 6600, 2400);
    d.Option(clearance, "opt2P(0)", "100% Blood Absorption (Sink Condition)", 240, 330, 6240);
    d.Option(clearance, "opt2P(1)", "Blood Absorption and Subcutaneous Migration ", 240, 720, 6240);
    d.ValueRow(clearance, skinRow, 1170, "lbl2P2(0)", "Blood Absorption Rate Constant [1/s]:", "txt2P2(0)");
    d.ValueRow(clearance, skinRow, 1560, "lbl2P2(1)", "Distance to Subcutaneous Tissue", "txt2P2(1)", "cbo2P2");
    // The one-layer skin takes the blood up at a depth of its own, which its row shows only
    // with subcutaneous migration, in the place of the subcutaneous distance that bounds the
    // two-layer skin only; the two-layer skin at its dermal distance above.
    QWidget* uptake = d.Picture(clearance, "pic2P2", 0, 1560, 6600, kRowHeight);
    d.ValueRow(uptake, skinRow, 0, "lbl2P(3)", "Depth of Blood Uptake below Skin Surface", "txt2P(3)", "cbo2P(3)");
    const PictureKind skinPictures[] = {PictureKind::ClearanceSink, PictureKind::ClearanceSubcutaneous,
                                        PictureKind::InVitroCell};
    // Three drawings share one place on the right: sink clearance, subcutaneous migration and the
    // in vitro cell.
    for (int i = 0; i < 3; ++i)
        Drawing(this, page[2], At("pic2P", i), skinPictures[i], 6840, 960, 4320, 3420);

    // Page 3: diffusion and partition by skin model, surface and initial concentrations.
    d.Command(page[3], "cmd3P(0)", "Determined by In &Vitro Data...", 120, 180, 3420);
    d.Command(page[3], "cmd3P(1)", "Estimated by Predictive &Model...", 3660, 180, 3420);
    d.Command(page[3], "cmd3P(3)", "Literature Data (&3)...", 7200, 180, 2640);
    const FormDesign::Row permRow{240, 4260, 2340, 6660, 1800};
    // The coefficient frames for the two skin models share one place. lbl3P and txt3P run 0 to 2
    // in the first frame, and the second holds index 3.
    QGroupBox* perm2 = d.Frame(page[3], "fra3P(0)", "Diffusion and Partition Coefficients for Skin 2-Layer Model", 120,
                               840, 11040, 1590);
    d.ValueRow(perm2, permRow, 390, "lbl3P(0)", "Diffusion Coefficient in Stratum Corneum, Dsc [cm2/s]:", "txt3P(0)");
    d.ValueRow(perm2, permRow, 780, "lbl3P(1)", "Diffusion Coefficient in Viable Skin, Dvs [cm2/s]:", "txt3P(1)");
    d.ValueRow(perm2, permRow, 1170, "lbl3P(2)",
               "Stratum Corneum/Viable Skin Partition Coefficient, Ksc/vs [-]:", "txt3P(2)");
    QGroupBox* perm1 =
        d.Frame(page[3], "fra3P(1)", "Diffusion Coefficient for Skin 1-Layer Model", 120, 840, 11040, 1590);
    d.ValueRow(perm1, permRow, 390, "lbl3P(3)", "Diffusion Coefficient in Skin [cm2/s]:", "txt3P(3)");
    // concRow is permRow moved 120 to the right (360, 4380, 6780 against 240, 4260, 6660), which
    // is the frames' left edge. So rows placed straight on the page line up with the framed rows
    // above; the third value stays 2340.
    const FormDesign::Row concRow{360, 4380, 2340, 6780, 1800};
    d.ValueRow(page[3], concRow, 2640, "lbl3P(4)", "Skin Surface Concentration, Cs", "txt3P(4)", "cbo3P(0)");
    // Cs=Cd/Kds sits on the surface-concentration row, 15 above it.
    d.Command(page[3], "cmd3P(4)", "Cs=Cd/Kds", 8700, 2625, 1260);
    d.Command(page[3], "cmd3P(2)", "&Changing Rate...", 8700, 3060, 2280);
    d.ValueRow(page[3], concRow, 3090, "lbl3P(5)", "Initial Drug Concentration in Skin", "txt3P(5)", "cbo3P(1)");

    // Page 4: compartment model of drug A.
    QGroupBox* pk = d.Frame(page[4], "fra4P", "1-, 2- or 3-Compartment Model Parameters", 120, 120, 6480, 4620);
    d.Label(pk, "lblcbo4P(0)", "Measure of Volume(s) of Distribution:", 240, 360, 3900);
    d.List(pk, "cbo4P(0)", 4200, 360, 1200);
    d.Label(pk, "lblcbo4P(1)", "Measure of Rate Constant(s):", 240, 1980, 3900);
    d.List(pk, "cbo4P(1)", 4200, 1980, 1200);
    const char* const pkLabels[] = {"V1:", "V2:", "V3:", "k10:", "k12:", "k21:", "k13:", "k31:"};
    const FormDesign::Row pkRow{600, 1440, 0, 1500, 2100};
    for (int i = 0; i < 8; ++i) {
        // The three volumes start 390 under the volume list at 360, and the five rate constants
        // start 390 under the rate list at 1980. So i = 2 gives 750 + 2 * kRowStep, and i = 3
        // gives 2370.
        const int top = i < 3 ? 750 + i * kRowStep : 2370 + (i - 3) * kRowStep;
        d.ValueRow(pk, pkRow, top, At("lbl4P", i), pkLabels[i], At("txt4P", i));
    }
    d.Command(page[4], "cmd4P(0)", "Import [Pharmacokinetics] Data (&4)...", 6840, 240, 4200);
    d.Command(page[4], "cmd4P(1)", "PK Calculator (&5)...", 6840, 720, 4200);
    d.Command(page[4], "cmd4P(2)", "Literature Data (&6)...", 6840, 1200, 4200);

    // Page 5: binding constants by scheme and skin model.
    struct BindingFrame {
        const char* caption;
        int left;
        int firstBox;
        QStringList labels;
    };
    // Boxes are numbered 0-3, 4-5, 6-9 and 10-11 across the frames. Langmuir frames stand at 120
    // and Freundlich frames at 5280, and each scheme's 2-layer and 1-layer frames share one place.
    // Page 7 reuses these row captions.
    const BindingFrame bindingFrames[] = {
        {"Langmuir Constants for Skin 2-Layer Model",
         120,
         0,
         {"\"p\" in Stratum Corneum [-]:", "\"q\" in Stratum Corneum [mL/mcg]:", "\"p\" in Viable Skin [-]:",
          "\"q\" in Viable Skin [mL/mcg]:"}},
        {"Langmuir Constants for Skin 1-Layer Model", 120, 4, {"\"p\" in Skin [-]:", "\"q\" in Skin [mL/mcg]:"}},
        {"Freundlich Constants for Skin 2-Layer Model",
         5280,
         6,
         {"\"K\" in Stratum Corneum [-]:", "\"n\" in Stratum Corneum [-]:", "\"K\" in Viable Skin [-]:",
          "\"n\" in Viable Skin [-]:"}},
        {"Freundlich Constants for Skin 1-Layer Model", 5280, 10, {"\"K\" in Skin [-]:", "\"n\" in Skin [-]:"}},
    };
    const FormDesign::Row bindRow{240, 3300, 0, 3360, 1560};
    for (int f = 0; f < 4; ++f) {
        const BindingFrame& b = bindingFrames[f];
        QGroupBox* frame = d.Frame(page[5], At("fra5P", f), b.caption, b.left, 120, 5040, 2010);
        for (int i = 0; i < b.labels.size(); ++i)
            d.ValueRow(frame, bindRow, 390 + i * kRowStep, At("lbl5P", b.firstBox + i), b.labels[i],
                       At("txt5P", b.firstBox + i));
    }
    // The scheme options sit at 2400, below the frames, whose bottom is at 120 + 2010 = 2130.
    d.Option(page[5], "opt5P(0)", "Langmuir Scheme (Dual-Sorption Model)", 240, 2400, 4800);
    d.Option(page[5], "opt5P(1)", "Freundlich Scheme", 5400, 2400, 4800);

    // Page 6: reaction kinetics, enzyme distribution and inhibition on three sub-pages.
    TabControl* sst6P = d.Tabs(page[6], "sst6P", 3, {"Reaction Kinetic&s", "En&zyme Distribution", "Inhibiti&on"}, 120,
                               120, 11040, 4680);
    QWidget* sub6[3];
    for (int i = 0; i < 3; ++i)
        sub6[i] = d.Picture(sst6P, At("pic6P", i), 120, 480, 10800, 4080);
    // The sub-pages stay visible on top of each other; the first sub-tab starts selected.
    sub6[0]->raise();
    const FormDesign::Row metRow{120, 4560, 0, 4620, 1800};
    d.Option(sub6[0], "opt6P(0)", "Michaelis-Menten Kinetics", 120, 120, 4200);
    d.Option(sub6[0], "opt6P(1)", "First-Order Reaction Kinetics", 4560, 120, 4200);
    const char* const kinetics[] = {"Vmax (Drug A -> B) [mcg/mL/s]:",
                                    "Km (Drug A -> B) [mcg/mL]:",
                                    "Vmax (Drug B -> C) [mcg/mL/s]:",
                                    "Km (Drug B -> C) [mcg/mL]:",
                                    "Rate Constant (Drug A -> B) [1/s]:",
                                    "Rate Constant (Drug B -> C) [1/s]:",
                                    "Decay Rate Constant of Enzyme Activity [1/s]:"};
    for (int i = 0; i < 7; ++i)
        d.ValueRow(sub6[0], metRow, 600 + i * kRowStep + (i >= 4 ? 120 : 0) + (i >= 6 ? 120 : 0), At("lbl6P", i),
                   kinetics[i], At("txt6P", i));
    d.Option(sub6[1], "opt6P2(0)", "Uniform Distribution", 120, 120, 4200);
    d.Option(sub6[1], "opt6P2(1)", "Convex Distribution", 120, 510, 4200);
    d.Label(sub6[1], "lbl6P(7)", "Distance from Skin Surface to Maximum Activity Layer [cm]:", 120, 1020, 5400);
    d.Box(sub6[1], "txt6P(7)", 5580, 1020, 1500);
    // The two enzyme drawings share one place on the right of the sub-page.
    Drawing(this, sub6[1], "pic6P2(0)", PictureKind::EnzymeUniform, 7320, 240, 3360, 2760);
    Drawing(this, sub6[1], "pic6P2(1)", PictureKind::EnzymeConvex, 7320, 240, 3360, 2760);
    const char* const inhibition[] = {"No Inhibition", "Competitive", "Uncompetitive", "Noncompetitive"};
    // The inhibition options run kRowStep apart from 120, above the two value rows at 1800 and
    // 2190.
    for (int i = 0; i < 4; ++i)
        d.Option(sub6[2], At("opt6P3", i), inhibition[i], 120, 120 + i * kRowStep, 4200);
    d.ValueRow(sub6[2], metRow, 1800, "lbl6P(8)", "Inhibitor Concentration [mcg/mL]:", "txt6P(8)");
    d.ValueRow(sub6[2], metRow, 2190, "lbl6P(9)", "Inhibition Constant [mcg/mL]:", "txt6P(9)");

    // Page 7: metabolites B and C, side by side, on three sub-pages.
    TabControl* sst7P = d.Tabs(page[7], "sst7P", 3,
                               {"Skin Permeation (&J)", "Pharmacokinetics (&Q)", "Skin Binding (&W)"}, 120, 120, 11040,
                               4680);
    QWidget* sub7[3];
    for (int i = 0; i < 3; ++i)
        sub7[i] = d.Picture(sst7P, At("pic7P", i), 120, 480, 10800, 4080);
    // For the same reason as sst6P, the first sub-page is raised above its later-built siblings.
    sub7[0]->raise();
    const char* const metPerm[] = {
        "Diffusion Coefficient in Stratum Corneum [cm2/s]:", "Diffusion Coefficient in Viable Skin [cm2/s]:",
        "Stratum Corneum/Viable Skin Partition Coefficient [-]:", "Diffusion Coefficient in Skin [cm2/s]:"};
    // Both metabolite frames share one place on the first sub-page.
    QGroupBox* met2 = d.Frame(sub7[0], "fra7P(0)",
                              "Diffusion and Partition Coefficients of Metabolites for Skin 2-Layer Model", 120, 120,
                              10560, 1920);
    QGroupBox* met1 = d.Frame(sub7[0], "fra7P(1)", "Diffusion Coefficient of Metabolites for Skin 1-Layer Model", 120,
                              120, 10560, 1920);
    // Each frame gets its own pair of column headings, named with the frame's suffix; for example,
    // lbl7PB(1) sits in the 1-layer frame.
    for (QGroupBox* frame : {met2, met1}) {
        const QString suffix = frame == met2 ? "(0)" : "(1)";
        d.Label(frame, "lbl7PB" + suffix, "(Drug B)", 6000, 300, 1800)->setAlignment(Qt::AlignCenter);
        d.Label(frame, "lbl7PC" + suffix, "(Drug C)", 8040, 300, 1800)->setAlignment(Qt::AlignCenter);
    }
    // Rows 0-2 go in the 2-layer frame at 660 + r * kRowStep, and row 3 is the 1-layer frame's
    // only row, starting again at 660. Row r owns txt7P(2r) for drug B at 6000 and txt7P(2r + 1)
    // for drug C at 8040, so row 3 has txt7P(6) and txt7P(7).
    for (int r = 0; r < 4; ++r) {
        QGroupBox* frame = r < 3 ? met2 : met1;
        const int top = 660 + (r < 3 ? r : 0) * kRowStep;
        d.Label(frame, At("lbl7P", r), metPerm[r], 240, top, 5700);
        d.Box(frame, At("txt7P", 2 * r), 6000, top, 1800);
        d.Box(frame, At("txt7P", 2 * r + 1), 8040, top, 1800);
    }
    QGroupBox* metPk =
        d.Frame(sub7[1], "fra7P2", "1-, 2- or 3-Compartment Model Parameters of Metabolites", 120, 120, 10560, 3600);
    d.Label(metPk, "lblcbo7P(0)", "Measure of Volume(s) of Distribution:", 240, 360, 3420);
    d.List(metPk, "cbo7P(0)", 3720, 360, 1080);
    d.Label(metPk, "lblcbo7P(1)", "Measure of Rate Constant(s):", 5400, 360, 2820);
    d.List(metPk, "cbo7P(1)", 8280, 360, 1200);
    // There are two column pairs: volumes on the left at 240 and rate constants on the right at
    // 5400. Each pair has Drug B and Drug C headings over its boxes.
    for (int column = 0; column < 2; ++column) {
        const int left = column == 0 ? 240 : 5400;
        d.Label(metPk, At("lbl7P2B", column), "(Drug B)", left + 780, 780, 1800)->setAlignment(Qt::AlignCenter);
        d.Label(metPk, At("lbl7P2C", column), "(Drug C)", left + 2700, 780, 1800)->setAlignment(Qt::AlignCenter);
    }
    const char* const metPkLabels[] = {"V1:", "V2:", "V3:", "k10:", "k12:", "k21:", "k13:", "k31:"};
    // V1-V3 go in the left column and the rate constants in the right, each column starting at
    // 1140. For example, r = 3 (k10) sits at left 5400, top 1140, with boxes txt7P2(6) and
    // txt7P2(7).
    for (int r = 0; r < 8; ++r) {
        const int left = r < 3 ? 240 : 5400;
        const int top = 1140 + (r < 3 ? r : r - 3) * kRowStep;
        d.Label(metPk, At("lbl7P2", r), metPkLabels[r], left, top, 720);
        d.Box(metPk, At("txt7P2", 2 * r), left + 780, top, 1800);
        d.Box(metPk, At("txt7P2", 2 * r + 1), left + 2700, top, 1800);
    }
    d.Label(sub7[2], "lblcbo7P2(0)", "Binding Scheme for Drug B:", 120, 180, 2640);
    d.List(sub7[2], "cbo7P2(0)", 2820, 180, 2280);
    d.Label(sub7[2], "lblcbo7P2(1)", "Binding Scheme for Drug C:", 5400, 180, 2640);
    d.List(sub7[2], "cbo7P2(1)", 8100, 180, 2280);
    // The metabolite binding rows reuse page 5's captions, indexed scheme * 2 + layers in the
    // order of bindingFrames.
    const QStringList bindingLabels[4] = {bindingFrames[0].labels, bindingFrames[1].labels, bindingFrames[2].labels,
                                          bindingFrames[3].labels};
    const FormDesign::Row metBindRow{240, 3180, 0, 3240, 1680};
    // k is split into three parts: drug = k % 2 (0 for B, 1 for C), layers = (k / 2) % 2 (0 for
    // the 2-layer model) and scheme = k / 4 (0 for Langmuir, 1 for Freundlich).
    for (int k = 0; k < 8; ++k) {
        const int drug = k % 2;
        const int layers = (k / 2) % 2;
        const int scheme = k / 4;
        const QString caption = QString("Drug %1 for Skin %2-Layer Model").arg(drug == 0 ? "B" : "C").arg(2 - layers);
        // Drug B frames stand at 120 and drug C frames at 5400. The four frames of each drug share
        // one place.
        QGroupBox* frame = d.Frame(sub7[2], At("fra7P3", k), caption, drug == 0 ? 120 : 5400, 720, 5160, 2010);
        const QStringList& labels = bindingLabels[scheme * 2 + layers];
        // Each scheme takes 12 boxes: 8 for the 2-layer model (4 rows times 2 drugs) and 4 for the
        // 1-layer model, with the two drugs alternating. For example, k = 7 gives "Drug C for Skin
        // 1-Layer Model", the Freundlich captions, firstBox 20, and boxes 21 and 23.
        const int firstBox = scheme * 12 + layers * 8;
        for (int i = 0; i < labels.size(); ++i) {
            const int box = firstBox + 2 * i + drug;
            d.ValueRow(frame, metBindRow, 390 + i * kRowStep, At("lbl7P3", box), labels[i], At("txt7P3", box));
        }
    }

    // Page 8: application times, electro-repulsion and electro-osmosis.
    QGroupBox* times = d.Frame(page[8], "fra8P(0)", "Iontophoretic Application Time", 120, 120, 8400, 1500);
    const FormDesign::Row timeRow{240, 5160, 1140, 6420, 1800};
    const char* const timeLabels[] = {"Starting Time of Iontophoretic Application, ts",
                                      "Duration of Iontophoretic Application, ta",
                                      "Periodic Cycle of Iontophoretic Application, tb"};
    // The time rows are 380 apart rather than kRowStep, landing at 300, 680 and 1060 in the
    // 1500-high frame.
    for (int i = 0; i < 3; ++i)
        d.ValueRow(times, timeRow, 300 + i * 380, At("lbl8P", i), timeLabels[i], At("txt8P", i), At("cbo8P", i));
    QGroupBox* repulsion =
        d.Frame(page[8], "fra8P(1)", "Electro-repulsion (Nernst-Planck Theory)", 120, 1680, 4200, 1620);
    const FormDesign::Row ionRow{240, 2460, 0, 2520, 1500};
    d.ValueRow(repulsion, ionRow, 360, "lbl8P(3)", "Electric Potential [V]:", "txt8P(3)");
    // This list stands alone at 750, between the potential row at 360 and the charge row at 1140,
    // at the left of 2520 that ionRow also carries.
    d.List(repulsion, "cbo8P2", 2520, 750, 1500);
    d.ValueRow(repulsion, ionRow, 1140, "lbl8P(4)", "Drug Charge [-]:", "txt8P(4)");
    // The two electro-osmosis frames share one place beside the repulsion frame.
    QGroupBox* osmosis2 =
        d.Frame(page[8], "fra8P2(0)", "Electro-osmosis for Skin 2-Layer Model", 4440, 1680, 6720, 1620);
    QGroupBox* osmosis1 =
        d.Frame(page[8], "fra8P2(1)", "Electro-osmosis for Skin 1-Layer Model", 4440, 1680, 6720, 1620);
    const FormDesign::Row pecletRow{240, 5340, 0, 5400, 1200};
    d.ValueRow(osmosis2, pecletRow, 420, "lbl8P(5)",
               "Peclet Number of Convective Flow in Stratum Corneum [-]:", "txt8P(5)");
    d.ValueRow(osmosis2, pecletRow, 900, "lbl8P(6)",
               "Peclet Number of Convective Flow in Viable Skin [-]:", "txt8P(6)");
    d.ValueRow(osmosis1, pecletRow, 420, "lbl8P(7)", "Peclet Number of Convective Flow in Skin [-]:", "txt8P(7)");

    // Page 9: PK/PD model, equation, constants and the equation pictures.
    const char* const pdLists[] = {"Effective Drug:", "PK/PD Model:", "PD Model Equation:"};
    // The three lists run 450 apart from 180, in the left half of the page.
    for (int i = 0; i < 3; ++i) {
        d.Label(page[9], At("lblcbo9P", i), pdLists[i], 120, 180 + i * 450, 1800);
        d.List(page[9], At("cbo9P", i), 1980, 180 + i * 450, 3660);
    }
    d.Label(page[9], "lbl9P2(0)", "Measure of Pharmacologic Effect:", 120, 1650, 3000);
    d.Box(page[9], "txt9P2", 3180, 1650, 1500);
    d.Label(page[9], "lbl9P2(1)", "(e.g., %, bpm, mmHg,...)", 3180, 2040, 2460);
    const char* const pdBoxes[] = {"Slope, S [(Effect)/(mcg/mL)]:",
                                   "Baseline; E0 [(Effect)] or I [-]:",
                                   "Emax [(Effect)]:",
                                   "EC50 [mcg/mL]:",
                                   "Hill Coefficient (Sigmoidicity), n [-]:",
                                   "k1e [1/s]:",
                                   "ke0 [1/s]:",
                                   "k(in) [1/s]:",
                                   "k(out) [1/s]:",
                                   "IC50 [mcg/mL]:"};
    const FormDesign::Row pdRow{5880, 9540, 0, 9600, 1560};
    // The ten constant rows go in the right half, 450 apart; the last, i = 9, sits at 120 + 9 *
    // 450 = 4170.
    for (int i = 0; i < 10; ++i)
        d.ValueRow(page[9], pdRow, 120 + i * 450, At("lbl9P", i), pdBoxes[i], At("txt9P", i));
    const PictureKind equations[] = {PictureKind::PdLinear,         PictureKind::PdLogLinear, PictureKind::PdEmax,
                                     PictureKind::PdInhibitoryEmax, PictureKind::JuskoI,      PictureKind::JuskoII,
                                     PictureKind::JuskoIII,         PictureKind::JuskoIV};
    // The eight equation drawings share one place under the lists.
    for (int i = 0; i < 8; ++i)
        Drawing(this, page[9], At("pic9P", i), equations[i], 240, 3480, 5400, 1320);

    // Under the pages: the values Next still waits for, told by the page validation.
    QLabel* wanted = d.Label(centralWidget(), "lblWanted", QString(), 120, 6990, 11760);
    wanted->setStyleSheet(QStringLiteral("color: #b00000;"));
    wanted->hide();
}

// Builds the result tab control sstD(0) on pane picM(2) with eight stacked pages. They hold the
// input list and start command, the calculated data, and graph and data pages, most with a tool
// picture against the page's right edge.
void frmSPACE::DesignResultPages()
{
    FormDesign d(this);
    TabControl* sstD0 =
        d.Tabs(Control("picM(2)"), "sstD(0)", 4, kResultTabs, 120, 120, kTabControlWidth, kTabControlHeight);
    QWidget* page[8];
    for (int k = 0; k < 8; ++k)
        page[k] = d.Picture(sstD0, At("picD0", k), 120, 720, kPageWidth, kPageHeight);

    d.Command(page[0], "cmdCalc", "Calculation &Start", 0, 120, 2400, 420);
    d.Label(page[0], "lbl0S(0)", "Input Parameters List", 0, 720, 4800);
    d.View(page[0], "msg0S", 0, 1080, 11160, 2880);
    QWidget* comment = d.Picture(page[0], "pic0S", 0, 4080, 11160, 450);
    d.Label(comment, "lbl0S(1)", "Comment:", 60, 60, 1020);
    d.Box(comment, "txt0S", 1140, 60, 9900);

    QWidget* units = d.Picture(page[1], "pic1S", 7560, 120, 3720, 1920);
    d.Label(units, "lbl1S(0)", "Measure of Cumulative Amount:", 120, 120, 3480);
    d.List(units, "cbo1S(0)", 120, 480, 3360);
    d.Label(units, "lbl1S(1)", "Measure of Blood Concentration:", 120, 1020, 3480);
    d.List(units, "cbo1S(1)", 120, 1380, 3360);
    d.View(page[1], "msg1S", 0, 0, 7440, 4800);

    // This tool picture is right-aligned: left = 11280 - 3300 - 240 = 7740 and width 3540, leaving
    // 120 on each side of the graph button.
    QWidget* amountTools =
        d.Picture(page[2], "pic2S", kPageWidth - kGraphButtonWidth - 240, 120, kGraphButtonWidth + 240, 660);
    d.Command(amountTools, "cmdG(0)", kGraphButtonCaption, 120, 120, kGraphButtonWidth);
    d.Picture(page[2], "picG(0)", 0, 0, 7680, kPageHeight);

    // Wide enough for the Tmax, Cmax and AUC columns with their unit headings on one line.
    QWidget* aucTools = d.Picture(page[3], "pic3S", kPageWidth - 5520, 120, 5520, 4680);
    d.Command(aucTools, "cmdG(1)", kGraphButtonCaption, 120, 120, 3600);
    // The AUC range reads as one line: "(AUC from [list] h to [list] h)".
    d.Label(aucTools, "lbl3S(0)", "(AUC from", 120, 660, 1080);
    d.List(aucTools, "cbo3S(0)", 1200, 660, 1500);
    d.Label(aucTools, "lbl3S(1)", "h to", 2760, 660, 540);
    d.List(aucTools, "cbo3S(1)", 3300, 660, 1500);
    d.Label(aucTools, "lbl3S(2)", "h)", 4860, 660, 420);
    d.View(aucTools, "msg3S", 120, 1140, 5280, 1500);
    d.Picture(page[3], "picG(1)", 0, 0, 7320, kPageHeight);

    // Two rows: the drug, then the depth and concentration units with their full captions.
    QWidget* distTools = d.Picture(page[4], "pic4S", kPageWidth - 9300, kPageHeight - 990, 9300, 870);
    d.Label(distTools, "lbl4S(0)", "Drug:", 60, 60, 660);
    d.List(distTools, "cbo4S(0)", 720, 60, 2580);
    d.Label(distTools, "lbl4S(1)", "Measure of Skin Depth:", 60, 480, 2400);
    d.List(distTools, "cbo4S(1)", 2460, 480, 1200);
    d.Label(distTools, "lbl4S(2)", "Measure of Concentration:", 3780, 480, 2700);
    d.List(distTools, "cbo4S(2)", 6480, 480, 2760);
    d.View(page[4], "msg4S", 0, 0, 11160, 4110);
    d.Command(page[4], "cmd4S", "Rep&lace", 0, 4230, 1500);

    // The tool pictures of the two graph pages are 3660 wide at the right edge (left 7620), each
    // with the graph button and two lists. The graph pictures beside them are 7560 wide.
    QWidget* layerTools = d.Picture(page[5], "pic5S", kPageWidth - 3660, 120, 3660, 1680);
    d.Command(layerTools, "cmdG(2)", kGraphButtonCaption, 120, 120, 3360);
    d.Label(layerTools, "lbl5S(0)", "Layer:", 120, 660, 780);
    d.List(layerTools, "cbo5S(0)", 900, 660, 2580);
    d.Label(layerTools, "lbl5S(1)", "Drug:", 120, 1080, 780);
    d.List(layerTools, "cbo5S(1)", 900, 1080, 2580);
    d.Picture(page[5], "picG(2)", 0, 0, 7560, kPageHeight);

    d.View(page[6], "msg6S", 0, 0, 11220, 4860);

    QWidget* axisTools = d.Picture(page[7], "pic7S", kPageWidth - 3660, 120, 3660, 1680);
    d.Command(axisTools, "cmdG(3)", kGraphButtonCaption, 120, 120, 3360);
    d.Label(axisTools, "lbl7S(0)", "X-Axis:", 120, 660, 780);
    d.List(axisTools, "cbo7S(0)", 900, 660, 2580);
    d.Label(axisTools, "lbl7S(1)", "Y-Axis:", 120, 1080, 780);
    d.List(axisTools, "cbo7S(1)", 900, 1080, 2580);
    d.Picture(page[7], "picG(3)", 0, 0, 7560, kPageHeight);
}

// Builds the data tab control sstD(1) on picM(2), at the same place as sstD(0). It has six stacked
// pages: two data sheets, two graph pages with analysis frames, the analysis page and the
// calculated data.
void frmSPACE::DesignDataPages()
{
    FormDesign d(this);
    TabControl* sstD1 =
        d.Tabs(Control("picM(2)"), "sstD(1)", 3, kDataTabs, 120, 120, kTabControlWidth, kTabControlHeight);
    QWidget* page[6];
    for (int k = 0; k < 6; ++k)
        page[k] = d.Picture(sstD1, At("picD1", k), 120, 720, kPageWidth, kPageHeight);

    // Data sheets: replicate grid on the left, mean and error grid in the tool picture.
    for (int set = 0; set < 2; ++set) {
        // The sets use pages 0 and 2, and n holds the page number. So set 1 names pic2E and cmd2E,
        // but the indexed views msgE(1) and msgE2(1).
        QWidget* sheet = page[set * 2];
        const QString n = QString::number(set * 2);
        d.Label(sheet, set == 0 ? "lbl0E" : "lbl2E", QString(), 0, 120, 6000);
        // The mean grid is as wide as its four columns with their captions and a scroll bar.
        QWidget* tools = d.Picture(sheet, "pic" + n + "E", kPageWidth - 5400, 0, 5400, kPageHeight);
        d.Command(tools, "cmd" + n + "E", "&Mean and Error", 120, 120, 2400);
        // The height is 4920 - 720 = 4200, so from its top at 600 it ends 120 above the page's
        // foot.
        d.View(tools, At("msgE2", set), 120, 600, 5160, kPageHeight - 720);
        d.View(sheet, At("msgE", set), 0, 600, kPageWidth - 5400, kPageHeight - 600);
    }

    // Graph pages: preview, tool picture and the analysis frames below it.
    QWidget* graphTools = d.Picture(page[1], "pic1E", kPageWidth - 5280, 0, 5280, 540);
    d.Check(graphTools, "chk1E", "Log Plot", 120, 105, 1320);
    d.Command(graphTools, "cmdG(4)", kGraphButtonCaption, 1560, 83, kGraphButtonWidth);
    d.Picture(page[1], "picG(4)", 0, 0, kPageWidth - 5340, kPageHeight);
    // All five analysis frames on this page share one place: left 6060, top 600, 5160 by 4200,
    // ending at 11220 and 4800.
    const int frameLeft = kPageWidth - 5220;
    const int frameWidth = 5160;
    const int frameHeight = kPageHeight - 720;

    QGroupBox* steady =
        d.Frame(page[1], "fra1E(0)", "Determination of Steady State Profile", frameLeft, 600, frameWidth, frameHeight);
    d.Option(steady, "opt1E0(0)", "&Manual Mode", 240, 330, 2160);
    d.Option(steady, "opt1E0(1)", "A&uto Mode", 2520, 330, 2160);
    d.Label(steady, "lbl1E02", "Data Points for Regression:", 240, 750, 2940);
    d.ValueLabel(steady, "lbl1E0", 3240, 750, 720);
    d.Spin(steady, "upd1E0", 3975, 750);
    d.Command(steady, "cmd1E0", "Regression Ana&lysis", 240, 1170, 2700);
    // The list fills the frame under the command: top 1680, height 4200 - 1800 = 2400.
    d.ListBox(steady, "lst1E0", 120, 1680, frameWidth - 240, frameHeight - 1800);

    QGroupBox* matrix =
        d.Frame(page[1], "fra1E(1)", "Determination of Diffusivity in Matrix", frameLeft, 600, frameWidth, frameHeight);
    const FormDesign::Row fitRow{240, 3300, 0, 3360, 1560};
    d.ValueRow(matrix, fitRow, 360, "lbl1E12(0)", "Thickness of Matrix, L [cm]:", "txt1E1(0)");
    d.ValueRow(matrix, fitRow, 750, "lbl1E12(1)", "Loading Amount, Q(inf.) [mcg/cm2]:", "txt1E1(1)");
    d.Command(matrix, "cmd1E1", "C&urve Fitting", 240, 1230, 2400);
    d.Label(matrix, "lbl1E13", "Dm [cm2/s]:", 240, 1740, 3060);
    d.ValueLabel(matrix, "lbl1E1", 3360, 1740, 1560);

    QGroupBox* auc = d.Frame(page[1], "fra1E(2)", "Area Under the Curve of Blood Concentration", frameLeft, 600,
                             frameWidth, frameHeight);
    d.Label(auc, "lbl1E22(1)", "(AUC from", 240, 360, 1080);
    d.List(auc, "cbo1E2(0)", 1320, 360, 1260);
    d.Label(auc, "lbl1E22(2)", "h to", 2640, 360, 540);
    d.List(auc, "cbo1E2(1)", 3180, 360, 1260);
    d.Label(auc, "lbl1E22(3)", "h)", 4500, 360, 420);
    d.Label(auc, "lbl1E22(0)", "AUC:", 240, 780, 3060);
    d.ValueLabel(auc, "lbl1E2", 3360, 780, 1560);
    // The note shows as plain text on the frame. It is read-only, with no frame or scroll bars,
    // and its base is painted in the window colour.
    auto aucNote = d.TextArea(auc, "txt1E2", 240, 1260, frameWidth - 480, 1080);
    // The line breaks are written into the text rather than left to word wrap.
    aucNote->setPlainText("AUC is estimated by Trapezoidal Rule. AUC for \nelimination phase is calculated by "
                          "Logarithmic \nTrapezoidal Rule.");
    aucNote->setReadOnly(true);
    aucNote->setFrameShape(QFrame::NoFrame);
    aucNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    aucNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette notePalette = aucNote->palette();
    notePalette.setColor(QPalette::Base, notePalette.color(QPalette::Window));
    aucNote->setPalette(notePalette);
    // With no focus policy, Tab passes the note by.
    aucNote->setFocusPolicy(Qt::NoFocus);

    QGroupBox* compartments =
        d.Frame(page[1], "fra1E(3)", "Curve Fitting to PK Compartment Model", frameLeft, 600, frameWidth, frameHeight);
    const FormDesign::Row pkFitRow{240, 1800, 1260, 3360, 1560};
    d.ValueRow(compartments, pkFitRow, 330, "lbl1E32(0)", "Dose", "txt1E3(0)", "cbo1E3(0)");
    d.ValueRow(compartments, pkFitRow, 720, "lbl1E32(1)", "Infusion Time", "txt1E3(1)", "cbo1E3(1)");
    d.ValueRow(compartments, pkFitRow, 1110, "lbl1E32(2)", "Bioavailability [%]:", "txt1E3(2)");
    d.Label(compartments, "lbl1E33", "Number of Compartments:", 240, 1500, 2940);
    d.ValueLabel(compartments, "lbl1E3", 3240, 1500, 720);
    d.Spin(compartments, "upd1E3", 3975, 1500);
    d.Command(compartments, "cmd1E3", "C&urve Fitting", 240, 1920, 2400);
    // This box fills the rest of the frame from 2400: height 4200 - 2520 = 1680.
    d.TextArea(compartments, "txt1E32", 120, 2400, frameWidth - 240, frameHeight - 2520);

    QGroupBox* fick =
        d.Frame(page[1], "fra1E(4)", "Curve Fitting to Fick's Second Law", frameLeft, 600, frameWidth, frameHeight);
    const char* const fickBoxes[] = {
        "Application Time, t [h]:", "Skin Thickness, L [cm]:", "Vehicle Conc., Cveh [mcg/mL]:"};
    const char* const fickResults[] = {
        "Diffusion Coefficient, D [cm2/s]:", "Partition Coefficient, K [-]:", "Amount in Skin, M [mcg/cm2]:"};
    // The input rows reuse fitRow from the matrix frame, kRowStep apart from 360. The results
    // start at 2130, under the command at 1620.
    for (int i = 0; i < 3; ++i)
        d.ValueRow(fick, fitRow, 360 + i * kRowStep, At("lbl1E42", i), fickBoxes[i], At("txt1E4", i));
    d.Command(fick, "cmd1E4", "C&urve Fitting", 240, 1620, 2400);
    for (int i = 0; i < 3; ++i) {
        d.Label(fick, At("lbl1E43", i), fickResults[i], 240, 2130 + i * kRowStep, 3060);
        d.ValueLabel(fick, At("lbl1E4", i), 3360, 2130 + i * kRowStep, 1560);
    }

    // Graph 2: regression of the stripped-skin data.
    QWidget* graph2Tools = d.Picture(page[3], "pic3E", kPageWidth - 5280, 0, 5280, 540);
    // Graph 2 has no log check box but keeps its button at 1560, the same place as on the first
    // graph page.
    d.Command(graph2Tools, "cmdG(5)", kGraphButtonCaption, 1560, 83, kGraphButtonWidth);
    d.Picture(page[3], "picG(5)", 0, 0, kPageWidth - 5340, kPageHeight);
    // This page has only the steady-state frame, at the same place as the frames of the first
    // graph page.
    QGroupBox* steady2 =
        d.Frame(page[3], "fra3E", "Determination of Steady State Profile", frameLeft, 600, frameWidth, frameHeight);
    d.Option(steady2, "opt3E(0)", "&Manual Mode", 240, 330, 2160);
    d.Option(steady2, "opt3E(1)", "A&uto Mode", 2520, 330, 2160);
    d.Label(steady2, "lbl3E2", "Data Points for Regression:", 240, 750, 2940);
    d.ValueLabel(steady2, "lbl3E", 3240, 750, 720);
    d.Spin(steady2, "upd3E", 3975, 750);
    d.Command(steady2, "cmd3E", "Regression Ana&lysis", 240, 1170, 2700);
    d.ListBox(steady2, "lst3E", 120, 1680, frameWidth - 240, frameHeight - 1800);

    // Analysis: in vitro parameters by one or two layers, and the deconvolution.
    QGroupBox* oneLayer =
        d.Frame(page[4], "fra4E(0)", "In Vitro Skin Permeation - 1-Layer Analysis", 0, 0, 11160, 4800);
    const FormDesign::Row ivRow{240, 4800, 0, 4860, 1440};
    const char* const oneLayerBoxes[] = {
        "Thickness of Skin [cm]:", "Steady-State Flux Across Skin [mcg/cm2/h]:", "Time Lag Across Skin [h]:"};
    for (int i = 0; i < 3; ++i)
        d.ValueRow(oneLayer, ivRow, 420 + i * kRowStep, At("lbl4E02", i), oneLayerBoxes[i], At("txt4E0", i));
    // The command sits under the three input rows, and the results start below it at 2340.
    d.Command(oneLayer, "cmd4E0", "Calculate &Parameters", 240, 1740, 2640);
    const char* const oneLayerResults[] = {"Diffusion Coefficient in Skin [cm2/s]:",
                                           "Skin Surface Concentration, Cs [mcg/mL]:"};
    for (int i = 0; i < 2; ++i) {
        d.Label(oneLayer, At("lbl4E03", i), oneLayerResults[i], 240, 2340 + i * kRowStep, 4500);
        d.ValueLabel(oneLayer, At("lbl4E0", i), 4860, 2340 + i * kRowStep, 1440);
    }

    QGroupBox* twoLayer =
        d.Frame(page[4], "fra4E(1)", "In Vitro Skin Permeation - 2-Layer Analysis", 0, 0, 11160, 4800);
    const char* const twoLayerBoxes[] = {"Thickness of Stratum Corneum [cm]:",
                                         "Thickness of Whole Skin [cm]:",
                                         "Steady-State Flux Across Intact Skin [mcg/cm2/h]:",
                                         "Time Lag Across Intact Skin [h]:",
                                         "Steady-State Flux Across Stripped Skin [mcg/cm2/h]:",
                                         "Time Lag Across Stripped Skin [h]:"};
    for (int i = 0; i < 6; ++i)
        d.ValueRow(twoLayer, ivRow, 420 + i * kRowStep, At("lbl4E12", i), twoLayerBoxes[i], At("txt4E1", i));
    d.Command(twoLayer, "cmd4E1", "Calculate &Parameters", 240, 2880, 2640);
    const char* const twoLayerResults[] = {
        "Diffusion Coefficient in Stratum Corneum [cm2/s]:", "Diffusion Coefficient in Viable Skin [cm2/s]:",
        "Stratum Corneum/Viable Skin Partition Coefficient [-]:", "Skin Surface Concentration, Cs [mcg/mL]:"};
    const int resultLeft = 6600;  // results in a column of their own, each value under its caption
    for (int i = 0; i < 4; ++i) {
        // Captions sit on even row steps, with each value one step lower and 2940 to the right. So
        // i = 1 puts the caption at 420 + 2 * kRowStep and its value at 420 + 3 * kRowStep.
        d.Label(twoLayer, At("lbl4E13", i), twoLayerResults[i], resultLeft, 420 + i * 2 * kRowStep, 4440);
        d.ValueLabel(twoLayer, At("lbl4E1", i), resultLeft + 2940, 420 + (i * 2 + 1) * kRowStep, 1500);
    }

    QGroupBox* decon = d.Frame(page[4], "fra4E(2)",
                               "Deconvolution of Blood Concentration Data Following Transdermal Delivery", 0, 0, 11160,
                               4800);
    d.Label(decon, "lbl4E24(0)", "Measure of Blood Concentration:", 240, 330, 3000);
    // This label starts empty, beside the time-unit label that already reads [h].
    d.Label(decon, "lbl4E2", QString(), 3300, 330, 1200);
    d.Label(decon, "lbl4E24(1)", "Measure of Time:", 240, 690, 3000);
    d.Label(decon, "lbl4E25", "[h]", 3300, 690, 1200);
    d.Label(decon, "lbl4E23", "Cp=A*exp(-alpha*t)+B*exp(-beta*t)+C*exp(-gamma*t)", 240, 1050, 7440);
    const char* const deconBoxes[] = {"A:", "a:", "B:", "b:", "C:", "g:", "Dose [mg]:", "Dose (TTS) [mg]:"};
    const FormDesign::Row deconRow{240, 2460, 0, 2520, 1680};
    // A 120 gap sets the two dose rows (i = 6, 7) off the six coefficients. So the last row sits
    // at 1410 + 7 * kRowStep + 120.
    for (int i = 0; i < 8; ++i)
        d.ValueRow(decon, deconRow, 1410 + i * kRowStep + (i >= 6 ? 120 : 0), At("lbl4E22", i), deconBoxes[i],
                   At("txt4E2", i));
    // The two commands stand right of the rows at 4380, with the drawing picG(6) further right at
    // 7800.
    d.Command(decon, "cmd4E2", "&Import [Pharmacokinetics] Data...", 4380, 1410, 3300);
    d.Command(decon, "cmd4E22", "Decon&volution", 4380, 1890, 3300);
    d.Picture(decon, "picG(6)", 7800, 300, 3240, 4380);

    // The calculated-data view fills page 5 at 8400 wide and the full page height.
    d.View(page[5], "msgE3", 0, 0, 8400, kPageHeight);
}
