// The data pages of every data type on the main window: set-up, typing and pasting, gathering
// the inputs, the tab refreshes and the analysis commands with the engine.
#include "DataPageFixture.h"
#include "EventWait.h"
#include "PeakMemory.h"
#include "analysisruns.h"

#include "FitTruths.h"
#include "curvefits.h"
#include "texttable.h"

#include "../graphs/PdfPrintTarget.h"
#include "../graphs/pdftools.h"
#include "FileLists.h"
#include "frmFOPEN.h"
#include "frmFSAVE.h"
#include "frmPRINT.h"
#include "graphstate.h"

#include "modelfile.h"
#include "paths.h"
#include "seriesprep.h"

#include "../app/UserLocale.h"
#include "ControlUtils.h"
#include "modSPACE.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace {

constexpr int kX = ObservedTableModel::kXColumn;
constexpr int kFirst = ObservedTableModel::kFirstValueColumn;

QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST_F(DataPageTest, EachDataTypeSetsUpItsTabsTitleAndFrames)
{
    struct Row {
        DataCaseChoice choice;
        const char* title;
        std::vector<int> tabs;
        std::vector<const char*> frames;
        bool logPlot;
    };
    const Row rows[] = {
        {{0, 0}, "In Vitro Skin Permeation", {0, 1, 4, 5}, {"fra1E(0)", "fra4E(0)"}, false},
        {{0, 1}, "In Vitro Skin Permeation - Intact Skin Data", {0, 1, 2, 3, 4, 5}, {"fra1E(0)", "fra4E(1)"}, false},
        {{1, -1}, "In Vitro Matrix Release", {0, 1, 5}, {"fra1E(1)"}, false},
        {{2, 0}, "Pharmacokinetics (Transdermal Delivery)", {0, 1, 4, 5}, {"fra1E(2)", "fra4E(2)"}, true},
        {{2, 1}, "Pharmacokinetics (Intrvenous Bolus Injection)", {0, 1, 5}, {"fra1E(3)"}, true},
        {{2, 2}, "Pharmacokinetics (Continuous Intrvenous Infusion)", {0, 1, 5}, {"fra1E(3)"}, true},
        {{2, 3}, "Pharmacokinetics (Oral Administration)", {0, 1, 5}, {"fra1E(3)"}, true},
        {{3, -1}, "Drug Distribution in Skin", {0, 1, 5}, {"fra1E(4)"}, true},
        {{4, -1}, "Pharmacologic Effect", {0, 1}, {}, false},
    };
    const QStringList allFrames{"fra1E(0)", "fra1E(1)", "fra1E(2)", "fra1E(3)",
                                "fra1E(4)", "fra4E(0)", "fra4E(1)", "fra4E(2)"};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.title);
        OpenDataCase(r.choice);
        EXPECT_EQ(Ctl<QLabel>("lbl0E")->text(), QString::fromLatin1(r.title));
        auto* tabs = Ctl<TabControl>("sstD(1)");
        for (int tab = 0; tab < 6; ++tab)
            EXPECT_EQ(tabs->isTabEnabled(tab), std::count(r.tabs.begin(), r.tabs.end(), tab) == 1) << tab;
        for (const QString& frame : allFrames) {
            const bool shown = std::count_if(r.frames.begin(), r.frames.end(),
                                             [&](const char* f) { return frame == QLatin1String(f); });
            EXPECT_EQ(!Ctl(frame)->isHidden(), shown) << frame.toStdString();
        }
        EXPECT_EQ(!Ctl("chk1E")->isHidden(), r.logPlot);
        Form().cmdBack_Click();
    }
    OpenDataCase({0, 1});
    EXPECT_EQ(Ctl<QLabel>("lbl2E")->text(), QStringLiteral("In Vitro Skin Permeation - Stripped Skin Data"));
}

TEST_F(DataPageTest, TypingFollowsTheKeyProtocolAndAveragesAtOnce)
{
    OpenDataCase({0, 0});
    QTableView* grid = Grid("msgE(0)");
    ObservedTableModel* model = Observed("msgE(0)");
    grid->setFocus();
    TypeInCell(grid, 0, kX, QStringLiteral("0.5"));
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(model->Value(0, kX), 0.5);
    TypeInCell(grid, 0, kFirst, QStringLiteral("1,5E+2"));  // either mark is the decimal point
    EXPECT_EQ(model->CellText(0, kFirst), QStringLiteral("1.5E+2"));
    EXPECT_EQ(Observed("msgE2(0)")->Value(0, kFirst), 150.0);  // averaged while typing
    QTest::keyClick(grid, Qt::Key_Return);                     // Enter moves one row down
    EXPECT_EQ(grid->currentIndex(), model->index(1, kFirst));
    grid->setCurrentIndex(model->index(0, kFirst));
    QTest::keyClick(grid, Qt::Key_Backspace);     // Backspace is no typed key...
    QTest::keyClicks(grid, QStringLiteral("7"));  // ...so the digit replaces the text
    EXPECT_EQ(model->CellText(0, kFirst), QStringLiteral("7"));
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(model->CellText(0, kFirst), QStringLiteral("7.00000E+00"));
    grid->setCurrentIndex(model->index(0, kFirst));
    QTest::keyClick(grid, Qt::Key_Delete);  // Delete empties and recomputes
    EXPECT_FALSE(model->Value(0, kFirst).has_value());
    EXPECT_FALSE(Observed("msgE2(0)")->Value(0, kFirst).has_value());
}

// Enter ends the typing of a cell also on the last point, where it cannot go down: the next
// key replaces the value. Escape gives back the value the cell had before the typing, its
// mean with it; with no typing under way it changes nothing.
TEST_F(DataPageTest, AfterEnterOnTheLastPointTypingReplacesAndEscapeRestores)
{
    OpenDataCase({0, 0});
    BoxAnswerer answers;
    QTableView* grid = Grid("msgE(0)");
    ObservedTableModel* model = Observed("msgE(0)");
    const int last = model->rowCount() - 1;
    grid->setFocus();
    TypeInCell(grid, last, kFirst, QStringLiteral("10"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), model->index(last, kFirst));
    QTest::keyClicks(grid, QStringLiteral("5"));
    EXPECT_EQ(model->CellText(last, kFirst), QStringLiteral("5"));
    QTest::keyClick(grid, Qt::Key_Return);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(model->Value(last, kFirst), 5.0);
    QTest::keyClicks(grid, QStringLiteral("7"));
    EXPECT_EQ(Observed("msgE2(0)")->Value(last, kFirst), 7.0);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(model->Value(last, kFirst), 5.0);
    EXPECT_EQ(model->CellText(last, kFirst), QStringLiteral("5.00000E+00"));
    EXPECT_EQ(Observed("msgE2(0)")->Value(last, kFirst), 5.0);
    // The key after Escape replaces the value given back.
    QTest::keyClicks(grid, QStringLiteral("3"));
    EXPECT_EQ(model->CellText(last, kFirst), QStringLiteral("3"));
    EXPECT_TRUE(answers.Texts().isEmpty());
    grid->scrollTo(model->index(last, kFirst));
    QTemporaryDir temporary;
    EXPECT_TRUE(Form().grab().save(QDir(layoutcheck::ShotFolder(temporary)).filePath("data_last_point.png")));
}

TEST_F(DataPageTest, PrintingTakesTheDataTypedSinceThePagesWereFilled)
{
    // A new pharmacokinetic case: its pages were filled empty; a point is typed, then printed
    // into a PDF file (no printer installed).
    OpenDataCase({2, 0});
    QTableView* grid = Grid("msgE(0)");
    grid->setFocus();
    TypeInCell(grid, 0, kX, QStringLiteral("0.5"));
    QTest::keyClick(grid, Qt::Key_Tab);
    TypeInCell(grid, 0, kFirst, QStringLiteral("1.5"));
    QTest::keyClick(grid, Qt::Key_Down);
    const QString mean = Observed("msgE2(0)")->CellText(0, kFirst);
    ASSERT_FALSE(mean.isEmpty());

    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString pdf = folder.filePath(QStringLiteral("typed.pdf"));
    {
        const PdfPrintTarget target(pdf);
        OpenPrintDialog(&Form(), 0);
        frmPRINT* print = OpenGraphDialog<frmPRINT>();
        ASSERT_NE(print, nullptr);
        print->cmdOK->click();
    }
    EXPECT_EQ(OpenGraphDialog<frmPRINT>(), nullptr);
    ASSERT_EQ(pdftools::Pages(pdf), 1);
    const QString text = pdftools::PageText(pdf, 1);
    EXPECT_TRUE(text.contains(QStringLiteral("Pharmacokinetics (Transdermal)")));
    EXPECT_TRUE(text.contains(mean)) << text.toStdString();
}

TEST_F(DataPageTest, ACommaLocaleTypesAndReadsTheComma)
{
    Model().DecimalComma = 1;
    OpenDataCase({4, -1});
    QTableView* grid = Grid("msgE(0)");
    ObservedTableModel* model = Observed("msgE(0)");
    grid->setFocus();
    TypeInCell(grid, 0, kX, QStringLiteral("1.5"));  // either mark types this locale's comma
    EXPECT_EQ(model->CellText(0, kX), QStringLiteral("1,5"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(model->Value(0, kX), 1.5);
    EXPECT_EQ(model->CellText(0, kX), QStringLiteral("1,50"));
    Paste("msgE(0)", 0, kFirst, QStringLiteral("2,25\t0,75"));
    EXPECT_EQ(Observed("msgE2(0)")->Value(0, kFirst), 1.5);
}

// Under a point and under a comma locale a typed cell keeps every key, either decimal mark as
// the locale's separator; what the cell cannot hold is refused when the cell is left, naming
// the cell as a refused paste does, and the cell keeps its value. Typing never drops a key
// to leave another number ("-2.5" as 2.5, "1,5" as 15).
TEST_F(DataPageTest, TypedCellsTakeEitherMarkAndRefuseWhatTheyCannotHoldWhenLeft)
{
    const QLocale* point = &PointLocale();
    const QLocale* comma = &CommaLocale();
    struct Row {
        const QLocale* locale;
        const char* typed;
        double value;         // the cell's value after it is left
        const char* refusal;  // or null
    };
    const Row rows[] = {
        {point, "1,5", 1.5, nullptr},
        {point, "1.5", 1.5, nullptr},
        {point, "-2.5", 7, "Point 1, \"1 [mcg/cm2]\": a value below 0 is not allowed."},
        {point, "1..5", 7, "Point 1, \"1 [mcg/cm2]\": \"1..5\" is not a number."},
        {comma, "1.5", 1.5, nullptr},
        {comma, "1,5", 1.5, nullptr},
        {comma, "2x", 7, "Point 1, \"1 [mcg/cm2]\": \"2x\" is not a number."},
    };
    UserLocale user;
    const QLocale* shown = nullptr;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.locale->name().toStdString() + " " + row.typed);
        if (row.locale != shown) {
            // < Back reads the sheet: its point gets a time, which it needs to be read.
            if (shown != nullptr) {
                Observed("msgE(0)")->SetValue(0, kX, 1.0);
                Form().cmdBack_Click();
            }
            user.Use(*row.locale);
            OpenDataCase({0, 0});
            shown = row.locale;
        }
        ObservedTableModel* model = Observed("msgE(0)");
        model->SetValue(0, kFirst, 7.0);
        QTableView* grid = Grid("msgE(0)");
        grid->setFocus();
        grid->setCurrentIndex(model->index(1, kFirst));
        BoxAnswerer answers;
        TypeInCell(grid, 0, kFirst, QString::fromLatin1(row.typed));
        QTest::keyClick(grid, Qt::Key_Return);
        if (row.refusal == nullptr) {
            EXPECT_EQ(answers.Texts(), QStringList());
        } else {
            ASSERT_EVENTUALLY(answers.Texts().size() == 1);
            EXPECT_EQ(answers.Texts()[0], QString::fromUtf8(row.refusal));
        }
        EXPECT_EQ(model->Value(0, kFirst), row.value);
    }
}

// Under a comma locale a paste of numbers with a point is refused, the grid as it was, and the
// message tells the decimal sign; a text with a line break quotes it on the message's line.
TEST_F(DataPageTest, ARefusedPasteTellsTheDecimalSign)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString shots = layoutcheck::ShotFolder(files);
    UserLocale user;
    user.Use(CommaLocale());
    OpenDataCase({0, 0});
    struct Row {
        const char* what;
        const char* pasted;
        const char* message;
    };
    const Row rows[] = {
        {"a point", "0.5\t1\n",
         "Point 1, \"Time [h]\": \"0.5\" is not a number. The decimal sign is \",\". Nothing was pasted."},
        {"no number", "1\t4x\n", "Point 1, \"1 [mcg/cm2]\": \"4x\" is not a number. Nothing was pasted."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        BoxAnswerer answers;
        Paste("msgE(0)", 0, kX, QString::fromLatin1(r.pasted));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.Texts().isEmpty(); }, 60000)) << "the refusal";
        EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(r.message)});
        EXPECT_FALSE(Observed("msgE(0)")->RowHasValues(0));
        EXPECT_TRUE(answers.Pictures().value(0).save(
            QDir(shots).filePath(QStringLiteral("paste_refused_%1.png").arg(&r - rows))));
    }
}

TEST_F(DataPageTest, AUnitChangeRescalesTheGridsOnly)
{
    OpenDataCase({2, 0});  // blood concentrations in [mcg/mL]
    Paste("msgE(0)", 0, kX, QStringLiteral("1\t2.5\t3.5\n"));
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    const std::vector<double> means = Model().BloodConcA;
    Form().cmdBack_Click();
    Ctl<QComboBox>("cboM12")->setCurrentIndex(2);  // [ng/mL]
    Form().cmdNext_Click();
    EXPECT_EQ(Observed("msgE(0)")->CellText(0, kFirst), QStringLiteral("2.50000E+03"));
    EXPECT_EQ(Observed("msgE2(0)")->CellText(0, kFirst), QStringLiteral("3.00000E+03"));
    EXPECT_EQ(Observed("msgE2(0)")->Header(kFirst), QStringLiteral("Mean [ng/mL]"));
    EXPECT_EQ(Model().BloodConcA, means);
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    EXPECT_EQ(Model().BloodConcA, means);
}

TEST_F(DataPageTest, TextThatIsNoAllowedNumberIsRefusedNamingItsCell)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t1\n1\t2\n"));
    BoxAnswerer answers;
    Paste("msgE(0)", 0, kX, QStringLiteral("5\t6\n7\tabc\n"));
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_EQ(answers.Texts()[0],
              QStringLiteral("Point 2, \"1 [mcg/cm2]\": \"abc\" is not a number. Nothing was pasted."));
    EXPECT_EQ(Observed("msgE(0)")->Value(1, kFirst), 2.0);
    EXPECT_EQ(Observed("msgE2(0)")->Value(1, kFirst), 2.0);

    QTableView* grid = Grid("msgE(0)");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(1, kFirst));
    QTest::keyClicks(grid, QStringLiteral("3e"));
    QTest::keyClick(grid, Qt::Key_Up);  // leaving the cell refuses "3e"
    ASSERT_EVENTUALLY(answers.Texts().size() == 2);
    EXPECT_EQ(answers.Texts()[1], QStringLiteral("Point 2, \"1 [mcg/cm2]\": \"3e\" is not a number."));
    EXPECT_EQ(Observed("msgE(0)")->Value(1, kFirst), 2.0);
}

// A paste of any size is answered as the grid's own size allows: nothing past the grid is split,
// the refusal quotes a refused cell short, and the grid keeps what it held.
TEST_F(DataPageTest, AHugePasteIsRefusedWithoutSplittingItWhole)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t1\n"));
    struct Row {
        const char* name;
        QString text;
        const char* refusal;  // how the message begins
    };
    const Row rows[] = {
        // 100,000 rows of 300 cells: 60 million characters.
        {"past the grid", (QStringLiteral("1\t").repeated(299) + QStringLiteral("1\n")).repeated(100000),
         "The pasted data reach beyond the grid"},
        {"a cell of a million characters", QStringLiteral("2\t") + QString(1 << 20, u'x'),
         "Point 1, \"1 [mcg/cm2]\": \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is not a number."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BoxAnswerer answers;
        const peakmemory::PeakRise rise;
        Paste("msgE(0)", 0, kX, r.text);
        const long long peak = rise.Bytes();
        ASSERT_EQ(answers.Texts().size(), 1);
        EXPECT_TRUE(answers.Texts()[0].startsWith(QLatin1String(r.refusal)))
            << answers.Texts()[0].left(200).toStdString();
        EXPECT_LT(answers.Texts()[0].size(), 200);
        EXPECT_EQ(Observed("msgE(0)")->Value(0, kX), 0.0);
        EXPECT_EQ(Observed("msgE(0)")->Value(0, kFirst), 1.0);
        EXPECT_FALSE(Observed("msgE(0)")->Value(0, kFirst + 1).has_value());
        EXPECT_FALSE(Observed("msgE(0)")->Value(1, kX).has_value());
        if (rise.Valid()) {
            EXPECT_LT(peak, 50LL << 20);
        }
    }
}

