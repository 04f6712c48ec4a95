/*
 * Builds the main window's designed controls. Each helper creates one widget under the given
 * parent and passes it through Named, which names it and registers it with the frmSPACE form. The
 * helper then places it by PlaceTwips in twips of its parent. One-line controls take kRowHeight as
 * their height, so only their left, top and width are given. ValueRow combines Label, List and Box
 * into one parameter row.
 */
#include "FormDesign.h"

#include "FrameWidgets.h"
#include "Twips.h"
#include "frmSPACE.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

// The object name is set before RegisterControl receives the control, so it is already in place
// there. The same pointer is returned with its concrete type, so callers can go on configuring it.
template <class T> T* FormDesign::Named(T* control, const QString& name)
{
    control->setObjectName(name);
    m_form->RegisterControl(control);
    return control;
}

// Element names of control arrays are formed by frmSPACE::ElementName alone, so every caller
// builds them the same way.
QString FormDesign::At(const QString& base, int index) { return frmSPACE::ElementName(base, index); }

QLabel* FormDesign::Label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                          int height)
{
    auto label = Named(new QLabel(caption, parent), name);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Wrapping is on only for labels taller than one row: a height of 660 lets a long caption run
    // onto a second line, while the default 330 keeps it on one.
    label->setWordWrap(height > kRowHeight);
    PlaceTwips(label, left, top, width, height);
    return label;
}

QLabel* FormDesign::ValueLabel(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto label = Named(new QLabel(parent), name);
    // With auto-fill and the Base role, the label paints the background Qt uses for text entry,
    // inside a sunken panel, yet it takes no typing.
    label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setAutoFillBackground(true);
    label->setBackgroundRole(QPalette::Base);
    PlaceTwips(label, left, top, width, kRowHeight);
    return label;
}

QLineEdit* FormDesign::Box(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto box = Named(new QLineEdit(parent), name);
    PlaceTwips(box, left, top, width, kRowHeight);
    return box;
}

QComboBox* FormDesign::List(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto list = Named(new QComboBox(parent), name);
    PlaceTwips(list, left, top, width, kRowHeight);
    return list;
}

QGroupBox* FormDesign::Frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                             int height)
{
    auto frame = Named(new QGroupBox(caption, parent), name);
    PlaceTwips(frame, left, top, width, height);
    return frame;
}

QRadioButton* FormDesign::Option(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                                 int width)
{
    auto option = Named(new QRadioButton(caption, parent), name);
    PlaceTwips(option, left, top, width, kRowHeight);
    return option;
}

QCheckBox* FormDesign::Check(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width)
{
    auto check = Named(new QCheckBox(caption, parent), name);
    PlaceTwips(check, left, top, width, kRowHeight);
    return check;
}

QPushButton* FormDesign::Command(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                                 int width, int height)
{
    auto command = Named(new QPushButton(caption, parent), name);
    PlaceTwips(command, left, top, width, height);
    return command;
}

PictureBox* FormDesign::Picture(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto picture = Named(new PictureBox(parent), name);
    PlaceTwips(picture, left, top, width, height);
    return picture;
}

FlexGrid* FormDesign::Grid(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto grid = Named(new FlexGrid(parent), name);
    PlaceTwips(grid, left, top, width, height);
    return grid;
}

GridView* FormDesign::View(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto view = Named(new GridView(parent), name);
    PlaceTwips(view, left, top, width, height);
    return view;
}

QListWidget* FormDesign::ListBox(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto list = Named(new QListWidget(parent), name);
    PlaceTwips(list, left, top, width, height);
    return list;
}

QPlainTextEdit* FormDesign::TextArea(QWidget* parent, const QString& name, int left, int top, int width, int height)
{
    auto area = Named(new QPlainTextEdit(parent), name);
    PlaceTwips(area, left, top, width, height);
    return area;
}

UpDown* FormDesign::Spin(QWidget* parent, const QString& name, int left, int top)
{
    auto spin = Named(new UpDown(parent), name);
    // The spin control has no width parameter: it is always 255 twips wide and one row high.
    PlaceTwips(spin, left, top, 255, kRowHeight);
    return spin;
}

TabControl* FormDesign::Tabs(QWidget* parent, const QString& name, int tabsPerRow, const QStringList& captions,
                             int left, int top, int width, int height)
{
    auto tabs = Named(new TabControl(tabsPerRow, parent), name);
    // Tabs are added in the order of `captions`, so a tab's index is its caption's position in the
    // list.
    for (const QString& caption : captions)
        tabs->AddTab(caption);
    PlaceTwips(tabs, left, top, width, height);
    return tabs;
}

void FormDesign::ValueRow(QWidget* parent, const Row& row, int top, const QString& labelName, const QString& caption,
                          const QString& boxName, const QString& listName)
{
    // The caption stops 60 twips before whatever follows it, the unit list where there is one,
    // else the box. With labelLeft 120 and boxLeft 3000 and no list, captionEnd is 2940 and the
    // label is 2820 wide. With listLeft 2000 the label ends at 1940 instead.
    const int captionEnd = listName.isEmpty() ? row.boxLeft - 60 : row.listLeft - 60;
    QLabel* label = Label(parent, labelName, caption, row.labelLeft, top, captionEnd - row.labelLeft);
    // The list is not kept here; it can be reached by its name through the form's table. It is
    // created before the box, so Qt's default tab order, which follows creation, goes from the
    // list to the box.
    if (!listName.isEmpty())
        List(parent, listName, row.listLeft, top, row.listWidth);
    // The caption names the box, in messages too.
    label->setBuddy(Box(parent, boxName, row.boxLeft, top, row.boxWidth));
}
