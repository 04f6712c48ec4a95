// The reference-data files of the "samples" folder: diffusion coefficients ("diffdat"), skin
// thicknesses ("skthdat"), skin permeation parameters ("skpmdat"), pharmacokinetic parameters
// ("bdpkdat") and the references and notes they point to ("dataref"), all with the extension
// ".psdb". The files are read-only text, one record after another.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

inline constexpr const char* kDiffusivityFile = "diffdat";
inline constexpr const char* kSkinThicknessFile = "skthdat";
inline constexpr const char* kSkinPermeationFile = "skpmdat";
inline constexpr const char* kPkDataFile = "bdpkdat";
inline constexpr const char* kReferenceFile = "dataref";

// A file holds at most this many records; reading stops after them.
inline constexpr int kMaxReferenceRecords = 32767;

// @brief One record of "diffdat".
struct DiffusivityEntry {
    qint16 EntryNumber = 0;
    QString Drug;
    double MolecularWeight = 0;
    QString Medium;
    double Diffusivity = 0;  // cm2/s
    qint16 ReferenceNumber = 0;
};

// @brief A thickness of "skthdat" as written: texts, so that the file's digits are shown.
struct ThicknessValue {
    QString Value;         // reads as 0: no value given
    QString Deviation;     // reads as 0: no deviation given
    qint16 UnitIndex = 0;  // 0 cm, 1 mm, 2 micrometre, 3 no unit
};

// @brief One record of "skthdat".
struct SkinThicknessEntry {
    qint16 EntryNumber = 0;
    QString Species;
    QString SpeciesInfo;
    ThicknessValue StratumCorneum;
    ThicknessValue Epidermis;
    ThicknessValue WholeSkin;
    qint16 ReferenceNumber = 0;
};

// @brief One record of "skpmdat". A value not above 0 is not given.
struct SkinPermeationEntry {
    qint16 EntryNumber = 0;
    QString Drug;
    double MolecularWeight = 0;
    QString PartitionOW;  // Ko/w as written; not given unless its leading number is above 0
    QString Skin;
    QString FormulationInfo;
    double Dsc = 0;  // cm2/s (one-layer skin: in the skin)
    double Dvs = 0;  // cm2/s
    double Kscvs = 0;
    double Cs = 0;  // mcg/mL
    qint16 ReferenceNumber = 0;
};

// @brief One record of "bdpkdat": volumes in L, rate constants in 1/min, 0 where absent.
struct PkDataEntry {
    qint16 EntryNumber = 0;
    QString Drug;
    QString Subject;
    QString Administration;
    double V1 = 0, V2 = 0, V3 = 0;
    double K10 = 0, K12 = 0, K21 = 0, K13 = 0, K31 = 0;
    qint16 ReferenceNumber = 0;
};

// @brief One record of "dataref".
struct LiteratureReference {
    qint16 ReferenceNumber = 0;
    QString Reference;
    QString Note;
};

// @brief The records of one file in file order, and whether the file could be read whole.
// A file that cannot be opened gives no records, ok false and the reason in `message`; one
// read only in part gives the records that could be read, ok false and the reasons.
template <class Entry> struct ReferenceList {
    std::vector<Entry> entries;
    bool ok = true;
    QString message;
};

// AppFolder + "samples/" + base name + ".psdb".
QString ReferenceDataPath(const QString& appFolder, const char* baseName);

// Records from the text of a file. Blank lines before a record are passed over, so blank
// lines at the end add no record; a record the text ends inside is dropped and the records
// before it are kept. Every value is read in its form or not at all: numbers are finite and
// not below 0 (0 means "not given"; the thickness texts must read so too), entry and
// reference numbers whole. A record with a value in another form (an empty one included) is
// left out, with ok false and the record and reason in `message`, and the records after it are
// read on; when such a record does not end at a line end, its end cannot be told and the
// reading stops there. A text that holds zero bytes (UTF-16) gives no record and ok false.
ReferenceList<DiffusivityEntry> ParseDiffusivityData(const QByteArray& bytes);
ReferenceList<SkinThicknessEntry> ParseSkinThicknessData(const QByteArray& bytes);
ReferenceList<SkinPermeationEntry> ParseSkinPermeationData(const QByteArray& bytes);
ReferenceList<PkDataEntry> ParsePkData(const QByteArray& bytes);
ReferenceList<LiteratureReference> ParseReferences(const QByteArray& bytes);

// The same for the file at `path`; a message names the file.
ReferenceList<DiffusivityEntry> ReadDiffusivityFile(const QString& path);
ReferenceList<SkinThicknessEntry> ReadSkinThicknessFile(const QString& path);
ReferenceList<SkinPermeationEntry> ReadSkinPermeationFile(const QString& path);
ReferenceList<PkDataEntry> ReadPkDataFile(const QString& path);

// @brief The reference found for a number: nothing when no record matches; ok false, with
// the reason in `message`, when the reference file could not be read.
struct ReferenceLookup {
    std::optional<LiteratureReference> found;
    bool ok = true;
    QString message;
};

// Looks `number` up in the reference file at `path`, read whole at every call. When several
// records carry the number, the last in the file wins.
ReferenceLookup LookUpReference(const QString& path, qint16 number);

// --- Texts the browsers show ---

// A value of "skpmdat" with the digits the file gives it (general number text) when above 0,
// else "*****".
QString GivenValueText(double value, QChar decimalSeparator);
// Ko/w as written when its leading number is above 0, else "*****".
QString PartitionText(const QString& partitionOW);
// A thickness: "*****" when the value reads as 0; the value and the unit text when the
// deviation reads as 0; else value, " +/- ", deviation and unit text. Unit texts by index:
// " cm", " mm", " microm", and none for index 3 or an index outside 0..3.
QString ThicknessText(const ThicknessValue& thickness);
