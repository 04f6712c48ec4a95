// Showing, storing and validating the parameter pages on the main window, and the handlers of
// their boxes.
#include "frmSPACE_pages.h"

#include "ControlUtils.h"
#include "FocusRules.h"
#include "FrameWidgets.h"
#include "MainForm.h"
#include "aidwants.h"
#include "pagecontrols.h"
#include "pagestore.h"
#include "pagevalidate.h"
#include "refusedvalues.h"

#include "captions.h"
#include "modelstate.h"
#include "simulationsection.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <functional>

namespace {

// A shown number travels with its control, so that a text left as shown reads back exactly.
const char* const kShownValue = "permsimShownValue";
const char* const kShownText = "permsimShownText";
const char* const kShownUnused = "permsimShownUnused";
constexpr int kShownValueRole = Qt::UserRole;
constexpr int kShownTextRole = Qt::UserRole + 1;

// Longest calculation length that can be typed, in characters.
constexpr int kCalcLengthDigits = 4;

// Entry `index` of `list`, the nearest one when the list is shorter; -1 for an empty list.
int NearestEntry(const QComboBox& list, int index)
{
    return list.count() == 0 ? -1 : qBound(0, index, list.count() - 1);
}

// Handler of each choice control by name (option groups by their base).
const QHash<QString, std::function<void(int)>>& ChoiceHandlers()
{
    static const QHash<QString, std::function<void(int)>> handlers = {
        {"opt2P2", opt2P2_Click},
        {"opt2P", opt2P_Click},
        {"opt5P", opt5P_Click},
        {"opt6P", opt6P_Click},
        {"opt6P2", opt6P2_Click},
        {"opt6P3", opt6P3_Click},
        {"chk1P", [](int) { chk1P_Click(); }},
        {"cbo7P2(0)", [](int) { cbo7P2_Click(0); }},
        {"cbo7P2(1)", [](int) { cbo7P2_Click(1); }},
        {"cbo9P(0)", [](int) { cbo9P_Click(0); }},
        {"cbo9P(1)", [](int) { cbo9P_Click(1); }},
        {"cbo9P(2)", [](int) { cbo9P_Click(2); }},
    };
    return handlers;
}

// True while the pages are being written: a choice selected then finds the boxes after it
// still showing what they showed before.
bool g_writingPages = false;

// Runs the handler of choice `name`; the boxes the choice takes into use start from their
// defaults where they show the store's 0.
void RunChoiceHandler(const QString& name, int index)
{
    const auto handler = ChoiceHandlers().constFind(name);
    if (handler == ChoiceHandlers().constEnd())
        return;
    MainForm* form = PagesForm();
    const PageRecords before = form != nullptr ? CurrentPageRecords(*form) : PageRecords{};
    (*handler)(index);
    if (form != nullptr)
        ShowFieldsTakenIntoUse(*form, before);
}

void SetNextEnabled(MainForm& form, bool enabled)
{
    if (auto* next = form.Control<QPushButton>(QStringLiteral("cmdNext")))
        next->setEnabled(enabled);
}

// What a box Next waits for wants travels with the box; a box that wants something is framed
// red and says what in its tool tip.
const char* const kWantedProperty = "permsimWanted";
const QColor kWantedFrameColour(0xc0, 0x00, 0x00);
constexpr int kWantedFrameWidth = 2;  // logical pixels

// The red frame, drawn over its box by a child of the box. A style sheet would take the box's
// palette over and, once cleared, give back the colours the box had when it was marked (grey
// when it was disabled then), not those it has been given since: a corrected box would look
// read-only. The frame is filled in whole logical pixels, so no screen scale loses a side.
class WantedFrame : public QWidget {
public:
    explicit WantedFrame(QLineEdit* box) : QWidget(box)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(box->rect());
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == parent())
            setGeometry(static_cast<QWidget*>(watched)->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const int w = width();
        const int h = height();
        const int t = kWantedFrameWidth;
        painter.fillRect(0, 0, w, t, kWantedFrameColour);
        painter.fillRect(0, h - t, w, t, kWantedFrameColour);
        painter.fillRect(0, 0, t, h, kWantedFrameColour);
        painter.fillRect(w - t, 0, t, h, kWantedFrameColour);
    }
};

