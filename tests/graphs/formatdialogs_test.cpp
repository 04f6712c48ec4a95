// The title, legend and axis settings dialogs offscreen: each edits copies of the records of
// the graph kind it opened for, OK writes only that kind and asks its graph window to redraw,
// Cancel writes nothing; the font dialog carries the whole font of a record.
#include "DialogFixture.h"
#include "EventWait.h"

#include "../app/CaseFixture.h"

#include "ControlUtils.h"
#include "FrameWidgets.h"
#include "ItemFontDialog.h"
#include "frmGSAXS.h"
#include "frmGSLEG.h"
#include "frmGSTTL.h"
#include "graphsettings.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

using FormatDialogTest = GraphDialogTest;

// The records of the graph kinds other than `kind` as they are in `s`.
std::vector<GraphItem> OtherKinds(const ModelState& s, int kind)
{
    // Gathers each of the seven record families for every kind except `kind`, always in the same
    // order. Two states can then be compared as flat vectors, to show that a dialog touched no
    // other kind.
    std::vector<GraphItem> items;
    for (const GraphItems* records :
         {&s.GraphTitle, &s.GraphXLabel, &s.GraphYLabel, &s.GraphXAxis, &s.GraphYAxis, &s.GraphLegend, &s.GraphNote}) {
        for (int k = 0; k < kGraphKindCount; ++k)
            if (k != kind)
                items.push_back((*records)[std::size_t(k)]);
    }
    return items;
}

template <class T> T* OpenFor(int kind, int item)
{
    // The format dialog takes its kind from CurrentGraph when it opens, so it is set first. `item`
    // picks the dialog: 3 titles, 1 legend and note, 0 axes.
    Model().CurrentGraph = qint16(kind);
    OpenFormatDialog(nullptr, item);
    // OpenGraphDialog gives the open dialog of class T, or null once that dialog has gone.
    T* dialog = OpenGraphDialog<T>();
    EXPECT_NE(dialog, nullptr);
    return dialog;
}

// Answers the font dialog `name` with DejaVu Sans bold italic underlined at `points`, red.
ModalAnswerer ChooseFont(const QString& name, double points, bool accept = true)
{
    // points and accept are captured by value because the answerer runs after this function has
    // returned. A dialog that is not an ItemFontDialog is rejected untouched, failing the check
    // without a null dereference.
    return ModalAnswerer(name, [points, accept](QDialog* d) {
        auto* fonts = qobject_cast<ItemFontDialog*>(d);
        EXPECT_NE(fonts, nullptr);
        if (fonts == nullptr)
            return false;
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(points);
        font.setBold(true);
        font.setItalic(true);
        font.setUnderline(true);
        fonts->SetCurrentFont(font);
        fonts->SetTextColor(Rgb(255, 0, 0));
        return accept;
    });
}

TEST_F(FormatDialogTest, TitlesOfThePharmacodynamicsGraphEditTheCaptionsItDraws)
{
    // Choice 1 sets the X axis of the effect graph against blood concentration, hence the "Blood
    // Concentration" caption read back below.
    Model().PdGraphXChoice = 1;
    const ModelState before = Model();
    auto* d = OpenFor<frmGSTTL>(3, 3);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Graph: Title and Label Settings"));
    EXPECT_EQ(d->txtX->text(), QStringLiteral("Blood Concentration"));
    EXPECT_EQ(d->txtY->text(), QStringLiteral("Pharmacologic Effect"));
    EXPECT_EQ(d->txtT->toPlainText(), QStringLiteral("Pharmacodynamic Profile"));
    // The layer-caption tab stays disabled for this kind, unlike kind 2 in the layer test below.
    EXPECT_FALSE(d->sstTL->isTabEnabled(3));
    Shoot(d, QStringLiteral("frmGSTTL"));
    d->txtT->setPlainText(QStringLiteral("Effect\nover time"));
    d->txtX->setText(QStringLiteral("Cp"));
    d->cmdOK->click();

    const ModelState& m = Model();
    EXPECT_EQ(m.GraphTitle[3].Text[0], QStringLiteral("Effect\nover time"));
    // Each caption keeps several texts. Only element 1 of the X label is edited under this X
    // choice, and elements 0 and 2 must come back unchanged.
    EXPECT_EQ(m.GraphXLabel[3].Text[1], QStringLiteral("Cp"));
    EXPECT_EQ(m.GraphXLabel[3].Text[0], before.GraphXLabel[3].Text[0]);
    EXPECT_EQ(m.GraphXLabel[3].Text[2], before.GraphXLabel[3].Text[2]);
    EXPECT_EQ(OtherKinds(m, 3), OtherKinds(before, 3));
    // Titles OK asks the window of its own kind for a title redraw, then a plot redraw, in that
    // order.
    EXPECT_EQ(Window(3).calls, QStringList({"title", "plot"}));
    EXPECT_EQ(OpenGraphDialog<frmGSTTL>(), nullptr);
}