TEST_F(DataPageTest, TheCurrentCellIsYellowWhileTheGridHasTheFocus)
{
    OpenDataCase({0, 0});
    QTableView* grid = Grid("msgE2(0)");
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(2, kFirst));
    QApplication::processEvents();
    const QRect cell = grid->visualRect(grid->currentIndex());
    const QImage image = grid->viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(cell.left() + 3, cell.center().y()), QColor(255, 255, 0));
    EXPECT_NE(image.pixelColor(cell.left() + 3, cell.center().y() + cell.height()), QColor(255, 255, 0));
    EXPECT_EQ(Windows().ActiveGrid.data(), grid);
    EXPECT_TRUE(Form().MenuItem("EditCut")->isEnabled());
}

TEST_F(DataPageTest, TheEditMenuCutsCopiesAndClearsTheGridWithItsMeans)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t1\t3\n1\t2\t4\n"));
    QTableView* grid = Grid("msgE(0)");
    Model().CopySource = 1;
    QTest::mouseClick(grid->viewport(), Qt::RightButton, {},
                      grid->visualRect(grid->model()->index(1, kFirst)).center());
    EXPECT_EQ(Model().CopySource, 0);
    ASSERT_EVENTUALLY(Form().mnuEdit()->isVisible());
    Form().mnuEdit()->close();

    grid->setCurrentIndex(grid->model()->index(1, kFirst));
    grid->selectionModel()->select(QItemSelection(grid->model()->index(1, kFirst), grid->model()->index(1, kFirst + 1)),
                                   QItemSelectionModel::ClearAndSelect);
    Windows().ActiveGrid = grid;
    Form().EditCut_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("2.00000E+00\t4.00000E+00"));
    EXPECT_FALSE(Observed("msgE2(0)")->Value(1, kFirst).has_value());  // the emptied row loses its mean
    Paste("msgE(0)", 3, kX, QStringLiteral("3\t") + QApplication::clipboard()->text());
    EXPECT_EQ(Observed("msgE2(0)")->Value(3, kFirst), 3.0);
    // The Edit menu's shortcut pastes into the grid that has the focus.
    QApplication::clipboard()->setText(QStringLiteral("6\t2"));
    Grid("msgE2(0)")->setFocus();
    grid->setFocus();
    grid->clearSelection();
    grid->setCurrentIndex(grid->model()->index(5, kX));
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Observed("msgE(0)")->Value(5, kFirst), 2.0);
    Form().EditClear_Click();
    EXPECT_FALSE(Observed("msgE(0)")->Value(0, kX).has_value());
    EXPECT_FALSE(Observed("msgE2(0)")->Value(3, kFirst).has_value());
}

// Cumulative amount through a membrane at constant surface concentration (Crank's series):
// L 0.002 cm, D 1.851852E-10 cm2/s, Cs 10800 mcg/mL; t [h] -> mcg/cm2. J 3.6 mcg/cm2/h, lag 1 h.
double CrankAmount(double hours)
{
    const double L = 0.002, D = 1.851852e-10, cs = 10800, pi = 3.14159265358979323846;
    const double t = hours * 3600.0;
    double series = 0;
    for (int n = 1; n <= 200; ++n)
        series += (n % 2 == 0 ? 1.0 : -1.0) / (double(n) * n) * std::exp(-D * n * n * pi * pi * t / (L * L));
    return std::max(0.0, L * cs * (D * t / (L * L) - 1.0 / 6.0 - 2.0 / (pi * pi) * series));
}

TEST_F(DataPageTest, CrankDataGiveFluxAndLagTimeInTheAnalysisBoxes)
{
    OpenDataCase({0, 0});
    Ctl<QLineEdit>("txt4E0(0)")->setText(QStringLiteral("0.002"));
    Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
    ClickTab(1);
    EXPECT_EQ(Model().LastTimeIndex, 24);
    EXPECT_EQ(Ctl<QLabel>("lbl1E0")->text(), QStringLiteral("2"));  // the up-down's least count
    Ctl<QRadioButton>("opt1E0(1)")->click();
    EXPECT_FALSE(Ctl("lbl1E0")->isEnabled());
    Ctl<QPushButton>("cmd1E0")->click();
    auto* list = Ctl<QListWidget>("lst1E0");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->currentRow(), 0);                                              // the one line is picked at once
    EXPECT_EQ(Ctl<QLabel>("lbl1E0")->text(), QString::number(Model().RegPoints));  // the width used
    EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>("txt4E0(1)")).value(), 3.6, 0.036);
    EXPECT_NEAR(ReadTextBoxDouble(Ctl<QLineEdit>("txt4E0(2)")).value(), 1.0, 0.01);
    EXPECT_TRUE(Ctl<QLabel>("lbl4E0(0)")->text().isEmpty());
    // The one-layer calculation from the boxes gives back D and Cs.
    Ctl<QPushButton>("cmd4E0")->click();
    EXPECT_NEAR(ReadLabelDouble(Ctl<QLabel>("lbl4E0(0)")) / 1.851852e-10, 1.0, 0.01);
    EXPECT_NEAR(ReadLabelDouble(Ctl<QLabel>("lbl4E0(1)")) / 10800, 1.0, 0.01);
}

TEST_F(DataPageTest, ManualWindowsAndThePointCount)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t0\n1\t0.5\n2\t2\n3\t4\n4\t6\n5\t8\n"));
    ClickTab(1);
    EXPECT_EQ(Ctl<UpDown>("upd1E0")->maximum(), 6);
    Ctl<QRadioButton>("opt1E0(0)")->click();
    EXPECT_TRUE(IsOptionPaintedChosen(Ctl("opt1E0(0)")));
    Ctl<UpDown>("upd1E0")->setValue(3);
    EXPECT_EQ(Ctl<QLabel>("lbl1E0")->text(), QStringLiteral("3"));
    Ctl<QPushButton>("cmd1E0")->click();
    auto* list = Ctl<QListWidget>("lst1E0");
    ASSERT_EQ(list->count(), 4);  // N - w + 2 with N 5, w 3
    EXPECT_TRUE(list->item(3)->text().startsWith(QStringLiteral("3.00 - 5.00: 2.00000, 1.00000, 1.00000")));
    list->setCurrentRow(3);
    EXPECT_EQ(Ctl<QLineEdit>("txt4E0(1)")->text(), QStringLiteral("2.00000E+00"));
    EXPECT_EQ(Ctl<QLineEdit>("txt4E0(2)")->text(), QStringLiteral("1.00000"));
    Ctl<UpDown>("upd1E0")->setValue(4);  // a new count empties the list, the boxes stay
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(Ctl<QLineEdit>("txt4E0(1)")->text(), QStringLiteral("2.00000E+00"));
    ClickTab(0);  // the case keeps the count set and, with nothing picked, row 0
    EXPECT_EQ(Model().RegPoints, 4);
    EXPECT_EQ(Model().RegSelected, 0);
}

// Only the user's pick of a window puts its flux and lag time in the Analysis boxes and
// empties the parameters calculated from them. Showing the Graph page again shows the window
// picked and keeps the boxes and the parameters, those of the window and those of values typed
// over it alike; a click on the window shown puts its values back, a pick of another window
// its own.
TEST_F(DataPageTest, OnlyTheUsersPickOfAWindowChangesTheAnalysisBoxes)
{
    OpenDataCase({0, 0});
    Ctl<QLineEdit>("txt4E0(0)")->setText(QStringLiteral("0.002"));
    Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
    ClickTab(1);
    Ctl<QRadioButton>("opt1E0(0)")->click();
    Ctl<UpDown>("upd1E0")->setValue(5);
    Ctl<QPushButton>("cmd1E0")->click();
    auto* list = Ctl<QListWidget>("lst1E0");
    ASSERT_EQ(list->count(), 21);
    list->setCurrentRow(16);
    const QString windowFlux = Ctl<QLineEdit>("txt4E0(1)")->text();
    const QString windowLag = Ctl<QLineEdit>("txt4E0(2)")->text();
    const auto analysisPage = [this] {
        return QStringList{Ctl<QLineEdit>("txt4E0(1)")->text(), Ctl<QLineEdit>("txt4E0(2)")->text(),
                           Ctl<QLabel>("lbl4E0(0)")->text(), Ctl<QLabel>("lbl4E0(1)")->text()};
    };
    struct Row {
        const char* what;
        const char* flux;  // typed over the window's, or null
        const char* lag;
    };
    for (const Row& r : {Row{"the window's flux and lag", nullptr, nullptr}, Row{"typed ones", "5", "2"}}) {
        SCOPED_TRACE(r.what);
        ClickTab(4);
        if (r.flux != nullptr) {
            Ctl<QLineEdit>("txt4E0(1)")->setText(QString::fromLatin1(r.flux));
            Ctl<QLineEdit>("txt4E0(2)")->setText(QString::fromLatin1(r.lag));
        }
        Ctl<QPushButton>("cmd4E0")->click();
        const QStringList calculated = analysisPage();
        ASSERT_FALSE(calculated[2].isEmpty());
        ASSERT_FALSE(calculated[3].isEmpty());
        ClickTab(1);
        EXPECT_EQ(list->currentRow(), 16);
        ClickTab(4);
        EXPECT_EQ(analysisPage(), calculated);
    }

    ClickTab(1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(16)).center());
    EXPECT_EQ(analysisPage(), QStringList({windowFlux, windowLag, QString(), QString()}));
    ClickTab(4);
    Ctl<QPushButton>("cmd4E0")->click();
    ClickTab(1);
    list->setCurrentRow(0);  // a window within the lag: another flux and lag time
    EXPECT_NE(Ctl<QLineEdit>("txt4E0(1)")->text(), windowFlux);
    EXPECT_TRUE(Ctl<QLabel>("lbl4E0(0)")->text().isEmpty());
    EXPECT_TRUE(Ctl<QLabel>("lbl4E0(1)")->text().isEmpty());
}

// The graphs' note tells the flux and lag time the Analysis boxes show, straight after the
// regression and after every pick of a window, with no other page shown in between: in the case,
// in its graph file and in the graph window.
TEST_F(DataPageTest, TheNoteTellsTheFluxAndLagTimeOfTheWindowPicked)
{
    struct Row {
        const char* what;
        DataCaseChoice choice;
        int set;
        const char* boxes;
        int fluxBox;   // the lag time's box follows it
        int noteLine;  // the flux's line; the lag time's follows it
        const char* fluxLabel;
        const char* lagLabel;
    };
    const Row rows[] = {
        {"one layer",
         {0, 0},
         0,
         "txt4E0",
         1,
         0,
         "Steady-State Flux Across Skin [mcg/cm2/h]",
         "Time Lag Across Skin [h]"},
        {"stripped skin",
         {0, 1},
         1,
         "txt4E1",
         4,
         2,
         "Steady-State Flux Across Stripped Skin [mcg/cm2/h]",
         "Time Lag Across Stripped Skin [h]"},
    };
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const bool second = r.set == 1;
        const auto name = [](const char* base, int index) { return frmSPACE::ElementName(base, index); };
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        Paste(second ? "msgE(1)" : "msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
        ClickTab(second ? 3 : 1);
        Ctl<QRadioButton>(second ? "opt3E(0)" : "opt1E0(0)")->click();
        Ctl<UpDown>(second ? "upd3E" : "upd1E0")->setValue(5);
        auto* list = Ctl<QListWidget>(second ? "lst3E" : "lst1E0");
        const auto expected = [&] {
            return QStringList{
                QString::fromLatin1(r.fluxLabel) + " = " + Ctl<QLineEdit>(name(r.boxes, r.fluxBox))->text(),
                QString::fromLatin1(r.lagLabel) + " = " + Ctl<QLineEdit>(name(r.boxes, r.fluxBox + 1))->text()};
        };
        const auto noteOf = [&](const ModelState& state) {
            const auto& text = state.GraphNote[0].Text;
            return QStringList{text[std::size_t(r.noteLine)], text[std::size_t(r.noteLine + 1)]};
        };
        struct Step {
            const char* what;
            std::function<void()> act;
        };
        const Step steps[] = {
            {"the regression", [&] { Ctl<QPushButton>(second ? "cmd3E" : "cmd1E0")->click(); }},
            {"a pick late in the data", [&] { list->setCurrentRow(16); }},
            {"a pick within the lag", [&] { list->setCurrentRow(0); }},
        };
        QStringList before;
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            step.act();
            const QStringList boxes = expected();
            ASSERT_NE(boxes, before);  // each step brings another window's values
            before = boxes;
            EXPECT_EQ(noteOf(Model()), boxes);

            Ctl<QPushButton>(second ? "cmdG(5)" : "cmdG(4)")->click();
            ModelState filed = Model();
            ASSERT_TRUE(
                ReadCaseGraphSettings(filed, MakeTabFilePaths(Model(), CaseName(Model().CurrentCase)).GraphPath));
            EXPECT_EQ(noteOf(filed), boxes);
            ASSERT_NE(GraphWindowOf(0), nullptr);
            const QStringList drawn = DrawnNoteLines(0);
            for (const QString& line : boxes)
                EXPECT_TRUE(drawn.contains(line)) << line.toStdString();
            GraphWindowOf(0)->resize(900, 900);
            EXPECT_TRUE(GraphWindowOf(0)->grab().save(
                QDir(shots).filePath(QStringLiteral("note_%1_%2.png").arg(r.what, step.what).replace(' ', '_'))));
            CloseGraphWindows();
        }
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

TEST_F(DataPageTest, RegressionWithoutEnoughPointsSaysSo)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t0\n1\t1\n2\t3\n"));
    ClickTab(1);
    Ctl<QRadioButton>("opt1E0(1)")->click();
    BoxAnswerer answers;
    Ctl<QPushButton>("cmd1E0")->click();
    ASSERT_EQ(answers.Texts().size(), 1);
    EXPECT_EQ(answers.Texts()[0], QStringLiteral("Lack of Data Points."));
    EXPECT_FALSE(QFile::exists(Model().TempFolder + QStringLiteral("/skinperm1.txt")));
    EXPECT_EQ(Ctl<QListWidget>("lst1E0")->count(), 0);
}