void MarkWantedBox(QLineEdit* box, const QString& wanted)
{
    if (box == nullptr || box->property(kWantedProperty).toString() == wanted)
        return;
    box->setProperty(kWantedProperty, wanted);
    WantedFrame* frame = nullptr;
    for (QObject* child : box->children()) {
        if (auto* drawn = dynamic_cast<WantedFrame*>(child))
            frame = drawn;
    }
    if (frame == nullptr && !wanted.isEmpty())
        frame = new WantedFrame(box);
    if (frame != nullptr)
        frame->setVisible(!wanted.isEmpty());
    box->setToolTip(wanted);
}

// The faults the pages of a window showed last, kept with the window so that turning to
// another page, showing the pages again, or a line under them of another width (the window
// resized) tells them anew. The values wanted are told only while the parameter pages are in view.
class WantedValues : public QObject {
public:
    using QObject::QObject;
    std::vector<BoxFault> Faults;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

WantedValues* WantedValuesOf(const MainForm& form)
{
    for (QObject* child : form.children()) {
        if (auto* kept = dynamic_cast<WantedValues*>(child))
            return kept;
    }
    return nullptr;
}

// Marks every box that fails and tells, under the pages, what Next waits for: the values of
// the page in view, else those of the first page that has any, named by its tab.
void ShowWantedValues(MainForm& form, const std::vector<BoxFault>& faults)
{
    if (WantedValues* kept = WantedValuesOf(form); kept != nullptr && &kept->Faults != &faults)
        kept->Faults = faults;
    const auto caption = [&form](const QString& box) { return PageBoxCaption(form, box); };
    QHash<QString, QString> wanted;
    for (const BoxFault& fault : faults)
        wanted.insert(fault.Box, WantedText(fault, caption));
    for (const PageField& field : PageFields()) {
        if (field.Control == FieldControl::Box)
            MarkWantedBox(form.Control<QLineEdit>(field.Name), wanted.value(field.Name));
    }
    auto* label = form.Control<QLabel>(QStringLiteral("lblWanted"));
    if (label == nullptr)
        return;
    const auto* tabs = form.Control<TabControl>(QStringLiteral("sstP"));
    const int shown = tabs != nullptr ? tabs->currentIndex() : -1;
    int page = -1;
    for (const BoxFault& fault : faults) {
        if (page < 0 || fault.Page == shown)
            page = fault.Page;
    }
    const QString lead = page == shown ? QStringLiteral("Next needs: ")
                                       : QStringLiteral("Next needs, on \"%1\": ").arg(PageCaption(form, page));
    // The line with each box named by `named`.
    const auto line = [&](const std::function<QString(const QString&)>& named) {
        QStringList texts;
        for (const BoxFault& fault : faults) {
            if (fault.Page == page)
                texts.append(WantedText(fault, named));
        }
        return texts.isEmpty() ? QString() : lead + texts.join(QStringLiteral("; "));
    };
    const QString text = line(caption);
    label->setToolTip(text);
    // Too long for the line, the captions give way in their middle, so that each condition and the
    // value of its bound stay in view; the tooltip holds the whole. What still does not fit is cut
    // at its end.
    const QFontMetrics metrics = label->fontMetrics();
    QString fitted = text;
    for (int room = metrics.horizontalAdvance(text); metrics.horizontalAdvance(fitted) > label->width() && room > 0;
         room -= metrics.averageCharWidth()) {
        fitted = line([&](const QString& box) { return metrics.elidedText(caption(box), Qt::ElideMiddle, room); });
    }
    label->setText(metrics.elidedText(fitted, Qt::ElideRight, label->width()));
    label->setVisible(!text.isEmpty() && tabs != nullptr && tabs->isVisible());
}

bool WantedValues::eventFilter(QObject* watched, QEvent* event)
{
    const bool line = watched->objectName() == QLatin1String("lblWanted");
    if (line ? event->type() == QEvent::Resize : event->type() == QEvent::Show || event->type() == QEvent::Hide) {
        if (auto* form = qobject_cast<MainForm*>(parent()))
            ShowWantedValues(*form, Faults);
    }
    return QObject::eventFilter(watched, event);
}

// The values box `box` takes, as a refusal of its text asks for them: its bound with its value
// where the box has one (the peak of enzyme activity), else empty, the values above 0.
QString PageBoxWanted(const MainForm& form, const QString& box)
{
    return WantedRange(box, ReadPageValues(form), PageRecordsOf(Model()),
                       [&form](const QString& name) { return PageBoxCaption(form, name); });
}

// Brings the page and sub-page of `control` into view, so that it can take the focus.
void TurnToControl(MainForm& form, QWidget* control)
{
    const std::pair<const char*, const char*> tabsOfPages[] = {
        {"picP1", "sstP"}, {"pic6P", "sst6P"}, {"pic7P", "sst7P"}};
    std::vector<std::pair<QString, int>> turns;
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        for (const auto& [pages, tabs] : tabsOfPages) {
            const QList<QWidget*> elements = form.ControlArray<QWidget>(QString::fromLatin1(pages));
            const int k = int(elements.indexOf(w));
            if (k >= 0)
                turns.insert(turns.begin(), {QString::fromLatin1(tabs), k});
        }
    }
    for (const auto& [tabs, k] : turns)
        TurnTab(form, tabs, k);
}

}  // namespace

