/*
 * Builds the single field map of parameter pages 0 to 9 and the helpers that read it. Each
 * PageField row ties one control, named and placed on a page, to a reference into PageRecords and
 * an optional unit list. It also carries RecordTest conditions that decide when the field is
 * stored, kept, checked against a BoxRule and enabled, plus an optional BoxRelation that checks it
 * against another box. BuildPageFields appends the rows page by page; PageFields builds the map
 * once and caches it, and FindPageField indexes it by name. PageReading converts box values to
 * base units through a row's unit list. PageRecordsOf, CommitPageRecords and SwapPageRecords copy
 * the page records out of ModelState and write them back.
 */
#include "pagefields.h"

#include "captions.h"
#include "noderule.h"
#include "numberformat.h"

#include <cmath>
#include <type_traits>
#include <utility>

namespace {

// --- Conditions on the model choice and the stored choices ---

bool Always(const PageRecords&) { return true; }
// The formulation code is captured by value; the rows compare it with 1, 2 and 3, one per
// formulation frame.
RecordTest Formulation(qint16 f)
{
    return [f](const PageRecords& r) { return r.ModelChoice.Formulation == f; };
}
// In the rows, 0 selects the two-layer skin (stratum corneum and viable skin) and 1 the one-layer
// skin.
RecordTest Layers(qint16 layers)
{
    return [layers](const PageRecords& r) { return r.ModelChoice.SkinLayers == layers; };
}
// Condition 0 is in vivo; every other condition is taken as not in vivo.
bool InVivo(const PageRecords& r) { return r.SkinParams.Condition == 0; }
bool Binding(const PageRecords& r) { return r.ModelChoice.Binding == 1; }
bool Metabolism(const PageRecords& r) { return r.ModelChoice.Metabolism == 1; }
bool Iontophoresis(const PageRecords& r) { return r.ModelChoice.Iontophoresis == 1; }
bool Pharmacodynamics(const PageRecords& r) { return r.ModelChoice.Pharmacodynamics == 1; }
bool HasDrugC(const PageRecords& r) { return r.MetabolismParams.HasDrugC == 1; }

// Both tests are moved into the closure, and `b` runs only when `a` holds.
RecordTest And(RecordTest a, RecordTest b)
{
    return [a = std::move(a), b = std::move(b)](const PageRecords& r) { return a(r) && b(r); };
}

// The drug of a metabolite row exists: drug B always, drug C only when it is formed.
RecordTest DrugExists(int drug)
{
    // Drug 0 is drug B and needs nothing more; any other index needs HasDrugC == 1.
    return [drug](const PageRecords& r) { return drug == 0 || HasDrugC(r); };
}

// What tells the drug B and drug C boxes of a metabolite row apart.
QString DrugSuffix(int drug) { return drug == 0 ? QStringLiteral(" (Drug B)") : QStringLiteral(" (Drug C)"); }

// The PD boxes of a PK/PD model and equation (the same set is enabled and stored).
bool DirectOrEffect(const PageRecords& r) { return r.PdParams.PkPdModel == 0 || r.PdParams.PkPdModel == 1; }
// Equation codes 0 and 1 are the linear pair and 2 and 3 the Emax pair; PkPdModel 2 is the
// indirect model.
bool LinearEquation(const PageRecords& r) { return r.PdParams.Equation == 0 || r.PdParams.Equation == 1; }
bool EmaxEquation(const PageRecords& r) { return r.PdParams.Equation == 2 || r.PdParams.Equation == 3; }
bool Indirect(const PageRecords& r) { return r.PdParams.PkPdModel == 2; }
bool AnyEquation(const PageRecords& r) { return r.PdParams.Equation >= 0 && r.PdParams.Equation <= 3; }

// --- Field references ---

#define NUMBER(field) [](PageRecords& records) -> double& { return records.field; }
// NUMBER and INDEX build a NumberRef or IndexRef: a captureless lambda that returns a reference
// into the records, so one row both reads and writes its field.
#define INDEX(field) [](PageRecords& records) -> qint16& { return records.field; }

// The member pointer picks a DrugPair of MetaboliteParams; element 0 is drug B's value and element
// 1 drug C's.
NumberRef Metabolite(DrugPair MetaboliteParamsRecord::*pair, int drug)
{
    return [pair, drug](PageRecords& r) -> double& { return (r.MetaboliteParams.*pair)[std::size_t(drug)]; };
}

// Builds one row; each setter fills one column of the map.
class Row {
public:
    // Control, name and page are set for every row; every other column keeps PageField's default
    // unless a setter fills it.
    Row(FieldControl control, QString name, int page)
    {
        f.Control = control;
        f.Name = std::move(name);
        f.Page = page;
    }
    Row& Number(NumberRef ref, DisplayForm form)
    {
        f.Number = std::move(ref);
        f.Form = form;
        return *this;
    }
    Row& Index(IndexRef ref)
    {
        f.Index = std::move(ref);
        return *this;
    }
    Row& Unit(UnitKind kind, QString list, IndexRef ref)
    {
        f.Unit = kind;
        f.UnitList = std::move(list);
        f.UnitIndex = std::move(ref);
        return *this;
    }
    Row& Stored(RecordTest when, bool zeroFirst = false)
    {
        f.StoredWhen = std::move(when);
        f.ZeroFirst = zeroFirst;
        return *this;
    }
    Row& Kept(RecordTest when)
    {
        f.KeptWhen = std::move(when);
        return *this;
    }
    Row& Check(BoxRule rule, RecordTest when)
    {
        f.Rule = rule;
        f.CheckedWhen = std::move(when);
        return *this;
    }
    Row& Also(BoxRelation relation)
    {
        f.AlsoRequires = std::move(relation);
        return *this;
    }
    Row& Enable(Switch by, RecordTest when)
    {
        f.EnabledBy = by;
        f.EnabledWhen = std::move(when);
        return *this;
    }
    Row& Items(std::function<QStringList(const PageRecords&)> items)
    {
        f.Items = std::move(items);
        return *this;
    }
    Row& Caption(QString label, QString suffix = {})
    {
        f.CaptionLabel = std::move(label);
        f.CaptionSuffix = std::move(suffix);
        return *this;
    }
    Row& In(QString frame)
    {
        f.Frame = std::move(frame);
        return *this;
    }
    Row& OnSubPage(int sub)
    {
        f.SubPage = sub;
        return *this;
    }
    // The conversion copies the built field, so a Row can be pushed straight into a vector of
    // PageField or assigned to one.
    operator PageField() const { return f; }

private:
    PageField f;
};

// For example, At("txt1P", 3) gives "txt1P(3)", the element name of an indexed control.
QString At(const char* base, int index) { return QString::fromLatin1(base) + '(' + QString::number(index) + ')'; }

Row Box(const QString& name, int page) { return Row(FieldControl::Box, name, page); }
// Option groups and choice lists hold a choice, so they always get an index reference.
Row Options(const QString& base, int page, IndexRef ref)
{
    return Row(FieldControl::OptionGroup, base, page).Index(std::move(ref));
}
Row List(const QString& name, int page, IndexRef ref)
{
    return Row(FieldControl::ChoiceList, name, page).Index(std::move(ref));
}

// A deeper layer must lie below the shallower one, both read in cm: the engine divides by
// the thickness between them.
BoxRelation Deeper(QString deep, std::function<QString(const PageRecords&)> shallow)
{
    // The relation carries its kind, a function naming the shallower box, and the test. The test
    // fails whenever either box is unreadable. For example, 0.002 cm over 0.01 cm passes, while
    // equal depths fail, since the comparison is strict.
    return {Relation::Deeper,
            shallow,
            [deep = std::move(deep), shallow](const PageReading& reading) {
                const std::optional<double> lower = reading.BoxInBaseUnit(deep);
                const std::optional<double> upper = reading.BoxInBaseUnit(shallow(reading.Records()));
                return lower && upper && *lower > *upper;
            },
            {}};
}

// The one-layer skin's thickness as the bound of a depth within that skin: in vivo its box is
// captioned "Distance to Dermal Microcirculation", so the wanted line names it as the thickness
// it is; in vitro its caption names the thickness already.
QString OneLayerThicknessAs(const PageRecords& r)
{
    // The result is a pattern in which %1 stands for the box's caption.
    return r.SkinParams.Condition == 0 ? QStringLiteral("Skin Thickness (%1)") : QStringLiteral("%1");
}

// A depth within the one-layer skin that lies above its bottom, both read in cm, by the engine's
// node rule: a depth that the rule takes for the bottom (0.35 mm in a skin of 0.035 cm) lies at
// it. The skin's thickness is the other box, whose value the wanted line gives.
BoxRelation AboveOneLayerBottom(QString depth)
{
    // The thickness is always the one-layer skin's box txt2P(2), whatever the records hold.
    const QString thickness = QStringLiteral("txt2P(2)");
    return {Relation::Shallower, [thickness](const PageRecords&) { return thickness; },
            [depth = std::move(depth), thickness](const PageReading& reading) {
                const std::optional<double> upper = reading.BoxInBaseUnit(depth);
                const std::optional<double> lower = reading.BoxInBaseUnit(thickness);
                // The top of the one-layer skin is the surface, 0 cm; the relation fails while
                // either box is unreadable.
                return lower && upper && pmsd::liesAboveBottom(0.0, *lower, *upper);
            },
            OneLayerThicknessAs, true};
}

// The box that holds the bottom of the skin, the engine's deepest node: the one-layer skin's
// thickness; for two layers in vitro the whole skin's thickness ("Thickness of Whole Skin", the
// box of the dermal distance), in vivo the distance to the dermal microcirculation, or to the
// subcutaneous tissue where the blood takes the drug up in the skin.
QString SkinBottomBox(const PageRecords& r)
{
    if (r.ModelChoice.SkinLayers == 1)
        return QStringLiteral("txt2P(2)");
    // Only an in vivo case with clearance 1 ends the two-layer skin at the subcutaneous distance;
    // in vitro, and in vivo with other clearances, it ends at txt2P(1).
    if (r.SkinParams.Condition == 0 && r.SkinParams.Clearance == 1)
        return QStringLiteral("txt2P2(1)");
    return QStringLiteral("txt2P(1)");
}

// How the wanted line names the skin's bottom: the one-layer skin's by OneLayerThicknessAs, the
// two-layer skin's by the caption of its box.
QString SkinBottomAs(const PageRecords& r)
{
    return r.ModelChoice.SkinLayers == 1 ? OneLayerThicknessAs(r) : QStringLiteral("%1");
}

// The top of the layer whose bottom is the skin's, in cm: the surface of the one-layer skin, the
// stratum corneum's thickness above the viable skin (the surface while that box is unreadable).
double SkinBottomLayerTop(const PageReading& reading)
{
    if (reading.Records().ModelChoice.SkinLayers == 1)
        return 0.0;
    return reading.BoxInBaseUnit(QStringLiteral("txt2P(0)")).value_or(0.0);
}

// A depth that may reach the skin's bottom but not lie below it, both read in cm, by the engine's
// node rule: the engine has no node below the bottom, and a depth that the rule takes for the
// bottom (0.035 cm beside a skin of 0.35 mm) lies at it. The wanted line gives the bottom's value.
BoxRelation WithinSkin(QString depth)
{
    // The bottom box is chosen from the records each time the test runs, so one row follows the
    // current model and condition.
    return {Relation::NotDeeper, SkinBottomBox,
            [depth = std::move(depth)](const PageReading& reading) {
                const std::optional<double> upper = reading.BoxInBaseUnit(depth);
                const std::optional<double> lower = reading.BoxInBaseUnit(SkinBottomBox(reading.Records()));
                // The test passes only when both boxes read and the node rule does not place the
                // depth below the bottom. The top of the bottom layer comes from
                // SkinBottomLayerTop.
                return lower && upper && !pmsd::liesBelowBottom(SkinBottomLayerTop(reading), *lower, *upper);
            },
            SkinBottomAs, true};
}

// An exchange rate with a peripheral compartment needs that compartment's volume: with a
// volume of 0 the drug sent there would vanish.
BoxRelation NeedsVolume(QString rate, QString volume)
{
    // Only a nonzero rate needs a volume above 0; an unreadable or zero rate passes. For example,
    // K12 = 0.5 with V2 = 0 fails, and K12 = 0 passes whatever V2 holds. Plain values suffice
    // here, since only the comparison with 0 matters and units cannot change it.
    return {Relation::NeedsVolume,
            [volume](const PageRecords&) { return volume; },
            [rate = std::move(rate), volume](const PageReading& reading) {
                const std::optional<double> k = reading.Box(rate);
                const std::optional<double> v = reading.Box(volume);
                return !k || *k == 0 || (v && *v > 0);
            },
            {}};
}

void AddSchedulePage(std::vector<PageField>& rows)
{
    // The caption comes from lbl0P2(0) rather than from the lbl0P name that CaptionLabelOf would
    // derive; the length must be a positive whole number.
    rows.push_back(Box("txt0P", 0)
                       .Caption("lbl0P2(0)")
                       .Number(NUMBER(Schedule.CalcLength), DisplayForm::General)
                       .Stored(Always)
                       .Check(BoxRule::PositiveWhole, Always));
    rows.push_back(Row(FieldControl::DoseCount, "lbl0P", 0).Index(INDEX(Schedule.DoseCount)).Stored(Always));
    rows.push_back(List("cbo0P", 0, INDEX(Schedule.TimeUnit))
                       .Unit(UnitKind::Time, "cbo0P", INDEX(Schedule.TimeUnit))
                       .Stored(Always));
    rows.push_back(Row(FieldControl::Schedule, "msg0P", 0).Stored(Always));
}

void AddFormulationPage(std::vector<PageField>& rows)
{
    // One entry per txt1P box: the formulation frame (1 to 3) that owns it, its display form and
    // rule, and its unit list when it has one.
    struct BoxRow {
        int box;
        qint16 formulation;
        NumberRef number;
        DisplayForm form;
        BoxRule rule;
        UnitKind unit = UnitKind::None;
        const char* unitList = "";
        IndexRef unitIndex = {};
    };
    const auto G = DisplayForm::General;
    const auto E = DisplayForm::Exponent;
    const auto P = BoxRule::Positive;
    const auto Length = UnitKind::Length;
    const auto Conc = UnitKind::Concentration;
    // Boxes 0 to 3 belong to frame 1, 4 to 8 to frame 2 and 10 to 12 to frame 3. Box 9 is added
    // after box 8. Frames share fields such as Thickness and Partition, but each is stored only
    // under its own formulation, so one frame writes each field.
    const BoxRow boxes[] = {
        {0, 1, NUMBER(FormulationParams.Thickness), G, P, Length, "cbo1P(0)", INDEX(FormulationParams.ThicknessUnit)},
        {1, 1, NUMBER(FormulationParams.Diffusivity), E, P},
        {2, 1, NUMBER(FormulationParams.Partition), E, P},
        {3, 1, NUMBER(FormulationParams.InitialConc), E, P, Conc, "cbo1P(1)", INDEX(FormulationParams.InitialConcUnit)},
        {4, 2, NUMBER(FormulationParams.Thickness), G, P, Length, "cbo1P(2)", INDEX(FormulationParams.ThicknessUnit)},
        {5, 2, NUMBER(FormulationParams.Diffusivity), E, P},
        {6, 2, NUMBER(FormulationParams.Partition), E, P},
        {7, 2, NUMBER(FormulationParams.Solubility), E, P, Conc, "cbo1P(3)", INDEX(FormulationParams.SolubilityUnit)},
        {8, 2, NUMBER(FormulationParams.LoadingRatio), G, BoxRule::AtLeastOne},
        {10, 3, NUMBER(FormulationParams.InitialConc), E, P, Conc, "cbo1P(4)",
         INDEX(FormulationParams.InitialConcUnit)},
        {11, 3, NUMBER(FormulationParams.VehicleVolume), E, P},
        {12, 3, NUMBER(FormulationParams.Partition), E, P},
    };
    for (const BoxRow& b : boxes) {
        Row row = Box(At("txt1P", b.box), 1);
        row.Number(b.number, b.form)
            .Stored(Formulation(b.formulation), true)
            .Check(b.rule, Formulation(b.formulation))
            .Enable(Switch::Formulation, Formulation(b.formulation));
        // An empty unit reference means the box has no unit list.
        if (b.unitIndex)
            row.Unit(b.unit, b.unitList, b.unitIndex);
        rows.push_back(row);
        // chk1P and txt1P(9) are added right after the loading ratio, so they keep their place in
        // the map's page order.
        if (b.box == 8) {
            // The dissolution rate counts only with the dissolution-controlled mechanism.
            const RecordTest controlled = And(
                Formulation(2), [](const PageRecords& r) { return r.FormulationParams.DissolutionControlled == 1; });
            rows.push_back(Row(FieldControl::Check, "chk1P", 1)
                               .Index(INDEX(FormulationParams.DissolutionControlled))
                               .Stored(Formulation(2)));
            // The rate is checked whenever formulation 2 is chosen, but it is stored and enabled
            // only with the dissolution-controlled mechanism.
            rows.push_back(Box("txt1P(9)", 1)
                               .Number(NUMBER(FormulationParams.DissolutionRate), E)
                               .Stored(controlled, true)
                               .Check(BoxRule::NonNegative, Formulation(2))
                               .Enable(Switch::Dissolution, controlled));
        }
    }
}

void AddSkinStructurePage(std::vector<PageField>& rows)
{
    const auto G = DisplayForm::General;
    // checkedSubcut adds the in vivo condition, so in vitro the subcutaneous values are stored but
    // never checked.
    const RecordTest subcut = [](const PageRecords& r) { return r.SkinParams.Clearance == 1; };
    const RecordTest checkedSubcut = [](const PageRecords& r) {
        return r.SkinParams.Condition == 0 && r.SkinParams.Clearance == 1;
    };
    rows.push_back(Options("opt2P2", 2, INDEX(SkinParams.Condition)).Stored(Always));
    rows.push_back(Box("txt2P(0)", 2)
                       .Number(NUMBER(SkinParams.Thickness1), G)
                       .Unit(UnitKind::Length, "cbo2P(0)", INDEX(SkinParams.Thickness1Unit))
                       .Stored(Layers(0))
                       .Check(BoxRule::Positive, Layers(0))
                       .Enable(Switch::Layers, Layers(0)));
    // The dermal depth must lie below the stratum corneum, both compared in cm.
    rows.push_back(Box("txt2P(1)", 2)
                       .Number(NUMBER(SkinParams.DermalDepth), G)
                       .Unit(UnitKind::Length, "cbo2P(1)", INDEX(SkinParams.DermalDepthUnit))
                       .Stored(Layers(0))
                       .Check(BoxRule::Positive, Layers(0))
                       .Also(Deeper("txt2P(1)", [](const PageRecords&) { return QStringLiteral("txt2P(0)"); }))
                       .Enable(Switch::Layers, Layers(0)));
    // txt2P(2) shares Thickness1 and its unit with txt2P(0). Each is stored only for its own layer
    // count, so only one of them writes the field.
    rows.push_back(Box("txt2P(2)", 2)
                       .Number(NUMBER(SkinParams.Thickness1), G)
                       .Unit(UnitKind::Length, "cbo2P(2)", INDEX(SkinParams.Thickness1Unit))
                       .Stored(Layers(1))
                       .Check(BoxRule::Positive, Layers(1))
                       .Enable(Switch::Layers, Layers(1)));
    // The clearance lies in a frame that only an in vivo case shows.
    rows.push_back(Options("opt2P", 2, INDEX(SkinParams.Clearance)).Stored(Always, true).In("fra2P2"));
    // The clearance boxes are enabled for any nonzero clearance but stored only for clearance 1.
    const RecordTest clearanceOn = [](const PageRecords& r) { return r.SkinParams.Clearance != 0; };
    rows.push_back(Box("txt2P2(0)", 2)
                       .Number(NUMBER(SkinParams.AbsorptionRate), DisplayForm::Exponent)
                       .Stored(subcut, true)
                       .Check(BoxRule::NonNegative, checkedSubcut)
                       .Enable(Switch::Clearance, clearanceOn)
                       .In("fra2P2"));
    // The subcutaneous tissue bounds the two-layer skin only: the one-layer skin ends at its
    // thickness, and its row is out of view. The case keeps the distance there for the two-layer
    // skin.
    rows.push_back(Box("txt2P2(1)", 2)
                       .Number(NUMBER(SkinParams.SubcutDepth), G)
                       .Unit(UnitKind::Length, "cbo2P2", INDEX(SkinParams.SubcutDepthUnit))
                       .Stored(And(Layers(0), subcut), true)
                       .Kept(And(Layers(1), subcut))
                       .Check(BoxRule::Positive, And(Layers(0), checkedSubcut))
                       .Also(Deeper("txt2P2(1)", [](const PageRecords&) { return QStringLiteral("txt2P(1)"); }))
                       .Enable(Switch::Clearance, clearanceOn)
                       .In("fra2P2"));
    // The one-layer skin takes the blood up at the depth the two-layer skin keeps as its distance
    // to the dermal microcirculation: both boxes hold that one field, each for its own skin. The
    // depth lies inside the skin, above its thickness. Out of view in vitro, the box is not read
    // there.
    const RecordTest oneLayerUptake = And(Layers(1), checkedSubcut);
    // txt2P(3) shares DermalDepth and its unit with txt2P(1), and is stored only for an in vivo
    // one-layer skin with clearance 1.
    rows.push_back(Box("txt2P(3)", 2)
                       .Number(NUMBER(SkinParams.DermalDepth), G)
                       .Unit(UnitKind::Length, "cbo2P(3)", INDEX(SkinParams.DermalDepthUnit))
                       .Stored(oneLayerUptake)
                       .Check(BoxRule::Positive, oneLayerUptake)
                       .Also(AboveOneLayerBottom(QStringLiteral("txt2P(3)")))
                       .Enable(Switch::Clearance, oneLayerUptake)
                       .In("pic2P2"));
}

void AddSkinPermeationPage(std::vector<PageField>& rows)
{
    // txt3P(0) to (2) are the two-layer Dsc, Dvs and Ksc; txt3P(3) writes Dsc again for the
    // one-layer skin.
    const NumberRef numbers[] = {NUMBER(SkinParams.Dsc), NUMBER(SkinParams.Dvs), NUMBER(SkinParams.Ksc),
                                 NUMBER(SkinParams.Dsc)};
    for (int i = 0; i < 4; ++i) {
        const RecordTest layers = Layers(i < 3 ? 0 : 1);
        rows.push_back(Box(At("txt3P", i), 3)
                           .Number(numbers[i], DisplayForm::Exponent)
                           .Stored(layers)
                           .Check(BoxRule::Positive, layers)
                           .Enable(Switch::Layers, layers));
    }
    // Cs is stored and checked with every model, since either skin uses it.
    rows.push_back(Box("txt3P(4)", 3)
                       .Number(NUMBER(SkinParams.SurfaceConc), DisplayForm::Exponent)
                       .Unit(UnitKind::Concentration, "cbo3P(0)", INDEX(SkinParams.SurfaceConcUnit))
                       .Stored(Always)
                       .Check(BoxRule::Positive, Always));
    rows.push_back(Box("txt3P(5)", 3)
                       .Number(NUMBER(SkinParams.InitialSkinConc), DisplayForm::Exponent)
                       .Unit(UnitKind::Concentration, "cbo3P(1)", INDEX(SkinParams.InitialSkinConcUnit))
                       .Stored(Always)
                       .Check(BoxRule::NonNegative, Always));
}

void AddPharmacokineticsPage(std::vector<PageField>& rows)
{
    // txt4P(0) to (2) are volumes sharing cbo4P(0); txt4P(3) to (7) are rate constants sharing
    // cbo4P(1).
    const NumberRef numbers[] = {NUMBER(PkParams.V1),  NUMBER(PkParams.V2),  NUMBER(PkParams.V3),
                                 NUMBER(PkParams.K10), NUMBER(PkParams.K12), NUMBER(PkParams.K21),
                                 NUMBER(PkParams.K13), NUMBER(PkParams.K31)};
    for (int i = 0; i < 8; ++i) {
        Row row = Box(At("txt4P", i), 4);
        row.Number(numbers[i], DisplayForm::Exponent)
            .Stored(Always)
            .Check(i == 0 ? BoxRule::Positive : BoxRule::NonNegative, InVivo);
        if (i < 3)
            row.Unit(UnitKind::Volume, "cbo4P(0)", INDEX(PkParams.VolumeUnit));
        else
            row.Unit(UnitKind::RateConstant, "cbo4P(1)", INDEX(PkParams.RateUnit));
        // K12 and K21 (boxes 4 and 5) need V2 in txt4P(1); K13 and K31 (6 and 7) need V3 in
        // txt4P(2).
        if (i >= 4)
            row.Also(NeedsVolume(At("txt4P", i), i <= 5 ? "txt4P(1)" : "txt4P(2)"));
        rows.push_back(row);
    }
}

// Binding constants of one drug: element 0 of each pair is the stratum-corneum (or skin)
// constant. Boxes are numbered scheme x first + layers x second + position x step + offset.
struct BindingSet {
    // 0 is the Langmuir scheme and 1 the Freundlich; `layers` follows Layers(), and `positions`
    // lists which of the four constants the set uses.
    int scheme;
    int layers;
    std::vector<int> positions;  // 0 Psc/Ksc, 1 Qsc/ExpSc, 2 Pvs/Kvs, 3 Qvs/ExpVs
};
// The sets are in box order: Langmuir two layers, Langmuir one layer, Freundlich two layers,
// Freundlich one layer.
const BindingSet kBindingSets[] = {
    {0, 0, {0, 1, 2, 3}},
    {0, 1, {0, 1}},
    {1, 0, {0, 1, 2, 3}},
    {1, 1, {0, 1}},
};

using SchemeOf = std::function<qint16(const PageRecords&)>;

// `schemeOf` reads the scheme from wherever it is kept, so drug A's scheme and each metabolite's
// share this test.
RecordTest BindingSetInUse(int scheme, int layers, SchemeOf schemeOf)
{
    return [scheme, layers, schemeOf = std::move(schemeOf)](const PageRecords& r) {
        return r.ModelChoice.SkinLayers == layers && schemeOf(r) == scheme;
    };
}

void AddSkinBindingPage(std::vector<PageField>& rows)
{
    const NumberRef langmuir[] = {NUMBER(BindingParams.LangmuirPsc), NUMBER(BindingParams.LangmuirQsc),
                                  NUMBER(BindingParams.LangmuirPvs), NUMBER(BindingParams.LangmuirQvs)};
    const NumberRef freundlich[] = {NUMBER(BindingParams.FreundlichKsc), NUMBER(BindingParams.FreundlichExpSc),
                                    NUMBER(BindingParams.FreundlichKvs), NUMBER(BindingParams.FreundlichExpVs)};
    rows.push_back(Options("opt5P", 5, INDEX(BindingParams.Scheme)).Stored(Binding));
    // The counter runs across all sets, giving txt5P(0) to (3), (4) and (5), (6) to (9), and (10)
    // and (11).
    int box = 0;
    for (const BindingSet& set : kBindingSets) {
        const RecordTest inUse =
            BindingSetInUse(set.scheme, set.layers, [](const PageRecords& r) { return r.BindingParams.Scheme; });
        for (const int position : set.positions) {
            const NumberRef number = set.scheme == 0 ? langmuir[position] : freundlich[position];
            rows.push_back(Box(At("txt5P", box++), 5)
                               .Number(number, DisplayForm::Exponent)
                               .Stored(And(Binding, inUse), true)
                               .Check(BoxRule::NonNegative, And(Binding, inUse))
                               .Enable(Switch::BindingScheme, inUse));
        }
    }
}

void AddSkinMetabolismPage(std::vector<PageField>& rows)
{
    // Kinetics 0 uses the Vmax and Km boxes txt6P(0) to (3); kinetics 1 uses the rate boxes
    // txt6P(4) and (5).
    const auto kinetics = [](qint16 k) {
        return RecordTest([k](const PageRecords& r) { return r.MetabolismParams.Kinetics == k; });
    };
    const RecordTest convex = [](const PageRecords& r) { return r.MetabolismParams.EnzymeDistribution == 1; };
    const RecordTest inhibited = [](const PageRecords& r) { return r.MetabolismParams.Inhibition != 0; };
    const NumberRef reaction[] = {NUMBER(MetabolismParams.VmaxAB), NUMBER(MetabolismParams.KmAB),
                                  NUMBER(MetabolismParams.VmaxBC), NUMBER(MetabolismParams.KmBC),
                                  NUMBER(MetabolismParams.RateAB), NUMBER(MetabolismParams.RateBC)};
    rows.push_back(Options("opt6P", 6, INDEX(MetabolismParams.Kinetics)).Stored(Metabolism));
    for (int i = 0; i < 6; ++i) {
        const RecordTest k = kinetics(i < 4 ? 0 : 1);
        rows.push_back(Box(At("txt6P", i), 6)
                           .Number(reaction[i], DisplayForm::Exponent)
                           .Stored(And(Metabolism, k), true)
                           .Check(BoxRule::NonNegative, And(Metabolism, k))
                           .Enable(Switch::Kinetics, k));
    }
    // This row has no name, so FindPageField never finds it; it marks where the drug C step falls
    // in page 6's order.
    rows.push_back(Row(FieldControl::DrugCStep, QString(), 6));
    rows.push_back(Box("txt6P(6)", 6)
                       .Number(NUMBER(MetabolismParams.EnzymeDecay), DisplayForm::Exponent)
                       .Stored(Metabolism, true)
                       .Check(BoxRule::NonNegative, Metabolism));
    rows.push_back(Options("opt6P2", 6, INDEX(MetabolismParams.EnzymeDistribution)).Stored(Metabolism));
    // The peak lies within the skin of either model, its bottom included.
    rows.push_back(Box("txt6P(7)", 6)
                       .Number(NUMBER(MetabolismParams.MaxActivityDepth), DisplayForm::General)
                       .Stored(And(Metabolism, convex))
                       .Check(BoxRule::Positive, And(Metabolism, convex))
                       .Also(WithinSkin(QStringLiteral("txt6P(7)")))
                       .Enable(Switch::Enzyme, convex));
    // The inhibition option stores itself when clicked; the store does not read it.
    rows.push_back(Options("opt6P3", 6, INDEX(MetabolismParams.Inhibition)));
    const NumberRef inhibition[] = {NUMBER(MetabolismParams.InhibitorConc), NUMBER(MetabolismParams.InhibitionConst)};
    // The inhibitor boxes txt6P(8) and (9) are checked whenever metabolism is on, but stored only
    // when inhibition is chosen.
    for (int i = 0; i < 2; ++i) {
        rows.push_back(Box(At("txt6P", 8 + i), 6)
                           .Number(inhibition[i], DisplayForm::Exponent)
                           .Stored(And(Metabolism, inhibited), true)
                           .Check(BoxRule::NonNegative, Metabolism)
                           .Enable(Switch::Inhibition, inhibited));
    }
}

void AddMetabolitesPage(std::vector<PageField>& rows)
{
    using M = MetaboliteParamsRecord;
    const RecordTest inVivo = InVivo;
    for (int drug = 0; drug < 2; ++drug) {
        // The boxes interleave the drugs as 2r + drug, and both drugs share the caption label
        // lbl7P(r), told apart by the suffix. For example, r = 2 for drug C is txt7P(5), captioned
        // from lbl7P(2) with " (Drug C)".
        DrugPair M::* const diffusion[] = {&M::Dsc, &M::Dvs, &M::Ksc, &M::Dsc};
        for (int r = 0; r < 4; ++r) {
            // A row is stored only when metabolism is on, its drug exists and the skin has the
            // layer count the row belongs to.
            const RecordTest when = And(And(Metabolism, DrugExists(drug)), Layers(r < 3 ? 0 : 1));
            rows.push_back(Box(At("txt7P", 2 * r + drug), 7)
                               .Caption(At("lbl7P", r), DrugSuffix(drug))
                               .Number(Metabolite(diffusion[r], drug), DisplayForm::Exponent)
                               .Stored(when, true)
                               .Check(BoxRule::Positive, when)
                               .Enable(Switch::Layers, Layers(r < 3 ? 0 : 1))
                               .OnSubPage(0));
        }
    }
    for (int drug = 0; drug < 2; ++drug) {
        // The same interleaving as the diffusion rows: V1 to V3 are r = 0 to 2 and the rate
        // constants r = 3 to 7.
        DrugPair M::* const pk[] = {&M::V1, &M::V2, &M::V3, &M::K10, &M::K12, &M::K21, &M::K13, &M::K31};
        const RecordTest stored = And(Metabolism, DrugExists(drug));
        for (int r = 0; r < 8; ++r) {
            Row row = Box(At("txt7P2", 2 * r + drug), 7);
            row.Caption(At("lbl7P2", r), DrugSuffix(drug))
                .Number(Metabolite(pk[r], drug), DisplayForm::Exponent)
                .Stored(stored, true)
                .Check(r == 0 ? BoxRule::Positive : BoxRule::NonNegative, And(stored, inVivo))
                .OnSubPage(1);
            if (r < 3)
                row.Unit(UnitKind::Volume, "cbo7P(0)", INDEX(MetaboliteParams.VolumeUnit));
            else
                row.Unit(UnitKind::RateConstant, "cbo7P(1)", INDEX(MetaboliteParams.RateUnit));
            if (r >= 4)
                row.Also(NeedsVolume(At("txt7P2", 2 * r + drug), At("txt7P2", (r <= 5 ? 2 : 4) + drug)));
            rows.push_back(row);
        }
    }
    DrugPair M::* const langmuir[] = {&M::LangmuirPsc, &M::LangmuirQsc, &M::LangmuirPvs, &M::LangmuirQvs};
    DrugPair M::* const freundlich[] = {&M::FreundlichKsc, &M::FreundlichExpSc, &M::FreundlichKvs, &M::FreundlichExpVs};
    for (int drug = 0; drug < 2; ++drug) {
        const RecordTest bound = And(Metabolism, Binding);
        const IndexRef scheme = [drug](PageRecords& r) -> qint16& {
            return r.MetaboliteParams.BindingScheme[std::size_t(drug)];
        };
        // Each drug has its own scheme list cbo7P2(drug), which the binding rows below read.
        rows.push_back(List(At("cbo7P2", drug), 7, scheme).Stored(And(bound, DrugExists(drug))).OnSubPage(2));
        for (const BindingSet& set : kBindingSets) {
            const RecordTest inUse = And(bound, BindingSetInUse(set.scheme, set.layers, [drug](const PageRecords& r) {
                                             return r.MetaboliteParams.BindingScheme[std::size_t(drug)];
                                         }));
            // The start is scheme x 12 + layers x 8 + drug, stepping by 2. Langmuir two layers
            // takes boxes 0 to 6, one layer 8 and 10, Freundlich two layers 12 to 18 and one layer
            // 20 and 22, each plus the drug: 24 boxes in all.
            int box = set.scheme * 12 + set.layers * 8 + drug;
            for (const int position : set.positions) {
                const NumberRef number = Metabolite(set.scheme == 0 ? langmuir[position] : freundlich[position], drug);
                rows.push_back(Box(At("txt7P3", box), 7)
                                   .Caption(At("lbl7P3", box), DrugSuffix(drug))
                                   .Number(number, DisplayForm::Exponent)
                                   .Stored(And(inUse, DrugExists(drug)), true)
                                   .Check(BoxRule::NonNegative, inUse)
                                   .OnSubPage(2));
                box += 2;
            }
        }
    }
}

void AddIontophoresisPage(std::vector<PageField>& rows)
{
    const auto G = DisplayForm::General;
    for (int i = 0; i < 3; ++i) {
        // Each of the three times has its own unit list cbo8P(i) and unit field.
        rows.push_back(Box(At("txt8P", i), 8)
                           .Number([i](PageRecords& r) -> double& { return r.IontoParams.Time[std::size_t(i)]; }, G)
                           .Unit(UnitKind::Time, At("cbo8P", i),
                                 [i](PageRecords& r) -> qint16& { return r.IontoParams.TimeUnit[std::size_t(i)]; })
                           .Stored(Iontophoresis, true)
                           .Check(BoxRule::NonNegative, Iontophoresis));
    }
    rows.push_back(Box("txt8P(3)", 8)
                       .Number(NUMBER(IontoParams.Potential), G)
                       .Stored(Iontophoresis, true)
                       .Check(BoxRule::NonNegative, Iontophoresis));
    rows.push_back(List("cbo8P2", 8, INDEX(IontoParams.PotentialMode)).Stored(Iontophoresis, true));
    rows.push_back(Box("txt8P(4)", 8)
                       .Number(NUMBER(IontoParams.Charge), G)
                       .Stored(Iontophoresis, true)
                       .Check(BoxRule::NonNegative, Iontophoresis));
    // txt8P(5) and (6) are the two-layer Peclet numbers; txt8P(7) writes PecletSc for the
    // one-layer skin.
    const NumberRef peclet[] = {NUMBER(IontoParams.PecletSc), NUMBER(IontoParams.PecletVs),
                                NUMBER(IontoParams.PecletSc)};
    for (int i = 0; i < 3; ++i) {
        const RecordTest when = And(Iontophoresis, Layers(i < 2 ? 0 : 1));
        rows.push_back(
            Box(At("txt8P", 5 + i), 8).Number(peclet[i], G).Stored(when, true).Check(BoxRule::NonNegative, when));
    }
}

void AddPharmacodynamicsPage(std::vector<PageField>& rows)
{
    // The entries are the drugs the case forms, from EffectiveDrugItems.
    rows.push_back(
        List("cbo9P(0)", 9, INDEX(PdParams.EffectiveDrug)).Stored(Pharmacodynamics).Items(EffectiveDrugItems));
    rows.push_back(List("cbo9P(1)", 9, INDEX(PdParams.PkPdModel)).Stored(Pharmacodynamics));
    rows.push_back(
        List("cbo9P(2)", 9, INDEX(PdParams.Equation)).Stored(Pharmacodynamics).Items([](const PageRecords& r) {
            return PdEquationItems(r.PdParams.PkPdModel);
        }));
    struct BoxRow {
        NumberRef number;
        DisplayForm form;
        RecordTest used;  // the model and equation use the box
    };
    const auto G = DisplayForm::General;
    const auto E = DisplayForm::Exponent;
    // Emax and EC50 are used by the Emax equations with any of the three models.
    const RecordTest emax = [](const PageRecords& r) { return EmaxEquation(r) && (DirectOrEffect(r) || Indirect(r)); };
    const BoxRow boxes[] = {
        {NUMBER(PdParams.Slope), G, [](const PageRecords& r) { return DirectOrEffect(r) && LinearEquation(r); }},
        {NUMBER(PdParams.E0), G, Always},
        {NUMBER(PdParams.Emax), G, emax},
        {NUMBER(PdParams.EC50), E, emax},
        {NUMBER(PdParams.Hill), G, [](const PageRecords& r) { return DirectOrEffect(r) && EmaxEquation(r); }},
        {NUMBER(PdParams.K1e), E, [](const PageRecords& r) { return r.PdParams.PkPdModel == 1; }},
        {NUMBER(PdParams.Ke0), E, [](const PageRecords& r) { return r.PdParams.PkPdModel == 1; }},
        {NUMBER(PdParams.Kin), E, [](const PageRecords& r) { return Indirect(r) && AnyEquation(r); }},
        {NUMBER(PdParams.Kout), E, [](const PageRecords& r) { return Indirect(r) && AnyEquation(r); }},
        {NUMBER(PdParams.IC50), E, [](const PageRecords& r) { return Indirect(r) && LinearEquation(r); }},
    };
    const RecordTest modelInRange = [](const PageRecords& r) {
        return r.PdParams.PkPdModel >= 0 && r.PdParams.PkPdModel <= 2;
    };
    for (int i = 0; i < 10; ++i) {
        // E0 is stored with every model, also one out of range; it is editable with the three.
        const RecordTest used = i == 1 ? modelInRange : boxes[i].used;
        rows.push_back(Box(At("txt9P", i), 9)
                           .Number(boxes[i].number, boxes[i].form)
                           .Stored(And(Pharmacodynamics, i == 1 ? RecordTest(Always) : used), true)
                           .Check(BoxRule::NonNegative, Pharmacodynamics)
                           .Enable(Switch::PdEquation, used));
    }
    // Row has no setter for a text reference, so the row is converted to a PageField and the
    // reference is set on it directly.
    PageField unitText = Row(FieldControl::FreeText, "txt9P2", 9).Stored(Pharmacodynamics, true);
    unitText.Text = [](PageRecords& r) -> QString& { return r.EffectUnitText; };
    rows.push_back(unitText);
}

#undef NUMBER
#undef INDEX

// The append order gives the map's order: pages 0 to 9, and within a page the order of the rows
// above.
std::vector<PageField> BuildPageFields()
{
    std::vector<PageField> rows;
    AddSchedulePage(rows);
    AddFormulationPage(rows);
    AddSkinStructurePage(rows);
    AddSkinPermeationPage(rows);
    AddPharmacokineticsPage(rows);
    AddSkinBindingPage(rows);
    AddSkinMetabolismPage(rows);
    AddMetabolitesPage(rows);
    AddIontophoresisPage(rows);
    AddPharmacodynamicsPage(rows);
    return rows;
}

// Takes the first `count` captions of the table in order.
QStringList CaptionItems(const CaptionTable& table, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(table[i]);
    return items;
}

}  // namespace