TEST_F(DataPageTest, AucListsAndCumulativeAreaOfTransdermalData)
{
    OpenDataCase({2, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t0\n1\t10\n2\t5\n"));
    ClickTab(1);
    auto* from = Ctl<QComboBox>("cbo1E2(0)");
    ASSERT_EQ(from->count(), 3);
    EXPECT_EQ(from->itemText(2), QStringLiteral("2.00"));
    ASSERT_EQ(Model().CumAucA.size(), 3u);
    EXPECT_NEAR(Model().CumAucA[2], 12.2135, 1e-4);
    EXPECT_EQ(Model().AucRange[1], 2);
}

// The AUC interval chosen on the Graph page stays through a look at the other pages; new data
// on the sheet bring back the whole range of their own times.
TEST_F(DataPageTest, TheChosenAucIntervalStaysWhileItsDataDo)
{
    OpenDataCase({2, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t0\n1\t10\n2\t5\n3\t4\n"));
    ClickTab(1);
    Ctl<QComboBox>("cbo1E2(0)")->setCurrentIndex(1);
    Ctl<QComboBox>("cbo1E2(1)")->setCurrentIndex(2);
    const QString area = Ctl<QLabel>("lbl1E2")->text();  // 1 to 2 h, falling: 5 / ln 2
    EXPECT_NEAR(area.toDouble(), 5 / std::log(2.0), 1e-5);
    for (int tab : {4, 5, 0}) {
        SCOPED_TRACE(tab);
        ClickTab(tab);
        ClickTab(1);
        EXPECT_EQ(Ctl<QComboBox>("cbo1E2(0)")->currentIndex(), 1);
        EXPECT_EQ(Ctl<QComboBox>("cbo1E2(1)")->currentIndex(), 2);
        EXPECT_EQ(Ctl<QLabel>("lbl1E2")->text(), area);
    }
    ClickTab(0);
    Paste("msgE(0)", 4, kX, QStringLiteral("4\t2\n"));
    ClickTab(1);
    EXPECT_EQ(Ctl<QComboBox>("cbo1E2(0)")->currentIndex(), 0);
    EXPECT_EQ(Ctl<QComboBox>("cbo1E2(1)")->currentIndex(), 4);
}

// Hourly observations of a one-compartment oral curve, 10 (e^-0.25t - e^-t), to 48 h: the AUC
// of every interval the lists choose is the sum of its segments (linear while the curve
// rises, logarithmic while it falls), the last hour as well as the whole curve. The label
// shows six digits of it.
TEST_F(DataPageTest, TheAucOfEveryIntervalKeepsItsDigits)
{
    const auto c = [](double t) { return 10 * (std::exp(-0.25 * t) - std::exp(-t)); };
    OpenDataCase({2, 0});
    Paste("msgE(0)", 0, kX, Rows(Times(1, 48), c));
    ClickTab(1);
    ASSERT_EQ(Model().CumAucA.size(), 49u);
    struct Interval {
        int from, to;
    };
    for (const Interval& interval :
         {Interval{47, 48}, Interval{46, 47}, Interval{40, 48}, Interval{0, 1}, Interval{0, 48}}) {
        SCOPED_TRACE(testing::Message() << interval.from << " to " << interval.to << " h");
        Ctl<QComboBox>("cbo1E2(1)")->setCurrentIndex(interval.to);
        Ctl<QComboBox>("cbo1E2(0)")->setCurrentIndex(interval.from);
        double exact = 0;
        for (int hour = interval.from + 1; hour <= interval.to; ++hour) {
            const double before = c(hour - 1);
            const double after = c(hour);
            exact += before > after ? (after - before) / std::log(after / before) : (before + after) / 2;
        }
        const ModelState& m = Model();
        const double area = m.CumAucA[std::size_t(interval.to)] - m.CumAucA[std::size_t(interval.from)];
        EXPECT_NEAR(area, exact, 1e-9 * exact);
        const QString label = Ctl<QLabel>("lbl1E2")->text();
        EXPECT_NEAR(label.toDouble(), exact, 5e-6 * exact) << label.toStdString();
    }
}

// A transdermal data case whose Graph page was never shown is saved with the note of the AUC
// of its whole time span, worked by hand from its trapezoids (linear while the level rises or
// stays, logarithmic while it falls), or with no AUC line when its data enclose no area.
TEST_F(DataPageTest, TheNoteOfDataNeverGraphedTellsTheirWholeAuc)
{
    struct Row {
        const char* what;
        const char* data;
        const char* line;
    };
    const Row rows[] = {
        // (2 + 6) / 2 x 1 + (6 + 6) / 2 x 2
        {"rising, then level", "1\t2\n2\t6\n4\t6\n", "AUC (1.00 - 4.00 h) [(mcg/mL)*h] = 1.60000E+01"},
        // (0 + 10) / 2 x 1 + (10 - 5) / ln 2
        {"rising, then falling", "0\t0\n1\t10\n2\t5\n", "AUC (0.00 - 2.00 h) [(mcg/mL)*h] = 1.22135E+01"},
        {"one observation", "1\t2\n", ""},
        {"a time out of order", "0\t0\n1\t10\n0.5\t5\n", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase({2, 0});
        Paste("msgE(0)", 0, kX, QString::fromLatin1(r.data));
        QString message;
        ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
        ModelState filed = Model();
        ASSERT_TRUE(ReadCaseGraphSettings(filed, MakeTabFilePaths(Model(), CaseName(Model().CurrentCase)).GraphPath));
        EXPECT_EQ(filed.GraphNote[1].Text[0], QString::fromLatin1(r.line));
        EXPECT_EQ(Model().GraphNote[1].Text[0], QString::fromLatin1(r.line));
    }
}

// Blood levels whose times go back (30 h, then 3 h) have no AUC: the Graph page names the point
// whose time does not follow on, and the AUC label shows no number for any interval.
TEST_F(DataPageTest, ATimeOutOfOrderIsNamedAndGivesNoAuc)
{
    OpenDataCase({2, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t0\n0.5\t4\n1\t6\n1.5\t7\n30\t1\n3\t6\n4\t5\n"));
    BoxAnswerer answers;
    ClickTab(1);
    EXPECT_EQ(answers.Texts(), QStringList{"The time of point 6 (3 h) is earlier than that of point 5 (30 h)."});
    EXPECT_EQ(Ctl<QLabel>("lbl1E2")->text(), QString());
    Ctl<QComboBox>("cbo1E2(0)")->setCurrentIndex(1);
    Ctl<QComboBox>("cbo1E2(1)")->setCurrentIndex(3);
    EXPECT_EQ(Ctl<QLabel>("lbl1E2")->text(), QString());
    EXPECT_EQ(Model().GraphNote[1].Text[0], QString());
}

TEST_F(DataPageTest, DeconvolutionFillsTheCalculatedDataGrid)
{
    DeconvolvedTransdermalCase();
    const TextTableModel* table = CalculatedDataTable();
    ASSERT_GE(table->rowCount(), 73);
    EXPECT_EQ(table->Headers(), QStringList({"Time [h]", "Cp(IV) [mcg/mL]", "Cp(TTS) [mcg/mL]", "Fa [%]"}));
    EXPECT_EQ(table->Text(table->rowCount() - 1, 0), QStringLiteral("24.00"));
    EXPECT_NEAR(table->Text(table->rowCount() - 1, 3).toDouble(), 12.0, 0.25);

    // Refused before the engine runs, saying why: a dose of 0 names its box; a last time
    // beyond the 10000 h of the engine's grid, typed on the sheet since, names the limit. The
    // table of the inputs and data before goes: it is no result of those refused.
    struct Refusal {
        const char* what;
        std::function<void()> change;
        const char* message;
    };
    const Refusal refusals[] = {
        {"a dose of 0", [&] { Ctl<QLineEdit>("txt4E2(7)")->setText(QStringLiteral("0")); },
         "Dose (TTS) [mg]: Enter the valid value (> 0)."},
        {"a last time of 12000 h",
         [&] {
             ClickTab(0);
             Paste("msgE(0)", 49, kX, QStringLiteral("12000\t0.5\n"));
             ClickTab(4);
         },
         "The data times for the deconvolution must not exceed 10000 h."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        TypeDeconvolutionInputs();
        r.change();
        QFile::remove(Model().TempFolder + QStringLiteral("/deconv.txt"));
        BoxAnswerer answers;
        Ctl<QPushButton>("cmd4E22")->click();
        ASSERT_EQ(answers.Texts().size(), 1);
        EXPECT_EQ(answers.Texts()[0], QString::fromLatin1(r.message));
        EXPECT_FALSE(QFile::exists(Model().TempFolder + QStringLiteral("/deconv.txt")));
        EXPECT_FALSE(HasDeconvolution(Model()));
        ASSERT_EQ(CalculatedDataTable()->rowCount(), 1);  // the row of zeros kept for none
        EXPECT_EQ(CalculatedDataTable()->Text(0, 3), QStringLiteral("0.00000"));
        // Given again as before, the deconvolution fills the table again.
        ClickTab(0);
        Paste("msgE(0)", 49, kX, QStringLiteral("\t\n"));
        ClickTab(4);
        TypeDeconvolutionInputs();
        Ctl<QPushButton>("cmd4E22")->click();
        EXPECT_GE(CalculatedDataTable()->rowCount(), 73);
    }
}

// Transdermal blood concentrations c(t) = 1 - e^(-0.5 t) mcg/mL, hourly to 16 h (17 points),
// with the intravenous response 10 e^(-0.5 t) mcg/mL to 1 mg, are the response to a constant
// input of 0.5 / 10 = 0.05 mg/h: 0.8 mg by 16 h, 40 % of a 2-mg patch; twice the
// concentrations, 80 %. The deconvolution takes the data on the sheet, whether the Graph page
// was seen since they were pasted or not, and the case saved holds them with their own
// fraction absorbed and areas (the rising curve's AUC is the sum of its trapezoids).
TEST_F(DataPageTest, DeconvolutionWorksOnTheDataOnTheSheet)
{
    const auto c = [](double t) { return 1 - std::exp(-0.5 * t); };
    const std::vector<double> hours = Times(1, 16);
    const char* inputs[8] = {"10", "0.5", "0", "0", "0", "0", "1", "2"};
    struct Row {
        const char* what;
        bool graphFirst;  // the Graph page shown before the paste
        double scale;
        double absorbed;  // [%] by 16 h
    };
    const Row rows[] = {
        {"pasted, then straight to the Analysis page", false, 1, 40},
        {"doubled after a look at the Graph page", true, 2, 80},
    };
    OpenDataCase({2, 0});
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto y = [&](double t) { return r.scale * c(t); };
        if (r.graphFirst) {
            ClickTab(1);
            ClickTab(0);
        }
        Paste("msgE(0)", 0, kX, Rows(hours, y));
        ClickTab(4);
        for (int i = 0; i < 8; ++i)
            Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i))->setText(QString::fromLatin1(inputs[i]));
        Ctl<QPushButton>("cmd4E22")->click();
        const TextTableModel* table = CalculatedDataTable();
        ASSERT_GE(table->rowCount(), 73);
        const int last = table->rowCount() - 1;
        EXPECT_EQ(table->Text(last, 0), QStringLiteral("16.00"));
        EXPECT_NEAR(table->Text(last, 3).toDouble(), r.absorbed, 0.01 * r.absorbed);

        QString message;
        ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
        ModelState back;
        qint16 dataType = -1;
        ASSERT_TRUE(
            ReadModelFile(back, MakeTabFilePaths(Model(), CaseName(Model().CurrentCase)).ModelPath, dataType, false)
                .ok);
        ASSERT_EQ(back.LastTimeIndex, 16);
        ASSERT_EQ(back.CumAucA.size(), 17u);
        double area = 0;
        for (int i = 0; i <= 16; ++i) {
            EXPECT_EQ(back.BloodConcA[std::size_t(i)], y(i)) << i;
            area += i == 0 ? 0 : (y(i - 1) + y(i)) / 2;
            EXPECT_NEAR(back.CumAucA[std::size_t(i)], area, 1e-5 * area) << i;
        }
        ASSERT_GE(back.DataCount2, 73);
        EXPECT_EQ(back.DataTime2[std::size_t(back.DataCount2 - 1)], 16.0);
        EXPECT_NEAR(back.AmountA[std::size_t(back.DataCount2 - 1)], r.absorbed, 0.01 * r.absorbed);
        ClickTab(0);
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

// The deconvolution's inputs typed on the Analysis page, not yet used, stay through a look at
// the other pages, and a save keeps them with the case.
TEST_F(DataPageTest, TypedDeconvolutionInputsSurviveTheOtherPagesAndASave)
{
    OpenDataCase({2, 0});
    Paste("msgE(0)", 0, kX, Rows(Times(1, 16), [](double t) { return 1 - std::exp(-0.5 * t); }));
    ClickTab(4);
    const char* inputs[8] = {"10", "0.5", "2", "0.1", "1", "0.01", "1", "2"};
    for (int i = 0; i < 8; ++i)
        Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i))->setText(QString::fromLatin1(inputs[i]));
    for (int tab : {1, 5, 0, 4}) {
        SCOPED_TRACE(tab);
        ClickTab(tab);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i))->text(),
                      QString::fromLatin1(inputs[i]));
    }
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Model().FitCoef[std::size_t(i)], QString::fromLatin1(inputs[i]).toDouble()) << i;
}

// Transdermal levels of 1000 (1 - e^(-0.5 t)) ng/mL against the response 5000, 3000 and 2000
// ng/mL, each falling at 0.5 /h, to 1 mg i.v.: a constant input of 0.05 mg/h, 40 % of a 2-mg
// patch by 16 h. The unit turned to mcg/mL on step 0 re-expresses A, B and C as 5, 3 and 2, so
// the table beside them stays theirs: in the file saved from step 0, on the page, and as the
// Deconvolution command gives it again.
TEST_F(DataPageTest, TheDeconvolutionsResponseFollowsTheUnitOfConcentration)
{
    const auto lastFa = [] {
        const TextTableModel* table = CalculatedDataTable();
        return table->Text(table->rowCount() - 1, 3).toDouble();
    };
    const auto box = [this](int i) { return Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i)); };
    QTemporaryDir temporary;
    Form().resize(1100, 760);
    OpenDataCase({2, 0});
    Form().cmdBack_Click();
    Ctl<QComboBox>("cboM12")->setCurrentIndex(2);  // [ng/mL]
    Form().cmdNext_Click();
    Paste("msgE(0)", 0, kX, Rows(Times(1, 16), [](double t) { return 1000 * (1 - std::exp(-0.5 * t)); }));
    ClickTab(4);
    const QStringList typed = {"5000", "0.5", "3000", "0.5", "2000", "0.5", "1", "2"};
    for (int i = 0; i < 8; ++i)
        box(i)->setText(typed[i]);
    BoxAnswerer answers;
    Ctl<QPushButton>("cmd4E22")->click();
    ASSERT_GE(CalculatedDataTable()->rowCount(), 73);
    ASSERT_NEAR(lastFa(), 40, 0.4);

    Form().cmdBack_Click();
    Ctl<QComboBox>("cboM12")->setCurrentIndex(1);  // [mcg/mL]
    ModelState back;
    SaveAndReadBack(back);
    EXPECT_EQ(back.BloodConcUnit, 1);
    const std::array<double, 8> inputs = {5, 0.5, 3, 0.5, 2, 0.5, 1, 2};
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ(back.FitCoef[i], inputs[i]) << i;
    ASSERT_GE(back.DataCount2, 73);
    EXPECT_NEAR(back.AmountA[std::size_t(back.DataCount2 - 1)], 40, 0.4);
    EXPECT_NEAR(back.BloodConcB[0], 10, 1e-9);  // the response at 0, A + B + C [mcg/mL]

    Form().cmdNext_Click();
    ClickTab(4);
    const QStringList shown = {"5", "0.5", "3", "0.5", "2", "0.5", "1", "2"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(box(i)->text(), shown[i]) << i;
    const TextTableModel* table = CalculatedDataTable();
    EXPECT_EQ(table->Headers().value(1), QStringLiteral("Cp(IV) [mcg/mL]"));
    EXPECT_EQ(table->Text(0, 1), QStringLiteral("1.00000E+01"));
    EXPECT_NEAR(lastFa(), 40, 0.4);
    ShootDataPage(layoutcheck::ShotFolder(temporary), QStringLiteral("deconvolution_after_unit_change"));
    Ctl<QPushButton>("cmd4E22")->click();
    EXPECT_NEAR(lastFa(), 40, 0.4);
    EXPECT_EQ(answers.Texts(), QStringList());
}

// A unit changed while the case has another route and the route turned back to transdermal:
// the deconvolution's A, B and C stand in the unit beside them (5000, 3000 and 2000 ng/mL
// typed are 5, 3 and 2 mcg/mL), with no table of before, and the Deconvolution gives the
// fraction absorbed of the data again (a constant input of 0.05 mg/h: 40 % of 2 mg by 16 h).
// A bolus fit's coefficients, held in mcg/mL, stand in any unit as the data at time 0 (10
// e^(-0.2 t) + 5 e^(-2 t): A + B of 15 mcg/mL), in the report of another unit and as the
// deconvolution's response after the route turned to transdermal.
TEST_F(DataPageTest, AUnitChangedOnAnyRouteShowsEveryValueInItsUnit)
{
    const auto box = [this](int i) { return Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i)); };
    const auto lastFa = [] {
        const TextTableModel* table = CalculatedDataTable();
        return table->Text(table->rowCount() - 1, 3).toDouble();
    };
    // Turns to step 0, takes route `route` and unit `unit` of cboM12 there, and back.
    const auto stepZero = [this](int route, int unit) {
        Form().cmdBack_Click();
        Ctl<QAbstractButton>(frmSPACE::ElementName(QStringLiteral("optM12"), route))->click();
        Ctl<QComboBox>("cboM12")->setCurrentIndex(unit);
        Form().cmdNext_Click();
        QApplication::processEvents();
    };
    // A + B of the fit's report in `unit`.
    const auto reportedSum = [this](const QString& unit) {
        double sum = 0;
        int lines = 0;
        for (const QString& line : Ctl<QPlainTextEdit>("txt1E32")->toPlainText().split(u'\n'))
            if (line.startsWith(QStringLiteral("A ") + unit) || line.startsWith(QStringLiteral("B ") + unit)) {
                sum += line.section(QStringLiteral(" = "), 1).toDouble();
                ++lines;
            }
        EXPECT_EQ(lines, 2) << unit.toStdString();
        return sum;
    };
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    BoxAnswerer answers;

    OpenDataCase({2, 0});
    stepZero(0, 2);  // [ng/mL]
    Paste("msgE(0)", 0, kX, Rows(Times(1, 16), [](double t) { return 1000 * (1 - std::exp(-0.5 * t)); }));
    ClickTab(4);
    const QStringList typed = {"5000", "0.5", "3000", "0.5", "2000", "0.5", "1", "2"};
    for (int i = 0; i < 8; ++i)
        box(i)->setText(typed[i]);
    Ctl<QPushButton>("cmd4E22")->click();
    ASSERT_NEAR(lastFa(), 40, 0.4);
    for (const int route : {1, 2, 3}) {
        SCOPED_TRACE(route);
        stepZero(route, 1);  // [mcg/mL]
        stepZero(0, 1);
        ClickTab(4);
        const QStringList shown = {"5", "0.5", "3", "0.5", "2", "0.5", "1", "2"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(box(i)->text(), shown[i]) << i;
        EXPECT_EQ(Ctl<QLabel>("lbl4E2")->text(), QStringLiteral("[mcg/mL]"));
        EXPECT_EQ(CalculatedDataTable()->rowCount(), 1);  // the row of zeros kept for none
        Ctl<QPushButton>("cmd4E22")->click();
        EXPECT_NEAR(lastFa(), 40, 0.4);
        ModelState back;
        SaveAndReadBack(back);
        EXPECT_EQ(back.BloodConcUnit, 1);
        EXPECT_EQ(back.FitCoef, (std::array<double, 9>{5, 0.5, 3, 0.5, 2, 0.5, 1, 2, 0}));
        ClickTab(0);
        stepZero(0, 2);  // the next route starts from ng/mL
        ClickTab(4);
        EXPECT_EQ(box(0)->text(), QStringLiteral("5000"));
        ClickTab(0);
    }

    Form().cmdAdd_Click();
    OpenDataCase({2, 1});
    stepZero(1, 1);  // [mcg/mL], where the list of the case before stood at ng/mL
    Paste("msgE(0)", 0, kX, Rows({0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24}, [](double t) {
              return 10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t);
          }));
    ClickTab(1);
    Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
    Ctl<QLineEdit>("txt1E3(0)")->setText(QStringLiteral("1"));
    Ctl<UpDown>("upd1E3")->setValue(2);
    Ctl<QPushButton>("cmd1E3")->click();
    ASSERT_NEAR(reportedSum(QStringLiteral("[mcg/mL]")), 15, 0.01);
    ClickTab(0);
    stepZero(1, 2);  // [ng/mL]
    ClickTab(1);
    EXPECT_NEAR(reportedSum(QStringLiteral("[ng/mL]")), 15000, 10);
    ClickTab(0);
    stepZero(0, 2);
    ClickTab(4);
    EXPECT_EQ(Ctl<QLabel>("lbl4E2")->text(), QStringLiteral("[ng/mL]"));
    EXPECT_NEAR(ReadTextBoxDouble(box(0)).value() + ReadTextBoxDouble(box(2)).value(), 15000, 10);
    ShootDataPage(shots, QStringLiteral("bolus_fit_as_response_in_ng_mL"));
    EXPECT_EQ(answers.Texts(), QStringList());
}

