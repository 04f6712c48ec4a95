// "Graph: Title and Label Settings": the title, the X and Y axis captions and the skin layer
// captions of one graph kind, each with its font.
#pragma once

#include "FormatDialog.h"
#include "modelstate.h"

#include <array>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

/// @brief The title and label settings of the graph kind in CurrentGraph when it opened. Every
/// control edits working copies; OK writes them back and redraws the title and the plot of that
/// kind's graph window, Cancel discards them.
class frmGSTTL : public FormatDialog {
    Q_OBJECT
public:
    explicit frmGSTTL(QWidget* parent = nullptr);

    QTabWidget* sstTL = nullptr;
    QPlainTextEdit* txtT = nullptr;
    QLineEdit* txtX = nullptr;
    QLineEdit* txtY = nullptr;
    std::array<QLabel*, 3> lblZ{};
    std::array<QLineEdit*, 3> txtZ{};
    std::array<QPushButton*, 4> cmdFont{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    GraphItem TitleCopy;
    GraphItem XLabelCopy;
    GraphItem YLabelCopy;
    GraphItem LayerLabelCopy;
    int XLabelIndex = 0;
    int YLabelIndex = 0;

private:
    void Form_Load();
    void sstTL_Click();
    void cmdFont_Click(int index);
    void cmdOK_Click();
    // Copies the enabled layer caption boxes into LayerLabelCopy, and back.
    void StoreLayerLabels();
    void ShowLayerLabels();
    // Keeps the typed texts in the copies.
    void StoreTexts();

    std::array<int, 3> m_layerElements{};
};

/// Shows `item`'s font on the box and Text(index) as its text.
void ShowItemText(QLineEdit* box, const GraphItem& item, int index);
void ShowItemText(QPlainTextEdit* box, const GraphItem& item, int index);