PageRecords PageRecordsOf(const ModelState& state)
{
    // Copies the state's records into a new PageRecords, ModelChoice included.
    return PageRecords{state.ModelChoice, state.Schedule,      state.FormulationParams, state.SkinParams,
                       state.PkParams,    state.BindingParams, state.MetabolismParams,  state.MetaboliteParams,
                       state.IontoParams, state.PdParams,      state.EffectUnitText};
}

void CommitPageRecords(const PageRecords& records, ModelState& state)
{
    // Copying first keeps any throwing step away from the state. The noexcept swap then hands the
    // state every record at once, and the state's old records end in the local copy and are
    // dropped.
    PageRecords committed = records;
    SwapPageRecords(committed, state);
}

static_assert(std::is_nothrow_swappable_v<PageRecords>, "a swap of the records must never fail");

// ModelChoice is not swapped, so committing page records never changes the model choice held in
// the state.
void SwapPageRecords(PageRecords& records, ModelState& state) noexcept
{
    std::swap(state.Schedule, records.Schedule);
    std::swap(state.FormulationParams, records.FormulationParams);
    std::swap(state.SkinParams, records.SkinParams);
    std::swap(state.PkParams, records.PkParams);
    std::swap(state.BindingParams, records.BindingParams);
    std::swap(state.MetabolismParams, records.MetabolismParams);
    std::swap(state.MetaboliteParams, records.MetaboliteParams);
    std::swap(state.IontoParams, records.IontoParams);
    std::swap(state.PdParams, records.PdParams);
    std::swap(state.EffectUnitText, records.EffectUnitText);
}