// The import writes every value of the fitted file as the shortest text of its digits: A of
// 3E-06 mcg/mL stands as 3E-06 in a case in mcg/mL and as 0.003 in one in ng/mL, never as
// 0.00000, and each box reads back the file's value exactly (rates as they are, however many
// their digits; the dose in mg), its leading digits in view; the transdermal dose stays as
// typed.
TEST_F(DataPageTest, TheImportWritesEveryValueWithItsSignificantDigits)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString shots = layoutcheck::ShotFolder(files);
    Form().resize(1100, 760);
    struct Row {
        const char* unit;
        int index;
        std::array<double, 7> values;  // in the unit, the dose in mg
        QStringList texts;
    };
    const Row rows[] = {
        {"mcg/mL",
         1,
         {3e-6, 0.12345678901234568, 2.5e-7, 0.0123, 4.75e-12, 0.30000000000000004, 1.2345},
         {"3E-06", "0.12345678901234568", "2.5E-07", "0.0123", "4.75E-12", "0.30000000000000004", "1.2345"}},
        {"ng/mL",
         2,
         {3e-3, 0.12345678901234568, 2.5e-4, 0.0123, 4.75e-9, 0.30000000000000004, 1.2345},
         {"0.003", "0.12345678901234568", "0.00025", "0.0123", "4.75E-09", "0.30000000000000004", "1.2345"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.unit);
        Form().cmdAdd_Click();
        OpenDataCase({2, 0});
        Form().cmdBack_Click();
        Ctl<QComboBox>("cboM12")->setCurrentIndex(r.index);
        Form().cmdNext_Click();
        ClickTab(4);
        Ctl<QLineEdit>("txt4E2(7)")->setText(QStringLiteral("2"));
        ModelState fitted = Model();
        fitted.PkRoute = 1;
        fitted.PkCompartments = 3;
        // Rates of 17 significant digits, one of them 0.1 + 0.2 as doubles add them.
        fitted.FitCoef = {3e-6, 0.12345678901234568, 2.5e-7, 0.0123, 4.75e-12, 0.1 + 0.2, 0, 0, 0};
        fitted.PkDose = 1234.5;  // [mcg]
        fitted.ResultMaxima.PkFit = 3e-6;
        fitted.FitErrorFlag = 0;
        ImportResponse(fitted, files.path());
        for (int i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            const auto* box = Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i));
            EXPECT_EQ(box->text(), r.texts[i]);
            EXPECT_EQ(box->cursorPosition(), 0);
            EXPECT_EQ(ReadTextBoxDouble(box).value(), r.values[std::size_t(i)]);
            EXPECT_EQ(Model().FitCoef[std::size_t(i)], r.values[std::size_t(i)]);
        }
        EXPECT_EQ(Ctl<QLineEdit>("txt4E2(7)")->text(), QStringLiteral("2"));
        ShootDataPage(shots, QStringLiteral("imported_response_in_") + QString::fromLatin1(r.unit).replace(u'/', u'_'));
    }
}

// The deconvolution's Import of a transdermal case saved in ng/mL with the response A 120
// ng/mL and alpha 0.25 1/h, its i.v. dose 3 mg and a transdermal dose of 10 mg: in a
// transdermal case of each blood-concentration unit A stands in that unit (120000 in pg/mL),
// the dose is the file's 3 mg and the transdermal dose stays as typed. With the data of a
// constant input of 0.25 mg/h, C(t) = (0.25 / 3) (120 / 0.25) (1 - e^(-0.25 t)) = 40 (1 -
// e^(-0.25 t)) ng/mL, the deconvolution gives Fa = 0.25 t / 10: 25 % at 10 h, 50 % at 20 h.
TEST_F(DataPageTest, TheImportTakesATransdermalResponseInTheUnitOfTheCase)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString shots = layoutcheck::ShotFolder(files);
    Form().resize(1100, 760);
    const auto box = [](int i) { return frmSPACE::ElementName(QStringLiteral("txt4E2"), i); };
    const auto unitOnStepZero = [this](int unit) {
        Form().cmdBack_Click();
        Ctl<QComboBox>("cboM12")->setCurrentIndex(unit);
        Form().cmdNext_Click();
        QApplication::processEvents();
    };
    // Fa [%] of the deconvolution's row at `hours`.
    const auto faAt = [](double hours) {
        const TextTableModel* table = CalculatedDataTable();
        const QString time = QString::number(hours, 'f', 2);
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->Text(row, 0) == time)
                return table->Text(row, 3).toDouble();
        ADD_FAILURE() << "no row at " << hours << " h";
        return -1.0;
    };
    BoxAnswerer answers;

    // The file, typed and saved as the user does.
    OpenDataCase({2, 0});
    unitOnStepZero(2);  // [ng/mL]
    ClickTab(4);
    const char* typed[8] = {"120", "0.25", "0", "0", "0", "0", "3", "10"};
    for (int i = 0; i < 8; ++i)
        Retype(box(i), QString::fromLatin1(typed[i]));
    ModelState saved;
    SaveAndReadBack(saved);
    ASSERT_EQ(saved.BloodConcUnit, 2);
    ASSERT_EQ(saved.FitCoef, (std::array<double, 9>{120, 0.25, 0, 0, 0, 0, 3, 10, 0}));
    ASSERT_TRUE(QFile::copy(MakeTabFilePaths(Model(), CaseName(Model().CurrentCase)).ModelPath,
                            files.filePath(QStringLiteral("transdermal_ng.pmdt"))));

    struct Row {
        int unit;
        const char* name;
        double perNg;  // 1 ng/mL in the unit
        const char* a;
    };
    const Row rows[] = {{0, "mg_mL", 1e-6, "0.00012"},
                        {1, "mcg_mL", 1e-3, "0.12"},
                        {2, "ng_mL", 1, "120"},
                        {3, "pg_mL", 1e3, "120000"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Form().cmdAdd_Click();
        OpenDataCase({2, 0});
        unitOnStepZero(r.unit);
        Paste("msgE(0)", 0, kX,
              Rows(Times(1, 24), [&r](double t) { return 40 * r.perNg * (1 - std::exp(-0.25 * t)); }));
        ClickTab(4);
        Retype(box(7), QStringLiteral("10"));
        ImportResponseFile(files.path(), QStringLiteral("transdermal_ng.pmdt"));
        const QStringList shown = {QString::fromLatin1(r.a), "0.25", "0", "0", "0", "0", "3", "10"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Ctl<QLineEdit>(box(i))->text(), shown[i]) << i;
        Ctl<QPushButton>("cmd4E22")->click();
        EXPECT_NEAR(faAt(10), 25, 0.25);
        EXPECT_NEAR(faAt(20), 50, 0.5);
        ShootDataPage(shots, QStringLiteral("imported_transdermal_response_in_") + QLatin1String(r.name));
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

// The deconvolution's Import refuses a file that holds no response to an i.v. bolus, saying
// why in a "PERM-SIM" message: transdermal data without one (saved in each blood-concentration
// unit), transdermal data lacking only the i.v. dose or only the sum A + B + C (the message
// names which), bolus data never fitted or whose last fit failed, and the fits of an infusion
// and of oral administration, which describe the response to their route. The boxes keep what
// was typed, the case stays as it was, and the Open dialog stays for another choice.
TEST_F(DataPageTest, TheImportRefusesAFileWithoutAnIntravenousResponse)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString shots = layoutcheck::ShotFolder(files);
    Form().resize(1100, 760);
    const auto box = [](int i) { return frmSPACE::ElementName(QStringLiteral("txt4E2"), i); };
    OpenDataCase({2, 0});
    Form().cmdBack_Click();
    Ctl<QComboBox>("cboM12")->setCurrentIndex(3);  // [pg/mL]
    Form().cmdNext_Click();
    ClickTab(4);
    const QStringList typed = {"5000", "0.5", "3000", "0.05", "0", "0", "2", "10"};
    for (int i = 0; i < 8; ++i)
        Retype(box(i), typed[i]);

    // A bolus of 1 mg fitted to two compartments, 0.01 and 0.005 mcg/mL at rates 0.5 and 0.05 1/h.
    const auto bolusFit = [](ModelState& s) {
        s.PkRoute = 1;
        s.PkCompartments = 2;
        s.FitCoef = {0.01, 0.5, 0.005, 0.05, 0, 0, 0, 0, 0};
        s.PkModelParam = {66667, 100000, 0, 1e-4, 5e-5, 3e-5, 0, 0, 0};
        s.PkDose = 1000;
        s.ResultMaxima.PkFit = 0.015;
        s.FitErrorFlag = 0;
    };
    const QString noResponse = QStringLiteral("its transdermal data hold no intravenous response: %1");
    const QString notBolus = QStringLiteral(
        "it holds data of %1, whose fit does not describe the response to an i.v. bolus injection that the "
        "deconvolution takes");
    struct Row {
        QString file;
        std::function<void(ModelState&)> make;
        QString reason;
    };
    std::vector<Row> rows;
    for (const int unit : {0, 1, 2, 3})
        rows.push_back({QStringLiteral("transdermal_unit_%1.pmdt").arg(unit),
                        [unit](ModelState& s) {
                            s.BloodConcUnit = qint16(unit);
                            s.FitCoef = {};
                        },
                        noResponse.arg("neither the sum A + B + C nor the i.v. dose is above 0")});
    // A and B of a response, and no i.v. dose to scale it by.
    rows.push_back({QStringLiteral("transdermal_without_dose.pmdt"),
                    [](ModelState& s) { s.FitCoef = {120, 0.25, 30, 0.05, 0, 0, 0, 10, 0}; },
                    noResponse.arg("the i.v. dose is not above 0")});
    rows.push_back({QStringLiteral("transdermal_without_response.pmdt"),
                    [](ModelState& s) { s.FitCoef = {0, 0.25, 0, 0.05, 0, 0, 3, 10, 0}; },
                    noResponse.arg("the sum A + B + C is not above 0")});
    rows.push_back({QStringLiteral("bolus_never_fitted.pmdt"),
                    [&](ModelState& s) {
                        bolusFit(s);
                        s.ResultMaxima.PkFit = 0;
                    },
                    QStringLiteral("its blood concentrations have not been fitted to a compartment model")});
    rows.push_back({QStringLiteral("bolus_fit_failed.pmdt"),
                    [&](ModelState& s) {
                        bolusFit(s);
                        s.FitErrorFlag = 1;
                    },
                    QStringLiteral("the last curve fit of its blood concentrations failed")});
    rows.push_back({QStringLiteral("infusion_fit.pmdt"),
                    [&](ModelState& s) {
                        bolusFit(s);
                        s.PkRoute = 2;
                    },
                    notBolus.arg(QStringLiteral("a continuous i.v. infusion"))});
    rows.push_back({QStringLiteral("oral_fit.pmdt"),
                    [&](ModelState& s) {
                        bolusFit(s);
                        s.PkRoute = 3;
                    },
                    notBolus.arg(QStringLiteral("oral administration"))});
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const Row& r = rows[k];
        const QString& name = r.file;
        SCOPED_TRACE(name.toStdString());
        ModelState file = Model();
        r.make(file);
        ASSERT_TRUE(WriteModelFile(file, files.filePath(name), true).ok);
        const ModelState before = Model();
        BoxAnswerer answers;
        ImportResponseFile(files.path(), name);
        ASSERT_EQ(answers.Texts().size(), 1);
        EXPECT_EQ(answers.Texts()[0], QStringLiteral("\"%1\" was not imported: %2.").arg(name, r.reason));
        EXPECT_EQ(answers.Titles()[0], QStringLiteral("PERM-SIM"));
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(Ctl<QLineEdit>(box(i))->text(), typed[i]) << i;
        // The case as it was; the Open dialog keeps only its purpose and the folder it showed.
        ModelState unchanged = before;
        unchanged.OpenDialogPurpose = Model().OpenDialogPurpose;
        unchanged.LastFolder = Model().LastFolder;
        EXPECT_TRUE(Model() == unchanged);
        EXPECT_TRUE(FileOpenForm()->isVisible());
        if (k == 0) {
            EXPECT_TRUE(answers.Pictures()[0].save(QDir(shots).filePath(QStringLiteral("import_refused_message.png"))));
            ShootDataPage(shots, QStringLiteral("import_refused_page"));
        }
        FileOpenForm()->cmdCancel_Click();
        QApplication::processEvents();
    }
}

// Every analysis of the data refuses times that do not increase before the engine runs,
// naming the point, and leaves no result of those data: the deconvolution, the regressions of
// either data set, automatic and by window, and the three fits (the skin profile by its
// depths). A command given again says so again.
TEST_F(DataPageTest, EveryAnalysisRefusesPointsOutOfOrderNamingThePoint)
{
    const auto type = [this](const char* box, const char* text) {
        Ctl<QLineEdit>(box)->setText(QString::fromLatin1(text));
    };
    const auto listed = [this](const char* list) {
        return [this, list] { return Ctl<QListWidget>(list)->count() > 0; };
    };
    const auto fitted = [] { return HasCurveFit(Model()); };
    // Amounts permeated, 1 h after 2.5 h, then the same time twice.
    const char* backwards = "0\t0\n1\t0\n2\t1\n3\t3\n2.5\t5\n5\t7\n6\t9\n";
    const char* twice = "0\t0\n1\t0\n2\t1\n2\t3\n4\t5\n5\t7\n6\t9\n";
    struct Row {
        const char* what;
        DataCaseChoice choice;
        const char* grid;
        int page;  // of the command
        const char* data;
        std::function<void()> settings;
        const char* command;
        const char* message;
        std::function<bool()> analysed;
    };
    const Row rows[] = {
        {"deconvolution",
         {2, 0},
         "msgE(0)",
         4,
         "0\t0\n1\t0.4\n3\t0.8\n2\t0.6\n4\t0.9\n",
         [&] {
             const char* inputs[8] = {"10", "0.5", "0", "0", "0", "0", "1", "2"};
             for (int i = 0; i < 8; ++i)
                 type(qPrintable(frmSPACE::ElementName(QStringLiteral("txt4E2"), i)), inputs[i]);
         },
         "cmd4E22",
         "The time of point 4 (2 h) is earlier than that of point 3 (3 h).",
         [] { return HasDeconvolution(Model()); }},
        {"automatic regression",
         {0, 0},
         "msgE(0)",
         1,
         backwards,
         [&] { Ctl<QRadioButton>("opt1E0(1)")->click(); },
         "cmd1E0",
         "The time of point 5 (2.5 h) is earlier than that of point 4 (3 h).",
         listed("lst1E0")},
        {"regression by window",
         {0, 0},
         "msgE(0)",
         1,
         twice,
         [&] { Ctl<QRadioButton>("opt1E0(0)")->click(); },
         "cmd1E0",
         "The time of point 4 (2 h) is the same as that of point 3 (2 h).",
         listed("lst1E0")},
        {"regression of the stripped skin",
         {0, 1},
         "msgE(1)",
         3,
         backwards,
         [&] {
             type("txt4E1(0)", "0.002");
             type("txt4E1(1)", "0.02");
             Ctl<QRadioButton>("opt3E(1)")->click();
         },
         "cmd3E",
         "The time of point 5 (2.5 h) is earlier than that of point 4 (3 h).",
         listed("lst3E")},
        {"release fit",
         {1, -1},
         "msgE(0)",
         1,
         "0\t0\n1\t100\n4\t300\n2\t200\n9\t400\n",
         [&] {
             type("txt1E1(0)", "0.05");
             type("txt1E1(1)", "1000");
         },
         "cmd1E1",
         "The time of point 4 (2 h) is earlier than that of point 3 (4 h).",
         fitted},
        {"compartment fit",
         {2, 1},
         "msgE(0)",
         1,
         "0.5\t8\n1\t6\n4\t2\n2\t4\n8\t1\n",
         [&] {
             Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
             type("txt1E3(0)", "1");
         },
         "cmd1E3",
         "The time of point 4 (2 h) is earlier than that of point 3 (4 h).",
         fitted},
        {"skin profile",
         {3, -1},
         "msgE(0)",
         1,
         "0\t100\n0.001\t50\n0.0005\t70\n0.002\t10\n",
         [&] {
             type("txt1E4(0)", "1");
             type("txt1E4(1)", "0.002");
             type("txt1E4(2)", "1000");
         },
         "cmd1E4",
         "The depth of point 3 (0.0005 cm) is less than that of point 2 (0.001 cm).",
         fitted},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        Paste(r.grid, 0, kX, QString::fromLatin1(r.data));
        ClickTab(r.page);
        r.settings();
        BoxAnswerer answers;
        for (int click = 1; click <= 2; ++click) {
            Ctl<QPushButton>(r.command)->click();
            EXPECT_EQ(answers.Texts(), QStringList(click, QString::fromLatin1(r.message)));
        }
        EXPECT_FALSE(r.analysed());
        ClickTab(0);
    }
}

