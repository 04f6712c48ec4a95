// "Graph: Plot Settings": the size of the plot box of one graph kind and the look of what it
// plots: the line and marker styles of every shown series and the error bars of every open
// case (XY graphs), or the lines of each skin layer (skin distribution profile graph).
#pragma once

#include "FormatDialog.h"
#include "formatrecords.h"

#include <array>
#include <vector>

class PictureBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

/// @brief The plot settings of the graph kind in CurrentGraph when it opened. The series and
/// error-bar styles belong to the cases: they are read from every open case's graph settings
/// file when the dialog opens, and OK writes each case's file with its own styles. A list line
/// edits the series of the case it was built from, whatever tab that case now has.
class frmGSPLT : public FormatDialog {
    Q_OBJECT
public:
    explicit frmGSPLT(QWidget* parent = nullptr);

    QLabel* lblP = nullptr;
    QListWidget* lstP = nullptr;
    QTabWidget* sstP = nullptr;
    QLineEdit* txtPN = nullptr;
    QComboBox* imgcboL = nullptr;
    QComboBox* imgcboM = nullptr;
    SpinLabel LineWidth;   // lblLW, updLW
    SpinLabel MarkerSize;  // lblMS, updMS
    QComboBox* imgcboBS = nullptr;
    QComboBox* imgcboBM = nullptr;
    SpinLabel BarWidth;  // lblEW, updEW
    std::array<QPushButton*, 10> cmdColor{};
    std::array<PictureBox*, 2> picP{};
    QTabWidget* sstP2 = nullptr;
    std::array<SpinLabel, 6> SkinWidth{};  // lblLW2, updLW2
    std::array<PictureBox*, 6> picP2{};
    std::array<QLineEdit*, 2> txtP{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    /// The series styles of every open case, in tab order, as the dialog edits them.
    std::vector<CaseSeriesStyles> PlotStyles;
    std::array<GraphItem, 3> PlotSkinLines{};
    int PlotCase = -1;     // index into PlotStyles of the selected series' case; -1 none
    int PlotCategory = 0;  // 1 A, 2 B, 3 C

private:
    void Form_Load();
    void lstP_Click();
    void cmdColor_Click(int index);
    void sstP2_Click();
    void cmdOK_Click();
    // The record of the selected series and the error bar of its case; null with none.
    GraphItem* SelectedSeries();
    GraphItem* SelectedErrorBar();
    void ShowSelectedSeries();
    void ShowSelectedErrorBar();
    void ShowSkinLineStyle(int j);
    // Writes every case's file and the current case's styles; false when a file failed.
    bool WriteCaseStyles(QString& failures);

    std::vector<SeriesEntry> m_entries;
    std::array<int, 3> m_skinElements{};
};