MainForm* PagesForm() { return MainWindow(); }

QString PageCaption(const MainForm& form, int page)
{
    const auto* tabs = form.Control<TabControl>(QStringLiteral("sstP"));
    return tabs != nullptr ? tabs->tabText(page).remove(QLatin1Char('&')) : QString();
}

QString PageBoxCaption(const MainForm& form, const QString& box)
{
    const PageField* field = FindPageField(box);
    const auto* label = field != nullptr ? form.Control<QLabel>(CaptionLabelOf(*field)) : nullptr;
    if (label == nullptr)
        return box;
    return CaptionAsName(label->text()) + field->CaptionSuffix;
}

QString OpenedCaseRefusals(const MainForm& form, const ModelState& state, const QString& fileName)
{
    const int condition = qBound(0, int(state.SkinParams.Condition), 1);
    PageNames names;
    names.Box = [&form, condition](const QString& box) {
        // The pages name the skin's bottom by the condition once they show the case; until then
        // its labels hold the case shown before.
        const PageField* field = FindPageField(box);
        for (const int label : kDermalDistanceLabels) {
            if (field != nullptr && CaptionLabelOf(*field) == MainForm::ElementName(QStringLiteral("lbl2P"), label))
                return CaptionAsName(form.DermalDistanceCaption[condition]) + field->CaptionSuffix;
        }
        return PageBoxCaption(form, box);
    };
    names.Page = [&form](int page) { return PageCaption(form, page); };
    return RefusedValuesMessage(state, fileName, names, DecimalSeparator());
}

BoxEntry ShownEntryOf(const QObject* control, const QString& text)
{
    BoxEntry entry{text, {}, control->property(kShownText).toString()};
    const QVariant shown = control->property(kShownValue);
    if (shown.isValid())
        entry.ShownValue = shown.toDouble();
    entry.ShownUnused = control->property(kShownUnused).toBool();
    return entry;
}

void KeepShownEntry(QObject* control, const BoxEntry& entry)
{
    control->setProperty(kShownValue, entry.ShownValue ? QVariant(*entry.ShownValue) : QVariant());
    control->setProperty(kShownText, entry.ShownText);
    control->setProperty(kShownUnused, entry.ShownUnused);
}

void ShowBoxEntry(QLineEdit* box, const BoxEntry& entry)
{
    if (box == nullptr)
        return;
    KeepShownEntry(box, entry);
    box->setText(entry.Text);
}

BoxEntry CellEntryOf(const QTableWidgetItem* cell)
{
    if (cell == nullptr)
        return {};
    BoxEntry entry{cell->text(), {}, cell->data(kShownTextRole).toString()};
    const QVariant shown = cell->data(kShownValueRole);
    if (shown.isValid())
        entry.ShownValue = shown.toDouble();
    return entry;
}

