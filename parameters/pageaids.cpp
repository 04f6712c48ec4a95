/*
 * Wires the main window's parameter-page aid buttons to their handlers and runs the two
 * concentration computations of pages 1 and 3. Connect finds each indexed button by its element
 * name and binds its click to a handler that receives that button's index. Each handler either
 * opens an aid window over the main window or calls ComputePartitionOrCs. That routine takes its
 * units from the page lists and reads Cd, Cs or Kds through BoxValue, which warns about an
 * unreadable box. It then writes Kds into its box, or hands Cs and its unit back to page 3. Both
 * modes share kPartitionBoxes, which is indexed by formulation frame.
 */
#include "pageaids.h"

#include "ControlUtils.h"
#include "MainForm.h"
#include "aidwindows.h"
#include "frmCALPK.h"
#include "frmDIFDT.h"
#include "frmESPP1.h"
#include "frmESPP2.h"
#include "frmFOPEN.h"
#include "frmIPFLX.h"
#include "frmPKPDT.h"
#include "frmSPMDT.h"
#include "frmSTHDT.h"
#include "modFILE.h"
#include "modelstate.h"
#include "numberformat.h"
#include "pagecontrols.h"
#include "partition.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace {

// @brief The boxes of one Kds = Cd / Cs computation on page 1.
struct PartitionBoxes {
    // Element names of page controls: the Cd box, the list holding Cd's unit, and the Kds box that
    // receives the computed partition coefficient.
    const char* cd;
    const char* cdUnit;
    const char* kds;
};

// By formulation frame: drug-dissolved matrix, drug-dispersed matrix, vehicle.
constexpr PartitionBoxes kPartitionBoxes[3] = {
    {"txt1P(3)", "cbo1P(1)", "txt1P(2)"},
    {"txt1P(7)", "cbo1P(3)", "txt1P(6)"},
    {"txt1P(10)", "cbo1P(4)", "txt1P(12)"},
};

void OpenAidWindow(QWidget* aid) { ShowForm(MainWindow(), aid); }

// Buttons missing from the window are skipped. Each lambda captures `i` by value, so the handler
// gets the index of the button clicked rather than the loop's final count.
void Connect(MainForm& form, const QString& base, int count, void (*handler)(int))
{
    for (int i = 0; i < count; ++i) {
        if (auto* button = form.Control<QPushButton>(MainForm::ElementName(base, i)))
            QObject::connect(button, &QPushButton::clicked, &form, [handler, i] { handler(i); });
    }
}

// The value of page box `name` as the store reads it. Empty when there is no box, or, after
// telling the user which box, when its text is not a number it can hold.
std::optional<double> BoxValue(const char* name)
{
    // The main window is needed both as the warning's parent and to find the box's caption, so a
    // missing window reads nothing.
    MainForm* form = MainWindow();
    QLineEdit* box = PageBox(QLatin1String(name));
    if (form == nullptr || box == nullptr)
        return std::nullopt;
    // ReadBoxEntry returns the exact value last shown while the text is unchanged, so a number the
    // page wrote is read back without the rounding of its text.
    const std::optional<double> value = ReadBoxEntry(ShownEntryOf(box, box->text()), DecimalSeparator());
    if (!value)
        WarnInvalidValue(form,
                         PageBoxCaption(*form, QLatin1String(name)) + QStringLiteral(": ")
                             + UnreadableBoxMessage(box->text(), DecimalSeparator()),
                         box);
    return value;
}

// -1 for a missing list; every caller stops on a negative unit.
int ListIndex(const char* name)
{
    const QComboBox* list = PageList(QLatin1String(name));
    return list != nullptr ? list->currentIndex() : -1;
}

}  // namespace

void ConnectPageAidButtons(MainForm& form)
{
    // The counts are the number of indexed buttons in each group; cmd2P is a single button whose
    // handler takes no index.
    Connect(form, QStringLiteral("cmd1P"), 2, &cmd1P_Click);
    Connect(form, QStringLiteral("cmd1P2"), 3, &cmd1P2_Click);
    Connect(form, QStringLiteral("cmd3P"), 5, &cmd3P_Click);
    Connect(form, QStringLiteral("cmd4P"), 3, &cmd4P_Click);
    if (auto* button = form.Control<QPushButton>(QStringLiteral("cmd2P")))
        QObject::connect(button, &QPushButton::clicked, &form, [] { cmd2P_Click(); });
}

