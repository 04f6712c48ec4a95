// The readers of the reference-data files on small fixtures, and the shipped files.
#include "refdata.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

#include <ostream>

// Google Test's value printer uses this overload, so a failing comparison of two QStrings shows
// both texts in double quotes instead of raw bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

// Joins the fixture directory, which the build passes in as a string literal through
// PERMSIM_PARAMETERS_TEST_DATA, with a slash and the fixture's file name.
QString Fixture(const char* name) { return QStringLiteral(PERMSIM_PARAMETERS_TEST_DATA "/") + QLatin1String(name); }

// Finds a shipped file under the source tree the build names in PERMSIM_SOURCE_DIR, so these tests
// read the same files the program ships.
QString Shipped(const char* baseName) { return ReferenceDataPath(QStringLiteral(PERMSIM_SOURCE_DIR), baseName); }

TEST(ReferenceFiles, QuotedTextsAndBothLineEnds)
{
    // The two fixtures differ in their line ends, CR LF and LF only, yet both must give the same
    // two entries with the same values.
    for (const char* name : {"quoted_comma_crlf.psdb", "lf_ends.psdb"}) {
        SCOPED_TRACE(name);
        const ReferenceList<DiffusivityEntry> list = ReadDiffusivityFile(Fixture(name));
        ASSERT_TRUE(list.ok) << list.message.toStdString();
        ASSERT_EQ(list.entries.size(), 2u);
        const DiffusivityEntry& first = list.entries[0];
        EXPECT_EQ(first.EntryNumber, 1);
        EXPECT_EQ(first.Drug, QStringLiteral("Drug, with comma"));
        EXPECT_EQ(first.MolecularWeight, 120.5);
        EXPECT_EQ(first.Medium, QStringLiteral("Medium, buffered"));  // what follows the quote is dropped
        EXPECT_EQ(first.Diffusivity, 1.5e-7);
        EXPECT_EQ(first.ReferenceNumber, 7);
        EXPECT_EQ(list.entries[1].Drug, QStringLiteral("Plain name"));
        EXPECT_EQ(list.entries[1].Diffusivity, 2e-6);
        EXPECT_EQ(list.entries[1].ReferenceNumber, 8);
    }
}

TEST(ReferenceFiles, ATruncatedLastRecordIsDroppedAndTheRestKept)
{
    // A last record cut short is dropped without clearing ok, unlike a record holding a bad value,
    // which the later tests show sets ok to false.
    const ReferenceList<SkinPermeationEntry> list = ReadSkinPermeationFile(Fixture("truncated_last_record.psdb"));
    ASSERT_TRUE(list.ok);
    ASSERT_EQ(list.entries.size(), 1u);
    const SkinPermeationEntry& e = list.entries[0];
    EXPECT_EQ(e.Drug, QStringLiteral("Kept"));
    // The octanol/water partition is kept as the text written, not as a number, so it can hold
    // notes such as "3.2 (pH 7)".
    EXPECT_EQ(e.PartitionOW, QStringLiteral("100"));
    EXPECT_EQ(e.Skin, QStringLiteral("Skin one"));
    EXPECT_EQ(e.FormulationInfo, QStringLiteral("Solution"));
    EXPECT_EQ(e.Dsc, 1e-10);
    EXPECT_EQ(e.Cs, 2400);
    EXPECT_EQ(e.ReferenceNumber, 3);
}

TEST(ReferenceFiles, TrailingBlankLinesAddNoEntry)
{
    // Only the count is checked: the blank lines after the last record must not be read as the
    // start of another record.
    const ReferenceList<PkDataEntry> list = ReadPkDataFile(Fixture("trailing_blank_lines.psdb"));
    ASSERT_EQ(list.entries.size(), 1u);
    EXPECT_EQ(list.entries[0].Subject, QStringLiteral("Subjects"));
    // The comparison is exact, so the reader must turn these digits into the same double that the
    // literal 0.0166667 gives.
    EXPECT_EQ(list.entries[0].K12, 0.0166667);
    EXPECT_EQ(list.entries[0].ReferenceNumber, 4);
}