TEST_F(FormatDialogTest, ADialogWritesTheKindItOpenedFor)
{
    const ModelState before = Model();
    auto* d = OpenFor<frmGSTTL>(0, 3);
    d->txtY->setText(QStringLiteral("Amount"));
    // Another graph window made its kind current meanwhile.
    Model().CurrentGraph = 1;
    d->cmdOK->click();
    EXPECT_EQ(Model().GraphYLabel[0].Text[0], QStringLiteral("Amount"));
    EXPECT_EQ(Model().GraphYLabel[1], before.GraphYLabel[1]);
    EXPECT_EQ(Window(0).calls, QStringList({"title", "plot"}));
    EXPECT_TRUE(Window(1).calls.isEmpty());
}

TEST_F(FormatDialogTest, LayerCaptionsFollowTheLayoutOfTheSkinProfile)
{
    struct Row {
        qint16 layout;
        std::array<bool, 3> enabled;
        std::array<const char*, 3> shown;
        int written;  // element of LayerLabel that box 1 writes
    };
    // Each layout sets how many layer boxes are enabled, which default captions they show, and
    // which LayerLabel element box 1 writes. Layout 3 shows "Skin" alone and writes element 3.
    // Layout 1 starts at "S.C." and writes element 1.
    const Row rows[] = {
        {3, {true, false, false}, {"Skin", "", ""}, 3},
        {5, {true, true, true}, {"TTS", "S.C.", "V.S."}, 0},
        {10, {true, true, false}, {"TTS", "Skin", ""}, 0},
        {1, {true, true, false}, {"S.C.", "V.S.", ""}, 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.layout);
        // Defaults are restored per row, since the previous row's OK wrote "Layer" into
        // LayerLabel.
        SetModelDefaults(Model(), PrinterPage{});
        Model().SkinProfileLayout = r.layout;
        const GraphItem before = Model().LayerLabel;
        auto* d = OpenFor<frmGSTTL>(2, 3);
        EXPECT_TRUE(d->sstTL->isTabEnabled(3));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(d->txtZ[i]->isEnabled(), r.enabled[i]) << i;
            EXPECT_EQ(d->txtZ[i]->text(), QString::fromLatin1(r.shown[i])) << i;
        }
        // The one-layer layout alone is pictured. The layer tab is made current so the picture
        // shows its boxes.
        if (r.layout == 3) {
            d->sstTL->setCurrentIndex(3);
            Shoot(d, QStringLiteral("frmGSTTL_layers"));
        }
        d->txtZ[0]->setText(QStringLiteral("Layer"));
        d->cmdOK->click();
        // Exactly one of the four elements takes the typed text; every other element keeps its
        // value from before.
        for (int e = 0; e < 4; ++e)
            EXPECT_EQ(Model().LayerLabel.Text[std::size_t(e)],
                      e == r.written ? QStringLiteral("Layer") : before.Text[std::size_t(e)])
                << e;
    }
}