std::optional<double> ReadBoxEntry(const BoxEntry& entry, QChar decimalSeparator)
{
    // The exact value counts only while the text still matches what was shown with it; any edit
    // falls back to parsing.
    if (entry.ShownValue && entry.Text == entry.ShownText)
        return entry.ShownValue;
    return ParseLocaleDouble(entry.Text, decimalSeparator);
}

std::optional<double> PageValues::Box(const QString& name) const
{
    return ReadBoxEntry(Boxes.value(name), DecimalSeparator);
}

const std::vector<PageField>& PageFields()
{
    // The map is built on the first call and never changes afterwards, so the pointers that
    // FindPageField keeps into it stay valid.
    static const std::vector<PageField> rows = BuildPageFields();
    return rows;
}

QString CaptionLabelOf(const PageField& field)
{
    // An explicit caption label wins. A name that does not start with "txt" keeps its own label,
    // which may be empty. Otherwise "txt" becomes "lbl": txt2P(1) gives lbl2P(1).
    if (!field.CaptionLabel.isEmpty() || !field.Name.startsWith(QLatin1String("txt")))
        return field.CaptionLabel;
    return QStringLiteral("lbl") + field.Name.mid(3);
}

const PageField* FindPageField(const QString& name)
{
    static const QHash<QString, const PageField*> index = [] {
        QHash<QString, const PageField*> byName;
        for (const PageField& field : PageFields()) {
            // Unnamed rows are skipped. QHash::insert replaces an earlier entry, so with a
            // repeated name the later row is found.
            if (!field.Name.isEmpty())
                byName.insert(field.Name, &field);
        }
        return byName;
    }();
    return index.value(name, nullptr);
}

