/*
 * Runs the plot settings dialog in one of two modes chosen by the graph kind. For the skin profile
 * kind it shows three layer tabs, each with a line against time and one against depth, edited in
 * PlotSkinLines. For other kinds it shows the series list, reads every case's series styles into
 * PlotStyles and lists the shown series in m_entries. Each control edits the record reached
 * through SelectedSeries, SelectedErrorBar or PlotSkinLines, then redraws its sample picture. OK
 * checks the plot size against the paper, stores it, writes the skin lines into the model or each
 * case's styles file, and redraws the view.
 */
#include "frmGSPLT.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "captions.h"
#include "graphpage.h"
#include "graphpageview.h"
#include "itemlines.h"
#include "modCASE.h"
#include "numberformat.h"
#include "paths.h"
#include "primitives.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kWidthTwips = 8880;
constexpr int kHeightTwips = 6180;
// The Kind() value of the skin distribution profile graph; every other kind uses the XY layout.
constexpr int kSkinProfile = 2;
constexpr qint32 kBlack = 0;
// Fixed colours of the centre point in the error-bar sample, the same whatever the bar's own
// colour.
constexpr qint32 kWhite = 0xFFFFFF;
// The size boxes txtP(0) and txtP(1) as messages name them.
const char* const kSizeCaptions[2] = {"Plot Area Width [mm]:", "Plot Area Height [mm]:"};

// Builds a named combo box filled with style pictures. List row i stands for style value i + 1, as
// the activated handlers store it.
QComboBox* StyleList(const char* name, StylePictures pictures)
{
    auto* list = NamedControl(new QComboBox, QString::fromLatin1(name));
    FillStyleList(list, pictures);
    return list;
}

// The buddy makes the caption's & mnemonic move focus to that control; captions of spin rows have
// none.
QLabel* Caption(const QString& text, QWidget* buddy = nullptr)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// A number label with its up-down button, side by side.
QHBoxLayout* SpinRow(const SpinLabel& spin)
{
    auto* row = new QHBoxLayout;
    row->addWidget(spin.Label);
    row->addWidget(spin.Spin);
    row->addStretch();
    return row;
}

// Draws a level line across the middle with one marker at its centre, so the line style and the
// marker both show in one picture.
void DrawSeriesSample(PictureBox* picture, const GraphItem& item)
{
    DrawSample(picture, [&item](Canvas& canvas) {
        const QRectF area = canvas.ScaleArea();
        const double middle = area.height() / 2;
        DrawItemLine(canvas, 0, middle, area.width(), middle, item);
        DrawMarker(canvas, area.width() / 2, middle, item);
    });
}

// Draws one vertical bar through a centre point at mid height, with BarStyle choosing the ends: 1
// both, 2 upward only, 3 downward only, any other value no bar. For example, a 40-high area
// starting at 0 gives m 20, top 2 and bottom 38; style 2 runs from 2 to 20.
void DrawErrorBarSample(PictureBox* picture, const GraphItem& item)
{
    DrawSample(picture, [&item](Canvas& canvas) {
        const QRectF area = canvas.ScaleArea();
        const double x = area.width() / 2;
        const double m = area.height() / 2;
        const double top = area.top() + 2;
        const double bottom = 2 * m - 2;
        double from = m;
        double to = m;
        switch (item.BarStyle) {
        case 1:
            from = top;
            to = bottom;
            break;
        case 2:
            from = top;
            break;
        case 3:
            to = bottom;
            break;
        default:
            break;
        }
        // With no bar style both ends stay at the centre, so only the circle below is drawn.
        if (from != to) {
            DrawItemLine(canvas, x, from, x, to, item);
            // Bar marker 1 adds an 8-wide cap at each end. An end that stays at the centre gets no
            // cap, so style 2 caps only its top.
            if (item.MarkerStyle == 1) {
                for (double end : {from, to}) {
                    if (end != m)
                        DrawItemLine(canvas, x - 4, end, x + 4, end, item);
                }
            }
        }
        DrawCircleMarker(canvas, x, m, 4, kBlack, kWhite, kFillSolid);
    });
}

