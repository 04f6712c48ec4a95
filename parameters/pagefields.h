#pragma once
// The field map of the ten parameter pages: one row per control that holds a value of the
// case, read alike by the show, store, validation and set-up routines. Rows are in the order
// the store reads them (a choice before the boxes it governs).

#include "modelstate.h"
#include "units.h"

#include <QHash>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

/// @brief The parts of the model state that the parameter pages hold, with the model choice
/// they depend on. The store fills a copy and commits it only when every control was read.
struct PageRecords {
    ModelChoiceRecord ModelChoice;
    ScheduleRecord Schedule;
    FormulationParamsRecord FormulationParams;
    SkinParamsRecord SkinParams;
    PkParamsRecord PkParams;
    BindingParamsRecord BindingParams;
    MetabolismParamsRecord MetabolismParams;
    MetaboliteParamsRecord MetaboliteParams;
    IontoParamsRecord IontoParams;
    PdParamsRecord PdParams;
    QString EffectUnitText;
    bool operator==(const PageRecords&) const = default;
};

/// The page records of `state`.
PageRecords PageRecordsOf(const ModelState& state);
/// Writes `records` back into `state`; the model choice is the step-0 pane's and stays.
void CommitPageRecords(const PageRecords& records, ModelState& state);
/// CommitPageRecords that gives `records` what `state` held: moves only, so it never fails, and
/// a second call puts everything back.
void SwapPageRecords(PageRecords& records, ModelState& state) noexcept;

/// @brief The text of a box or grid cell, with the exact value it was shown with: a text left
/// as it was shown reads back as that value, so showing and storing never rounds a number.
struct BoxEntry {
    QString Text;
    std::optional<double> ShownValue;
    QString ShownText;
    // Shown as the 0 that the store leaves in a field whose part of the model is not in use:
    // no value of the user's.
    bool ShownUnused = false;
};

/// Value of a box or grid cell: the shown value while the text is unchanged, else the whole
/// text as a number (ParseLocaleDouble; 0 when empty). Empty: the text is not a number.
std::optional<double> ReadBoxEntry(const BoxEntry& entry, QChar decimalSeparator);

/// @brief What the ten pages hold, control by control, as the show routine writes it and the
/// store and validation read it.
struct PageValues {
    QChar DecimalSeparator = QLatin1Char('.');
    QHash<QString, BoxEntry> Boxes;                   // text boxes and the dose-count label, by control name
    QHash<QString, int> Choices;                      // lists, option groups (by base name) and the check box;
                                                      // -1 when nothing is selected
    QHash<QString, QString> Texts;                    // free texts (the effect unit)
    std::vector<std::vector<BoxEntry>> ScheduleRows;  // schedule grid rows 1.., columns 0..4

    /// Value of box `name`; a box not in the record reads as an empty box.
    std::optional<double> Box(const QString& name) const;
    /// Selection of choice `name`, or -1.
    int Choice(const QString& name) const { return Choices.value(name, -1); }
};

/// What a field row is on the page.
enum class FieldControl {
    Box,          // numeric text box with an optional unit list
    OptionGroup,  // option buttons base(0), base(1), ...
    ChoiceList,   // drop-down list of choices
    Check,        // check box, 0 or 1
    DoseCount,    // the label that shows the number of doses
    Schedule,     // the application schedule grid
    FreeText,     // a text kept as typed
    DrugCStep,    // no control: the point where drug C is derived from the kinetics boxes
};

/// How the show routine writes a number: the general text form or "0.00000E+00".
enum class DisplayForm { General, Exponent };

/// The test a box's value must pass for its page to be valid.
enum class BoxRule {
    None,
    Positive,       // > 0
    NonNegative,    // >= 0 (an empty box passes)
    AtLeastOne,     // >= 1
    PositiveWhole,  // its whole part > 0 and within 16 bits
};

/// The choice whose handler enables a box or shows a frame.
enum class Switch {
    None,
    Formulation,
    Dissolution,
    Layers,
    Condition,
    Clearance,
    SkinPicture,
    BindingScheme,
    Kinetics,
    Enzyme,
    Inhibition,
    MetaboliteScheme,
    PdEquation,
};

using RecordTest = std::function<bool(const PageRecords&)>;
using NumberRef = std::function<double&(PageRecords&)>;
using IndexRef = std::function<qint16&(PageRecords&)>;

class PageReading;

