// Placing the designed controls of the main window: each helper creates one control at its
// designed place (twips of its parent), names it and enters it into the window's name table.
#pragma once

#include <QString>
#include <QStringList>

class frmSPACE;
class FlexGrid;
class GridView;
class PictureBox;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QRadioButton;
class QWidget;
class TabControl;
class UpDown;

// Heights of the designed controls in twips: one text line of a box, list or label.
inline constexpr int kRowHeight = 330;
inline constexpr int kRowStep = 390;
inline constexpr int kButtonHeight = 375;

class FormDesign {
public:
    explicit FormDesign(frmSPACE* form) : m_form(form) {}

    QLabel* Label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                  int height = kRowHeight);
    // A label that shows a value: sunken border, right-justified.
    QLabel* ValueLabel(QWidget* parent, const QString& name, int left, int top, int width);
    QLineEdit* Box(QWidget* parent, const QString& name, int left, int top, int width);
    QComboBox* List(QWidget* parent, const QString& name, int left, int top, int width);
    QGroupBox* Frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                     int height);
    QRadioButton* Option(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width);
    QCheckBox* Check(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width);
    QPushButton* Command(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                         int height = kButtonHeight);
    PictureBox* Picture(QWidget* parent, const QString& name, int left, int top, int width, int height);
    FlexGrid* Grid(QWidget* parent, const QString& name, int left, int top, int width, int height);
    // A grid over a model (result grids of many rows).
    GridView* View(QWidget* parent, const QString& name, int left, int top, int width, int height);
    QListWidget* ListBox(QWidget* parent, const QString& name, int left, int top, int width, int height);
    QPlainTextEdit* TextArea(QWidget* parent, const QString& name, int left, int top, int width, int height);
    UpDown* Spin(QWidget* parent, const QString& name, int left, int top);
    TabControl* Tabs(QWidget* parent, const QString& name, int tabsPerRow, const QStringList& captions, int left,
                     int top, int width, int height);

    // One parameter row: caption label, optional unit list and the value box, on one line.
    // An empty listName gives a row without a unit list; the caption then runs up to the box.
    struct Row {
        int labelLeft;
        int listLeft;  // used by rows with a unit list only
        int listWidth;
        int boxLeft;
        int boxWidth;
    };
    void ValueRow(QWidget* parent, const Row& row, int top, const QString& labelName, const QString& caption,
                  const QString& boxName, const QString& listName = QString());

    static QString At(const QString& base, int index);

private:
    template <class T> T* Named(T* control, const QString& name);
    frmSPACE* m_form;
};