// A value that is not a number in the expected form is refused with the reason and never taken
// for 0: the record it stands in is not listed; the records before and after it are.
TEST(ReferenceFiles, ValuesInTheWrongFormAreRefusedNeverReadAsZero)
{
    const QByteArray first = "1,\"Kept\"\r\nSubjects\r\nBolus\r\n1,2,0,0.01,0,0,0,0\r\n1\r\n";
    // The same record as UTF-16 text, as an editor may save it.
    const char16_t utf16[] = u"1,\"A\"\r\nS\r\nB\r\n1,0,0,1,0,0,0,0\r\n1\r\n";
    // sizeof counts the closing NUL of the char16_t literal, so one char16_t is taken off. Every
    // ASCII character then carries a zero byte, and the whole input is refused.
    const QByteArray utf16Bytes(reinterpret_cast<const char*>(utf16), sizeof(utf16) - sizeof(char16_t));
    const QByteArray last = "3,\"After\"\r\nSubjects\r\nBolus\r\n1,2,3,0.01,0,0,0,0\r\n3\r\n";
    auto withValues = [&](const QByteArray& values) {
        // Only the values line of record 2 varies. Records 1 and 3 stay fixed around it, so each
        // row shows whether the records on both sides of a refused one survive.
        return first + "2,\"Refused\"\r\nSubjects\r\nBolus\r\n" + values + "\r\n2\r\n" + last;
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        std::size_t kept;
        const char* reason;
    };
    const Row rows[] = {
        {"all numbers", withValues("5,10,0,0.02,0.01,0.005,0,0"), 3, ""},
        {"text", withValues("5,abc,0,0.02,0,0,0,0"), 2,
         "record 2 is not in the form of reference data (V2: \"abc\" is not a number) and is not listed"},
        {"beyond the double range", withValues("5,1e999,0,0.02,0,0,0,0"), 2, "V2: \"1e999\" is not a number"},
        {"empty", withValues("5,,0,0.02,0,0,0,0"), 2, "V2: \"\" is not a number"},
        {"below 0", withValues("5,10,0,-0.02,0,0,0,0"), 2, "K10: \"-0.02\" is below 0"},
        {"a reference number that is not whole", first + "2,\"Refused\"\r\nS\r\nB\r\n1,0,0,1,0,0,0,0\r\n2.5\r\n" + last,
         2, "the reference number: \"2.5\" is not a whole number"},
        {"UTF-16", utf16Bytes, 0,
         "it is not a text file of reference data (it holds zero bytes, as a UTF-16 file does)"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ReferenceList<PkDataEntry> list = ParsePkData(r.bytes);
        ASSERT_EQ(list.entries.size(), r.kept);
        // ok must be true exactly when nothing was refused.
        EXPECT_EQ(list.ok, *r.reason == '\0');
        EXPECT_TRUE(list.message.contains(QLatin1String(r.reason))) << list.message.toStdString();
        // When anything is kept, the first and last records must still be the fixed ones. This
        // shows that record 3 was read at its own place after the refused record 2.
        if (r.kept > 0) {
            EXPECT_EQ(list.entries[0].Drug, QStringLiteral("Kept"));
            EXPECT_EQ(list.entries[0].V2, 2.0);
            EXPECT_EQ(list.entries.back().Drug, QStringLiteral("After"));
            EXPECT_EQ(list.entries.back().V3, 3.0);
        }
    }

    // Thicknesses keep their digits as written, and must read as magnitudes too.
    const ReferenceList<SkinThicknessEntry> thicknesses = ReadSkinThicknessFile(Fixture("non_numeric.psdb"));
    // A bad entry number refuses record 1. The message names the file in quotes and states the
    // cause in brackets.
    EXPECT_FALSE(thicknesses.ok);
    EXPECT_TRUE(thicknesses.entries.empty());
    EXPECT_EQ(thicknesses.message,
              QStringLiteral("\"non_numeric.psdb\" could not be read whole: record 1 is not in the form of reference "
                             "data (the entry number: \"x\" is not a whole number) and is not listed."));
    for (const QByteArray& deviation : {QByteArray("-3"), QByteArray("abc")}) {
        SCOPED_TRACE(deviation.constData());
        const ReferenceList<SkinThicknessEntry> list = ParseSkinThicknessData(
            "1,\"S\"\r\nInfo\r\n\"15\",\"" + deviation + "\",2\r\n\"0\",\"0\",2\r\n\"1\",\"0\",1\r\n5\r\n");
        EXPECT_FALSE(list.ok);
        EXPECT_TRUE(list.entries.empty());
        EXPECT_TRUE(list.message.contains("the deviation of the stratum corneum: \"" + deviation + "\""));
    }
}

// Only the bad record is left out, wherever it stands and however many there are; the message
// names each one left out. A bad record that does not end at a line end has no end that can be
// told, so the reading stops there.
TEST(ReferenceFiles, ABadRecordIsLeftOutAndTheRecordsAfterItAreListed)
{
    const auto diffusivity = [](int number, const char* value) {
        return QByteArray::number(number) + ",\"Drug " + QByteArray::number(number) + "\"\r\n300,\"Medium\"," + value
               + "\r\n" + QByteArray::number(number) + "\r\n";
    };
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList listed;
        const char* message;
    };
    // The message lists at most five refused record numbers and counts the rest: seven refused
    // records give "1, 2, 3, 4, 5 and 2 more".
    const Row rows[] = {
        {"nan in record 3",
         diffusivity(1, "1E-7") + diffusivity(2, "2E-7") + diffusivity(3, "nan") + diffusivity(4, "4E-7"),
         {"Drug 1", "Drug 2", "Drug 4"},
         "record 3 is not in the form of reference data (the diffusion coefficient: \"nan\" is not a number) and is "
         "not listed"},
        {"records 1 and 3",
         diffusivity(1, "-1") + diffusivity(2, "2E-7") + diffusivity(3, "inf") + diffusivity(4, "4E-7"),
         {"Drug 2", "Drug 4"},
         "records 1 and 3 are not in the form of reference data and are not listed (record 1: the diffusion "
         "coefficient: \"-1\" is below 0; record 3: the diffusion coefficient: \"inf\" is not a number)"},
        {"seven bad records",
         diffusivity(1, "x") + diffusivity(2, "x") + diffusivity(3, "x") + diffusivity(4, "x") + diffusivity(5, "x")
             + diffusivity(6, "x") + diffusivity(7, "x") + diffusivity(8, "8E-7"),
         {"Drug 8"},
         "records 1, 2, 3, 4, 5 and 2 more are not in the form of reference data"},
        {"a bad record that ends inside a line",
         diffusivity(1, "1E-7") + "2,\"Drug 2\"\r\n300,\"Medium\",nan\r\n2,9\r\n" + diffusivity(3, "3E-7"),
         {"Drug 1"},
         "record 2 is not in the form of reference data (the diffusion coefficient: \"nan\" is not a number); it and "
         "the records after it are not listed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const ReferenceList<DiffusivityEntry> list = ParseDiffusivityData(r.bytes);
        QStringList listed;
        for (const DiffusivityEntry& e : list.entries) {
            listed.append(e.Drug);
            EXPECT_EQ(e.ReferenceNumber, e.EntryNumber);  // each listed record read whole, in its own place
        }
        EXPECT_EQ(listed, r.listed);
        // Every row holds at least one refused record, so ok is false in each one.
        EXPECT_FALSE(list.ok);
        EXPECT_TRUE(list.message.contains(QLatin1String(r.message))) << list.message.toStdString();
    }

    // A bad value in the first record of the permeation file leaves the others listed.
    const QByteArray permeation = "1,\"First\"\r\n300,\"100\"\r\nSkin\r\nGel\r\n1E-10,nan,1,2400\r\n1\r\n"
                                  "2,\"Second\"\r\n180,\"2.5\"\r\nSkin\r\nGel\r\n9E-9,0,0,3000\r\n2\r\n";
    const ReferenceList<SkinPermeationEntry> permeations = ParseSkinPermeationData(permeation);
    ASSERT_EQ(permeations.entries.size(), 1u);
    EXPECT_EQ(permeations.entries[0].Drug, QStringLiteral("Second"));
    EXPECT_EQ(permeations.entries[0].Cs, 3000.0);
    EXPECT_TRUE(permeations.message.contains(QStringLiteral("record 1 is not in the form of reference data (Dvs: "
                                                            "\"nan\" is not a number) and is not listed")))
        << permeations.message.toStdString();
}

TEST(ReferenceFiles, LookUpTakesTheLastMatch)
{
    const QString path = Fixture("dataref_duplicates.psdb");
    // The duplicates fixture holds reference 2 more than once, and the entry found for it must be
    // the one read last.
    const ReferenceLookup two = LookUpReference(path, 2);
    ASSERT_TRUE(two.found.has_value());
    EXPECT_EQ(two.found->Reference, QStringLiteral("Second reference two"));
    EXPECT_EQ(two.found->Note, QStringLiteral("Second note two"));
    const ReferenceLookup five = LookUpReference(path, 5);
    ASSERT_TRUE(five.found.has_value());
    EXPECT_EQ(five.found->Note, QStringLiteral("Note, with \"quotes\""));
    // A number not in the file is not an error: ok stays true and nothing is found.
    const ReferenceLookup missing = LookUpReference(path, 9);
    EXPECT_TRUE(missing.ok);
    EXPECT_FALSE(missing.found.has_value());
}

TEST(ReferenceFiles, AMissingFileIsToldAndGivesNothing)
{
    const QString path = Fixture("no_such_file.psdb");
    const ReferenceList<DiffusivityEntry> list = ReadDiffusivityFile(path);
    EXPECT_FALSE(list.ok);
    EXPECT_TRUE(list.message.contains(QStringLiteral("no_such_file.psdb")));
    EXPECT_TRUE(list.entries.empty());
    // A missing file makes the lookup fail as well, with ok false rather than merely nothing
    // found.
    const ReferenceLookup lookup = LookUpReference(path, 1);
    EXPECT_FALSE(lookup.ok);
    EXPECT_FALSE(lookup.found.has_value());
}

TEST(ReferenceFiles, TextsOfTheBrowsers)
{
    // A value is written in E notation with a signed exponent of at least two digits and the given
    // decimal separator. Zero is shown as five asterisks, and a whole number such as 2400 is shown
    // plain.
    EXPECT_EQ(GivenValueText(4.62963e-9, u'.'), QStringLiteral("4.62963E-09"));
    EXPECT_EQ(GivenValueText(0, u'.'), QStringLiteral("*****"));
    EXPECT_EQ(GivenValueText(2400, u','), QStringLiteral("2400"));
    EXPECT_EQ(GivenValueText(1.2345678e-300, u','), QStringLiteral("1,2345678E-300"));
    EXPECT_EQ(PartitionText(QStringLiteral("100")), QStringLiteral("100"));
    EXPECT_EQ(PartitionText(QStringLiteral("3.2 (pH 7)")), QStringLiteral("3.2 (pH 7)"));
    // Both "*" and "0" mean that no partition was given, and both show as five asterisks.
    EXPECT_EQ(PartitionText(QStringLiteral("*")), QStringLiteral("*****"));
    EXPECT_EQ(PartitionText(QStringLiteral("0")), QStringLiteral("*****"));
    struct Row {
        ThicknessValue value;
        const char* text;
    };
    // Each row gives value, deviation and unit: 0 is cm, 1 is mm, 2 is microm, and 3 adds no unit.
    // A deviation of "0" or "0.0" drops the "+/-" part, and a value of "0" shows as asterisks.
    const Row rows[] = {
        {{"15", "3", 2}, "15 +/- 3 microm"},   {{"15", "0", 2}, "15 microm"},   {{"0", "3", 2}, "*****"},
        {{"1.2", "0.2", 1}, "1.2 +/- 0.2 mm"}, {{"0.08", "0.0", 0}, "0.08 cm"}, {{"3", "1", 3}, "3 +/- 1"}};
    for (const Row& r : rows)
        EXPECT_EQ(ThicknessText(r.value), QLatin1String(r.text));
}

// The shipped files: CR LF, ASCII, every record whole, every reference present, every note
// saying that the values are illustrative.
TEST(ShippedReferenceFiles, AreWholeAndPointToIllustrativeReferences)
{
    for (const char* base : {kDiffusivityFile, kSkinThicknessFile, kSkinPermeationFile, kPkDataFile, kReferenceFile}) {
        SCOPED_TRACE(base);
        QFile file(Shipped(base));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        // The number of LF bytes equals the number of CR LF pairs, so no line ends in a bare LF.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
        for (char c : bytes)
            ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7f));
    }
    // If the file cannot be opened, the lambda gives empty bytes. The parse then yields no
    // entries, and the size assertion below fails instead of anything reading past the end.
    const std::vector<LiteratureReference> references = ParseReferences([] {
                                                            QFile file(Shipped(kReferenceFile));
                                                            return file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                                                  : QByteArray();
                                                        }())
                                                            .entries;
    ASSERT_GE(references.size(), 4u);
    QSet<qint16> numbers;
    for (const LiteratureReference& r : references) {
        numbers.insert(r.ReferenceNumber);
        EXPECT_TRUE(r.Note.contains(QStringLiteral("illustrative and not literature data"))) << r.Note.toStdString();
    }
    // Every data file must read ok, which means no record in it is refused or truncated.
    EXPECT_TRUE(ReadDiffusivityFile(Shipped(kDiffusivityFile)).ok);
    EXPECT_TRUE(ReadSkinThicknessFile(Shipped(kSkinThicknessFile)).ok);
    EXPECT_TRUE(ReadSkinPermeationFile(Shipped(kSkinPermeationFile)).ok);
    EXPECT_TRUE(ReadPkDataFile(Shipped(kPkDataFile)).ok);
    QList<qint16> pointed;
    const auto diffusivities = ReadDiffusivityFile(Shipped(kDiffusivityFile)).entries;
    const auto thicknesses = ReadSkinThicknessFile(Shipped(kSkinThicknessFile)).entries;
    const auto permeations = ReadSkinPermeationFile(Shipped(kSkinPermeationFile)).entries;
    const auto kinetics = ReadPkDataFile(Shipped(kPkDataFile)).entries;
    for (const auto& e : diffusivities)
        pointed.append(e.ReferenceNumber);
    for (const auto& e : thicknesses)
        pointed.append(e.ReferenceNumber);
    for (const auto& e : permeations)
        pointed.append(e.ReferenceNumber);
    for (const auto& e : kinetics)
        pointed.append(e.ReferenceNumber);
    EXPECT_GE(diffusivities.size(), 3u);
    EXPECT_GE(thicknesses.size(), 3u);
    EXPECT_GE(permeations.size(), 3u);
    EXPECT_GE(kinetics.size(), 3u);
    // Each reference number used by any data entry must appear among the records of the reference
    // file.
    for (qint16 number : pointed)
        EXPECT_TRUE(numbers.contains(number)) << number;
}

