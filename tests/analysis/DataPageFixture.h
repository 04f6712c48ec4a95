// A loaded main window in the test program's own folder (the engine beside it), with helpers
// to open a data-analysis case of each data type and to type, paste and turn tabs on its
// data pages.
#pragma once

#include "DataPages.h"
#include "FileLists.h"
#include "FrameHooks.h"
#include "FrameWidgets.h"
#include "frmFOPEN.h"
#include "frmSPACE.h"
#include "graphstate.h"
#include "modSTART.h"
#include "modelfile.h"
#include "modelstate.h"
#include "observedtable.h"
#include "paths.h"
#include "seriesprep.h"

#include "../graphs/graphwindows.h"
#include "../parameters/LayoutCheck.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

// Rows of "x<TAB>value" for the replicate grid.
inline QString Rows(const std::vector<double>& x, const std::function<double(double)>& y)
{
    QString text;
    for (double v : x)
        text += QString::number(v, 'g', 17) + u'\t' + QString::number(y(v), 'g', 17) + u'\n';
    return text;
}

// Times 0, step, 2 step ... up to `last`.
inline std::vector<double> Times(double step, double last)
{
    std::vector<double> t;
    for (int i = 0; i * step <= last + 1e-9; ++i)
        t.push_back(i * step);
    return t;
}

// The colours the previews draw in alone: data points red, a fitted curve blue.
enum class PreviewHue { Red, Blue };

// Pixels of a picture in `hue`.
inline int PixelsOf(const QImage& image, PreviewHue hue)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int strong = hue == PreviewHue::Red ? c.red() : c.blue();
            const int weak = hue == PreviewHue::Red ? c.blue() : c.red();
            count += strong > 150 && weak < 110 && c.green() < 110 ? 1 : 0;
        }
    return count;
}

// Answers every message box that opens while it lives with its first button, noting each
// text and title and keeping a picture of the box.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                auto* box = qobject_cast<QMessageBox*>(top);
                if (box == nullptr || !box->isVisible())
                    continue;
                m_texts.append(box->text());
                m_titles.append(box->windowTitle());
                m_pictures.append(box->grab().toImage());
                box->buttons().value(0)->click();
            }
        });
        m_timer.start();
    }
    const QStringList& Texts() const { return m_texts; }
    const QStringList& Titles() const { return m_titles; }
    const QList<QImage>& Pictures() const { return m_pictures; }

private:
    QTimer m_timer;
    QStringList m_texts;
    QStringList m_titles;
    QList<QImage> m_pictures;
};

// Notes, for each message box shown while it lives, whether the page `page` stood shown and
// painted under it: "over the painted page", "before the page was painted" or "over a page not
// shown". The order of the events decides, not the time they took.
class MessageOverPage : public QObject {
public:
    explicit MessageOverPage(QWidget* page) : m_page(page) { QApplication::instance()->installEventFilter(this); }
    ~MessageOverPage() override { QApplication::instance()->removeEventFilter(this); }
    const QStringList& Boxes() const { return m_boxes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_page && event->type() == QEvent::Paint && m_page->isVisible())
            m_painted = true;
        else if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr)
            m_boxes.append(!m_page->isVisible() ? QStringLiteral("over a page not shown")
                           : m_painted          ? QStringLiteral("over the painted page")
                                                : QStringLiteral("before the page was painted"));
        return false;
    }

private:
    QWidget* m_page;
    bool m_painted = false;
    QStringList m_boxes;
};

// The data-type choices of the step-0 pane: option of optM1, sub-choice (layers or route).
struct DataCaseChoice {
    int typeOption;  // optM1 index: data type - 1
    int subChoice;   // optM10 (layers) for type 1, optM12 (route) for type 3; -1 none
};

class DataPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString appFolder = Model().AppFolder;
        Model() = ModelState{};
        Model().AppFolder = appFolder;
        ASSERT_TRUE(InitializeApplication(Model()));
        m_form = std::make_unique<frmSPACE>();
        m_form->Form_Load();
        m_form->show();
        m_form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_form.reset();
        Hooks() = FrameHooks{};
        const QString appFolder = Model().AppFolder;
        Model() = ModelState{};
        Model().AppFolder = appFolder;
    }

    frmSPACE& Form() { return *m_form; }
    template <class T = QWidget> T* Ctl(const QString& name)
    {
        T* control = m_form->Control<T>(name);
        EXPECT_NE(control, nullptr) << name.toStdString();
        return control;
    }
    QTableView* Grid(const char* name) { return Ctl<QTableView>(QString::fromLatin1(name)); }
    // Pixels of the fitted curve on the Graph page's preview.
    int PreviewCurve() { return PixelsOf(Ctl<PictureBox>(QStringLiteral("picG(4)"))->Picture(), PreviewHue::Blue); }

    // The graphs' notes tell what the case holds now.
    static void ExpectNotesOfTheCase()
    {
        ModelState noted = Model();
        PrepareGraphSeries(noted, GraphRun(), 2);
        EXPECT_TRUE(noted.GraphNote == Model().GraphNote);
    }

    // Saves the current case and reads its file back into `back`.
    void SaveAndReadBack(ModelState& back)
    {
        QString message;
        ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
        qint16 dataType = -1;
        const QString path = MakeTabFilePaths(Model(), CaseName(Model().CurrentCase)).ModelPath;
        ASSERT_TRUE(ReadModelFile(back, path, dataType, false).ok) << path.toStdString();
    }

    // Types `text` over the contents of box `name` key by key and leaves the box with Tab, as
    // the user does; `eachKey`, when given, is called after every key.
    void Retype(const QString& name, const QString& text, const std::function<void()>& eachKey = {})
    {
        auto* box = Ctl<QLineEdit>(name);
        ASSERT_NE(box, nullptr);
        // Keys reach the window that is active: a message box answered before may have left
        // none.
        m_form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_form.get()));
        box->setFocus();
        ASSERT_TRUE(box->hasFocus()) << name.toStdString();
        box->selectAll();
        for (const QChar key : text) {
            QTest::keyClicks(box, QString(key));
            if (eachKey)
                eachKey();
        }
        EXPECT_EQ(box->text(), text) << name.toStdString();
        QTest::keyClick(box, Qt::Key_Tab);
        EXPECT_FALSE(box->hasFocus()) << name.toStdString();
    }
    // Writes `fitted` as a data file into `folder` and imports its intravenous response into
    // the deconvolution boxes through the Open dialog, as the user does.
    void ImportResponse(const ModelState& fitted, const QString& folder)
    {
        const QString name = QStringLiteral("fitted.pmdt");
        ASSERT_TRUE(WriteModelFile(fitted, QDir(folder).filePath(name), true).ok);
        ImportResponseFile(folder, name);
    }
    // Imports the intravenous response of data file `name` of `folder` into the deconvolution
    // boxes: Import, the file chosen in the Open dialog, Open.
    void ImportResponseFile(const QString& folder, const QString& name)
    {
        Ctl<QAbstractButton>(QStringLiteral("cmd4E2"))->click();
        frmFOPEN* open = FileOpenForm();
        ASSERT_TRUE(open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(folder));
        ASSERT_TRUE(open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(name));
        open->cmdOpen_Click();
        QApplication::processEvents();
    }
    // Opens data file `name` of `folder` as a new case through the Open dialog and goes on to
    // its data pages, as the user does.
    void OpenFileAsNewCase(const QString& folder, const QString& name)
    {
        Form().cmdAdd_Click();
        Form().cmdOpen_Click(1);
        frmFOPEN* open = FileOpenForm();
        ASSERT_TRUE(open->findChild<FolderList*>(QStringLiteral("dirF"))->SetPath(folder));
        ASSERT_TRUE(open->findChild<FileList*>(QStringLiteral("filF"))->ClickFile(name));
        open->cmdOpen_Click();
        QApplication::processEvents();
        Form().cmdNext_Click();
        QApplication::processEvents();
    }
    ObservedTableModel* Observed(const char* name) { return qobject_cast<ObservedTableModel*>(Grid(name)->model()); }

    // Makes a cell of a focused grid current and types keys into it, as the user does.
    static void TypeInCell(QTableView* grid, int row, int column, const QString& keys)
    {
        grid->setCurrentIndex(grid->model()->index(row, column));
        QTest::keyClicks(grid, keys);
    }

    // Goes from step 0 of the current case to its data pages.
    void OpenDataCase(DataCaseChoice choice)
    {
        Ctl<QAbstractButton>(QStringLiteral("optMode(1)"))->click();
        Ctl<QAbstractButton>(frmSPACE::ElementName(QStringLiteral("optM1"), choice.typeOption))->click();
        if (choice.subChoice >= 0) {
            const QString group = choice.typeOption == 0 ? QStringLiteral("optM10") : QStringLiteral("optM12");
            Ctl<QAbstractButton>(frmSPACE::ElementName(group, choice.subChoice))->click();
        }
        Form().cmdNext_Click();
        QApplication::processEvents();
    }
    // A new case of `choice`, on its data pages, and `analyse` done on them.
    void OpenAnalysed(DataCaseChoice choice, const std::function<void()>& analyse)
    {
        Form().cmdAdd_Click();
        OpenDataCase(choice);
        analyse();
    }
    // Pastes `text` into grid `name` from (row, column) on through Edit > Paste.
    void Paste(const char* name, int row, int column, const QString& text)
    {
        QTableView* grid = Grid(name);
        grid->setFocus();
        grid->clearSelection();
        grid->setCurrentIndex(grid->model()->index(row, column));
        QApplication::clipboard()->setText(text);
        Windows().ActiveGrid = grid;
        Form().EditPaste_Click();
    }
    void ClickTab(int tab)
    {
        Ctl<TabControl>(QStringLiteral("sstD(1)"))->setCurrentIndex(tab);
        QApplication::processEvents();
    }

    // Regresses the one-layer permeation data on the sheet as the user does (the skin's
    // thickness, an automatic regression) and turns to the Analysis page.
    void RegressOneLayer()
    {
        Ctl<QLineEdit>(QStringLiteral("txt4E0(0)"))->setText(QStringLiteral("0.002"));
        ClickTab(1);
        Ctl<QAbstractButton>(QStringLiteral("opt1E0(1)"))->click();
        Ctl<QAbstractButton>(QStringLiteral("cmd1E0"))->click();
        ClickTab(4);
    }

    // Analyses the two-layer permeation data on the sheet as the user does: the thicknesses of
    // the whole skin and of the stripped layer, an automatic regression of each data set, and
    // Calculate Parameters.
    void AnalyseTwoLayers()
    {
        Ctl<QLineEdit>(QStringLiteral("txt4E1(0)"))->setText(QStringLiteral("0.002"));
        Ctl<QLineEdit>(QStringLiteral("txt4E1(1)"))->setText(QStringLiteral("0.02"));
        ClickTab(1);
        Ctl<QAbstractButton>(QStringLiteral("opt1E0(1)"))->click();
        Ctl<QAbstractButton>(QStringLiteral("cmd1E0"))->click();
        ClickTab(3);
        Ctl<QAbstractButton>(QStringLiteral("opt3E(1)"))->click();
        Ctl<QAbstractButton>(QStringLiteral("cmd3E"))->click();
        ClickTab(4);
        Ctl<QAbstractButton>(QStringLiteral("cmd4E1"))->click();
    }

    // A transdermal data case of 1 - e^(-0.5 t) every 0.5 h up to 24 h, deconvolved on its Analysis
    // page (dose and TTS dose 10 mg, the bolus 10 e^(-0.5 t)).
    void DeconvolvedTransdermalCase()
    {
        OpenDataCase({2, 0});
        Paste("msgE(0)", 0, ObservedTableModel::kXColumn,
              Rows(Times(0.5, 24), [](double t) { return 1.0 - std::exp(-0.5 * t); }));
        ClickTab(1);
        ClickTab(4);
        TypeDeconvolutionInputs();
        Ctl<QPushButton>("cmd4E22")->click();
    }

    // The dose, bolus and TTS dose of the deconvolution above, typed into its boxes.
    void TypeDeconvolutionInputs()
    {
        const char* inputs[8] = {"10", "0.5", "0", "0", "0", "0", "1", "10"};
        for (int i = 0; i < 8; ++i)
            Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i))->setText(QString::fromLatin1(inputs[i]));
    }

    // The data page in view is checked as a user reads it (no caption cut short, no control
    // over another) and saved as `name`.png into `folder` to be looked at.
    void ShootDataPage(const QString& folder, const QString& name)
    {
        QApplication::processEvents();
        SCOPED_TRACE(name.toStdString());
        const int tab = Ctl<TabControl>(QStringLiteral("sstD(1)"))->currentIndex();
        QWidget* page = m_form->Control(frmSPACE::ElementName(QStringLiteral("picD1"), tab));
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(layoutcheck::LayoutProblems(page), QStringList());
        const QImage image = m_form->grab().toImage();
        EXPECT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }

    std::unique_ptr<frmSPACE> m_form;
};