TEST_F(FormatDialogTest, TheFontDialogCarriesTheWholeFontAndCancelKeepsTheRecord)
{
    const GraphItem before = Model().GraphTitle[0];
    auto* d = OpenFor<frmGSTTL>(0, 3);
    d->txtT->setPlainText(QStringLiteral("Typed title"));
    {
        // cmdFont runs the modal font dialog, which the answerer's timer accepts while the modal
        // loop spins. The block ends the answerer before the next dialog opens.
        const ModalAnswerer answer = ChooseFont(QStringLiteral("dlgT"), 12);
        d->cmdFont[0]->click();
        EXPECT_EQ(answer.Answered(), 1);
    }
    // The record keeps styles as -1 for on and 0 for off. Strikethrough stays 0 because ChooseFont
    // never sets it.
    EXPECT_EQ(d->TitleCopy.FontBold, -1);
    EXPECT_EQ(d->TitleCopy.FontItalic, -1);
    EXPECT_EQ(d->TitleCopy.FontUnderline, -1);
    EXPECT_EQ(d->TitleCopy.FontStrikethru, 0);
    EXPECT_EQ(d->TitleCopy.FontSize, 12);
    EXPECT_EQ(d->TitleCopy.FontColor, Rgb(255, 0, 0));
    // Choosing a font restyles the box but keeps the typed title.
    EXPECT_EQ(d->txtT->toPlainText(), QStringLiteral("Typed title"));
    EXPECT_TRUE(d->txtT->font().bold());
    EXPECT_EQ(d->txtT->font().pointSize(), 12);
    // A font dialog cancelled changes nothing; the typed title stays in its box.
    {
        const ModalAnswerer cancel = ChooseFont(QStringLiteral("dlgT"), 20, false);
        d->cmdFont[0]->click();
    }
    EXPECT_EQ(d->TitleCopy.FontSize, 12);
    EXPECT_EQ(d->txtT->toPlainText(), QStringLiteral("Typed title"));
    // Cancel drops TitleCopy: the model record keeps its values and no redraw is asked for.
    d->cmdCancel->click();
    EXPECT_EQ(Model().GraphTitle[0], before);
    EXPECT_TRUE(Window(0).calls.isEmpty());
    // Opened again it shows the record's own font.
    d = OpenFor<frmGSTTL>(0, 3);
    EXPECT_FALSE(d->txtT->font().bold() && d->txtT->font().pointSize() == 12);
}

TEST_F(FormatDialogTest, AFaceLeftAsShownKeepsTheNameOfTheRecord)
{
    // "Tahoma" is not installed: the dialog shows the face that draws it, and taking the font
    // back unchanged keeps the record's own name; another face chosen replaces it.
    ItemFontDialog dialog(QStringLiteral("dlgT"), nullptr);
    GraphItem item;
    item.FontName = QStringLiteral("Tahoma");
    item.FontSize = 9;
    PutFontToDialog(dialog, item);
    EXPECT_EQ(dialog.CurrentFont().family(), QStringLiteral("DejaVu Sans"));
    dialog.show();
    Shoot(&dialog, QStringLiteral("dlgT_font"));
    QFont font = dialog.CurrentFont();
    font.setPointSize(14);
    dialog.SetCurrentFont(font);
    // The face shown is the substitute. Since it was left as shown, GetFontFromDialog keeps
    // "Tahoma" and takes only the new size of 14.
    GetFontFromDialog(item, dialog);
    EXPECT_EQ(item.FontSize, 14);
    EXPECT_EQ(item.FontName, QStringLiteral("Tahoma"));
    // A face that differs from the one shown replaces the record's name.
    font.setFamily(QStringLiteral("DejaVu Serif"));
    dialog.SetCurrentFont(font);
    GetFontFromDialog(item, dialog);
    EXPECT_EQ(item.FontName, QStringLiteral("DejaVu Serif"));
}

// What the user sees of a box of one line or several: its text, cursor and selection.
QString SeenIn(const QWidget* box)
{
    // Both branches write the same layout, so results compare with the rows' `seen` strings
    // whatever the box. A box that is not a line edit is read as a plain text edit.
    if (const auto* line = qobject_cast<const QLineEdit*>(box))
        return QStringLiteral("\"%1\", cursor %2, selected \"%3\"")
            .arg(line->text())
            .arg(line->cursorPosition())
            .arg(line->selectedText());
    const auto* plain = qobject_cast<const QPlainTextEdit*>(box);
    return QStringLiteral("\"%1\", cursor %2, selected \"%3\"")
        .arg(plain->toPlainText())
        .arg(plain->textCursor().position())
        .arg(plain->textCursor().selectedText());
}