void SetCellEntry(QTableWidgetItem* cell, const BoxEntry& entry)
{
    if (cell == nullptr)
        return;
    cell->setData(kShownValueRole, entry.ShownValue ? QVariant(*entry.ShownValue) : QVariant());
    cell->setData(kShownTextRole, entry.ShownText);
    cell->setText(entry.Text);
}

std::vector<std::vector<BoxEntry>> ReadScheduleRows(const FlexGrid* grid)
{
    std::vector<std::vector<BoxEntry>> rows;
    if (grid == nullptr)
        return rows;
    for (int r = 1; r < grid->rowCount(); ++r) {
        std::vector<BoxEntry> cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells.push_back(CellEntryOf(grid->item(r, c)));
        rows.push_back(std::move(cells));
    }
    return rows;
}

void WriteScheduleRows(FlexGrid* grid, const std::vector<std::vector<BoxEntry>>& rows, int timeUnit)
{
    if (grid == nullptr)
        return;
    grid->hide();
    grid->SetRows(int(rows.size()) + 1);
    grid->SetFormatString(BuildScheduleHeader(TimeUnitName[timeUnit]));
    for (int r = 0; r < int(rows.size()); ++r) {
        for (int c = 0; c < int(rows[std::size_t(r)].size()); ++c) {
            const BoxEntry& entry = rows[std::size_t(r)][std::size_t(c)];
            grid->SetTextMatrix(r + 1, c, entry.Text);
            SetCellEntry(grid->item(r + 1, c), entry);
        }
    }
    // The first dose is applied at time 0: its applying time is locked.
    if (QTableWidgetItem* locked = grid->item(1, 2)) {
        locked->setBackground(QApplication::palette().brush(QPalette::Button));
        locked->setFlags(locked->flags() & ~Qt::ItemIsEditable);
    }
    // Every heading is read whole.
    grid->resizeColumnsToContents();
    grid->show();
}

void SelectListEntry(QComboBox* list, int index)
{
    if (list == nullptr)
        return;
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(NearestEntry(*list, index));
}

void SelectOptionOf(MainForm& form, const QString& base, int index)
{
    const QList<QAbstractButton*> options = form.ControlArray<QAbstractButton>(base);
    if (options.isEmpty())
        return;
    const int chosen = qBound(0, index, int(options.size()) - 1);
    {
        const QSignalBlocker quiet(options[chosen]);
        options[chosen]->setChecked(true);
    }
    RunChoiceHandler(base, chosen);
}

void SelectChoiceOf(MainForm& form, const QString& name, int index)
{
    SelectListEntry(form.Control<QComboBox>(name), index);
    RunChoiceHandler(name, index);
}

PageValues ReadPageValues(const MainForm& form)
{
    PageValues values;
    values.DecimalSeparator = DecimalSeparator();
    for (const PageField& field : PageFields()) {
        switch (field.Control) {
        case FieldControl::Box:
            if (const auto* box = form.Control<QLineEdit>(field.Name))
                values.Boxes.insert(field.Name, ShownEntryOf(box, box->text()));
            if (const auto* list = form.Control<QComboBox>(field.UnitList))
                values.Choices.insert(field.UnitList, list->currentIndex());
            break;
        case FieldControl::OptionGroup: {
            const QList<QAbstractButton*> options = form.ControlArray<QAbstractButton>(field.Name);
            int chosen = -1;
            for (int i = 0; i < options.size() && chosen < 0; ++i) {
                if (options[i]->isChecked())
                    chosen = i;
            }
            values.Choices.insert(field.Name, chosen);
            break;
        }
        case FieldControl::ChoiceList:
            if (const auto* list = form.Control<QComboBox>(field.Name))
                values.Choices.insert(field.Name, list->currentIndex());
            break;
        case FieldControl::Check:
            if (const auto* check = form.Control<QCheckBox>(field.Name))
                values.Choices.insert(field.Name, check->isChecked() ? 1 : 0);
            break;
        case FieldControl::DoseCount:
            if (const auto* label = form.Control<QLabel>(field.Name))
                values.Boxes.insert(field.Name, ShownEntryOf(label, label->text()));
            break;
        case FieldControl::Schedule:
            values.ScheduleRows = ReadScheduleRows(form.Control<FlexGrid>(field.Name));
            break;
        case FieldControl::FreeText:
            if (const auto* box = form.Control<QLineEdit>(field.Name))
                values.Texts.insert(field.Name, box->text());
            break;
        case FieldControl::DrugCStep:
            break;
        }
    }
    return values;
}