// The AUC that the Graph page forms and the Cs course of the Calculated Data page tell a
// point out of order once for the data they refuse, not at every look at the page; data
// changed since tell again, and so do the same data back after a run that went well. The
// message stands over the page shown and painted.
TEST_F(DataPageTest, APointOutOfOrderIsToldOncePerChangeOfTheData)
{
    struct Row {
        const char* what;
        DataCaseChoice choice;
        int page;   // that runs the analysis when shown
        int other;  // another page with the data
    };
    const Row rows[] = {{"AUC", {2, 0}, 1, 4}, {"Cs course", {0, 0}, 5, 4}};
    const QString unordered = QStringLiteral("0\t0\n1\t2\n3\t6\n2\t4\n4\t8\n");
    const QString told = QStringLiteral("The time of point 4 (2 h) is earlier than that of point 3 (3 h).");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        BoxAnswerer answers;
        const auto show = [&](int tab) {
            ClickTab(tab);
            return answers.Texts();
        };
        Paste("msgE(0)", 0, kX, unordered);
        {
            const MessageOverPage order(Ctl(frmSPACE::ElementName(QStringLiteral("picD1"), r.page)));
            EXPECT_EQ(show(r.page), QStringList{told});
            EXPECT_EQ(order.Boxes(), QStringList{QStringLiteral("over the painted page")});
        }
        for (int tab : {r.other, r.page, 0, r.page, r.other, r.page})
            EXPECT_EQ(show(tab), QStringList{told}) << tab;
        ClickTab(0);
        Paste("msgE(0)", 1, kFirst, QStringLiteral("2.5"));  // another level at 1 h
        EXPECT_EQ(show(r.page), QStringList(2, told));
        ClickTab(0);
        Paste("msgE(0)", 2, kX, QStringLiteral("2\t4\n3\t6\n"));  // in order
        EXPECT_EQ(show(r.page), QStringList(2, told));
        ClickTab(0);
        Paste("msgE(0)", 2, kX, QStringLiteral("3\t6\n2\t4\n"));  // the points before
        EXPECT_EQ(show(r.page), QStringList(3, told));
    }
}

// A case saved with regression windows across a point out of order, as regressions once made
// them, keeps none of them when the pages show it: the user is told the point, over the data
// page shown and painted, the list stays empty, and the flux and lag time the picked window
// put in the boxes go with the parameters calculated from them; the file saved then holds none.
// The other data set keeps its window.
TEST_F(DataPageTest, WindowsSavedAcrossAPointOutOfOrderGoNamingThePoint)
{
    struct Row {
        const char* what;
        DataCaseChoice choice;
        int set;
        int page;  // of the set's list
        const char* list;
        std::vector<const char*> gone;  // boxes and labels
        const char* told;
    };
    const Row rows[] = {
        {"one layer",
         {0, 0},
         0,
         1,
         "lst1E0",
         {"txt4E0(1)", "txt4E0(2)", "lbl4E0(0)", "lbl4E0(1)"},
         "The time of point 6 (2 h) is earlier than that of point 5 (2.5 h). The regression windows saved with the "
         "data are removed."},
        {"stripped skin",
         {0, 1},
         1,
         3,
         "lst3E",
         {"txt4E1(4)", "txt4E1(5)", "lbl4E1(0)", "lbl4E1(1)", "lbl4E1(2)", "lbl4E1(3)"},
         "The time of point 6 (2 h) is earlier than that of point 5 (2.5 h). The regression windows saved with the "
         "stripped skin data are removed."},
    };
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    Form().resize(1100, 760);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
        if (r.set == 0) {
            RegressOneLayer();
            Ctl<QPushButton>("cmd4E0")->click();
        } else {
            Paste("msgE(1)", 0, kX, Rows(Times(0.5, 12), [](double t) { return CrankAmount(4 * t); }));
            AnalyseTwoLayers();
        }
        for (const char* name : r.gone) {
            const auto* box = qobject_cast<QLineEdit*>(Ctl(name));
            ASSERT_FALSE(box != nullptr ? box->text().isEmpty() : Ctl<QLabel>(name)->text().isEmpty()) << name;
        }
        // The case as a version that regressed such data saved it: points 5 and 6 (2 and 2.5 h)
        // of the set swapped in time, the windows and what they gave as they were.
        ModelState saved = Model();
        for (std::vector<double>* times :
             r.set == 0 ? std::array{&saved.TimePoints, &saved.RepTime} : std::array{&saved.DataTime2, &saved.RepTime2})
            std::swap((*times)[4], (*times)[5]);
        ASSERT_GT(r.set == 0 ? saved.RegWindowCount : saved.RegWindowCount2, 0);
        const QString name = QString::fromLatin1(r.what).replace(u' ', u'_') + QStringLiteral(".pmdt");
        ASSERT_TRUE(WriteModelFile(saved, files.filePath(name), true).ok);

        BoxAnswerer answers;
        {
            const MessageOverPage order(Ctl(QStringLiteral("picD1(0)")));
            OpenFileAsNewCase(files.path(), name);
            EXPECT_EQ(order.Boxes(), QStringList{QStringLiteral("over the painted page")});
        }
        EXPECT_EQ(answers.Texts(), QStringList{QString::fromLatin1(r.told)});
        EXPECT_EQ(r.set == 0 ? Model().RegWindowCount : Model().RegWindowCount2, 0);
        EXPECT_EQ(Model().EstimationData.Dsc, 0);
        if (r.set == 1) {
            EXPECT_EQ(Model().RegWindowCount, 1);
            EXPECT_NE(Model().EstimationData.FluxIntact, 0);
        }
        ClickTab(4);
        for (const char* control : r.gone) {
            const auto* box = qobject_cast<QLineEdit*>(Ctl(control));
            EXPECT_TRUE(box != nullptr ? box->text().isEmpty() : Ctl<QLabel>(control)->text().isEmpty()) << control;
        }
        ClickTab(r.page);
        EXPECT_EQ(Ctl<QListWidget>(r.list)->count(), 0);
        ModelState back;
        SaveAndReadBack(back);
        EXPECT_EQ(r.set == 0 ? back.RegWindowCount : back.RegWindowCount2, 0);
        EXPECT_EQ(back.EstimationData.Dsc, 0);
        ClickTab(0);
        EXPECT_EQ(answers.Texts().size(), 1);  // told once
    }
}

