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
    return source;
}

// Reads the inputs from `source` into the case and estimates; false, after telling why, when
// they are refused or the estimation fails.
bool EstimateFrom(const InVitroSource& source, qint16 skinModel)
{
    ModelState& m = Model();
    // Every box is read before any is tested, so the fields hold what the boxes show.
    const int count = InVitroInputCount(skinModel);
    InVitroInputs inputs{};
    for (int i = 0; i < count; ++i)
        inputs[std::size_t(i)] = ReadTextBoxDouble(source.boxes[i]);
    SetInVitroInputs(m.EstimationData, skinModel, inputs);

    const InVitroCheck check = CheckInVitroInputs(skinModel, inputs);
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
    if (!estimated)
        ShowAidMessage(source.form, message);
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