/// What a box must be beside another box (of its page, or the one-layer skin's thickness).
enum class Relation {
    None,
    Deeper,       // a depth beyond the other box's (both compared in cm)
    Shallower,    // a depth above the other box's (both compared in cm)
    NotDeeper,    // a depth at or above the other box's (both compared in cm)
    NeedsVolume,  // a rate other than 0 needs the other box, a volume, above 0
};

/// @brief A test of a box against another box of its page, run when its own rule passed.
struct BoxRelation {
    Relation Kind = Relation::None;
    std::function<QString(const PageRecords&)> Other;  // the other box
    std::function<bool(const PageReading&)> Holds;
    // How the wanted line names the other box, "%1" its caption; null: by its caption.
    std::function<QString(const PageRecords&)> OtherAs;
    // The other box bounds a depth (both in cm): the wanted line gives its value, and tells the
    // bound also when the box's own rule fails.
    bool ShowsBound = false;
};

/// @brief One control of the pages and everything the routines need to know of it.
struct PageField {
    FieldControl Control = FieldControl::Box;
    QString Name;  // control name; an option group by its base name
    int Page = 0;
    NumberRef Number;                            // boxes
    IndexRef Index;                              // choices, the check box and the dose count
    std::function<QString&(PageRecords&)> Text;  // free texts
    DisplayForm Form = DisplayForm::Exponent;
    UnitKind Unit = UnitKind::None;
    QString UnitList;  // the unit list beside the box, if any
    IndexRef UnitIndex;
    RecordTest StoredWhen;   // null: the store never reads the control
    bool ZeroFirst = false;  // the store sets the field to 0 before reading the pages
    // Where the store, not reading the control, leaves the field as the case holds it: a value
    // that a model choice hides stays for when it is shown again. Null: nowhere.
    RecordTest KeptWhen;
    BoxRule Rule = BoxRule::None;
    RecordTest CheckedWhen;           // when the page's validation tests the box
    BoxRelation AlsoRequires;         // none when its Holds is null
    Switch EnabledBy = Switch::None;  // the choice whose handler enables the box (and list)
    RecordTest EnabledWhen;
    // Choice lists whose items depend on the case: the items to fill in before selecting.
    std::function<QStringList(const PageRecords&)> Items;
    // The label that names a box on its page, and what tells apart boxes that share it
    // (" (Drug B)"); empty: the label of the box's own index ("lbl1P(3)" for "txt1P(3)").
    QString CaptionLabel;
    QString CaptionSuffix;
    // Where the control lies when that is shown for some models only: a variant frame of
    // PageFrames() (empty for none) and a sub-page of the metabolite page (-1 for none).
    QString Frame;
    int SubPage = -1;
};

/// The field map, page by page in store order.
const std::vector<PageField>& PageFields();
/// The label that names box `field` on its page.
QString CaptionLabelOf(const PageField& field);
/// The row of control `name` (a box, a list or an option group's base), or null.
const PageField* FindPageField(const QString& name);

/// @brief The boxes and choices of the pages as validation reads them, with the model state.
class PageReading {
public:
    PageReading(const PageValues& values, const PageRecords& records) : m_values(values), m_records(records) {}
    std::optional<double> Box(const QString& name) const { return m_values.Box(name); }
    /// Value of box `name` in the base unit of its unit list (the list's selection, or the
    /// stored unit when nothing is selected). Empty when the box cannot be read.
    std::optional<double> BoxInBaseUnit(const QString& name) const;
    /// The index, in its unit list, of the unit box `name` shows its value in (the list's
    /// selection, or the stored unit when nothing is selected); -1 for a box without a unit list.
    int UnitIndex(const QString& name) const;
    const PageRecords& Records() const { return m_records; }

private:
    const PageValues& m_values;
    const PageRecords& m_records;
};

/// Drug C exists when its formation has non-zero constants: Michaelis-Menten (kinetics 0) when
/// both Vmax and Km of B -> C are not 0, first order (kinetics 1) when the B -> C rate is not 0.
/// Another kinetics value gives `otherwise`.
qint16 DeriveHasDrugC(qint16 kinetics, double vmaxBC, double kmBC, double rateBC, qint16 otherwise);

/// Items of the effective-drug list: drug A; drug B with metabolism; drug C when it exists.
QStringList EffectiveDrugItems(const PageRecords& records);
/// Items of the PD equation list of PK/PD model `model`: the four equations of the direct and
/// effect-compartment models, the four indirect-response models, or none.
QStringList PdEquationItems(qint16 model);