// A skin thickness the user typed below the deepest observation is raised to that depth, and
// the user is told once, wherever the raise comes: at the fit, on leaving the box beside a fit,
// on the Graph page shown again after the data went deeper, at a save. The thickness a new
// case shows follows the data without a word.
TEST_F(DataPageTest, ATypedSkinThicknessRaisedToTheDeepestObservationIsTold)
{
    const fittruth::SkinCase skin;  // depths to 0.002 cm
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    const auto settings = [this, &skin] {
        Ctl<QLineEdit>("txt1E4(0)")->setText(QString::number(skin.seconds / 3600, 'g', 17));
        Ctl<QLineEdit>("txt1E4(2)")->setText(QStringLiteral("1000"));
    };
    const auto fit = [this] { Ctl<QPushButton>("cmd1E4")->click(); };
    const auto thickness = [this](const char* text) { Retype(QStringLiteral("txt1E4(1)"), QString::fromLatin1(text)); };
    struct Row {
        const char* what;
        std::function<void()> act;
        const char* given;
        const char* depth;
    };
    const Row rows[] = {
        {"at the fit",
         [&] {
             thickness("0.001");
             fit();
             EXPECT_TRUE(HasCurveFit(Model()));
         },
         "1.00000E-03", "2.00000E-03"},
        {"on leaving the box beside a fit",
         [&] {
             fit();
             ASSERT_TRUE(HasCurveFit(Model()));
             thickness("0.0015");
         },
         "1.50000E-03", "2.00000E-03"},
        {"on the Graph page after deeper data",
         [&] {
             thickness("0.003");
             ClickTab(0);
             Paste("msgE(0)", 21, kX, QStringLiteral("0.004\t1\n"));
             ClickTab(1);
         },
         "3.00000E-03", "4.00000E-03"},
        {"at a save",
         [&] {
             thickness("0.001");
             QString message;
             EXPECT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
         },
         "1.00000E-03", "2.00000E-03"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase({3, -1});
        Paste("msgE(0)", 0, kX, Rows(skin.depth(), [&](double x) {
                  return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
              }));
        BoxAnswerer answers;
        ClickTab(1);
        EXPECT_EQ(answers.Texts(), QStringList());  // 0.001 cm, the new case's, raised
        settings();
        r.act();
        const QString depth = QString::fromLatin1(r.depth);
        EXPECT_EQ(answers.Texts(),
                  QStringList{QStringLiteral("The Skin Thickness, L, of %1 cm is less than the depth of the deepest "
                                             "observation: it is raised to %2 cm.")
                                  .arg(QString::fromLatin1(r.given), depth)});
        EXPECT_EQ(Ctl<QLineEdit>("txt1E4(1)")->text(), depth);
        EXPECT_DOUBLE_EQ(Model().EstimationData.ThicknessSC, depth.toDouble());
        ShootDataPage(shots, QStringLiteral("raised_thickness_") + QString::fromLatin1(r.what).replace(u' ', u'_'));
        ClickTab(0);
        ClickTab(1);
        EXPECT_EQ(answers.Texts().size(), 1);
        ClickTab(0);
    }
}

// Skin 0.002 cm thick under 1000 mcg/mL for 2000 s (D 1e-9 cm2/s, K 5), observed to 0.001 cm,
// where it still holds drug. The model holds none at the depth L: fitted at the depth of the
// deepest observation, raised to it from a thickness typed below it or typed as it, the
// profile fails, and the message names that thickness as the likely cause. The skin's own
// thickness fits the truth.
TEST_F(DataPageTest, AFickFitFailedAtTheDepthOfTheDeepestObservationNamesTheThickness)
{
    const double length = 0.002, d = 1e-9, k = 5, vehicle = 1000, seconds = 2000;
    std::vector<double> depth;
    for (int i = 0; i <= 20; ++i)
        depth.push_back(0.001 * i / 20);
    const QString failure = QStringLiteral("Calculation Error: this data cannot be fitted to this model. ");
    const QString cause = QStringLiteral(", the depth of the deepest observation, is the likely cause: this model "
                                         "holds no drug at the depth L. Enter the thickness of the skin the data "
                                         "were taken from.");
    struct Row {
        const char* typed;
        QStringList told;
        bool fitted;
    };
    const Row rows[] = {
        {"0.0005",
         {QStringLiteral("The Skin Thickness, L, of 5.00000E-04 cm is less than the depth of the deepest observation: "
                         "it is raised to 1.00000E-03 cm."),
          failure + QStringLiteral("The Skin Thickness, L, raised to 1.00000E-03 cm") + cause},
         false},
        {"0.001", {failure + QStringLiteral("The Skin Thickness, L, of 1.00000E-03 cm") + cause}, false},
        {"0.002", {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        Form().cmdAdd_Click();
        OpenDataCase({3, -1});
        Paste("msgE(0)", 0, kX, Rows(depth, [&](double x) {
                  return fittruth::membraneConcentration(k * vehicle, length, d, seconds, x);
              }));
        ClickTab(1);
        Ctl<QLineEdit>("txt1E4(0)")->setText(QString::number(seconds / 3600, 'g', 17));
        Ctl<QLineEdit>("txt1E4(2)")->setText(QString::number(vehicle));
        Retype(QStringLiteral("txt1E4(1)"), QString::fromLatin1(r.typed));
        BoxAnswerer answers;
        Ctl<QPushButton>("cmd1E4")->click();
        EXPECT_EQ(answers.Texts(), r.told);
        EXPECT_EQ(HasCurveFit(Model()), r.fitted);
        if (r.fitted) {
            EXPECT_NEAR(Model().FitCoef[0], d, d * 0.01);
            EXPECT_NEAR(Model().FitCoef[1], k, k * 0.01);
        }
        ClickTab(0);
    }
}

// Every analysis command works on the data the sheet shows when it is given, never on the
// data the Graph page read when it was last shown: each case is shown on its Graph page with
// half the data of a known truth, the truth is then pasted on the sheet, and the command,
// given with the Graph page not shown since, finds the truth. Crank's membrane: J 3.6
// mcg/cm2/h and lag 1 h, stripped skin four times as fast with a quarter of the lag; the
// slab and the membrane profile of the fit truths; 10 e^(-0.2 t) + 5 e^(-2 t) mcg/mL after a
// bolus of 1 mg, V1 = 1000 mcg / 15 mcg/mL.
TEST_F(DataPageTest, EveryAnalysisCommandWorksOnTheDataOnTheSheet)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const auto type = [this](const char* box, const QString& text) { Ctl<QLineEdit>(box)->setText(text); };
    const auto number = [this](const char* name) {
        if (const auto* box = qobject_cast<QLineEdit*>(Ctl(name)))
            return ReadTextBoxDouble(box).value();
        return ReadLabelDouble(Ctl<QLabel>(name));
    };
    const auto reported = [this](const QString& start) {
        for (const QString& line : Ctl<QPlainTextEdit>("txt1E32")->toPlainText().split(u'\n'))
            if (line.startsWith(start))
                return line.mid(start.size()).toDouble();
        return 0.0;
    };
    struct Result {
        const char* what;
        std::function<double()> read;
        double truth;
        double tolerance;  // relative
    };
    struct Row {
        const char* what;
        DataCaseChoice choice;
        int set;
        std::vector<double> x;
        std::function<double(double)> truth;
        std::function<void()> settings;
        const char* command;
        std::vector<Result> results;
    };
    const Row rows[] = {
        {"regression of intact skin",
         {0, 0},
         0,
         Times(0.5, 12),
         CrankAmount,
         [&] { Ctl<QRadioButton>("opt1E0(1)")->click(); },
         "cmd1E0",
         {{"flux", [&] { return number("txt4E0(1)"); }, 3.6, 0.01},
          {"lag", [&] { return number("txt4E0(2)"); }, 1, 0.01}}},
        {"regression of stripped skin",
         {0, 1},
         1,
         Times(0.5, 12),
         [](double t) { return CrankAmount(4 * t); },
         [&] {
             type("txt4E1(0)", "0.002");
             type("txt4E1(1)", "0.02");
             Ctl<QRadioButton>("opt3E(1)")->click();
         },
         "cmd3E",
         {{"flux", [&] { return number("txt4E1(4)"); }, 14.4, 0.01},
          {"lag", [&] { return number("txt4E1(5)"); }, 0.25, 0.01}}},
        {"release fit",
         {1, -1},
         0,
         release.t,
         [&](double t) { return fittruth::releasedAmount(release.q0, release.tau(t)); },
         [&] {
             type("txt1E1(0)", "0.05");
             type("txt1E1(1)", "1000");
         },
         "cmd1E1",
         {{"Dm", [&] { return number("lbl1E1"); }, release.d, 1e-4}}},
        {"compartment fit",
         {2, 1},
         0,
         {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24},
         [](double t) { return 10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t); },
         [&] {
             Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
             type("txt1E3(0)", "1");
             Ctl<UpDown>("upd1E3")->setValue(2);
         },
         "cmd1E3",
         {{"V1", [&] { return reported(QStringLiteral("V1 [mL] = ")); }, 1000.0 / 15, 1e-4}}},
        {"Fick fit",
         {3, -1},
         0,
         skin.depth(),
         [&](double x) {
             return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
         },
         [&] {
             type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
             type("txt1E4(1)", "0.002");
             type("txt1E4(2)", "1000");
         },
         "cmd1E4",
         {{"D", [&] { return number("lbl1E4(0)"); }, skin.d, 1e-4},
          {"K", [&] { return number("lbl1E4(1)"); }, skin.k, 1e-4}}},
    };
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        const char* grid = r.set == 0 ? "msgE(0)" : "msgE(1)";
        Paste(grid, 0, kX, Rows(r.x, [&](double x) { return 0.5 * r.truth(x); }));
        ClickTab(r.set == 0 ? 1 : 3);
        ClickTab(r.set == 0 ? 0 : 2);
        Paste(grid, 0, kX, Rows(r.x, r.truth));
        r.settings();
        Ctl<QPushButton>(r.command)->click();
        for (const Result& result : r.results)
            EXPECT_NEAR(result.read(), result.truth, result.tolerance * result.truth) << result.what;
        ClickTab(0);
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

// What an analysis derived from the data on the sheet goes when the data change there (a cell
// typed, a paste, a row cut away), shown straight from the sheet on the page that showed it and
// saved: the regression windows with the flux and lag time a window put in the Analysis boxes
// and the parameters calculated from them, a fit with its fitted values, the deconvolution's
// table. The user's own inputs stay: thicknesses, fit settings, the deconvolution's response,
// and a flux and lag time typed over a window's with the parameters calculated from them, which
// are no result of the data (one layer, L 0.002 cm, J 5 mcg/cm2/h and lag 2 h give
// D = L^2 / (6 lag) = 9.259259E-11 cm2/s and Cs = 6 J lag / L = 30000 mcg/mL).
TEST_F(DataPageTest, WhatWasAnalysedFromTheDataGoesWhenTheSheetChanges)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const auto type = [this](const char* box, const QString& text) { Ctl<QLineEdit>(box)->setText(text); };
    const auto click = [this](const char* command) { Ctl<QAbstractButton>(command)->click(); };
    const auto shown = [this](const char* name) {
        if (const auto* box = qobject_cast<QLineEdit*>(Ctl(name)))
            return box->text();
        return Ctl<QLabel>(name)->text();
    };
    const auto half = [](const std::function<double(double)>& f) { return [f](double x) { return 0.5 * f(x); }; };
    const std::function<double(double)> bolus = [](double t) { return 10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t); };
    const std::function<double(double)> transdermal = [](double t) { return 1 - std::exp(-0.5 * t); };
    const std::function<double(double)> released = [&](double t) {
        return fittruth::releasedAmount(release.q0, release.tau(t));
    };
    const std::function<double(double)> profile = [&](double x) {
        return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
    };
    const std::vector<double> pkTimes = {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24};
    // The edits of the sheet: a cell typed, a paste over the data, the last row cut away.
    const auto typeCell = [this](const char* grid, int row) {
        QTableView* view = Grid(grid);
        view->setFocus();
        TypeInCell(view, row, kFirst, QStringLiteral("7"));
        QTest::keyClick(view, Qt::Key_Return);
    };
    const auto cutRow = [this](const char* grid, int row) {
        QTableView* view = Grid(grid);
        view->setFocus();
        view->setCurrentIndex(view->model()->index(row, kX));
        view->selectionModel()->select(QItemSelection(view->model()->index(row, kX), view->model()->index(row, kFirst)),
                                       QItemSelectionModel::ClearAndSelect);
        Windows().ActiveGrid = view;
        Form().EditCut_Click();
    };
    struct Row {
        const char* what;
        DataCaseChoice choice;
        std::function<void()> analyse;  // with the data pasted
        int sheet;                      // the tab of the sheet edited
        std::function<void()> edit;
        int page;                                        // shown straight from the sheet
        std::vector<const char*> gone;                   // boxes and labels that showed the analysis
        std::vector<const char*> kept;                   // the user's own, shown as before
        std::vector<std::pair<int, const char*>> lists;  // Graph page and its list, emptied
        std::function<void(const ModelState&)> saved;
    };
    const Row rows[] = {
        {"permeation, the window's flux and lag",
         {0, 0},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
             RegressOneLayer();
             click("cmd4E0");
         },
         0,
         [&] { typeCell("msgE(0)", 3); },
         4,
         {"txt4E0(1)", "txt4E0(2)", "lbl4E0(0)", "lbl4E0(1)"},
         {"txt4E0(0)"},
         {{1, "lst1E0"}},
         [](const ModelState& m) {
             EXPECT_EQ(m.RegWindowCount, 0);
             EXPECT_EQ(m.EstimationData.FluxIntact, 0);
             EXPECT_EQ(m.EstimationData.LagIntact, 0);
             EXPECT_EQ(m.EstimationData.Dsc, 0);
             EXPECT_EQ(m.EstimationData.Cs, 0);
             EXPECT_EQ(m.EstimationData.ThicknessSC, 0.002);
         }},
        {"permeation, flux and lag typed over the window's",
         {0, 0},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
             RegressOneLayer();
             type("txt4E0(1)", "5");
             type("txt4E0(2)", "2");
             click("cmd4E0");
         },
         0,
         [&] { Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), half(CrankAmount))); },
         4,
         {},
         {"txt4E0(0)", "txt4E0(1)", "txt4E0(2)", "lbl4E0(0)", "lbl4E0(1)"},
         {{1, "lst1E0"}},
         [](const ModelState& m) {
             EXPECT_EQ(m.RegWindowCount, 0);
             EXPECT_EQ(m.EstimationData.FluxIntact, 5);
             EXPECT_EQ(m.EstimationData.LagIntact, 2);
             EXPECT_NEAR(m.EstimationData.Dsc, 9.259259259e-11, 1e-4 * 9.259259259e-11);
             EXPECT_NEAR(m.EstimationData.Cs, 30000, 1e-4 * 30000);
         }},
        {"permeation of two layers, the stripped skin's data",
         {0, 1},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
             Paste("msgE(1)", 0, kX, Rows(Times(0.5, 12), [](double t) { return CrankAmount(4 * t); }));
             AnalyseTwoLayers();
         },
         2,
         [&] { cutRow("msgE(1)", 24); },
         4,
         {"txt4E1(4)", "txt4E1(5)", "lbl4E1(0)", "lbl4E1(1)", "lbl4E1(2)", "lbl4E1(3)"},
         {"txt4E1(0)", "txt4E1(1)", "txt4E1(2)", "txt4E1(3)"},
         {{3, "lst3E"}},
         [](const ModelState& m) {
             EXPECT_EQ(m.RegWindowCount2, 0);
             EXPECT_EQ(m.RegWindowCount, 1);
             EXPECT_EQ(m.DataCount2, 23);
             EXPECT_EQ(m.EstimationData.FluxStripped, 0);
             EXPECT_NEAR(m.EstimationData.FluxIntact, 3.6, 0.036);
             EXPECT_EQ(m.EstimationData.Kscvs, 0);
         }},
        {"matrix release",
         {1, -1},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(release.t, released));
             type("txt1E1(0)", "0.05");
             type("txt1E1(1)", "1000");
             ClickTab(1);
             click("cmd1E1");
         },
         0,
         [&] { cutRow("msgE(0)", int(release.t.size()) - 1); },
         5,
         {},
         {},
         {},
         [](const ModelState& m) {
             EXPECT_EQ(m.MatrixDiffusivity, 0);
             EXPECT_EQ(m.ResultMaxima.ReleaseFit, 0);
             EXPECT_EQ(m.MatrixLoading, 1000);
         }},
        {"compartment fit",
         {2, 1},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(pkTimes, bolus));
             Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
             type("txt1E3(0)", "1");
             Ctl<UpDown>("upd1E3")->setValue(2);
             ClickTab(1);
             click("cmd1E3");
         },
         0,
         [&] { Paste("msgE(0)", 0, kX, Rows(pkTimes, half(bolus))); },
         5,
         {},
         {},
         {},
         [](const ModelState& m) {
             EXPECT_EQ(m.PkModelParam, (std::array<double, 9>{}));
             EXPECT_EQ(m.FitCoef, (std::array<double, 9>{}));
             EXPECT_EQ(m.ResultMaxima.PkFit, 0);
             EXPECT_EQ(m.PkDose, 1000);
         }},
        {"skin profile fit",
         {3, -1},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(skin.depth(), profile));
             type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
             type("txt1E4(1)", "0.002");
             type("txt1E4(2)", "1000");
             ClickTab(1);
             click("cmd1E4");
         },
         0,
         [&] { typeCell("msgE(0)", 2); },
         5,
         {},
         {},
         {},
         [](const ModelState& m) {
             EXPECT_EQ(m.FitCoef[0], 0);
             EXPECT_EQ(m.FitCoef[1], 0);
             EXPECT_EQ(m.FitCoef[2], 0);
             EXPECT_EQ(m.ResultMaxima.DistributionFit, 0);
             EXPECT_EQ(m.FickVehicleConc, 1000);
         }},
        {"deconvolution",
         {2, 0},
         [&] {
             Paste("msgE(0)", 0, kX, Rows(Times(1, 16), transdermal));
             ClickTab(4);
             const char* inputs[8] = {"10", "0.5", "0", "0", "0", "0", "1", "2"};
             for (int i = 0; i < 8; ++i)
                 type(qPrintable(frmSPACE::ElementName(QStringLiteral("txt4E2"), i)), QString::fromLatin1(inputs[i]));
             click("cmd4E22");
         },
         0,
         [&] { Paste("msgE(0)", 0, kX, Rows(Times(1, 16), half(transdermal))); },
         4,
         {},
         {"txt4E2(0)", "txt4E2(7)"},
         {},
         [](const ModelState& m) {
             EXPECT_FALSE(HasDeconvolution(m));
             EXPECT_EQ(m.FitCoef[0], 10);
             EXPECT_EQ(m.FitCoef[7], 2);
         }},
    };
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        OpenAnalysed(r.choice, r.analyse);
        for (const char* name : r.gone)
            ASSERT_FALSE(shown(name).isEmpty()) << name;
        QStringList before;
        for (const char* name : r.kept)
            before.append(shown(name));
        const bool fitted = HasCurveFit(Model());
        const bool deconvolution = r.choice.typeOption == 2 && r.choice.subChoice == 0;
        ASSERT_EQ(fitted, r.page == 5);
        if (deconvolution) {
            ASSERT_TRUE(HasDeconvolution(Model()));
        }

        ClickTab(r.sheet);
        r.edit();
        ClickTab(r.page);
        ShootDataPage(shots, QStringLiteral("changed_data_") + QString::fromLatin1(r.what).replace(' ', '_'));
        for (const char* name : r.gone)
            EXPECT_EQ(shown(name), QString()) << name;
        QStringList after;
        for (const char* name : r.kept)
            after.append(shown(name));
        EXPECT_EQ(after, before);
        const TextTableModel* table = CalculatedDataTable();
        if (r.page == 5) {
            ASSERT_GT(table->rowCount(), 2);
            for (int row = 0; row < table->rowCount(); ++row) {
                EXPECT_FALSE(table->Text(row, 1).isEmpty()) << row;  // the new data
                EXPECT_EQ(table->Text(row, 2), QString()) << row;    // and no fit
            }
        } else if (deconvolution) {
            EXPECT_EQ(table->rowCount(), 1);  // the row of zeros kept for no deconvolution
        }
        EXPECT_FALSE(HasCurveFit(Model()));
        if (deconvolution) {
            EXPECT_FALSE(HasDeconvolution(Model()));
        }
        ExpectNotesOfTheCase();
        ModelState back;
        SaveAndReadBack(back);
        r.saved(back);
        for (const auto& [page, list] : r.lists) {
            ClickTab(page);
            EXPECT_EQ(Ctl<QListWidget>(list)->count(), 0) << list;
        }
        ClickTab(0);
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

