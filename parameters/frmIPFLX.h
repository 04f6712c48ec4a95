// The editor of the time profile of the skin surface concentration.
#pragma once

#include "aidwindows.h"

#include <optional>
#include <vector>

class FlexGrid;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolBar;

// @brief "Change in Skin Surface Concentration with Time": a modeless dialog that edits the
// ratios of Cs to its base value, one per interval of 1 to 240 minutes, over the longest
// application of the schedule grid. OK stores the table into the case's SkinParams, records
// whether Cs varies and colours the Cs box; Cancel and Close store nothing. Like every aid it
// acts on the case that was current when it opened.
class frmIPFLX : public AidWindow {
    Q_OBJECT
public:
    // Reads the schedule and loads the dialog; Loaded() tells whether it can be shown.
    explicit frmIPFLX(QWidget* parent = nullptr);

    // False when the longest application is too long for a table at any interval.
    bool Loaded() const { return m_loaded; }

    // Form variables, set when the dialog opens.
    double LongestApplication = 0;  // in the schedule's time unit, never below 0
    qint16 ScheduleTimeUnit = 0;    // 0 h, 1 min
    qint16 CellKeyCount = 0;        // keys typed into the current ratio cell since it was entered

    // Enables File > Close, Help and the three Edit items with their toolbar buttons.
    void SetEditMenuState(qint16 cut, qint16 copy, qint16 paste);
    // Shows `rows` rows of `interval` minutes with `ratios` (one per row) and makes the first
    // ratio current.
    void FillRatioGrid(qint16 rows, double interval, const std::vector<double>& ratios);

    void cboFlux_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();
    void EditCut_Click();
    void EditCopy_Click();
    void EditPaste_Click();
    void HelpHelp_Click();
    void tlbMenu_ButtonClick(const QString& key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Form_Load();
    void DesignWindow();
    void msgF_CurrentCellChanged(int row, int column, int previousRow, int previousColumn);
    void msgF_GotFocus();
    void msgF_LostFocus(Qt::FocusReason reason);
    void msgF_MouseUp(const QMouseEvent* event);
    void PaintCurrentCell(const QColor& colour);
    // The ratios of the grid's rows; empty, after telling the user which row, when one is
    // empty, not a number or below 0.
    std::optional<std::vector<double>> ReadRatios();

    bool m_loaded = false;
    // The table the grid was last filled from (its real rows and interval), what it was
    // filled with, and its interval index; -1 before the first fill.
    std::vector<double> m_source;
    double m_sourceInterval = 0;
    std::vector<double> m_filled;
    int m_shownIndex = -1;

    QToolBar* tlbMenu = nullptr;
    QPlainTextEdit* txtF = nullptr;
    QLabel* lblFlux = nullptr;
    QComboBox* cboFlux = nullptr;
    FlexGrid* msgF = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QMenu* mnuEdit = nullptr;
    QAction* FileClose = nullptr;
    QAction* EditCut = nullptr;
    QAction* EditCopy = nullptr;
    QAction* EditPaste = nullptr;
    QAction* HelpHelp = nullptr;
};

// Opens the profile editor for the current case (page 3's "&Changing Rate..."), or brings the
// open one forward. A schedule too long for any table is reported instead.
void OpenSurfaceConcProfileEditor();