// The Font dialog of a caption or an axis, given by its access key while a box of the dialog is
// being typed into, writes no text into the box, whether a font is chosen or the dialog given up:
// the box comes back with what was typed, the cursor and the selection the user left, and the
// key typed next replaces the selection only ("Time [h] since dose" with "dose" selected becomes
// "Time [h] since start", never "start"). A font chosen is the box's or the sample's font.
TEST_F(FormatDialogTest, TheFontDialogLeavesTheBoxTypedInAsTheUserLeftIt)
{
    // End then Ctrl+Shift+Left selects the last word, and End then Shift+Left the last character.
    // For example, "Time [h] since dose" has 19 characters and "dose" starts at 15, so the cursor
    // ends at 15 with "dose" selected.
    const std::vector<QKeyCombination> lastWord = {Qt::Key_End, Qt::CTRL | Qt::SHIFT | Qt::Key_Left};
    const std::vector<QKeyCombination> lastDigit = {Qt::Key_End, Qt::SHIFT | Qt::Key_Left};
    struct Row {
        const char* box;
        int kind;  // the graph kind
        int item;  // the format dialog: 0 axes, 3 titles
        int tab;
        const char* fontOn;  // the control that shows the font chosen
        const char* typed;
        std::vector<QKeyCombination> select;  // the user's keys that select part of it
        const char* seen;
        const char* more;
        const char* after;
    };
    // Caption rows show the chosen font on the box itself. Axis rows show it on the sample label
    // lblAS of their axis.
    const Row rows[] = {
        {"txtX", 1, 3, 1, "txtX", "Time [h] since dose", lastWord,
         "\"Time [h] since dose\", cursor 15, selected \"dose\"", "start", "Time [h] since start"},
        {"txtY", 1, 3, 2, "txtY", "Amount in skin", lastWord, "\"Amount in skin\", cursor 10, selected \"skin\"",
         "layer", "Amount in layer"},
        {"txtT", 1, 3, 0, "txtT", "Profile of dose", lastWord, "\"Profile of dose\", cursor 11, selected \"dose\"",
         "time", "Profile of time"},
        {"txtZ(0)", 2, 3, 3, "txtZ(0)", "Whole skin", lastWord, "\"Whole skin\", cursor 6, selected \"skin\"", "layer",
         "Whole layer"},
        {"txtA(0)", 4, 0, 0, "lblAS(0)", "0.05", lastDigit, "\"0.05\", cursor 3, selected \"5\"", "7", "0.07"},
        {"txtA3(1)", 0, 0, 1, "lblAS(1)", "12", lastDigit, "\"12\", cursor 1, selected \"2\"", "6", "16"},
    };
    QObject guard;
    LeaveBoxBeforeKeyCommands(&guard);
    // Every row runs with the font dialog accepted, then again with it rejected. The box must come
    // back as the user left it either way.
    for (const bool chosen : {false, true}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(::testing::Message() << r.box << (chosen ? ", a font chosen" : ", the dialog given up"));
            // Layout 3 enables the first layer box, which the txtZ(0) row types into.
            Model().SkinProfileLayout = 3;
            QDialog* d = r.item == 3 ? static_cast<QDialog*>(OpenFor<frmGSTTL>(r.kind, r.item))
                                     : static_cast<QDialog*>(OpenFor<frmGSAXS>(r.kind, r.item));
            ASSERT_NE(d, nullptr);
            // The box's tab is made current so the box can take focus and keys.
            Find<QTabWidget>(d, r.item == 3 ? QStringLiteral("sstTL") : QStringLiteral("sstA"))->setCurrentIndex(r.tab);
            // Keys reach only the active window, so the test waits until the dialog is active.
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d, kEventWaitMs));
            auto* box = Find<QWidget>(d, QString::fromLatin1(r.box));
            ASSERT_NE(box, nullptr);
            box->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            QTest::keyClicks(box, QString::fromLatin1(r.typed));
            for (const QKeyCombination key : r.select) {
                QTest::keyClick(box, key.key(), key.keyboardModifiers());
                QApplication::processEvents();
            }
            // A wrong starting text or selection stops the row before the font dialog is involved.
            ASSERT_EQ(SeenIn(box).toStdString(), r.seen);
            {
                const ModalAnswerer answer =
                    ChooseFont(r.item == 3 ? QStringLiteral("dlgT") : QStringLiteral("dlgA"), 14, chosen);
                // Alt+F is sent to the box itself, so the Font button is reached by its access key
                // while the box has focus.
                QTest::keyClick(box, Qt::Key_F, Qt::AltModifier);
                // The modal dialog opens through the event loop and is found by the answerer's
                // timer, so the count is polled, not read at once.
                ASSERT_EVENTUALLY(answer.Answered() == 1);
            }
            // Activation and focus return to the dialog only after the modal closes; the box is
            // read once focus is back on it.
            QApplication::setActiveWindow(d);
            ASSERT_TRUE(QTest::qWaitForWindowActive(d, kEventWaitMs));
            ASSERT_EVENTUALLY(QApplication::focusWidget() == box);
            QApplication::processEvents();
            EXPECT_EQ(SeenIn(box).toStdString(), r.seen);
            // The sample or box shows 14 points exactly when the font was chosen.
            EXPECT_EQ(Find<QWidget>(d, QString::fromLatin1(r.fontOn))->font().pointSize() == 14, chosen);
            // Only the first row, with the font chosen, is pictured.
            if (chosen && &r == rows)
                Shoot(d, QStringLiteral("frmGSTTL_font_chosen_selection_kept"));
            // Keys are typed one at a time with events between them. The first key replaces the
            // selection and the rest append: "start" over the selected "dose" gives "Time [h]
            // since start".
            for (const QChar key : QString::fromLatin1(r.more)) {
                QTest::keyClicks(box, QString(key));
                QApplication::processEvents();
            }
            // The first comma-separated section keeps only the quoted text; none of the rows'
            // texts contains a comma.
            EXPECT_EQ(SeenIn(box).section(u',', 0, 0).toStdString(), "\"" + std::string(r.after) + "\"");
            // The dialog is closed and its events run before the next row opens a dialog for its
            // own kind.
            d->close();
            QApplication::processEvents();
        }
    }
}