// The in vitro parameters, a fit or a deconvolution belong to the inputs they were made from.
// Each analysed to its truth (the D and Cs of the Crank amounts through skin of one layer or
// of two; the slab of 0.05 cm loaded with 1000 mcg/cm2; 10 e^(-0.2 t) + 5 e^(-2 t) mcg/mL
// after a bolus of 1 mg, an infusion and an oral dose of one compartment; the membrane
// profile; the transdermal rise 1 - e^(-0.5 t) with the response 10 e^(-0.5 t) to 1 mg) and
// then given another input, as the user types it (the input function also imported from a
// fitted case), shows no result, report, curve or table of the input before, and neither the
// case nor its file holds one; they hold the input given.
TEST_F(DataPageTest, WhatWasAnalysedGoesWhenAnInputItWasMadeFromChanges)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const fittruth::Body body{1, 100, 0.2, 0, 0, 0, 0};  // V1 100 mL, k10 0.2 1/h
    const fittruth::Dosing infusion{10000, 2, 100};      // 10 mg over 2 h
    const std::vector<double> pkTimes = {0.1, 0.25, 0.5, 1, 1.5, 2, 3, 4, 6, 8, 12, 16, 24};
    const auto type = [this](const char* box, const QString& text) { Ctl<QLineEdit>(box)->setText(text); };
    const auto click = [this](const char* command) { Ctl<QAbstractButton>(command)->click(); };
    const auto fitRelease = [&] {
        Paste("msgE(0)", 0, kX,
              Rows(release.t, [&](double t) { return fittruth::releasedAmount(release.q0, release.tau(t)); }));
        ClickTab(1);
        type("txt1E1(0)", "0.05");
        type("txt1E1(1)", "1000");
        click("cmd1E1");
    };
    // The compartment fit of `count` compartments with the dose in mg, on the data `c`.
    const auto compartments = [&](const std::function<double(double)>& c, const char* dose, int count) {
        Paste("msgE(0)", 0, kX, Rows(pkTimes, c));
        ClickTab(1);
        Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
        Ctl<QComboBox>("cbo1E3(1)")->setCurrentIndex(0);  // [h]
        type("txt1E3(0)", QString::fromLatin1(dose));
        Ctl<UpDown>("upd1E3")->setValue(count);
        click("cmd1E3");
    };
    const auto fitBolus = [&] {
        compartments([](double t) { return 10 * std::exp(-0.2 * t) + 5 * std::exp(-2 * t); }, "1", 2);
    };
    const auto fitProfile = [&] {
        Paste("msgE(0)", 0, kX, Rows(skin.depth(), [&](double x) {
                  return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
              }));
        ClickTab(1);
        type("txt1E4(0)", QString::number(skin.seconds / 3600, 'g', 17));
        type("txt1E4(1)", "0.002");
        type("txt1E4(2)", "1000");
        click("cmd1E4");
    };
    const auto deconvolve = [&] {
        Paste("msgE(0)", 0, kX, Rows(Times(1, 16), [](double t) { return 1 - std::exp(-0.5 * t); }));
        ClickTab(4);
        const char* inputs[8] = {"10", "0.5", "0", "0", "0", "0", "1", "2"};
        for (int i = 0; i < 8; ++i)
            type(qPrintable(frmSPACE::ElementName(QStringLiteral("txt4E2"), i)), QString::fromLatin1(inputs[i]));
        click("cmd4E22");
    };
    // A fitted pharmacokinetic case whose intravenous response 20 e^(-0.3 t) is imported.
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const auto import = [&] {
        ModelState fitted = Model();
        fitted.PkRoute = 1;
        fitted.PkCompartments = 1;
        fitted.FitCoef = {20, 0.3, 0, 0, 0, 0, 0, 0, 0};
        fitted.PkDose = 1000;
        fitted.ResultMaxima.PkFit = 20;
        fitted.FitErrorFlag = 0;
        ImportResponse(fitted, files.path());
        ASSERT_EQ(Ctl<QLineEdit>("txt4E2(1)")->text(), QStringLiteral("0.3"));
    };
    const std::vector<const char*> fickResults = {"lbl1E4(0)", "lbl1E4(1)", "lbl1E4(2)"};  // D, K and M
    const std::vector<const char*> oneLayerResults = {"lbl4E0(0)", "lbl4E0(1)"};           // D and Cs
    const std::vector<const char*> twoLayerResults = {"lbl4E1(0)", "lbl4E1(1)", "lbl4E1(2)", "lbl4E1(3)"};
    const auto oneLayer = [&] {
        Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
        RegressOneLayer();
        click("cmd4E0");
    };
    const auto twoLayers = [&] {
        Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
        Paste("msgE(1)", 0, kX, Rows(Times(0.5, 12), [](double t) { return CrankAmount(4 * t); }));
        AnalyseTwoLayers();
    };
    struct Row {
        const char* what;
        DataCaseChoice choice;
        std::function<void()> analyse;  // on the page of its inputs
        const char* box;                // typed over with `text`, or nullptr for `change`
        const char* text;
        std::function<void()> change;
        std::vector<const char*> labels;  // the result shown
        std::function<double(const ModelState&)> input;
        double given;
    };
    const Row rows[] = {
        {"in vitro, thickness",
         {0, 0},
         oneLayer,
         "txt4E0(0)",
         "0.003",
         {},
         oneLayerResults,
         [](const ModelState& m) { return m.EstimationData.ThicknessSC; },
         0.003},
        {"in vitro, the window's flux",
         {0, 0},
         oneLayer,
         "txt4E0(1)",
         "5",
         {},
         oneLayerResults,
         [](const ModelState& m) { return m.EstimationData.FluxIntact; },
         5},
        {"in vitro of two layers, whole skin",
         {0, 1},
         twoLayers,
         "txt4E1(1)",
         "0.03",
         {},
         twoLayerResults,
         [](const ModelState& m) { return m.EstimationData.ThicknessWhole; },
         0.03},
        {"in vitro of two layers, the window's lag across stripped skin",
         {0, 1},
         twoLayers,
         "txt4E1(5)",
         "0.3",
         {},
         twoLayerResults,
         [](const ModelState& m) { return m.EstimationData.LagStripped; },
         0.3},
        {"release, L",
         {1, -1},
         fitRelease,
         "txt1E1(0)",
         "0.04",
         {},
         {"lbl1E1"},
         [](const ModelState& m) { return m.MatrixThickness; },
         0.04},
        {"release, Q(inf.)",
         {1, -1},
         fitRelease,
         "txt1E1(1)",
         "1100",
         {},
         {"lbl1E1"},
         [](const ModelState& m) { return m.MatrixLoading; },
         1100},
        {"bolus, dose", {2, 1}, fitBolus, "txt1E3(0)", "2", {}, {}, [](const ModelState& m) { return m.PkDose; }, 2000},
        {"bolus, compartment count",
         {2, 1},
         fitBolus,
         nullptr,
         nullptr,
         [this] { Ctl<UpDown>("upd1E3")->setValue(3); },
         {},
         [](const ModelState& m) { return double(m.PkCompartments); },
         3},
        {"infusion, infusion time",
         {2, 2},
         [&] { compartments([&](double t) { return fittruth::concentration(2, body, 0, t, infusion); }, "10", 1); },
         "txt1E3(1)",
         "3",
         {},
         {},
         [](const ModelState& m) { return m.PkInfusionTime; },
         3},
        {"oral, bioavailability",
         {2, 3},
         [&] {
             type("txt1E3(2)", "80");
             compartments([](double t) { return 10 * (std::exp(-0.2 * t) - std::exp(-t)); }, "2", 1);
         },
         "txt1E3(2)",
         "60",
         {},
         {},
         [](const ModelState& m) { return m.PkBioavailability; },
         60},
        {"skin profile, application time",
         {3, -1},
         fitProfile,
         "txt1E4(0)",
         "0.1",
         {},
         fickResults,
         [](const ModelState& m) { return m.FickApplicationTime; },
         0.1},
        {"skin profile, thickness",
         {3, -1},
         fitProfile,
         "txt1E4(1)",
         "0.003",
         {},
         fickResults,
         [](const ModelState& m) { return m.EstimationData.ThicknessSC; },
         0.003},
        {"skin profile, Cveh",
         {3, -1},
         fitProfile,
         "txt1E4(2)",
         "2000",
         {},
         fickResults,
         [](const ModelState& m) { return m.FickVehicleConc; },
         2000},
        {"deconvolution, A",
         {2, 0},
         deconvolve,
         "txt4E2(0)",
         "5",
         {},
         {},
         [](const ModelState& m) { return m.FitCoef[0]; },
         5},
        {"deconvolution, intravenous dose",
         {2, 0},
         deconvolve,
         "txt4E2(6)",
         "2",
         {},
         {},
         [](const ModelState& m) { return m.FitCoef[6]; },
         2},
        {"deconvolution, transdermal dose",
         {2, 0},
         deconvolve,
         "txt4E2(7)",
         "4",
         {},
         {},
         [](const ModelState& m) { return m.FitCoef[7]; },
         4},
        {"deconvolution, imported response",
         {2, 0},
         deconvolve,
         nullptr,
         nullptr,
         import,
         {},
         [](const ModelState& m) { return m.FitCoef[1]; },
         0.3},
    };
    // What a case holds of its analysis.
    const auto analysed = [](const ModelState& m) {
        if (m.DataType == 1) {
            const EstimationDataRecord& e = m.EstimationData;
            return e.Dsc != 0 || e.Dvs != 0 || e.Kscvs != 0 || e.Cs != 0;
        }
        if (m.DataType == 3 && m.PkRoute == 0)
            return HasDeconvolution(m);
        const auto nonZero = [](double v) { return v != 0; };
        const bool compartmentFit = m.DataType == 3
                                    && (std::any_of(m.FitCoef.begin(), m.FitCoef.end(), nonZero)
                                        || std::any_of(m.PkModelParam.begin(), m.PkModelParam.end(), nonZero));
        const bool skinFit = m.DataType == 4 && std::any_of(m.FitCoef.begin(), m.FitCoef.begin() + 3, nonZero);
        return HasCurveFit(m) || m.MatrixDiffusivity != 0 || compartmentFit || skinFit;
    };
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        OpenAnalysed(r.choice, r.analyse);
        ASSERT_TRUE(analysed(Model()));
        const bool deconvolved = r.choice.typeOption == 2 && r.choice.subChoice == 0;
        const bool fitted = !deconvolved && r.choice.typeOption != 0;
        if (fitted) {
            ASSERT_GT(PreviewCurve(), 50);
        }
        // The result on the page, as the case holds it.
        const auto shown = [&] {
            bool all = analysed(Model());
            for (const char* label : r.labels)
                all = all && !Ctl<QLabel>(label)->text().isEmpty();
            return all;
        };
        ASSERT_TRUE(shown());

        if (r.box != nullptr) {
            // The number the box holds, typed over it again: no key on the way drops what was
            // made from it ("1" of "1000"), and neither does leaving the box.
            const QString box = QString::fromLatin1(r.box);
            Retype(box, Ctl<QLineEdit>(box)->text(), [&] { EXPECT_TRUE(shown()); });
            EXPECT_TRUE(shown());
            Retype(box, QString::fromLatin1(r.text));
        } else {
            r.change();
        }
        ShootDataPage(shots,
                      QStringLiteral("retyped_") + QString::fromLatin1(r.what).replace(QStringLiteral(", "), "_"));
        EXPECT_FALSE(analysed(Model()));
        EXPECT_EQ(r.input(Model()), r.given);
        for (const char* label : r.labels)
            EXPECT_EQ(Ctl<QLabel>(label)->text(), QString()) << label;
        EXPECT_EQ(Ctl<QPlainTextEdit>("txt1E32")->toPlainText(), QString());
        if (deconvolved) {
            EXPECT_EQ(CalculatedDataTable()->rowCount(), 1);  // the row of zeros kept for none
        } else if (fitted) {
            EXPECT_EQ(PreviewCurve(), 0);
            ClickTab(5);
            const TextTableModel* table = CalculatedDataTable();
            ASSERT_GT(table->rowCount(), 2);
            for (int row = 0; row < table->rowCount(); ++row)
                EXPECT_EQ(table->Text(row, 2), QString()) << row;
        }
        ExpectNotesOfTheCase();
        ModelState back;
        SaveAndReadBack(back);
        EXPECT_FALSE(analysed(back));
        EXPECT_EQ(r.input(back), r.given);
        ClickTab(0);
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

TEST_F(DataPageTest, SavingGathersTheInputsInTheirUnits)
{
    OpenDataCase({2, 2});                             // i.v. infusion
    Ctl<QComboBox>("cbo1E3(1)")->setCurrentIndex(1);  // [min]
    Ctl<QLineEdit>("txt1E3(1)")->setText(QStringLiteral("30"));
    Ctl<QComboBox>("cbo1E3(0)")->setCurrentIndex(0);  // [mg]
    Ctl<QLineEdit>("txt1E3(0)")->setText(QStringLiteral("2"));
    Paste("msgE(0)", 0, kX, QStringLiteral("0.5\t4\n1\t3\n"));
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    EXPECT_DOUBLE_EQ(Model().PkInfusionTime, 0.5);  // held in hours
    EXPECT_DOUBLE_EQ(Model().PkDose, 2000);         // held in mcg
    EXPECT_EQ(Model().LastTimeIndex, 1);
    EXPECT_EQ(Model().BloodConcA, std::vector<double>({4, 3}));
    SetupPharmacokineticDataPages();
    EXPECT_EQ(Ctl<QLineEdit>("txt1E3(1)")->text(), QStringLiteral("30"));

    // A row with values but no time keeps the case from being saved, and says where.
    Paste("msgE(0)", 3, kFirst, QStringLiteral("9"));
    EXPECT_FALSE(Form().SaveCurrentCase(message));
    EXPECT_EQ(message,
              QStringLiteral("Point 4, \"Time [h]\": the row holds values but no x. Complete the row or clear it."));
    EXPECT_EQ(Model().LastTimeIndex, 1);
}

TEST_F(DataPageTest, StoredAnalysisResultsSurviveASaveOfTheReopenedCase)
{
    OpenDataCase({0, 0});
    EstimationDataRecord& e = Model().EstimationData;
    e.FluxIntact = 3.6;
    e.LagIntact = 1;
    e.Dsc = 1.8518518518e-10;
    e.Cs = 10800.000001;
    SetupSkinPermeationDataPages();  // as when the case is shown again
    EXPECT_EQ(Ctl<QLabel>("lbl4E0(0)")->text(), QStringLiteral("1.85185E-10"));
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    EXPECT_EQ(Model().EstimationData.Dsc, 1.8518518518e-10);  // every digit kept
    EXPECT_EQ(Model().EstimationData.Cs, 10800.000001);
    EXPECT_EQ(Model().EstimationData.FluxIntact, 3.6);
}

TEST_F(DataPageTest, SavingACaseTheDataPagesDoNotShowWritesItsOwnValues)
{
    // The pages show case 1, in vitro permeation data; the model state holds case 2,
    // pharmacokinetic data after an i.v. bolus that the pages were never set up for.
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
    ModelState& m = Model();
    m.CaseCount = 2;
    m.CaseSerial = 2;
    m.CaseNames = {QString(), CaseName(1), CaseName(2)};
    m.CaseStep = {0, 2, 2};
    m.CurrentCase = 2;
    m.DataType = 3;
    m.DataCategory = 2;
    m.PkRoute = 1;
    m.PkCompartments = 2;
    m.PkDose = 500;
    m.LastTimeIndex = 2;
    m.TimePoints = {1, 2, 4};
    m.BloodConcA = {8, 5, 2};
    m.RepCount = 2;
    m.RepColumns = 1;
    m.RepTime = m.TimePoints;
    m.RepValue.Resize(3, 2);
    for (std::size_t i = 0; i < 3; ++i)
        m.RepValue(i, 0) = m.BloodConcA[i];
    m.DataError.assign(3, 0);

    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    ModelState back;
    qint16 dataType = -1;
    const FileResult read = ReadModelFile(back, MakeTabFilePaths(m, CaseName(2)).ModelPath, dataType, false);
    ASSERT_TRUE(read.ok) << read.message.toStdString();
    EXPECT_EQ(dataType, 3);
    EXPECT_EQ(back.PkCompartments, 2);
    EXPECT_EQ(back.PkDose, 500);
    EXPECT_EQ(back.BloodConcA, std::vector<double>({8, 5, 2}));
}

// Add Data after an analysis: the new case starts with its own data only, never with the
// regression windows, the picked flux and lag, the calculated parameters or the fitted values
// of the case before, whatever data it is given.
TEST_F(DataPageTest, ANewCaseCarriesNoAnalysisOfTheCaseBefore)
{
    const fittruth::ReleaseCase release;
    const fittruth::SkinCase skin;
    const auto released = [&](double t) { return fittruth::releasedAmount(release.q0, release.tau(t)); };
    const auto profile = [&](double x) {
        return fittruth::membraneConcentration(skin.k * skin.vehicle, skin.length, skin.d, skin.seconds, x);
    };
    const auto type = [this](const char* box, const char* text) { Ctl<QLineEdit>(box)->setText(text); };
    const auto click = [this](const char* command) { Ctl<QAbstractButton>(command)->click(); };
    struct Row {
        const char* what;
        DataCaseChoice choice;
        QString set1;                    // replicate rows of data set 1
        QString newSet1;                 // the new case's own data of set 1
        std::function<void()> analyse;   // runs on the case's data pages
        std::vector<int> tabs;           // the pages that show the analysis
        std::vector<const char*> texts;  // boxes and labels that show its results
        std::vector<const char*> lists;  // lists of regression windows
    };
    const Row rows[] = {
        {"in vitro permeation, 1 layer",
         {0, 0},
         Rows(Times(0.5, 12), CrankAmount),
         Rows(Times(0.5, 12), [](double t) { return 0.5 * CrankAmount(t); }),
         [&] {
             RegressOneLayer();
             click("cmd4E0");
         },
         {1, 4},
         {"txt4E0(1)", "txt4E0(2)", "lbl4E0(0)", "lbl4E0(1)"},
         {"lst1E0"}},
        {"in vitro permeation, 2 layers",
         {0, 1},
         Rows(Times(0.5, 12), CrankAmount),
         Rows(Times(0.5, 12), [](double t) { return 0.5 * CrankAmount(t); }),
         [&] { AnalyseTwoLayers(); },
         {1, 3, 4},
         {"txt4E1(2)", "txt4E1(3)", "txt4E1(4)", "txt4E1(5)", "lbl4E1(0)", "lbl4E1(1)", "lbl4E1(2)", "lbl4E1(3)"},
         {"lst1E0", "lst3E"}},
        {"matrix release",
         {1, -1},
         Rows(release.t, released),
         Rows(release.t, [&](double t) { return 0.5 * released(t); }),
         [&] {
             type("txt1E1(0)", "0.05");
             type("txt1E1(1)", "1000");
             ClickTab(1);
             click("cmd1E1");
         },
         {1},
         {"lbl1E1"},
         {}},
        {"drug distribution in skin",
         {3, -1},
         Rows(skin.depth(), profile),
         Rows(skin.depth(), [&](double x) { return 0.5 * profile(x); }),
         [&] {
             type("txt1E4(0)", "0.0555555555555556");
             type("txt1E4(1)", "0.002");
             type("txt1E4(2)", "1000");
             ClickTab(1);
             click("cmd1E4");
         },
         {1},
         {"lbl1E4(0)", "lbl1E4(1)", "lbl1E4(2)"},
         {}},
    };
    const auto shown = [this](const char* name) {
        if (const auto* box = qobject_cast<QLineEdit*>(Ctl(name)))
            return box->text();
        return Ctl<QLabel>(name)->text();
    };
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        Paste("msgE(0)", 0, kX, r.set1);
        // Stripped skin lets the drug through four times as fast, after a quarter of the lag.
        if (r.lists.size() == 2)
            Paste("msgE(1)", 0, kX, Rows(Times(0.5, 12), [](double t) { return CrankAmount(4 * t); }));
        r.analyse();
        for (const char* text : r.texts)
            ASSERT_FALSE(shown(text).isEmpty()) << text;
        for (const char* list : r.lists)
            ASSERT_EQ(Ctl<QListWidget>(list)->count(), 1) << list;

        Form().cmdAdd_Click();
        Form().cmdNext_Click();
        QApplication::processEvents();
        Paste("msgE(0)", 0, kX, r.newSet1);
        if (r.lists.size() == 2)
            Paste("msgE(1)", 0, kX, Rows(Times(0.5, 12), CrankAmount));
        for (int tab : r.tabs)
            ClickTab(tab);
        for (const char* text : r.texts)
            EXPECT_EQ(shown(text), QString()) << text;
        for (const char* list : r.lists) {
            EXPECT_EQ(Ctl<QListWidget>(list)->count(), 0) << list;
            EXPECT_EQ(Ctl<QListWidget>(list)->currentRow(), -1) << list;
        }
        const ModelState& m = Model();
        EXPECT_EQ(m.RegWindowCount, 0);
        EXPECT_EQ(m.RegWindowCount2, 0);
        EXPECT_EQ(m.EstimationData.FluxIntact, 0);
        EXPECT_EQ(m.EstimationData.Dsc, 0);
        EXPECT_EQ(m.MatrixDiffusivity, 0);
        EXPECT_EQ(m.FitSS, 0);
        ClickTab(0);
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

TEST_F(DataPageTest, ASkinThicknessRaisedToTheLargestDepthShowsInItsBox)
{
    OpenDataCase({3, -1});
    Ctl<QLineEdit>("txt1E4(1)")->setText(QStringLiteral("0.01"));
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t100\n0.02\t50\n0.05\t10\n"));
    QString message;
    ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
    EXPECT_DOUBLE_EQ(Model().EstimationData.ThicknessSC, 0.05);
    EXPECT_EQ(Ctl<QLineEdit>("txt1E4(1)")->text(), QStringLiteral("5.00000E-02"));
}

TEST_F(DataPageTest, AResizeRedrawsWithoutReadingTheGridsOrWritingFiles)
{
    OpenDataCase({2, 0});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t0\n1\t10\n2\t5\n3\t4\n"));
    ClickTab(1);
    const QString auc = Model().TempFolder + QStringLiteral("/pkauc.txt");
    const QByteArray working = Bytes(Model().TempModelFile);
    const QDateTime aucTime = QFileInfo(auc).lastModified();
    ASSERT_FALSE(working.isEmpty());
    Paste("msgE(0)", 4, kX, QStringLiteral("5\t1\n"));  // not read until a Graph tab is chosen
    auto* preview = Ctl<PictureBox>("picG(4)");
    preview->SetPicture(QImage());
    Form().resize(Form().width() + 40, Form().height() + 30);
    LayoutMainWindow();
    EXPECT_EQ(preview->Picture().deviceIndependentSize().toSize(), preview->contentsRect().size());
    EXPECT_EQ(Model().LastTimeIndex, 3);
    EXPECT_EQ(Bytes(Model().TempModelFile), working);
    EXPECT_EQ(QFileInfo(auc).lastModified(), aucTime);
}

TEST_F(DataPageTest, CalculatedDataOfPermeationShowTheSurfaceConcentrationCourse)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, Rows(Times(1, 8), [](double t) { return 10 * t; }));
    ClickTab(1);
    ClickTab(5);
    const TextTableModel* table = CalculatedDataTable();
    EXPECT_EQ(table->Headers(), QStringList({"Time Range [h]", "Cs Change [-]"}));
    ASSERT_EQ(table->rowCount(), 48);
    EXPECT_EQ(table->Text(0, 0), QStringLiteral("0.00 - 0.17"));
}