void WritePageValues(MainForm& form, const PageValues& values)
{
    const QScopedValueRollback<bool> writing(g_writingPages, true);
    for (const PageField& field : PageFields()) {
        switch (field.Control) {
        case FieldControl::Box:
            if (auto* box = form.Control<QLineEdit>(field.Name)) {
                const BoxEntry entry = values.Boxes.value(field.Name);
                {
                    // The pages are validated once they are all written.
                    const QSignalBlocker quiet(box);
                    box->setText(entry.Text);
                }
                KeepShownEntry(box, entry);
            }
            // The box already shows its value in the stored unit: selecting that unit converts
            // nothing, whatever the state of the window.
            SelectListEntry(form.Control<QComboBox>(field.UnitList), values.Choice(field.UnitList));
            break;
        case FieldControl::OptionGroup:
            SelectOptionOf(form, field.Name, values.Choice(field.Name));
            break;
        case FieldControl::ChoiceList:
            if (auto* list = form.Control<QComboBox>(field.Name)) {
                if (field.Items) {
                    const QSignalBlocker quiet(list);
                    list->clear();
                    list->addItems(field.Items(CurrentPageRecords(form)));
                }
                // A list without a choice handler (the schedule's time unit) is only selected:
                // the grid below is written in that unit.
                if (ChoiceHandlers().contains(field.Name))
                    SelectChoiceOf(form, field.Name, values.Choice(field.Name));
                else
                    SelectListEntry(list, values.Choice(field.Name));
            }
            break;
        case FieldControl::Check:
            if (auto* check = form.Control<QCheckBox>(field.Name)) {
                {
                    const QSignalBlocker quiet(check);
                    check->setChecked(values.Choice(field.Name) != 0);
                }
                RunChoiceHandler(field.Name, 0);
            }
            break;
        case FieldControl::DoseCount:
            if (auto* label = form.Control<QLabel>(field.Name)) {
                const BoxEntry entry = values.Boxes.value(field.Name);
                label->setText(entry.Text);
                KeepShownEntry(label, entry);
                if (auto* stepper = form.Control<UpDown>(QStringLiteral("upd0P"))) {
                    const QSignalBlocker quiet(stepper);
                    stepper->setValue(ReadLabelInteger(label));
                }
            }
            break;
        case FieldControl::Schedule:
            WriteScheduleRows(form.Control<FlexGrid>(field.Name), values.ScheduleRows,
                              qMax(0, values.Choice(QStringLiteral("cbo0P"))));
            // The dose count takes effect once the grid holds its rows; the case's own
            // calculation length is shown as it is.
            ShowDoseCountRows();
            break;
        case FieldControl::FreeText:
            if (auto* box = form.Control<QLineEdit>(field.Name))
                box->setText(values.Texts.value(field.Name));
            break;
        case FieldControl::DrugCStep:
            break;
        }
    }
}

