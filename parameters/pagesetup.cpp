/*
 * Builds the table of variant frames, pictures and controls of the parameter pages. Each entry has
 * its page, the choice that switches it and a test over the page records. From the same records it
 * also decides whether a page, a metabolite sub-page or a single field is in use. FieldInUse
 * chains these tests in order: page, sub-page, the field's frame looked up by name in the table,
 * the store's own condition, then the enable condition. The table is built once on first use and
 * shared after that.
 */
#include "pagesetup.h"

#include <algorithm>

namespace {

// Names one element of a control array: At("fra1P", 2) gives "fra1P(2)".
QString At(const char* base, int index) { return QString::fromLatin1(base) + '(' + QString::number(index) + ')'; }

// Frames of one variant per skin model, on pages 2, 3, 7 and 8.
void AddLayerFrames(std::vector<PageFrame>& frames, const char* base, int page)
{
    // Element 0 is shown for SkinLayers 0 and element 1 for SkinLayers 1, so one of the pair is
    // shown for those values and neither for any other value.
    for (int layers = 0; layers < 2; ++layers)
        frames.push_back({At(base, layers), page, Switch::Layers,
                          [layers](const PageRecords& r) { return r.ModelChoice.SkinLayers == layers; }});
}

std::vector<PageFrame> BuildPageFrames()
{
    std::vector<PageFrame> frames;
    // fra1P(0..2) follow Formulation 1..3; Formulation 0 shows none of them, and PageInUse then
    // takes page 1 out of use.
    for (int k = 0; k < 3; ++k)
        frames.push_back({At("fra1P", k), 1, Switch::Formulation,
                          [k](const PageRecords& r) { return r.ModelChoice.Formulation == k + 1; }});
    AddLayerFrames(frames, "fra2P", 2);
    // Shown only in vivo, that is, with Condition 0.
    frames.push_back(
        {"fra2P2", 2, Switch::Condition, [](const PageRecords& r) { return r.SkinParams.Condition == 0; }});
    // The one-layer skin's depth of blood uptake, in the clearance frame: in vivo with
    // subcutaneous migration only, in the place of the subcutaneous distance, which bounds the
    // two-layer skin only.
    frames.push_back({"pic2P2", 2, Switch::Clearance, [](const PageRecords& r) {
                          return r.SkinParams.Condition == 0 && r.ModelChoice.SkinLayers == 1
                                 && r.SkinParams.Clearance == 1;
                      }});
    // These three controls follow only the layer count: they are shown while SkinLayers is 0,
    // whatever the condition or clearance.
    for (const char* control : {"lbl2P2(1)", "txt2P2(1)", "cbo2P2"})
        frames.push_back(
            {control, 2, Switch::Clearance, [](const PageRecords& r) { return r.ModelChoice.SkinLayers == 0; }});
    // In vivo the picture of the clearance, in vitro the diffusion cell.
    for (int k = 0; k < 3; ++k)
        frames.push_back({At("pic2P", k), 2, Switch::SkinPicture, [k](const PageRecords& r) {
                              const int condition = r.SkinParams.Condition;
                              // In vivo (condition 0) this gives k = Clearance, so Clearance 1
                              // shows pic2P(1). In vitro (condition 1) it gives k = 2, so pic2P(2)
                              // is shown whatever the clearance.
                              return k == (1 - condition) * r.SkinParams.Clearance + 2 * condition;
                          }});
    AddLayerFrames(frames, "fra3P", 3);
    // Both schemes of the skin model stay in view; the scheme decides which boxes are editable.
    for (int k = 0; k < 4; ++k)
        frames.push_back({At("fra5P", k), 5, Switch::Layers,
                          [k](const PageRecords& r) { return k % 2 == r.ModelChoice.SkinLayers; }});
    // pic6P2(0) or pic6P2(1) follows EnzymeDistribution 0 or 1; any other value shows neither.
    for (int k = 0; k < 2; ++k)
        frames.push_back({At("pic6P2", k), 6, Switch::Enzyme,
                          [k](const PageRecords& r) { return r.MetabolismParams.EnzymeDistribution == k; }});
    AddLayerFrames(frames, "fra7P", 7);
    for (int k = 0; k < 8; ++k)
        frames.push_back({At("fra7P3", k), 7, Switch::MetaboliteScheme, [k](const PageRecords& r) {
                              // Even k belong to the first drug and odd k to the second, each
                              // reading its own binding scheme.
                              const int drug = k % 2;
                              const int scheme = r.MetaboliteParams.BindingScheme[std::size_t(drug)];
                              // With drug 1, scheme 1 and SkinLayers 1: 4 + 2 + 1 = 7, so
                              // fra7P3(7) is shown. Each drug picks one of its four frames, so two
                              // frames show at once.
                              return k == 4 * scheme + 2 * r.ModelChoice.SkinLayers + drug;
                          }});
    AddLayerFrames(frames, "fra8P2", 8);
    // The equation of the direct and effect-compartment models, or the indirect-response model;
    // none while no equation is chosen.
    for (int k = 0; k < 8; ++k)
        frames.push_back({At("pic9P", k), 9, Switch::PdEquation, [k](const PageRecords& r) {
                              const int model = r.PdParams.PkPdModel;
                              const int equation = r.PdParams.Equation;
                              // An equation or model out of range, such as a negative equation
                              // while none is chosen, hides all eight pictures.
                              if (equation < 0 || equation > 3 || model < 0 || model > 2)
                                  return false;
                              // Model 0 or 1 with equation 2 shows pic9P(2); model 2 with equation
                              // 2 shows pic9P(6).
                              return k == equation + (model == 2 ? 4 : 0);
                          }});
    return frames;
}

}  // namespace

