#pragma once
// The fixed caption tables that show every stored choice and unit index, the
// number formats, the preview fonts and the series colour palette. The tables
// are constant data: nothing fills, changes or releases them at run time.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <cstddef>
#include <span>

struct ModelState;

/// @brief A fixed 0-based table of captions; an index outside it, or a row the
/// table leaves empty, reads as the empty text.
class CaptionTable {
public:
    constexpr CaptionTable(std::span<const QStringView> rows) : m_rows(rows) {}
    /// Caption of row `index`; empty outside the table.
    QString operator[](int index) const;
    /// Number of rows, the empty ones included.
    int Count() const { return int(m_rows.size()); }

private:
    std::span<const QStringView> m_rows;
};

extern const CaptionTable ModelTypeName;           // ModelChoice.ModelType 0..7
extern const CaptionTable OptionName;              // option 1..4, 0 none; ends in a blank
extern const CaptionTable TimeUnitName;            // time unit index
extern const CaptionTable LengthUnitName;          // length unit index, DepthUnit
extern const CaptionTable ConcUnitNameCm3;         // concentration unit index, SkinConcUnit
extern const CaptionTable ConcUnitName;            // concentration unit index, SkinConcUnit
extern const CaptionTable VolumeUnitName;          // volume unit index
extern const CaptionTable RateUnitName;            // rate-constant unit index
extern const CaptionTable AreaAmountUnitName;      // AmountUnit
extern const CaptionTable BloodConcUnitName;       // BloodConcUnit
extern const CaptionTable AucUnitName;             // BloodConcUnit
extern const CaptionTable AmountUnitName;          // dose unit index
extern const CaptionTable BindingSchemeName;       // BindingParams.Scheme, MetaboliteParams.BindingScheme
extern const CaptionTable MetabolismKineticsName;  // MetabolismParams.Kinetics
extern const CaptionTable EnzymeDistributionName;  // MetabolismParams.EnzymeDistribution
extern const CaptionTable InhibitionName;          // MetabolismParams.Inhibition
extern const CaptionTable PotentialModeName;       // IontoParams.PotentialMode; starts with a blank
extern const CaptionTable PkPdModelName;           // PdParams.PkPdModel
extern const CaptionTable PdEquationName;          // PdParams.Equation of models 0 and 1
extern const CaptionTable JuskoModelName;          // PdParams.Equation of model 2
extern const CaptionTable DataTypeName;            // DataType; 6 and 7 label files before 6.00
extern const CaptionTable DrugLongName;            // drug 0..2, PdParams.EffectiveDrug
extern const CaptionTable DrugName;                // drug 0..2
extern const CaptionTable ErrorTypeName;           // CaseErrorType; ends in a blank
extern const CaptionTable PaperSizeName;           // printer paper code 0..15 (9 A4)
extern const CaptionTable OrientationName;         // printer orientation 1 portrait, 2 landscape

/// A caption as a message names its control: without the access key marks, the blanks around
/// it and a closing colon ("&Dose [mg]:" names "Dose [mg]").
QString CaptionAsName(QString caption);

/// "PERM-SIM(R) Version 6.1": what the program's window titles and printed pages begin with,
/// from the major and minor number of `major`.`minor`.
QString ProgramCaption(int major, int minor);
/// "PERM-SIM(R) 6.1": the comment a case file carries for a case without one, and the version
/// that a file whose first line is a format number shows.
QString ProgramFileCaption(int major, int minor);
/// The two captions of the version this program is built as.
QString ProgramCaption();
QString ProgramFileCaption();

/// Number of colours in the series palette; case colours repeat with this period.
inline constexpr int kSeriesColorCount = 10;

/// Colour of palette element `element` (the case with serial n uses element
/// n - 1), 24-bit with red in the low byte. The ten colours repeat for every
/// element, so the palette never needs growing; a negative element gives black.
qint32 SeriesColor(int element);

/// Sets the display resources that live in the model state: the number formats
/// FmtExponent, FmtFixed5 and FmtFixed2 and the font fields of PreviewLabelFont
/// and PreviewNumberFont (the preview graphs' captions and scale numbers).
void LoadDisplayResources(ModelState& state);