TEST_F(FormatDialogTest, TheFontChooserShowsTheStyleOfTheRecord)
{
    struct Row {
        qint16 bold, italic;
    };
    // All four combinations of -1 and 0 for bold and italic.
    for (const Row r : {Row{0, 0}, Row{-1, 0}, Row{0, -1}, Row{-1, -1}}) {
        SCOPED_TRACE(testing::Message() << "bold " << r.bold << ", italic " << r.italic);
        ItemFontDialog dialog(QStringLiteral("dlgL"), nullptr);
        GraphItem item;
        item.FontName = QStringLiteral("Tahoma");
        item.FontSize = 10;
        item.FontBold = r.bold;
        item.FontItalic = r.italic;
        PutFontToDialog(dialog, item);
        EXPECT_EQ(dialog.CurrentFont().bold(), r.bold == -1);
        EXPECT_EQ(dialog.CurrentFont().italic(), r.italic == -1);
        GraphItem back = item;
        // Setting both fields to 1 (neither -1 nor 0) proves GetFontFromDialog writes them. The
        // record must come back equal to the original.
        back.FontBold = back.FontItalic = 1;
        GetFontFromDialog(back, dialog);
        EXPECT_EQ(back, item);
    }
}

TEST_F(FormatDialogTest, LegendAndNoteBoxesAreShownAndFramedByTheirKind)
{
    const ModelState before = Model();
    auto* d = OpenFor<frmGSLEG>(1, 1);
    EXPECT_TRUE(d->chkL[0]->isChecked());
    EXPECT_TRUE(d->chkL2[0]->isChecked());
    EXPECT_FALSE(d->chkL2[1]->isChecked());
    EXPECT_EQ(d->lblLF[0]->text(), QStringLiteral("Sample"));
    Shoot(d, QStringLiteral("frmGSLEG"));
    // The first click hides the legend (Visible 0). The second frames the note (LineStyle 1).
    d->chkL[0]->click();
    d->chkL2[1]->click();
    // A fit writes new note lines while the dialog is open; OK keeps them.
    Model().GraphNote[1].Text[0] = QStringLiteral("Tmax new");
    d->cmdOK->click();
    EXPECT_EQ(Model().GraphLegend[1].Visible, 0);
    EXPECT_EQ(Model().GraphNote[1].LineStyle, 1);
    EXPECT_EQ(Model().GraphNote[1].Text[0], QStringLiteral("Tmax new"));
    EXPECT_EQ(OtherKinds(Model(), 1), OtherKinds(before, 1));
    // Legend and note changes ask only for the legend redraw, not the title or the plot.
    EXPECT_EQ(Window(1).calls, QStringList({"legend"}));

    d = OpenFor<frmGSLEG>(1, 1);
    d->chkL[0]->click();
    // Closing the window acts as Cancel: Visible stays as the previous OK left it.
    d->close();
    EXPECT_EQ(Model().GraphLegend[1].Visible, 0);
}