const std::vector<PageFrame>& PageFrames()
{
    // A function-local static: built on the first call, and the returned reference stays valid for
    // the rest of the program.
    static const std::vector<PageFrame> frames = BuildPageFrames();
    return frames;
}

bool PageInUse(int page, const PageRecords& records)
{
    const ModelChoiceRecord& c = records.ModelChoice;
    const bool inVivo = records.SkinParams.Condition == 0;
    // Pages 0, 2 and 3 are always in use; the others follow the model choice. Any number outside
    // 0..9 is not in use.
    switch (page) {
    case 0:
    case 2:
    case 3:
        return true;
    case 1:
        return c.Formulation != 0;
    case 4:
        return inVivo;
    case 5:
        return c.Binding != 0;
    case 6:
    case 7:
        return c.Metabolism != 0;
    case 8:
        return c.Iontophoresis != 0;
    case 9:
        // The pharmacodynamics page needs both its choice and the in-vivo condition.
        return c.Pharmacodynamics != 0 && inVivo;
    default:
        return false;
    }
}

bool MetaboliteSubPageInUse(int sub, const PageRecords& records)
{
    switch (sub) {
    case 0:
        return true;
    case 1:
        return records.SkinParams.Condition == 0;
    case 2:
        return records.ModelChoice.Binding != 0;
    default:
        return false;
    }
}

bool FieldInUse(const PageField& field, const PageRecords& records)
{
    if (!PageInUse(field.Page, records))
        return false;
    // A negative SubPage means the field lies on no metabolite sub-page, so this test is skipped.
    if (field.SubPage >= 0 && !MetaboliteSubPageInUse(field.SubPage, records))
        return false;
    if (!field.Frame.isEmpty()) {
        const std::vector<PageFrame>& frames = PageFrames();
        const auto frame =
            std::find_if(frames.begin(), frames.end(), [&](const PageFrame& f) { return f.Name == field.Frame; });
        // A frame name missing from the table counts as hidden, so the field is out of use.
        if (frame == frames.end() || !frame->ShownWhen(records))
            return false;
    }
    if (field.StoredWhen && !field.StoredWhen(records))
        return false;
    // A field without an enable test counts as enabled.
    return !field.EnabledWhen || field.EnabledWhen(records);
}

bool SurfaceConcMarked(const PageRecords& records)
{
    return records.ModelChoice.Formulation == 0 && records.SkinParams.SurfaceConcVaries == 1;
}

bool SurfaceConcProfileAvailable(const PageRecords& records) { return records.ModelChoice.Formulation == 0; }
