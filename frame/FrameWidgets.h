// Widget kinds of the main window that Qt has no direct match for: a tab control whose pages
// are ordinary child pictures placed by the program, a small up-down arrow pair, a grid with
// fixed heading rows and columns addressed like a text matrix, and a picture box.
#pragma once

#include <QFrame>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTableWidget>
#include <QVector>

class QPainter;
class QToolButton;

// A picture box: a plain container that holds controls or a drawing. Designed with a sunken
// border; the set-up routines make most of them borderless.
class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    void SetBorderless(bool borderless);
    bool IsBorderless() const;
    // The drawing the box keeps and shows between repaints (a preview graph), placed at the
    // top-left corner inside the border; a null image shows the plain box.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The frame over a drawing, in whole logical pixels (see the definition).
    void DrawFrameRings(QPainter& painter) const;
    QImage m_picture;
};

// A tab control that draws its tabs in rows above a framed body and leaves its pages to the
// program: the pages are children placed below the tabs and shown or hidden by the caller
// (the wizard and the tab click handlers), as the main window's steps require.
class TabControl : public QWidget {
    Q_OBJECT
public:
    // tabsPerRow: tabs in one row; the rows are drawn top to bottom in tab order.
    TabControl(int tabsPerRow, QWidget* parent = nullptr);

    int AddTab(const QString& caption);
    int count() const { return m_captions.size(); }
    QString tabText(int index) const;
    void setTabEnabled(int index, bool enabled);
    bool isTabEnabled(int index) const;
    int currentIndex() const { return m_current; }
    // Selects a tab; emits tabClicked with the tab left when the selection changes.
    void setCurrentIndex(int index);
    // Height of the tab rows in pixels; pages are placed below it.
    int TabAreaHeight() const;
    QRect TabRect(int index) const;

signals:
    // The selection moved to currentIndex(); previousTab is the tab that was left.
    void tabClicked(int previousTab);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int RowCount() const;
    int m_tabsPerRow;
    int m_current = 0;
    QStringList m_captions;
    QVector<bool> m_enabled;
};

// An up-down control: two arrow buttons stepping a bounded integer. The caller shows the value
// in a label of its own. It is a Tab stop: the Up and Down keys step it, and a frame in the
// highlight colour shows that it has the focus.
class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget* parent = nullptr);
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    int value() const { return m_value; }
    void setMinimum(int minimum);
    void setMaximum(int maximum);
    void setValue(int value);

signals:
    void valueChanged(int value);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QToolButton* m_up;
    QToolButton* m_down;
    int m_min = 0;
    int m_max = 100;
    int m_value = 0;
};

// A grid whose heading rows and columns are ordinary cells of the grid (row 0 and column 0
// are headings when fixed), so that cell addresses are the same in code, files and print.
// Fixed cells are drawn in the button-face colour and cannot be selected or edited.
class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit FlexGrid(QWidget* parent = nullptr);
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    // Changes the grid's shape; fixed cells are re-marked.
    void SetRows(int rows);
    void SetCols(int cols);
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);
    // Writes the heading row 0 from a column format string: "|" separates the columns, a
    // leading ">" right-aligns a column and "<" left-aligns it, the rest is the heading. The
    // grid takes as many columns as the string has.
    void SetFormatString(const QString& format);

protected:
    // Draws the frame over the style's in whole logical pixels (see PictureBox).
    bool event(QEvent* event) override;

private:
    void MarkFixedCells();
    int m_fixedRows = 0;
    int m_fixedCols = 0;
};

// A grid over a table model, for grids too long to hold an item per cell: the model formats a
// cell when it is drawn. Its heading row and heading column (at most one of each) are the
// model's header texts, shown as the view's headers so that they stay in view when the grid
// scrolls. Grid addresses (TextMatrix, column widths) count the heading row and column, as
// FlexGrid's do; the model's rows and columns are the cells below and right of them.
class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    // 0 or 1 heading rows (columns); larger counts are taken as 1.
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);
    int FixedRows() const { return m_fixedRows; }
    int FixedCols() const { return m_fixedCols; }
    // Rows and columns of the grid, the heading row and column included.
    int Rows() const;
    int Cols() const;
    // The text of a grid cell: a header text in the heading row or column, else the model's
    // display text; empty outside the grid.
    QString TextMatrix(int row, int col) const;
    // Width in twips of grid column `col` (the heading column included), and of every column
    // not given one; set the default before a long model arrives, so that its columns need
    // no width of their own.
    void SetColWidth(int col, int twips);
    void SetDefaultColWidth(int twips);
    int ColWidth(int col) const;
    // Makes grid cell (row, col) the current cell without selecting it; heading cells are
    // not cells of the model and are ignored.
    void SetCurrentCell(int row, int col);
    // The caption of the corner above the heading column ("Point"); the heading column is
    // at least as wide as it.
    void SetCornerText(const QString& text);

protected:
    // Draws the frame over the style's in whole logical pixels (see PictureBox).
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_fixedRows = 0;
    int m_fixedCols = 0;
    int m_headingWidth = 0;  // twips
    QString m_cornerText;
    QWidget* m_corner = nullptr;
};

// The colour of a chosen option (yellow) or of an unchosen one (button face).
void PaintOptionChosen(QWidget* option, bool chosen);
// True when the option carries the chosen colour.
bool IsOptionPaintedChosen(const QWidget* option);