void cmd1P_Click(int index)
{
    // Both buttons of page 1 open the same reference window.
    if (index == 0 || index == 1)
        OpenAidWindow(AidInstance<frmDIFDT>());
}

void cmd1P2_Click(int index)
{
    // The index selects the formulation frame in kPartitionBoxes, and the result goes into that
    // frame's Kds box.
    if (index >= 0 && index <= 2)
        ComputePartitionOrCs(index, kComputePartition);
}

void cmd2P_Click() { OpenAidWindow(AidInstance<frmSTHDT>()); }

void cmd3P_Click(int index)
{
    switch (index) {
    case 0:
        OpenAidWindow(AidInstance<frmESPP1>());
        break;
    case 1:
        OpenAidWindow(AidInstance<frmESPP2>());
        break;
    case 2:
        OpenSurfaceConcProfileEditor();
        break;
    case 3:
        OpenAidWindow(AidInstance<frmSPMDT>());
        break;
    case 4:
        ComputePartitionOrCs(0, kComputeSurfaceConc);
        break;
    default:
        break;
    }
}

void cmd4P_Click(int index)
{
    switch (index) {
    case 0:
        // The purpose is stored in the case before the open-file window is shown.
        Model().OpenDialogPurpose = kImportPkParameters;
        OpenAidWindow(FileOpenForm());
        break;
    case 1:
        OpenAidWindow(AidInstance<frmCALPK>());
        break;
    case 2:
        OpenAidWindow(AidInstance<frmPKPDT>());
        break;
    default:
        break;
    }
}

void ComputePartitionOrCs(int index, qint16 mode)
{
    // A mode other than the two constants does nothing.
    if (mode == kComputePartition) {
        if (index < 0 || index > 2)
            return;
        const PartitionBoxes& boxes = kPartitionBoxes[index];
        const int cdUnit = ListIndex(boxes.cdUnit);
        // Cs and its unit come from page 3 whichever frame is computed.
        const int csUnit = ListIndex("cbo3P(0)");
        if (cdUnit < 0 || csUnit < 0)
            return;
        const std::optional<double> cd = BoxValue(boxes.cd);
        // Cs is read only after Cd has been read, so an unreadable Cd gives one warning and Cs's
        // box is not tested.
        const std::optional<double> cs = cd ? BoxValue("txt3P(4)") : std::nullopt;
        if (!cs)
            return;
        // For example, Cd of 10 and Cs of 2, both in mcg/mL, give Kds = 5.
        if (const std::optional<double> kds = PartitionFromConcentrations(*cd, cdUnit, *cs, csUnit))
            WritePageValue(QLatin1String(boxes.kds), *kds);
    } else if (mode == kComputeSurfaceConc) {
        const int formulation = Model().ModelChoice.Formulation;
        // Formulations 1 to 3 map to frames 0 to 2. For example, formulation 2 reads txt1P(7) in
        // the unit of cbo1P(3) and Kds from txt1P(6).
        if (formulation < 1 || formulation > 3)
            return;
        const PartitionBoxes& boxes = kPartitionBoxes[formulation - 1];
        const int cdUnit = ListIndex(boxes.cdUnit);
        if (cdUnit < 0)
            return;
        const std::optional<double> cd = BoxValue(boxes.cd);
        const std::optional<double> kds = cd ? BoxValue(boxes.kds) : std::nullopt;
        // Kds is read only after Cd has been read; for example, Cd of 10 and Kds of 5 give Cs = 2,
        // in Cd's unit.
        const std::optional<double> cs = kds ? SurfaceConcFromPartition(*cd, *kds) : std::nullopt;
        if (!cs)
            return;
        // Cs takes the unit of Cd.
        HandAidValues(MainWindow(),
                      AidValues{{{QStringLiteral("cbo3P(0)"), cdUnit}}, {{QStringLiteral("txt3P(4)"), *cs}}});
    }
}
