// "Graph: Legend and Note Settings": whether the legend and note boxes of one graph kind are
// shown and framed, and their fonts.
#pragma once

#include "FormatDialog.h"
#include "modelstate.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

/// @brief The legend and note settings of the graph kind in CurrentGraph when it opened. OK
/// writes them back and redraws the legend and note boxes of that kind's graph window; the
/// note's lines and data kind stay as the case has them.
class frmGSLEG : public FormatDialog {
    Q_OBJECT
public:
    explicit frmGSLEG(QWidget* parent = nullptr);

    std::array<QGroupBox*, 2> fraL{};
    std::array<QCheckBox*, 2> chkL{};
    std::array<QCheckBox*, 2> chkL2{};
    std::array<QLabel*, 2> lblLF{};
    std::array<QPushButton*, 2> cmdFont{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    GraphItem LegendCopy;
    GraphItem NoteCopy;

private:
    void Form_Load();
    void cmdFont_Click(int index);
    void cmdOK_Click();
    GraphItem& Copy(int index) { return index == 0 ? LegendCopy : NoteCopy; }
};

/// Shows `item`'s font on the label with the caption "Sample".
void ShowFontSample(QLabel* label, const GraphItem& item);