// `which` 0 samples the line against time (LineWidth, LineColor) and 1 the line against depth
// (LineWidth2, LineColor2). Both are drawn solid, since only width and colour can be edited here.
void DrawProfileLineSample(PictureBox* picture, const GraphItem& item, int which)
{
    const int width = which == 0 ? item.LineWidth : item.LineWidth2;
    const qint32 color = which == 0 ? item.LineColor : item.LineColor2;
    DrawSample(picture, [width, color](Canvas& canvas) {
        const QRectF area = canvas.ScaleArea();
        DrawStyledLine(canvas, 0, area.height() / 2, area.width(), area.height() / 2, width, color, 0);
    });
}

}  // namespace

frmGSPLT::frmGSPLT(QWidget* parent) : FormatDialog(QStringLiteral("frmGSPLT"), QStringLiteral("dlgP"), parent)
{
    setWindowTitle(QStringLiteral("Graph: Plot Settings"));
    // Ten colour buttons: 0 to 2 set the series line, marker foreground and marker background
    // colours, 3 the error bar, and 4 to 9 the skin lines as 4 + 2 * tab + which. Repeated
    // captions differ only in their & letter so that each mnemonic is unique.
    const QString colorCaptions[10] = {QStringLiteral("&Line Color..."),       QStringLiteral("&Foreground Color..."),
                                       QStringLiteral("&Background Color..."), QStringLiteral("B&ar Color..."),
                                       QStringLiteral("L&ine Color..."),       QStringLiteral("Li&ne Color..."),
                                       QStringLiteral("L&ine Color..."),       QStringLiteral("Li&ne Color..."),
                                       QStringLiteral("L&ine Color..."),       QStringLiteral("Li&ne Color...")};
    for (int i = 0; i < 10; ++i) {
        cmdColor[std::size_t(i)] = NamedControl(new QPushButton(colorCaptions[i]), IndexedName("cmdColor", i));
        connect(cmdColor[std::size_t(i)], &QPushButton::clicked, this, [this, i] { cmdColor_Click(i); });
    }

    // The series of the XY graphs.
    lstP = NamedControl(new QListWidget, QStringLiteral("lstP"));
    lblP = NamedControl(Caption(QStringLiteral("Data Sequence"), lstP), QStringLiteral("lblP"));
    txtPN = NamedControl(new QLineEdit, QStringLiteral("txtPN"));
    imgcboL = StyleList("imgcboL", StylePictures::LineStyles);
    imgcboM = StyleList("imgcboM", StylePictures::Markers);
    // The spin handlers write into the selected series and redraw it; with no series selected they
    // do nothing.
    LineWidth = MakeSpinLabel(QStringLiteral("lblLW"), QStringLiteral("updLW"), 0, 10, [this](int width) {
        if (GraphItem* series = SelectedSeries()) {
            series->LineWidth = qint16(width);
            ShowSelectedSeries();
        }
    });
    MarkerSize = MakeSpinLabel(QStringLiteral("lblMS"), QStringLiteral("updMS"), 0, 10, [this](int size) {
        if (GraphItem* series = SelectedSeries()) {
            series->MarkerSize = qint16(size);
            ShowSelectedSeries();
        }
    });
    // Sample picture sizes are given in twips and turned into pixels.
    picP[0] = MakeSamplePicture(IndexedName("picP", 0), TwipsToPixels(2400), TwipsToPixels(600));
    auto* seriesPage = new QWidget;
    auto* seriesGrid = new QGridLayout(seriesPage);
    seriesGrid->addWidget(Caption(QStringLiteral("Sequence Name:"), txtPN), 0, 0);
    seriesGrid->addWidget(txtPN, 0, 1, 1, 3);
    seriesGrid->addWidget(Caption(QStringLiteral("Line Style:"), imgcboL), 1, 0);
    seriesGrid->addWidget(imgcboL, 1, 1);
    seriesGrid->addWidget(Caption(QStringLiteral("Marker Style:"), imgcboM), 1, 2);
    seriesGrid->addWidget(imgcboM, 1, 3);
    seriesGrid->addWidget(Caption(QStringLiteral("Line Width:")), 2, 0);
    seriesGrid->addLayout(SpinRow(LineWidth), 2, 1);
    seriesGrid->addWidget(Caption(QStringLiteral("Marker Size:")), 2, 2);
    seriesGrid->addLayout(SpinRow(MarkerSize), 2, 3);
    seriesGrid->addWidget(new QLabel(QStringLiteral("(applicable when \"Line Width\" = 1)")), 3, 0, 1, 4);
    auto* colors = new QHBoxLayout;
    for (int i = 0; i < 3; ++i)
        colors->addWidget(cmdColor[std::size_t(i)]);
    seriesGrid->addLayout(colors, 4, 0, 1, 4);
    seriesGrid->addWidget(Caption(QStringLiteral("Sample:")), 5, 0);
    seriesGrid->addWidget(picP[0], 5, 1, 1, 3, Qt::AlignLeft);
    seriesGrid->setRowStretch(6, 1);

    imgcboBS = StyleList("imgcboBS", StylePictures::BarStyles);
    imgcboBM = StyleList("imgcboBM", StylePictures::BarMarkers);
    BarWidth = MakeSpinLabel(QStringLiteral("lblEW"), QStringLiteral("updEW"), 0, 10, [this](int width) {
        if (GraphItem* bar = SelectedErrorBar()) {
            bar->LineWidth = qint16(width);
            ShowSelectedErrorBar();
        }
    });
    picP[1] = MakeSamplePicture(IndexedName("picP", 1), TwipsToPixels(600), TwipsToPixels(900));
    auto* barPage = new QWidget;
    auto* barGrid = new QGridLayout(barPage);
    barGrid->addWidget(Caption(QStringLiteral("Bar Style:"), imgcboBS), 0, 0);
    barGrid->addWidget(imgcboBS, 0, 1);
    barGrid->addWidget(Caption(QStringLiteral("Bar Marker:"), imgcboBM), 0, 2);
    barGrid->addWidget(imgcboBM, 0, 3);
    barGrid->addWidget(Caption(QStringLiteral("Bar Width:")), 1, 0);
    barGrid->addLayout(SpinRow(BarWidth), 1, 1);
    barGrid->addWidget(cmdColor[3], 1, 2, 1, 2);
    barGrid->addWidget(Caption(QStringLiteral("Sample:")), 2, 0);
    barGrid->addWidget(picP[1], 2, 1, Qt::AlignLeft);
    barGrid->setRowStretch(3, 1);

    sstP = NamedControl(new QTabWidget, QStringLiteral("sstP"));
    sstP->addTab(seriesPage, QStringLiteral("L&ine and Marker"));
    sstP->addTab(barPage, QStringLiteral("&Error Bar"));

    // The skin layers of the skin distribution profile graph.
    sstP2 = NamedControl(new QTabWidget, QStringLiteral("sstP2"));
    const QString layerTabs[3] = {QStringLiteral("&Layer #1"), QStringLiteral("L&ayer #2"),
                                  QStringLiteral("La&yer #3")};
    for (int tab = 0; tab < 3; ++tab) {
        auto* page = new QWidget;
        auto* pageLayout = new QVBoxLayout(page);
        for (int which = 0; which < 2; ++which) {
            // j indexes SkinWidth, picP2 and cmdColor[4 + j] together. For example, layer tab 1's
            // depth line gives j 3, button 7 and PlotSkinLines[1].LineWidth2.
            const int j = 2 * tab + which;
            const std::size_t sj = std::size_t(j);
            SkinWidth[sj] =
                MakeSpinLabel(IndexedName("lblLW2", j), IndexedName("updLW2", j), 0, 10, [this, j](int width) {
                    GraphItem& line = PlotSkinLines[std::size_t(j / 2)];
                    (j % 2 == 0 ? line.LineWidth : line.LineWidth2) = qint16(width);
                    ShowSkinLineStyle(j);
                });
            picP2[sj] = MakeSamplePicture(IndexedName("picP2", j), TwipsToPixels(1500), TwipsToPixels(330));
            auto* frame = new QGroupBox(which == 0 ? QStringLiteral("Drug Concentration vs. Time")
                                                   : QStringLiteral("Drug Concentration vs. Depth"));
            auto* grid = new QGridLayout(frame);
            grid->addWidget(Caption(QStringLiteral("Width:")), 0, 0);
            grid->addLayout(SpinRow(SkinWidth[sj]), 0, 1);
            grid->addWidget(cmdColor[std::size_t(4 + j)], 0, 2);
            grid->addWidget(Caption(QStringLiteral("Sample:")), 0, 3);
            grid->addWidget(picP2[sj], 0, 4);
            grid->setColumnStretch(5, 1);
            pageLayout->addWidget(frame);
        }
        pageLayout->addStretch();
        sstP2->addTab(page, layerTabs[tab]);
    }

    auto* size = NamedControl(new QGroupBox(QStringLiteral("Plot Area Size")), QStringLiteral("fraP"));
    auto* sizeRow = new QHBoxLayout(size);
    for (int i = 0; i < 2; ++i) {
        txtP[std::size_t(i)] = NamedControl(new QLineEdit, IndexedName("txtP", i));
        // The size boxes take real numbers; the lambda supplies the box's name for messages from
        // the numeric handlers.
        InstallNumericBoxHandlers(txtP[std::size_t(i)], kRealNumber, 0,
                                  [i] { return CaptionAsName(QString::fromLatin1(kSizeCaptions[i])); });
        txtP[std::size_t(i)]->setFixedWidth(TwipsToPixels(900));
    }
    sizeRow->addWidget(Caption(QStringLiteral("Width [mm] x Height [mm]:"), txtP[0]));
    sizeRow->addWidget(txtP[0]);
    sizeRow->addWidget(new QLabel(QStringLiteral("x")));
    sizeRow->addWidget(txtP[1]);
    sizeRow->addStretch();

    auto* sequences = new QVBoxLayout;
    sequences->addWidget(lblP);
    sequences->addWidget(lstP);
    auto* plots = new QHBoxLayout;
    plots->addLayout(sequences);
    plots->addWidget(sstP, 1);
    plots->addWidget(sstP2, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(plots, 1);
    left->addWidget(size);
    QVBoxLayout* buttons = MakeCommandButtons(QStringLiteral("&OK"), true, cmdOK, cmdCancel);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);

    // Fires on user selection and when Form_Load sets the row; filling the list is blocked so that
    // no half-built list is read.
    connect(lstP, &QListWidget::currentRowChanged, this, [this](int) { lstP_Click(); });
    // textEdited is emitted only for user typing, so ShowSelectedSeries setting the box does not
    // write back. The name goes into Text[0] and the list line together.
    connect(txtPN, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (GraphItem* series = SelectedSeries()) {
            series->Text[0] = name;
            if (QListWidgetItem* line = lstP->currentItem())
                line->setText(name);
        }
    });
    const std::pair<QComboBox*, qint16 GraphItem::*> seriesStyles[2] = {{imgcboL, &GraphItem::LineStyle},
                                                                        {imgcboM, &GraphItem::MarkerStyle}};
    for (const auto& [list, field] : seriesStyles) {
        // Row index i is stored as style i + 1. activated fires only on a user choice, so showing
        // a record's style does not rewrite it.
        connect(list, &QComboBox::activated, this, [this, field = field](int index) {
            if (GraphItem* series = SelectedSeries()) {
                series->*field = qint16(index + 1);
                ShowSelectedSeries();
            }
        });
    }
    // The bar marker list writes the error bar record's MarkerStyle, which the sample reads to
    // decide on end caps.
    const std::pair<QComboBox*, qint16 GraphItem::*> barStyles[2] = {{imgcboBS, &GraphItem::BarStyle},
                                                                     {imgcboBM, &GraphItem::MarkerStyle}};
    for (const auto& [list, field] : barStyles) {
        connect(list, &QComboBox::activated, this, [this, field = field](int index) {
            if (GraphItem* bar = SelectedErrorBar()) {
                bar->*field = qint16(index + 1);
                ShowSelectedErrorBar();
            }
        });
    }
    InstallSelectAllOnFocus(txtPN);
    // Switching layer tabs re-enables only the two colour buttons of the tab shown.
    connect(sstP2, &QTabWidget::currentChanged, this, [this](int) { sstP2_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // Runs last, after every control it fills exists.
    Form_Load();
}

void frmGSPLT::Form_Load()
{
    const ModelState& m = Model();
    const int k = Kind();
    const bool xy = k != kSkinProfile;
    lblP->setVisible(xy);
    lstP->setVisible(xy);
    sstP->setVisible(xy);
    sstP2->setVisible(!xy);
    // Sized after the visibility is set, so the layout reflects the mode shown.
    FixDesignedSize(kWidthTwips, kHeightTwips);
    sstP->setCurrentIndex(0);
    sstP2->setCurrentIndex(0);

    const GraphPageLayout& page = m.GraphLayout[std::size_t(k)];
    const QChar point = DecimalSeparator();
    for (QLineEdit* box : txtP)
        ResetTextBox(box, Qt::AlignRight);
    // The stored size in twips is shown in whole millimetres, with the locale's decimal separator.
    txtP[0]->setText(FormatLocaleDouble(page.GraphWidth / kPageTwipsPerMm, u"0", point));
    txtP[1]->setText(FormatLocaleDouble(page.GraphHeight / kPageTwipsPerMm, u"0", point));

    if (!xy) {
        for (const SpinLabel& spin : SkinWidth)
            ResetLabel(spin.Label, Qt::AlignRight | Qt::AlignVCenter);
        // Each tab maps to an element of SkinLineStyle, or to a negative value when there is none.
        // Such a tab is disabled and its PlotSkinLines entry is left as it is and never written
        // back.
        m_skinElements = SkinLineTabElements(m.SkinProfileLayout);
        for (int tab = 0; tab < 3; ++tab) {
            const int element = m_skinElements[std::size_t(tab)];
            sstP2->setTabEnabled(tab, element >= 0);
            if (element >= 0)
                PlotSkinLines[std::size_t(tab)] = m.SkinLineStyle[std::size_t(element)];
        }
        // All six samples are drawn, disabled tabs included, so none is left blank.
        for (int j = 0; j < 6; ++j)
            ShowSkinLineStyle(j);
        // Sets the colour buttons for tab 0. The return skips the series setup, leaving PlotStyles
        // and m_entries empty in this mode.
        sstP2_Click();
        return;
    }

    ResetTextBox(txtPN, Qt::AlignLeft);
    for (const SpinLabel* spin : {&LineWidth, &MarkerSize, &BarWidth})
        ResetLabel(spin->Label, Qt::AlignRight | Qt::AlignVCenter);
    // Reads the styles of every open case from its file; m_entries then lists the series that kind
    // k shows.
    PlotStyles = ReadCaseSeriesStyles(m);
    m_entries = ShownSeries(PlotStyles, k);
    {
        // Blocks currentRowChanged while the list is cleared and refilled, so lstP_Click never
        // sees rows missing from m_entries.
        const QSignalBlocker quiet(lstP);
        lstP->clear();
        for (const SeriesEntry& entry : m_entries) {
            auto* line = new QListWidgetItem(entry.Name, lstP);
            // Each line keeps its series identity under Qt::UserRole.
            line->setData(Qt::UserRole, QVariant(int(entry.SeriesId)));
        }
    }
    // With no series the style tabs are disabled and the row is -1, so lstP_Click clears PlotCase.
    sstP->setEnabled(!m_entries.empty());
    lstP->setCurrentRow(m_entries.empty() ? -1 : 0);
    // Called directly because setCurrentRow emits nothing when the row does not change, such as an
    // empty list staying at -1. A second run only reloads the controls.
    lstP_Click();
}

GraphItem* frmGSPLT::SelectedSeries()
{
    const int row = lstP->currentRow();
    if (row < 0 || std::size_t(row) >= m_entries.size())
        return nullptr;
    // Rows outside m_entries give null; otherwise SeriesRecord finds the entry's record inside
    // PlotStyles for this graph kind.
    return &SeriesRecord(PlotStyles, m_entries[std::size_t(row)], Kind());
}

GraphItem* frmGSPLT::SelectedErrorBar()
{
    if (PlotCase < 0 || std::size_t(PlotCase) >= PlotStyles.size())
        return nullptr;
    // One error-bar record per case and graph kind, so every series of the same case edits the
    // same bar.
    return &PlotStyles[std::size_t(PlotCase)].ErrorBars[std::size_t(Kind())];
}

void frmGSPLT::lstP_Click()
{
    const int row = lstP->currentRow();
    // With no valid row the selection is cleared, so SelectedErrorBar returns null and the
    // controls keep their last values.
    if (row < 0 || std::size_t(row) >= m_entries.size()) {
        PlotCase = -1;
        PlotCategory = 0;
        return;
    }
    // The line keeps the case it was built from: the case's place among the tabs may differ
    // from the serial in its series identity.
    const SeriesEntry& entry = m_entries[std::size_t(row)];
    PlotCase = entry.Case;
    PlotCategory = entry.Category;
    ShowSelectedSeries();
    ShowSelectedErrorBar();
}

void frmGSPLT::ShowSelectedSeries()
{
    const GraphItem* series = SelectedSeries();
    if (series == nullptr)
        return;
    // setText emits no textEdited, so loading does not rename the series.
    txtPN->setText(series->Text[0]);
    ShowSpinNumber(LineWidth, series->LineWidth);
    ShowSpinNumber(MarkerSize, series->MarkerSize);
    ShowStyle(imgcboL, series->LineStyle);
    ShowStyle(imgcboM, series->MarkerStyle);
    DrawSeriesSample(picP[0], *series);
}

void frmGSPLT::ShowSelectedErrorBar()
{
    const GraphItem* bar = SelectedErrorBar();
    if (bar == nullptr)
        return;
    ShowSpinNumber(BarWidth, bar->LineWidth);
    ShowStyle(imgcboBS, bar->BarStyle);
    ShowStyle(imgcboBM, bar->MarkerStyle);
    DrawErrorBarSample(picP[1], *bar);
}

void frmGSPLT::ShowSkinLineStyle(int j)
{
    const GraphItem& line = PlotSkinLines[std::size_t(j / 2)];
    DrawProfileLineSample(picP2[std::size_t(j)], line, j % 2);
    ShowSpinNumber(SkinWidth[std::size_t(j)], j % 2 == 0 ? line.LineWidth : line.LineWidth2);
}

void frmGSPLT::sstP2_Click()
{
    const int tab = sstP2->currentIndex();
    // Only the two buttons of the tab shown are enabled: tab t enables 2t + 4 and 2t + 5, so tab 2
    // enables 8 and 9.
    for (int i = 4; i < 10; ++i)
        cmdColor[std::size_t(i)]->setEnabled(i == 2 * tab + 4 || i == 2 * tab + 5);
}

void frmGSPLT::cmdColor_Click(int index)
{
    // Button index picks the record: 0 to 2 the selected series, 3 its case's error bar, 4 to 9 a
    // skin line.
    if (index <= 2) {
        GraphItem* series = SelectedSeries();
        if (series == nullptr)
            return;
        // 0 the line colour, 1 the marker foreground and 2 the marker background of the selected
        // series.
        qint32& color = index == 0 ? series->LineColor : index == 1 ? series->MarkerForeColor : series->MarkerBackColor;
        // A colour is the sample's: the name box keeps what was typed, as the user left it.
        if (ColorStep(color))
            DrawSeriesSample(picP[0], *series);
    } else if (index == 3) {
        GraphItem* bar = SelectedErrorBar();
        if (bar != nullptr && ColorStep(bar->LineColor))
            ShowSelectedErrorBar();
    } else if (index < 10) {
        const int j = index - 4;
        GraphItem& line = PlotSkinLines[std::size_t(j / 2)];
        if (ColorStep(j % 2 == 0 ? line.LineColor : line.LineColor2))
            ShowSkinLineStyle(j);
    }
}

bool frmGSPLT::WriteCaseStyles(QString& failures)
{
    ModelState& m = Model();
    const QString current = CaseName(m.CurrentCase);
    bool ok = true;
    for (const CaseSeriesStyles& edited : PlotStyles) {
        // Cases whose file could not be read at open are not written, so no file is replaced by
        // styles never loaded from it.
        if (!edited.Readable)
            continue;
        // The file as it is now, so that what changed in it while the dialog was open (which
        // series are shown, the note lines) stays; the edited styles go over it.
        CaseSeriesStyles written;
        written.Caption = edited.Caption;
        written.GraphPath = edited.GraphPath;
        // When the re-read fails, the edited record is written whole instead.
        if (ReadCaseSeriesStyles(written))
            TakeEditedStyles(written, edited);
        else
            written = edited;
        QString error;
        // A failed write is added to failures and the loop goes on, so one bad file does not stop
        // the other cases.
        if (!WriteCaseSeriesStyles(written, &error)) {
            ok = false;
            failures += QStringLiteral("\n") + error;
            continue;
        }
        // Only the case shown in the main window has its styles held in the model; the others live
        // only in their files.
        if (written.Caption == current)
            TakeCaseSeriesStyles(m, written);
    }
    return ok;
}

void frmGSPLT::cmdOK_Click()
{
    const QString captions[2] = {QString::fromLatin1(kSizeCaptions[0]), QString::fromLatin1(kSizeCaptions[1])};
    ModelState& m = Model();
    const int k = Kind();
    GraphPageLayout& page = m.GraphLayout[std::size_t(k)];
    // The plot must fit on the paper of its graph page: a larger one would print cut off and
    // lie over its title and note.
    const QSizeF sheet = GraphSheetSize(page.PaperSize, page.Orientation);
    // The paper size in twips, compared below with the typed size turned into twips.
    const double largest[2] = {sheet.width(), sheet.height()};
    double twips[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const std::optional<double> millimetres = ReadTextBoxDouble(txtP[std::size_t(i)]);
        // An empty optional also compares false, so text that is no number, zero and negative
        // sizes all get the warning and keep the dialog open.
        if (!(millimetres > 0)) {
            WarnInvalidValue(this, captions[i], txtP[std::size_t(i)]);
            return;
        }
        // Millimetres are turned into whole twips: a width of 100 mm becomes round(100 *
        // kPageTwipsPerMm).
        twips[i] = std::round(*millimetres * kPageTwipsPerMm);
        // The size is kept in whole twips: the paper's own size rounded may lie half a twip over.
        if (twips[i] > largest[i] + 0.5) {
            // Names a standard paper and direction in the message even when the page holds a size
            // those name tables do not cover.
            const int paper = IsGraphPaper(page.PaperSize) ? page.PaperSize : kGraphPaperA4;
            const int orientation = page.Orientation == kGraphLandscape ? kGraphLandscape : kGraphPortrait;
            ShowCaseMessage(this, QStringLiteral("%1 The plot area must fit on the paper of the graph (%2, %3): at "
                                                 "most %4 x %5 mm. Enter a smaller size, or choose a larger paper "
                                                 "or the other direction in the graph window.")
                                      .arg(captions[i], PaperSizeName[paper], OrientationName[orientation])
                                      .arg(int(std::floor(sheet.width() / kPageTwipsPerMm)))
                                      .arg(int(std::floor(sheet.height() / kPageTwipsPerMm))));
            txtP[std::size_t(i)]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // Written only after both boxes pass; any earlier return leaves the page size unchanged.
    page.GraphWidth = float(twips[0]);
    page.GraphHeight = float(twips[1]);

    QString failures;
    bool written = true;
    if (k == kSkinProfile) {
        // Skin lines go back only for tabs tied to an element; disabled tabs write nothing.
        for (std::size_t tab = 0; tab < m_skinElements.size(); ++tab) {
            if (m_skinElements[tab] >= 0)
                m.SkinLineStyle[std::size_t(m_skinElements[tab])] = PlotSkinLines[tab];
        }
    } else {
        written = WriteCaseStyles(failures);
    }
    // Redraws even when some files failed, since the size and the current case's styles are
    // already in the model.
    if (GraphPageView* view = View()) {
        view->RedrawPlot();
        view->RedrawLegendAndNote();
    }
    // Each failed case's error is listed on its own line after the heading.
    if (!written)
        ShowCaseMessage(this, QStringLiteral("The plot styles of some cases could not be saved:") + failures);
    close();
}