// The shipped values hang together: the volumes of the pharmacokinetic entries follow from
// V1 and the transfer constants, and the first skin permeation entry is what an in vitro
// experiment on skin of 10 and 100 microm gives with time lags of 3 h and 1 h.
TEST(ShippedReferenceFiles, ValuesAreConsistent)
{
    for (const PkDataEntry& e : ReadPkDataFile(Shipped(kPkDataFile)).entries) {
        SCOPED_TRACE(e.Drug.toStdString());
        EXPECT_GT(e.V1, 0);
        EXPECT_GT(e.K10, 0);
        // A zero K21 leaves the second compartment out of the model, and the division would have
        // no finite value. Otherwise, for example, V1 = 10, K12 = 0.02 and K21 = 0.01 give V2 =
        // 20, checked to within 1e-5 of V2.
        if (e.K21 > 0) {
            EXPECT_NEAR(e.V2, e.V1 * e.K12 / e.K21, e.V2 * 1e-5);
        }
        if (e.K31 > 0) {
            EXPECT_NEAR(e.V3, e.V1 * e.K13 / e.K31, e.V3 * 1e-5);
        }
    }
    const auto permeations = ReadSkinPermeationFile(Shipped(kSkinPermeationFile)).entries;
    ASSERT_FALSE(permeations.empty());
    const SkinPermeationEntry& a = permeations[0];
    EXPECT_EQ(a.MolecularWeight, 300);
    EXPECT_EQ(a.PartitionOW, QStringLiteral("100"));
    // D = L^2 / (6 lag): (0.001 cm)^2 / (6 x 1200 s) and (0.01 cm)^2 / (6 x 3600 s).
    EXPECT_NEAR(a.Dsc, 1e-6 / 7200, 1e-15);
    // 1e-4 / 21600 is about 4.62963e-9, the same value that GivenValueText is shown formatting
    // above.
    EXPECT_NEAR(a.Dvs, 1e-4 / 21600, 1e-14);
    // The comparison is exact, so the file must hold Kscvs as the five decimals 1.11111.
    EXPECT_EQ(a.Kscvs, 1.11111);
    EXPECT_EQ(a.Cs, 2400);
    bool zeroShown = false;
    for (const SkinPermeationEntry& e : permeations)
        zeroShown = zeroShown || e.Dvs == 0 || e.Kscvs == 0 || e.Cs == 0;
    EXPECT_TRUE(zeroShown);
    bool noDeviation = false;
    for (const SkinThicknessEntry& e : ReadSkinThicknessFile(Shipped(kSkinThicknessFile)).entries) {
        for (const ThicknessValue& t : {e.StratumCorneum, e.Epidermis, e.WholeSkin})
            noDeviation = noDeviation || (t.Value != QLatin1String("0") && t.Deviation == QLatin1String("0"));
    }
    EXPECT_TRUE(noDeviation);
}

}  // namespace