void ConnectParameterPages(MainForm* form)
{
    for (const PageField& field : PageFields()) {
        switch (field.Control) {
        case FieldControl::Box:
            if (auto* box = form->Control<QLineEdit>(field.Name)) {
                const int page = field.Page;
                QObject::connect(box, &QLineEdit::textChanged, form, [page] { ValidateParameterPage(page); });
                const auto caption = [form, name = field.Name] { return PageBoxCaption(*form, name); };
                const auto wanted = [form, name = field.Name] { return PageBoxWanted(*form, name); };
                // The calculation length is typed with at most four digits; a length shown from
                // a case is never cut.
                if (field.Rule == BoxRule::PositiveWhole)
                    InstallNumericBoxHandlers(box, kWholeNumber, kCalcLengthDigits, caption);
                else
                    InstallNumericBoxHandlers(box, kRealNumber, 0, caption, wanted);
            }
            break;
        case FieldControl::OptionGroup: {
            const QList<QAbstractButton*> options = form->ControlArray<QAbstractButton>(field.Name);
            const QString base = field.Name;
            for (int i = 0; i < options.size(); ++i) {
                QObject::connect(options[i], &QAbstractButton::toggled, form, [base, i](bool on) {
                    if (on)
                        RunChoiceHandler(base, i);
                });
            }
            break;
        }
        case FieldControl::ChoiceList:
            if (auto* list = form->Control<QComboBox>(field.Name)) {
                if (!ChoiceHandlers().contains(field.Name))
                    break;
                const QString name = field.Name;
                QObject::connect(list, &QComboBox::currentIndexChanged, form,
                                 [name](int index) { RunChoiceHandler(name, index); });
            }
            break;
        case FieldControl::Check:
            if (auto* check = form->Control<QCheckBox>(field.Name)) {
                QObject::connect(check, &QCheckBox::toggled, form, [form](bool ticked) {
                    // The box already shows its new state; before the click it showed the other.
                    PageRecords before = CurrentPageRecords(*form);
                    before.FormulationParams.DissolutionControlled = ticked ? 0 : 1;
                    chk1P_Click();
                    ShowFieldsTakenIntoUse(*form, before);
                });
            }
            break;
        case FieldControl::FreeText:
            if (auto* box = form->Control<QLineEdit>(field.Name))
                InstallSelectAllOnFocus(box);
            break;
        default:
            break;
        }
    }
    const std::pair<const char*, void (*)()> tabs[] = {
        {"sstP", sstP_Click}, {"sst6P", sst6P_Click}, {"sst7P", sst7P_Click}};
    for (const auto& [name, handler] : tabs) {
        if (auto* control = form->Control<TabControl>(QString::fromLatin1(name)))
            QObject::connect(control, &TabControl::tabClicked, form, [handler = handler] { handler(); });
    }
    auto* wanted = new WantedValues(form);
    if (QWidget* pane = form->Control(QStringLiteral("picM(1)")))
        pane->installEventFilter(wanted);
    if (QWidget* line = form->Control(QStringLiteral("lblWanted")))
        line->installEventFilter(wanted);
    if (auto* pageTabs = form->Control<TabControl>(QStringLiteral("sstP"))) {
        pageTabs->installEventFilter(wanted);
        QObject::connect(pageTabs, &TabControl::tabClicked, wanted,
                         [form, wanted] { ShowWantedValues(*form, wanted->Faults); });
    }
    ConnectUnitLists(form);
    ConnectScheduleGrid(form);
}

void ShowParametersOnPages()
{
    MainForm* form = PagesForm();
    ModelState& m = Model();
    if (form == nullptr || m.DataCategory != 0)
        return;
    const bool resultsOfShownInputs = HoldsResultsOfItsInputs(m);
    ScheduleRecord& schedule = m.Schedule;
    const std::size_t doses = std::size_t(std::max<int>(1, schedule.DoseCount));
    for (std::vector<double>* times : {&schedule.ApplyTime, &schedule.RemoveTime, &schedule.Size})
        times->resize(doses, 0.0);
    WritePageValues(*form, ShowPageValues(PageRecordsOf(m), DecimalSeparator()));
    ValidateParameterPages();
    // The results of the inputs shown are the results of what the pages give back of them
    // unedited: the pages store 0 in the parts of the model not in use, which no result
    // depends on. Without this, a case whose file holds other values there (one of an earlier
    // version) would lose its results to a mere look at its pages.
    if (resultsOfShownInputs) {
        PageRecords records = PageRecordsOf(m);
        if (StorePageValues(ReadPageValues(*form), records).Ok) {
            ModelState givenBack;
            givenBack.ModelChoice = m.ModelChoice;
            CommitPageRecords(records, givenBack);
            m.ResultInputs = RunInputValues(givenBack);
        }
    }
}