class AxisDialogTest : public FormatDialogTest {
protected:
    void SetUp() override
    {
        // The base SetUp loads the defaults first; the axes below overwrite parts of them.
        FormatDialogTest::SetUp();
        // Depth in mm (display factor 10) on the concentration-versus-depth graph.
        ModelState& m = Model();
        m.DepthUnit = 1;
        m.GraphXAxis[4].AxisMin = 0;
        // With depth in mm (factor 10), this maximum of 0.1 is shown as 1.00E+00.
        m.GraphXAxis[4].AxisMax = 0.1;
        m.GraphXAxis[4].Divisions = 5;
        m.GraphYAxis[0].AxisMin = 0;
        m.GraphYAxis[0].AxisMax = 0.0123;
        m.GraphYAxis[0].Divisions = 4;
        // Style 1 with 2 decimals shows the maximum 0.0123 as "0.01", which the rounding test
        // relies on.
        m.GraphYAxis[0].NumberStyle = 1;
        m.GraphYAxis[0].Decimals = 2;
        m.AmountUnit = 1;  // mcg/cm2: factor 1
    }
    // Types `text` into `box` and leaves it, as the user does.
    static void Type(QLineEdit* box, const QString& text)
    {
        // selectAll makes the new text replace the old. textEdited and editingFinished are then
        // emitted by hand, so the dialog reacts as to typing and leaving the box.
        box->setFocus();
        box->selectAll();
        box->insert(text);
        emit box->textEdited(box->text());
        emit box->editingFinished();
    }
};

TEST_F(AxisDialogTest, LimitsAreShownAndTypedInDisplayUnits)
{
    auto* d = OpenFor<frmGSAXS>(4, 0);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Graph: Axis Settings"));
    // 0.1 in model units × 10 = 1.00E+00.
    EXPECT_EQ(d->txtA2[0]->text(), QStringLiteral("1.00E+00"));
    EXPECT_EQ(d->lblAS[0]->text(), QStringLiteral("0.00E+00"));
    EXPECT_FALSE(d->sstA->isTabEnabled(2));
    Shoot(d, QStringLiteral("frmGSAXS"));
    // "2" in mm is 2 / 10 = 0.2 in the model.
    Type(d->txtA2[0], QStringLiteral("2"));
    EXPECT_DOUBLE_EQ(d->AxisCopy[0].AxisMax, 0.2);
    d->cmdOK->click();
    EXPECT_DOUBLE_EQ(Model().GraphXAxis[4].AxisMax, 0.2);
    // An axis change asks only for a plot redraw.
    EXPECT_EQ(Window(4).calls, QStringList({"plot"}));
}

// The pharmacodynamics graph writes a blood concentration in the case's unit, ng/mL here: the
// axis dialog shows and takes its limits in that unit too.
TEST_F(AxisDialogTest, BloodConcentrationLimitsOfTheEffectGraphAreInTheCasesUnit)
{
    ModelState& m = Model();
    // Unit 2 shows 0.002 as 2.00E+00, a factor of 1000. Typing "3" therefore stores 0.003.
    m.BloodConcUnit = 2;
    m.PdGraphXChoice = 1;
    m.GraphXAxis[3] = m.GraphXAxis[4];  // from 0 in five divisions, exponent numbers
    m.GraphXAxis[3].AxisMax = 0.002;
    auto* d = OpenFor<frmGSAXS>(3, 0);
    EXPECT_EQ(d->txtA2[0]->text(), QStringLiteral("2.00E+00"));
    Type(d->txtA2[0], QStringLiteral("3"));
    EXPECT_DOUBLE_EQ(d->AxisCopy[0].AxisMax, 0.003);
    // MessageAnswerer answers message boxes with OK and keeps their texts. An empty list means no
    // warning appeared.
    MessageAnswerer ok(QMessageBox::Ok);
    d->cmdOK->click();
    EXPECT_EQ(ok.Texts(), QStringList());
    EXPECT_DOUBLE_EQ(Model().GraphXAxis[3].AxisMax, 0.003);
}