std::optional<double> PageReading::BoxInBaseUnit(const QString& name) const
{
    const std::optional<double> value = Box(name);
    const int unit = UnitIndex(name);
    // An unreadable box, or one without a unit list, is returned unchanged.
    if (!value || unit < 0)
        return value;
    // A unit index of 0 or more implies FindPageField found the row. The value is multiplied by
    // the unit's factor; for example, 0.35 with a factor of 0.1 gives 0.035.
    return *value * UnitFactor(FindPageField(name)->Unit, unit);
}

int PageReading::UnitIndex(const QString& name) const
{
    const PageField* field = FindPageField(name);
    if (field == nullptr || field->UnitList.isEmpty())
        return -1;
    // The unit list on the page takes precedence; only when it shows no choice is the stored unit
    // index of the records used.
    const int unit = m_values.Choice(field->UnitList);
    // The const_cast is needed only because IndexRef takes non-const records; the reference is
    // only read.
    return unit >= 0 ? unit : field->UnitIndex(const_cast<PageRecords&>(m_records));  // read only
}

qint16 DeriveHasDrugC(qint16 kinetics, double vmaxBC, double kmBC, double rateBC, qint16 otherwise)
{
    // With kinetics 0, drug C is formed only when both VmaxBC and KmBC are nonzero. With kinetics
    // 1, RateBC alone decides. Any other kinetics keeps `otherwise`.
    if (kinetics == 0)
        return vmaxBC != 0 && kmBC != 0 ? 1 : 0;
    if (kinetics == 1)
        return rateBC != 0 ? 1 : 0;
    return otherwise;
}

QStringList EffectiveDrugItems(const PageRecords& records)
{
    // One drug without metabolism; with metabolism two, or three when drug C is formed.
    int drugs = 1;
    if (records.ModelChoice.Metabolism == 1)
        drugs = records.MetabolismParams.HasDrugC == 1 ? 3 : 2;
    return CaptionItems(DrugLongName, drugs);
}

QStringList PdEquationItems(qint16 model)
{
    // Models 0 and 1 list the PD equations and model 2 the four Jusko names; any other model lists
    // nothing.
    if (model == 0 || model == 1)
        return CaptionItems(PdEquationName, 4);
    if (model == 2)
        return CaptionItems(JuskoModelName, 4);
    return {};
}
