// "Graph: Axis Settings": range, scale intervals, scale number style and font, and the axis
// lines of the X and Y axes (and the depth axis of the skin profile graph) of one graph kind.
#pragma once

#include "FormatDialog.h"
#include "modelstate.h"

#include <array>

class PictureBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

/// @brief The axis settings of the graph kind in CurrentGraph when it opened. Limits are
/// shown and typed in the case's display units and kept in internal units as typed; OK checks
/// the ranges typed and refuses an invalid one with the invalid-value warning, else writes the
/// axes back and redraws the plot of that kind's graph window.
class frmGSAXS : public FormatDialog {
    Q_OBJECT
public:
    explicit frmGSAXS(QWidget* parent = nullptr);

    QTabWidget* sstA = nullptr;
    std::array<SpinLabel, 3> AxisWidth{};  // lblAW, updAW
    std::array<QPushButton*, 3> cmdColor{};
    std::array<PictureBox*, 3> picAL{};
    std::array<QLineEdit*, 2> txtA{};   // minimum
    std::array<QLineEdit*, 2> txtA2{};  // maximum
    std::array<QLineEdit*, 2> txtA3{};  // division number
    std::array<QListWidget*, 2> lstA{};
    std::array<SpinLabel, 2> AxisDecimals{};  // lblAD, updAD
    std::array<QLabel*, 2> lblAS{};
    std::array<QPushButton*, 2> cmdFont{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    std::array<GraphItem, 3> AxisCopy{};
    int AxisTab = 0;

private:
    void Form_Load();
    void sstA_Click();
    void lstA_Click(int axis);
    void cmdColor_Click(int axis);
    void cmdFont_Click(int axis);
    void cmdOK_Click();
    // Shows the range, divisions, style, decimals and number sample of X (0) or Y (1).
    void ShowAxisScale(int axis);
    void DrawAxisLineSample(int axis);
    // Takes the text typed into a limit box (0 minimum, 1 maximum) into the copy.
    void StoreLimit(int axis, int which);
    void StoreDivisions(int axis);
    // False, after the warning, when the range typed for `axis` is not usable.
    bool CheckTypedRange(int axis);

    std::array<double, 2> m_factor{1, 1};  // internal to display units, X and Y
    std::array<double, 2> m_inverse{1, 1};
    std::array<std::array<bool, 2>, 2> m_limitTyped{};       // a limit box holds typed text
    std::array<bool, 2> m_rangeTyped{};                      // something of the range was typed
    std::array<std::array<bool, 2>, 2> m_limitUnreadable{};  // a typed limit is no number a double holds
};