TEST_F(AxisDialogTest, ALimitShownRoundedKeepsItsValueUntilTyped)
{
    auto* d = OpenFor<frmGSAXS>(0, 0);
    d->sstA->setCurrentIndex(1);
    // The box shows 0.01, but leaving it untouched must not store the rounded text in place of
    // 0.0123.
    EXPECT_EQ(d->txtA2[1]->text(), QStringLiteral("0.01"));
    d->txtA2[1]->setFocus();
    emit d->txtA2[1]->editingFinished();
    d->txtA[1]->setFocus();
    EXPECT_DOUBLE_EQ(d->AxisCopy[1].AxisMax, 0.0123);
    // Integer style: no decimals, both limits and the sample in the pattern "0".
    d->lstA[1]->setCurrentRow(0);
    EXPECT_FALSE(d->AxisDecimals[1].Label->isEnabled());
    EXPECT_FALSE(d->AxisDecimals[1].Spin->isEnabled());
    EXPECT_EQ(d->txtA2[1]->text(), QStringLiteral("0"));
    EXPECT_EQ(d->lblAS[1]->text(), QStringLiteral("0"));
    // The stored style is chosen again, so OK writes style 1 and the unrounded maximum.
    d->lstA[1]->setCurrentRow(1);
    d->cmdOK->click();
    EXPECT_DOUBLE_EQ(Model().GraphYAxis[0].AxisMax, 0.0123);
    EXPECT_EQ(Model().GraphYAxis[0].NumberStyle, 1);
}

TEST_F(AxisDialogTest, AnInvalidRangeIsRefusedWithTheWarning)
{
    const ModelState before = Model();
    struct Row {
        const char* what;
        int box;  // 0 minimum, 1 maximum, 2 divisions
        const char* text;
        const char* warning;
    };
    // The first row types a minimum of 3 above the shown maximum of 1, and the warning names the
    // maximum. "1E999" is beyond any double, so it counts as invalid.
    const Row rows[] = {
        {"maximum below the minimum", 0, "3", "Maximum: Enter the valid value (> 0)."},
        {"maximum of zero", 1, "0", "Maximum: Enter the valid value (> 0)."},
        {"no divisions", 2, "0", "Division Number: Enter the valid value (> 0)."},
        {"minimum too large for a number", 0, "1E999", "Minimum: Enter the valid value (> 0)."},
        {"maximum too large for a number", 1, "1E999", "Maximum: Enter the valid value (> 0)."},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        auto* d = OpenFor<frmGSAXS>(4, 0);
        QLineEdit* boxes[3] = {d->txtA[0], d->txtA2[0], d->txtA3[0]};
        Type(boxes[r.box], QString::fromLatin1(r.text));
        MessageAnswerer ok(QMessageBox::Ok);
        d->cmdOK->click();
        EXPECT_EQ(ok.Texts(), QStringList({QString::fromLatin1(r.warning)}));
        // A refused OK leaves the same dialog open and the axis record unchanged. Cancel then
        // closes it for the next row.
        EXPECT_EQ(OpenGraphDialog<frmGSAXS>(), d);
        EXPECT_EQ(Model().GraphXAxis[4], before.GraphXAxis[4]);
        d->cmdCancel->click();
    }
    EXPECT_TRUE(Window(4).calls.isEmpty());
}

TEST_F(AxisDialogTest, SpinButtonsStartFromTheNumberShownAndCancelKeepsTheAxes)
{
    const ModelState before = Model();
    // The width is changed after `before` is taken, so Cancel is checked against this 3.
    Model().GraphXAxis[0].LineWidth = 3;
    auto* d = OpenFor<frmGSAXS>(0, 0);
    EXPECT_EQ(d->AxisWidth[0].Label->text(), QStringLiteral("3"));
    EXPECT_EQ(d->AxisWidth[0].Spin->value(), 3);
    d->AxisWidth[0].Spin->setValue(4);
    EXPECT_EQ(d->AxisCopy[0].LineWidth, 4);
    EXPECT_EQ(d->AxisWidth[0].Label->text(), QStringLiteral("4"));
    {
        // The colour dialog also carries the name dlgA. The answerer sets its currentColor
        // property to red and accepts.
        const ModalAnswerer red(QStringLiteral("dlgA"), [](QDialog* dialog) {
            dialog->setProperty("currentColor", QColor(Qt::red));
            return true;
        });
        d->cmdColor[0]->click();
        EXPECT_EQ(red.Answered(), 1);
    }
    // The colour goes only into the dialog's copy of the axis.
    EXPECT_EQ(d->AxisCopy[0].LineColor, Rgb(255, 0, 0));
    d->cmdCancel->click();
    EXPECT_EQ(Model().GraphXAxis[0].LineWidth, 3);
    EXPECT_EQ(Model().GraphXAxis[0].LineColor, before.GraphXAxis[0].LineColor);
    // Cancel also leaves the Y axes and the layer axis as they were.
    EXPECT_EQ(Model().GraphYAxis, before.GraphYAxis);
    EXPECT_EQ(Model().LayerAxis, before.LayerAxis);
}

}  // namespace
