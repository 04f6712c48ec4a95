// The simulation section of a model file (S1..S45) and the results block (R1..R7).
#pragma once

#include "itemreader.h"
#include "itemwriter.h"

#include "modelstate.h"

#include <array>
#include <vector>

/// The lines of a simulation section that are written: all, or those that tell one case from
/// another without formatting its results.
enum class SectionLines {
    All,     // S1..S45 and, with results, the results block
    Head,    // S1..S45: the results block is left out
    Inputs,  // S1..S43 and S45: the run grid line (S44) is left out too
};

/// Writes S1..S45 and, when `withResults`, the results block, as the case stands once
/// NormaliseSimulationForFile has brought it to its file: an in vitro case without the
/// pharmacodynamics flag, a blank effect unit as "Effect", elements the case lacks as 0 and
/// a block of one output time as zeros. `lines` leaves parts out, the others as they are.
void WriteSimulationSection(ItemWriter& out, const ModelState& state, bool withResults,
                            SectionLines lines = SectionLines::All);

/// The inputs a run's results depend on, as numbers: the items of the parameter lines the
/// engine reads and the skin condition, without the case comment, the parameter source, the
/// estimation data, the Cs step choice, the drug C flag, the effect unit's name, the run grid
/// and the display units. Every value is taken in the engine's unit of its kind, so a value
/// shown in another unit on the pages is the same input (HoldsResultsOfItsInputs compares
/// them within a relative 1e-12). Not saved with the case: taken anew whenever a case is
/// read. Empty when a value is not finite.
std::vector<double> RunInputValues(const ModelState& state);

/// True when `state` holds results whose inputs are known (ResultInputs) and are the case's
/// inputs now.
bool HoldsResultsOfItsInputs(const ModelState& state);

/// Brings the simulation case `state` to what WriteSimulationSection writes of it (the
/// results too when `withResults`), so that the file reads back to the case: clears the
/// pharmacodynamics flag of an in vitro case, makes a blank effect unit "Effect", sizes the
/// schedule, surface ratios, time courses and profiles to what the file holds, and empties
/// the results of a case of one output time. With `withResults`, results whose inputs are
/// known (ResultInputs) and are not the case's now are emptied too, as for a case not yet run.
void NormaliseSimulationForFile(ModelState& state, bool withResults);

/// Reads S1..S43, empties the results, and unless `headerOnly` reads S44, S45 and
/// the results block. A file that ends right after S45 (written without results)
/// leaves N + 1 zero output times. Each line of the block must hold exactly its items and
/// only blank lines may follow it. False on the first fault (see `in.Error()`).
bool ReadSimulationSection(ItemReader& in, ModelState& state, bool headerOnly);

/// The maxima of R3, R4 and R5 in their order: the ones a simulation file keeps (pointers into
/// `state`, const when it is).
template <class State> auto BlockMaxima(State& state)
{
    auto& r = state.ResultMaxima;
    return std::array{&r.Time,       &r.AmountA,     &r.BloodConcA,     &r.AmountB,
                      &r.BloodConcB, &r.AmountC,     &r.BloodConcC,     &r.FormulationConcA,
                      &r.SkinConcA,  &r.ViableConcA, &r.SkinConcB,      &r.ViableConcB,
                      &r.SkinConcC,  &r.ViableConcC, &r.EffectSiteConc, &r.Effect};
}

/// Largest depth-mesh division count a file may carry (the finest choice is 50).
inline constexpr int kMaxMeshCount = 50;
