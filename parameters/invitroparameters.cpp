#include "invitroparameters.h"

#include "ControlUtils.h"
#include "EngineLibrary.h"
#include "MainForm.h"
#include "aidwindows.h"
#include "frmESPP1.h"
#include "invitrocalc.h"
#include "modCASE.h"
#include "modelstate.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// @brief The boxes an estimation reads, their captions and the window that holds them.
struct InVitroSource {
    QWidget* form = nullptr;
    QList<QLineEdit*> boxes;
    QList<QLabel*> labels;
    // The labels beside the boxes that show the estimates in the case (the data pages); the
    // dialog shows estimates of its own.
    QList<QLabel*> results;
};

InVitroSource DialogSource(frmESPP1* dialog, qint16 skinModel)
{
    InVitroSource source;
    source.form = dialog;
    const int first = skinModel == kTwoLayerSkin ? 0 : 6;
    for (int i = 0; i < InVitroInputCount(skinModel); ++i) {
        source.boxes.append(dialog->txtV[std::size_t(first + i)]);
        source.labels.append(dialog->lblV[std::size_t(first + i)]);
    }
    return source;
}

InVitroSource DataPageSource(MainForm* main, qint16 skinModel)
{
    InVitroSource source;
    source.form = main;
    const QString boxes = skinModel == kTwoLayerSkin ? QStringLiteral("txt4E1") : QStringLiteral("txt4E0");
    const QString labels = skinModel == kTwoLayerSkin ? QStringLiteral("lbl4E12") : QStringLiteral("lbl4E02");
    for (int i = 0; i < InVitroInputCount(skinModel); ++i) {
        source.boxes.append(main->Control<QLineEdit>(MainForm::ElementName(boxes, i)));
        source.labels.append(main->Control<QLabel>(MainForm::ElementName(labels, i)));
    }
    // Dsc, Dvs, Ksc/vs and Cs of two layers; Dsc and Cs of one.
    const QString results = skinModel == kTwoLayerSkin ? QStringLiteral("lbl4E1") : QStringLiteral("lbl4E0");
    for (int i = 0; i < (skinModel == kTwoLayerSkin ? 4 : 2); ++i)
        source.results.append(main->Control<QLabel>(MainForm::ElementName(results, i)));
    return source;
}

// Where the case keeps what the boxes show, a refused or failed estimation leaves no estimate
// of other inputs beside them: the estimates and their labels are emptied before the user is
// told why.
void ForgetEstimates(const InVitroSource& source, EstimationDataRecord& e)
{
    if (source.results.isEmpty())
        return;
    e.Dsc = 0;
    e.Dvs = 0;
    e.Kscvs = 0;
    e.Cs = 0;
    for (QLabel* label : source.results)
        if (label != nullptr)
            label->clear();
}

// Reads the inputs from `source` into the case and estimates; false, after telling why, when
// they are refused or the estimation fails.
bool EstimateFrom(const InVitroSource& source, qint16 skinModel)
{
    ModelState& m = Model();
    // Every box is read before any is tested, so the fields hold what the boxes show. A box that
    // holds no number is refused first, naming it: nothing of the boxes reaches the case.
    const int count = InVitroInputCount(skinModel);
    InVitroInputs inputs{};
    for (int i = 0; i < count; ++i) {
        const std::optional<double> read = ReadTextBoxDouble(source.boxes[i]);
        if (!read) {
            RefuseUnreadableNumberBox(source.boxes[i]);
            return false;
        }
        inputs[std::size_t(i)] = *read;
    }
    SetInVitroInputs(m.EstimationData, skinModel, inputs);

    const InVitroCheck check = CheckInVitroInputs(skinModel, inputs);
    if (check.refusal != InVitroRefusal::None)
        ForgetEstimates(source, m.EstimationData);
    if (check.refusal == InVitroRefusal::NotPositive) {
        const QLabel* label = source.labels.value(check.box);
        WarnInvalidValue(source.form, label != nullptr ? label->text() : QString(), source.boxes[check.box]);
        return false;
    }
    if (check.refusal != InVitroRefusal::None) {
        ShowAidMessage(source.form, InVitroRefusalText(check.refusal));
        source.boxes[check.box]->setFocus(Qt::OtherFocusReason);
        return false;
    }

    QString message;
    bool estimated = false;
    {
        const HourglassPointer busy;
        estimated = EstimateInVitroParameters(m, skinModel, &EngineLibrary::InVitroParameters, message);
    }
    if (!estimated) {
        ForgetEstimates(source, m.EstimationData);
        ShowAidMessage(source.form, message);
    }
    return estimated;
}

}  // namespace

bool CalculateInVitroParameters(qint16 skinModel)
{
    ModelState& m = Model();
    InVitroSource source;
    if (m.DataType == 0 && OpenAid<frmESPP1>() != nullptr)
        source = DialogSource(OpenAid<frmESPP1>(), skinModel);
    else if (m.DataType == 1 && MainWindow() != nullptr)
        source = DataPageSource(MainWindow(), skinModel);
    const int count = InVitroInputCount(skinModel);
    if (count == 0 || source.boxes.size() != count || source.boxes.contains(nullptr))
        return false;

    const EstimationDataRecord before = m.EstimationData;
    const bool estimated = EstimateFrom(source, skinModel);
    // The dialog's inputs reach the case with the estimates made from them, never alone: the
    // parameter list names the data of the estimates in use. The data pages keep what their
    // boxes show.
    if (!estimated && m.DataType == 0)
        m.EstimationData = before;
    return estimated;
}