// The Calculated Data page shows the course of the data on the sheet: observations edited on
// the Data Sheet to run to 12 h instead of 8 h give a course to 12 h when the page is chosen
// straight from the sheet, the same course the Graph page's reading gives.
TEST_F(DataPageTest, CalculatedDataOfPermeationFollowTheEditedSheet)
{
    OpenDataCase({0, 0});
    Paste("msgE(0)", 0, kX, Rows(Times(1, 8), [](double t) { return 10 * t; }));
    ClickTab(1);
    ClickTab(5);
    ASSERT_EQ(CalculatedDataTable()->rowCount(), 48);

    ClickTab(0);
    Paste("msgE(0)", 0, kX, Rows(Times(1, 12), [](double t) { return 10 * t * t; }));
    ClickTab(5);
    const TextTableModel* table = CalculatedDataTable();
    ASSERT_EQ(table->rowCount(), 72);
    EXPECT_EQ(table->Text(71, 0), QStringLiteral("11.83 - 12.00"));
    EXPECT_EQ(Model().LastTimeIndex, 12);
    QStringList direct;
    for (int row = 0; row < table->rowCount(); ++row)
        direct << table->Text(row, 1);
    ClickTab(1);
    ClickTab(5);
    QStringList throughGraph;
    for (int row = 0; row < CalculatedDataTable()->rowCount(); ++row)
        throughGraph << CalculatedDataTable()->Text(row, 1);
    EXPECT_EQ(direct, throughGraph);
}

TEST_F(DataPageTest, LeavingThePharmacodynamicDataSheetReadsIt)
{
    OpenDataCase({4, -1});
    Paste("msgE(0)", 0, kX, QStringLiteral("0\t5\t7\t9\n2\t10\n"));
    ClickTab(1);
    EXPECT_EQ(Model().LastTimeIndex, 1);
    EXPECT_EQ(Model().EffectValues, std::vector<double>({7, 10}));
    EXPECT_DOUBLE_EQ(Model().DataError[0], 2.0);
    EXPECT_DOUBLE_EQ(Model().ResultMaxima.Effect, 10.0);
}

// Replicates a x_i of small integers x_i, with a = 1e300 and 1e-300, which the sheet takes:
// their means and S.D. are a times the hand-worked ones (where the squared deviations would
// overflow or underflow), the Graph page draws every point on finite axes, and the case is
// saved and opened again with the same values, without a word. The pages are rendered for
// looking at (to PERMSIM_SHOT_DIR when it is set).
TEST_F(DataPageTest, ReplicatesOfTheLargestAndSmallestSizesKeepTheirStatisticsGraphAndFile)
{
    struct Point {
        double x;
        std::vector<double> values;
        double mean, sd;
    };
    const Point points[] = {
        {1, {2, 4, 4, 4, 5, 5, 7, 9}, 5, std::sqrt(32.0 / 7)},
        {2, {1, 2, 3}, 2, 1},
        {4, {0, 0, 6}, 2, std::sqrt(12.0)},
    };
    struct Row {
        const char* name;
        double a;
        DataCaseChoice choice;
    };
    const Row rows[] = {
        {"release_1e300", 1e300, {1, -1}},
        {"release_1e-300", 1e-300, {1, -1}},
        {"bolus_1e300", 1e300, {2, 1}},
        {"bolus_1e-300", 1e-300, {2, 1}},
    };
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    QTemporaryDir temporary;
    const QString shots = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    BoxAnswerer answers;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        QString text;
        for (const Point& p : points) {
            text += QString::number(p.x);
            for (double v : p.values)
                text += u'\t' + QString::number(r.a * v, 'g', 17);
            text += u'\n';
        }
        Paste("msgE(0)", 0, kX, text);
        const auto expectStatistics = [&] {
            const ObservedTableModel* means = Observed("msgE2(0)");
            for (int i = 0; i < 3; ++i) {
                SCOPED_TRACE(i);
                const Point& p = points[i];
                EXPECT_NEAR(means->Value(i, kFirst).value_or(0) / r.a, p.mean, 1e-14 * p.mean);
                EXPECT_NEAR(means->Value(i, kFirst + 1).value_or(0) / r.a, p.sd, 1e-14 * p.sd);
            }
        };
        expectStatistics();
        const auto expectGraph = [&] {
            ClickTab(1);
            const PreviewPlotRecord& plot = GraphRun().PreviewPlot;
            // The Y axis reaches the largest mean plus its S.D.: the first point's.
            EXPECT_NEAR(plot.Height / plot.YScale / r.a, 5 + std::sqrt(32.0 / 7), 1e-12);
            EXPECT_NEAR(plot.Width / plot.XScale, 4, 1e-12);
            // Three points of some 20 red pixels each.
            EXPECT_GT(PixelsOf(Ctl<PictureBox>("picG(4)")->Picture(), PreviewHue::Red), 45);
        };
        expectGraph();
        ShootDataPage(shots, QStringLiteral("extreme_%1").arg(QString::fromLatin1(r.name)));
        ClickTab(0);

        Form().SaveAsCommand();
        frmFSAVE* save = FileSaveForm();
        ASSERT_TRUE(save->findChild<FolderList*>(QStringLiteral("Dir1"))->SetPath(files.path()));
        save->findChild<QLineEdit*>(QStringLiteral("txtFile"))->setText(QString::fromLatin1(r.name));
        save->cmdSave_Click();
        const QString saved = QString::fromLatin1(r.name) + QStringLiteral(".pmdt");
        ASSERT_TRUE(QFile::exists(files.filePath(saved)));

        OpenFileAsNewCase(files.path(), saved);
        expectStatistics();
        expectGraph();
        ClickTab(0);
    }
    EXPECT_EQ(answers.Texts(), QStringList());
}

// Every data type's pages with data, rendered for looking at: to PERMSIM_SHOT_DIR when it
// is set, else to a temporary folder.
TEST_F(DataPageTest, PagesOfEveryDataTypeWithData)
{
    QTemporaryDir temporary;
    const QString folder = layoutcheck::ShotFolder(temporary);
    Form().resize(1100, 760);
    QApplication::processEvents();
    const auto shoot = [&](const QString& name) { ShootDataPage(folder, name); };
    const QString permeation = Rows(Times(0.5, 12), CrankAmount);
    struct Case {
        const char* name;
        DataCaseChoice choice;
        QString replicates;
        std::vector<int> tabs;
    };
    const std::vector<Case> cases = {
        {"data1_permeation_1layer", {0, 0}, permeation, {0, 1, 4, 5}},
        {"data1_permeation_2layer", {0, 1}, permeation, {0, 2, 3, 4}},
        {"data2_release",
         {1, -1},
         QStringLiteral("0.5\t12\t13\t11.5\n1\t18\t19\t17\n2\t26\t27\t25\n4\t37\t36\t38\n"),
         {0}},
        {"data3_pk_transdermal",
         {2, 0},
         Rows(Times(1, 24), [](double t) { return (1 - std::exp(-0.5 * t)) * (1 + 0.02 * std::sin(t)); }),
         {0, 1, 4, 5}},
        {"data3_pk_bolus",
         {2, 1},
         QStringLiteral("0.25\t8.1\t7.9\t8.3\n1\t6\t6.2\n2\t4.1\n4\t2\t2.1\t1.9\n8\t0.52\n"),
         {0, 1}},
        {"data4_distribution",
         {3, -1},
         QStringLiteral("0\t950\t1010\n0.002\t700\t690\n0.005\t420\t450\n0.01\t120\t110\n"),
         {0}},
        {"data5_pharmacodynamics",
         {4, -1},
         QStringLiteral("0\t0\t0\t0\n1\t12\t15\t13\n2\t25\t22\t28\n4\t40\t44\t41\n"),
         {0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form().cmdAdd_Click();
        OpenDataCase(c.choice);
        Paste("msgE(0)", 0, kX, c.replicates);
        if (c.choice.typeOption == 0 && c.choice.subChoice == 1)
            Paste("msgE(1)", 0, kX, Rows(Times(0.5, 12), [](double t) { return 4 * CrankAmount(t * 2) / 2; }));
        if (c.choice.typeOption == 0) {
            Ctl<QLineEdit>(c.choice.subChoice == 0 ? "txt4E0(0)" : "txt4E1(0)")->setText(QStringLiteral("0.002"));
            if (c.choice.subChoice == 1)
                Ctl<QLineEdit>("txt4E1(1)")->setText(QStringLiteral("0.02"));
        }
        for (int tab : c.tabs) {
            if (tab != 0)
                ClickTab(tab);
            if (c.choice.typeOption == 0 && (tab == 1 || tab == 3)) {
                Ctl<QRadioButton>(tab == 1 ? "opt1E0(1)" : "opt3E(1)")->click();
                Ctl<QPushButton>(tab == 1 ? "cmd1E0" : "cmd3E")->click();
            }
            if (c.choice.typeOption == 2 && tab == 4) {
                const char* inputs[8] = {"10", "0.5", "0", "0", "0", "0", "1", "10"};
                for (int i = 0; i < 8; ++i)
                    Ctl<QLineEdit>(frmSPACE::ElementName(QStringLiteral("txt4E2"), i))
                        ->setText(QString::fromLatin1(inputs[i]));
                Ctl<QPushButton>("cmd4E22")->click();
            }
            shoot(QStringLiteral("%1_tab%2").arg(QString::fromLatin1(c.name)).arg(tab));
        }
        ClickTab(0);
    }
}

// A case added after a transdermal case whose deconvolution filled the calculated data starts
// with no data: as a two-layer permeation case its stripped skin's sheet holds no point, and
// neither does its file.
TEST_F(DataPageTest, ANewCaseTakesNoDataOfTheCaseBefore)
{
    DeconvolvedTransdermalCase();
    ASSERT_TRUE(HasDeconvolution(Model()));

    Form().cmdAdd_Click();
    OpenDataCase({0, 1});
    EXPECT_EQ(Model().DataCount2, 0);
    for (const char* grid : {"msgE(1)", "msgE2(1)"})
        for (int row = 0; row < 3; ++row)
            EXPECT_FALSE(Observed(grid)->RowHasValues(row)) << grid << " row " << row;
    ModelState back;
    SaveAndReadBack(back);
    EXPECT_EQ(back.DataCount2, 0);
}

// A mean row with a time but no mean keeps the user on the data sheet by every road off it,
// the row as typed, and the message names the cell and says how to go on.
TEST_F(DataPageTest, AnIncompleteRowSaysHowToGoOnByEveryRoadOffTheSheet)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString shots = layoutcheck::ShotFolder(files);
    OpenDataCase({0, 0});
    Paste("msgE2(0)", 0, kX, QStringLiteral("0\t0\n1\t2\n2\t4\n3\n"));
    struct Road {
        const char* name;
        std::function<void()> take;
    };
    const Road roads[] = {
        {"< Back clicked", [&] { Ctl<QPushButton>("cmdBack")->click(); }},
        {"< Back by its access key", [&] { QTest::keyClick(&Form(), Qt::Key_B, Qt::AltModifier); }},
        {"the Graph tab", [&] { ClickTab(1); }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.name);
        Form().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form()));
        BoxAnswerer answers;
        r.take();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.Texts().isEmpty(); }, 60000)) << "the refusal";
        EXPECT_EQ(answers.Texts(), QStringList{"Point 4, \"Mean [mcg/cm2]\": the row has an x but no mean. Complete "
                                               "the row or clear it."});
        EXPECT_EQ(answers.Titles(), QStringList{"PERM-SIM"});
        EXPECT_TRUE(Ctl("sstD(1)")->isVisible());
        EXPECT_EQ(Ctl<TabControl>("sstD(1)")->currentIndex(), 0);
        EXPECT_EQ(Observed("msgE2(0)")->Value(3, kX), 3.0);
        EXPECT_TRUE(answers.Pictures().value(0).save(QDir(shots).filePath(QStringLiteral("incomplete_row.png"))));
    }
}

// Each command that reads the boxes beside the data refuses a box that holds no number, naming
// it, on its page, though the box was never left: the case keeps the value it held, the box
// the text, and the command does not run.
TEST_F(DataPageTest, ACommandRefusesABoxThatHoldsNoNumberByName)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString shots = layoutcheck::ShotFolder(files);
    struct Row {
        const char* what;
        DataCaseChoice choice;
        int commandTab;
        const char* command;
        int boxTab;
        const char* box;
        std::function<double()> stored;
    };
    const Row rows[] = {
        {"matrix release fit", {1, -1}, 1, "cmd1E1", 1, "txt1E1(0)", [] { return Model().MatrixThickness; }},
        {"compartment fit, oral", {2, 3}, 1, "cmd1E3", 1, "txt1E3(2)", [] { return Model().PkBioavailability; }},
        {"skin profile fit", {3, -1}, 1, "cmd1E4", 1, "txt1E4(2)", [] { return Model().FickVehicleConc; }},
        {"deconvolution", {2, 0}, 4, "cmd4E22", 4, "txt4E2(7)", [] { return Model().FitCoef[7]; }},
        {"regression, one layer",
         {0, 0},
         1,
         "cmd1E0",
         4,
         "txt4E0(0)",
         [] { return Model().EstimationData.ThicknessSC; }},
        {"regression of the stripped skin",
         {0, 1},
         3,
         "cmd3E",
         4,
         "txt4E1(1)",
         [] { return Model().EstimationData.ThicknessWhole; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Form().cmdAdd_Click();
        OpenDataCase(r.choice);
        ClickTab(r.boxTab);
        auto* box = Ctl<QLineEdit>(QString::fromLatin1(r.box));
        box->setText(QStringLiteral("2"));
        ClickTab(r.commandTab);
        QString message;
        ASSERT_TRUE(Form().SaveCurrentCase(message)) << message.toStdString();
        ASSERT_EQ(r.stored(), 2.0);
        const QByteArray working = Bytes(Model().TempModelFile);
        box->setText(QStringLiteral("1e"));
        BoxAnswerer answers;
        Ctl<QPushButton>(QString::fromLatin1(r.command))->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !answers.Texts().isEmpty(); }, 60000)) << "the refusal";
        ASSERT_EQ(answers.Texts().size(), 1);
        const QString told = answers.Texts()[0];
        EXPECT_TRUE(told.endsWith(QStringLiteral(": \"1e\" is not a number this box can hold. Enter the valid value "
                                                 "(> 0).")))
            << told.toStdString();
        EXPECT_FALSE(told.startsWith(u'"')) << told.toStdString();  // the box is named
        EXPECT_EQ(Ctl<TabControl>("sstD(1)")->currentIndex(), r.boxTab);
        EXPECT_EQ(Form().focusWidget(), box);
        EXPECT_EQ(box->text(), QStringLiteral("1e"));
        EXPECT_EQ(r.stored(), 2.0);
        EXPECT_EQ(Bytes(Model().TempModelFile), working);
        EXPECT_TRUE(answers.Pictures().value(0).save(
            QDir(shots).filePath(QStringLiteral("command_refuses_box_%1.png").arg(&r - rows))));
        box->setText(QStringLiteral("2"));
    }
}

}  // namespace