void ShowFieldsTakenIntoUse(MainForm& form, const PageRecords& before)
{
    if (g_writingPages)
        return;
    const PageValues values = ReadPageValues(form);
    PageRecords records = CurrentPageRecords(form);
    const FieldsTakenIntoUse taken = FillFieldsTakenIntoUse(before, records, DefaultPageRecords(), &values);
    if (taken.Boxes.empty())
        return;
    // The case holds every value with its unit before the boxes raise their validation; the
    // dissolution mechanism stays the case's until the store reads its check box.
    records.FormulationParams.DissolutionControlled = Model().FormulationParams.DissolutionControlled;
    CommitPageRecords(records, Model());
    for (const auto& [list, unit] : taken.Units)
        SelectListEntry(form.Control<QComboBox>(list), unit);
    // The pages are validated once every box shows its value.
    for (const auto& [name, entry] : taken.Boxes) {
        auto* box = form.Control<QLineEdit>(name);
        const QSignalBlocker quiet(box);
        ShowBoxEntry(box, entry);
    }
    ValidateParameterPages();
}

bool StoreParametersFromPages()
{
    MainForm* form = PagesForm();
    ModelState& m = Model();
    if (form == nullptr || m.DataCategory != 0)
        return true;
    PageRecords records = PageRecordsOf(m);
    const StoreResult stored = StorePageValues(ReadPageValues(*form), records);
    if (!stored.Ok) {
        QWidget* control = form->Control(stored.Control);
        if (control != nullptr)
            TurnToControl(*form, control);
        if (auto* grid = qobject_cast<FlexGrid*>(control); grid != nullptr && stored.Row >= 0)
            grid->setCurrentCell(stored.Row, stored.Column);
        // A box is named as its caption names it; a schedule cell's message names the cell.
        const QString message = qobject_cast<QLineEdit*>(control) != nullptr
                                    ? PageBoxCaption(*form, stored.Control) + QStringLiteral(": ") + stored.Message
                                    : stored.Message;
        // The warning is read with the normal pointer, also under a command's hourglass.
        QApplication::setOverrideCursor(Qt::ArrowCursor);
        WarnInvalidValue(form, message, control, PageBoxWanted(*form, stored.Control));
        QApplication::restoreOverrideCursor();
        return false;
    }
    CommitPageRecords(records, m);
    return true;
}

namespace {

// Drug C appears or goes with the metabolism page: the effective-drug list follows it, and
// drug C's boxes, taken into use, start from their defaults where they show the store's 0.
void SetHasDrugC(MainForm& form, qint16 hasDrugC)
{
    qint16& held = Model().MetabolismParams.HasDrugC;
    if (held == hasDrugC)
        return;
    const PageRecords before = CurrentPageRecords(form);
    held = hasDrugC;
    RefillEffectiveDrugList(form);
    ShowFieldsTakenIntoUse(form, before);
}

}  // namespace

bool ValidateParameterPage(int page)
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return true;
    const PageCheck check = ValidatePage(page, ReadPageValues(*form), PageRecordsOf(Model()));
    if (page == 6)
        SetHasDrugC(*form, check.HasDrugC);
    // Read once drug C came or went: its boxes may have taken their defaults.
    const std::vector<BoxFault> faults = PagesFaults(ReadPageValues(*form), PageRecordsOf(Model()));
    SetNextEnabled(*form, faults.empty());
    ShowWantedValues(*form, faults);
    return check.Valid;
}

bool ValidateParameterPages()
{
    MainForm* form = PagesForm();
    if (form == nullptr)
        return true;
    // Drug C follows the metabolism page whether or not metabolism is in use.
    SetHasDrugC(*form, ValidatePage(6, ReadPageValues(*form), PageRecordsOf(Model())).HasDrugC);
    const std::vector<BoxFault> faults = PagesFaults(ReadPageValues(*form), PageRecordsOf(Model()));
    SetNextEnabled(*form, faults.empty());
    ShowWantedValues(*form, faults);
    return faults.empty();
}

bool ParameterPagesValid()
{
    const MainForm* form = PagesForm();
    return form == nullptr || PagesValid(ReadPageValues(*form), PageRecordsOf(Model()));
}
