/*
 * Builds the text of a format-610 model file from a ModelCase, and reads back the results block
 * that a run appends after that text. modelFileText writes the case fields as comma-separated
 * lines ending in CR LF, in a fixed order. writeModelFile stores that text byte for byte.
 * readResults builds the same text again and requires the file to begin with it. It then splits
 * the rest into lines and fills Results in a fixed order: for each output time one time-course
 * line and meshCount + 1 profile lines, then the maxima, peaks and cumulative AUC lines.
 * outputCount gives the number of output times that this layout depends on.
 */
#include "modelfile_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fixture {
namespace {

// "%.17g" prints 17 significant digits, which is enough for any double to parse back to the same
// value, so values survive a round trip through the file.
std::string num(double v)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

// Collects the file line by line. add has only int and double overloads, so every item passed to
// line must convert to one of them.
class Lines {
public:
    // The fold calls add on each item from left to right. For example, line(0, 0.5) appends
    // "0,0.5\r\n", and a call with no items appends only "\r\n".
    template <typename... T> void line(const T&... items)
    {
        bool first = true;
        ((add(first, items)), ...);
        m_text += "\r\n";
    }
    // Writes a free-text line as it is, with no commas and no number formatting.
    void text(const std::string& t) { m_text += t + "\r\n"; }
    const std::string& str() const { return m_text; }

private:
    void add(bool& first, int v)
    {
        sep(first);
        // Ints have no decimal point, while doubles go through num, so the type of each argument
        // decides how it looks in the file.
        m_text += std::to_string(v);
    }
    void add(bool& first, double v)
    {
        sep(first);
        m_text += num(v);
    }
    // Puts a comma before every item except the first one on the line.
    void sep(bool& first)
    {
        if (!first)
            m_text += ',';
        first = false;
    }
    std::string m_text;
};

}  // namespace

// readResults compares the file against this text byte for byte, so any change to the order or
// formatting here also changes what counts as a valid file.
std::string modelFileText(const ModelCase& c)
{
    Lines f;
    f.line(610);
    f.text(c.comment);
    f.line(0, 0, 3, 0);
    // modelType packs two fields into one value, 2·formulation + skinLayers. For example,
    // formulation 1 with 1 layer gives 3.
    f.line(modelType(c), c.formulation, c.skinLayers);
    f.line(c.binding, c.metabolism, c.iontophoresis, c.pharmacodynamics);
    // The dose count comes before the dose lines, so it must match the number of lines written by
    // the loop below.
    f.line(c.calcLength, static_cast<int>(c.doses.size()), c.timeUnit);
    for (const Dose& d : c.doses)
        f.line(d.apply, d.remove, d.size);
    f.line(c.matrixThickness, c.lengthUnits[0], c.matrixDiffusivity, c.matrixPartition, c.initialConc, c.concUnits[0],
           c.solubility, c.concUnits[1], c.loadingRatio);
    f.line(c.dissolutionControlled, c.dissolutionRate, c.vehicleVolume);
    f.line(c.condition, c.thickness1, c.lengthUnits[1], c.dermalDepth, c.lengthUnits[2]);
    f.line(c.clearance, c.subcutDepth, c.lengthUnits[3], c.absorptionRate);
    f.line(0);
    f.line(0.001, 0.04);
    for (int i = 0; i < 3; ++i)
        f.line(0.0, 0.0, 0.0, 0.0);
    f.line(c.dsc, c.dvs, c.ksc, c.surfaceConc, c.concUnits[2], c.initialSkinConc, c.concUnits[3]);
    // The last item is the number of ratios minus one. The default 49 ratios give 48.
    f.line(c.surfaceConcVaries, 2, c.surfaceConcStep, static_cast<int>(c.surfaceConcRatio.size()) - 1);
    for (double r : c.surfaceConcRatio)
        f.line(r);
    f.line(c.body[0].v1, c.body[0].v2, c.body[0].v3, c.volumeUnits[0]);
    f.line(c.body[0].k10, c.body[0].k12, c.body[0].k21, c.body[0].k13, c.body[0].k31, c.rateUnits[0]);
    // Drug A's eight binding constants share one line. B and C (indices 1 and 2) are written as
    // two lines of the first four constants, then two lines of the last four.
    const auto& a = c.bindingConst[0];
    f.line(c.bindingScheme[0], a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    f.line(c.kinetics, c.hasDrugC);
    f.line(c.vmaxAB, c.kmAB, c.vmaxBC, c.kmBC);
    f.line(c.rateAB, c.rateBC, c.enzymeDecay);
    f.line(c.enzymeDistribution, c.maxActivityDepth);
    f.line(c.inhibition, c.inhibitorConc, c.inhibitionConst);
    for (int m = 0; m < 2; ++m)
        f.line(c.metaboliteDsc[m], c.metaboliteDvs[m], c.metaboliteKsc[m]);
    f.line(c.body[1].v1, c.body[1].v2, c.body[1].v3, c.volumeUnits[1]);
    f.line(c.body[1].k10, c.body[1].k12, c.body[1].k21, c.body[1].k13, c.body[1].k31, c.rateUnits[1]);
    f.line(c.body[2].v1, c.body[2].v2, c.body[2].v3);
    f.line(c.body[2].k10, c.body[2].k12, c.body[2].k21, c.body[2].k13, c.body[2].k31);
    f.line(c.bindingScheme[1], c.bindingScheme[2]);
    for (int m = 1; m <= 2; ++m)
        f.line(c.bindingConst[m][0], c.bindingConst[m][1], c.bindingConst[m][2], c.bindingConst[m][3]);
    for (int m = 1; m <= 2; ++m)
        f.line(c.bindingConst[m][4], c.bindingConst[m][5], c.bindingConst[m][6], c.bindingConst[m][7]);
    f.line(c.iontoUnits[0], c.iontoUnits[1], c.iontoUnits[2]);
    f.line(c.iontoTime[0], c.iontoTime[1], c.iontoTime[2]);
    f.line(c.potential, c.potentialMode, c.charge);
    f.line(c.pecletSc, c.pecletVs);
    f.line(c.effectiveDrug, c.pkPdModel, c.equation);
    f.text(c.effectUnit);
    f.line(c.slope, c.e0, c.emax, c.ec50, c.hill);
    f.line(c.k1e, c.ke0, c.kin, c.kout, c.ic50);
    // The last item is the number of whole output intervals. For example, 48 h · 3600 / 3600 s =
    // 48, and outputCount adds one to this.
    f.line(c.meshCount, c.outputInterval, static_cast<int>(std::trunc(c.calcLength * 3600 / c.outputInterval)));
    f.line(1, 1, 2, 0);
    return f.str();
}

void writeModelFile(const std::filesystem::path& path, const ModelCase& c)
{
    // Binary mode keeps the "\r\n" line ends as built, with no newline translation.
    std::ofstream out(path, std::ios::binary);
    out << modelFileText(c);
}

}  // namespace fixture

namespace fixture {
namespace {

// Splits the line on commas and reads each field with strtod. A field with no leading number
// becomes 0, so n commas always give n + 1 values. For example, "" gives {0} and "1,2," gives {1,
// 2, 0}.
std::vector<double> parseLine(const std::string& line)
{
    std::vector<double> values;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t comma = std::min(line.find(',', start), line.size());
        values.push_back(std::strtod(line.substr(start, comma - start).c_str(), nullptr));
        start = comma + 1;
    }
    return values;
}

// Reads the next line and advances at even when it fails. It fails when the lines are used up or
// the field count differs from K, and it copies only on an exact match.
template <std::size_t K> bool take(const std::vector<std::string>& lines, std::size_t& at, std::array<double, K>& into)
{
    if (at >= lines.size())
        return false;
    const std::vector<double> v = parseLine(lines[at++]);
    if (v.size() != K)
        return false;
    std::copy(v.begin(), v.end(), into.begin());
    return true;
}

}  // namespace

// Counts the output at time zero plus one per whole interval. For example, 48 h at 3600 s gives
// 49.
int outputCount(const ModelCase& c) { return 1 + static_cast<int>(std::trunc(c.calcLength * 3600 / c.outputInterval)); }

// Every early return leaves ok false, with whatever was read so far.
Results readResults(const std::filesystem::path& path, const ModelCase& c)
{
    Results r;
    std::ifstream in(path, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string head = modelFileText(c);
    // A missing or shorter file fails here, because the head always holds at least the "610" line.
    if (text.compare(0, head.size(), head) != 0)
        return r;
    std::vector<std::string> lines;
    std::size_t pos = head.size();
    // A final line without CR LF makes the whole read fail.
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        if (end == std::string::npos)
            return r;
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    const int count = outputCount(c);
    std::size_t at = 0;
    r.timeCourse.resize(static_cast<std::size_t>(count));
    r.profiles.resize(static_cast<std::size_t>(count));
    for (int j = 0; j < count; ++j) {
        if (!take(lines, at, r.timeCourse[static_cast<std::size_t>(j)]))
            return r;
        // Each time holds meshCount + 1 node lines. The default mesh of 10 gives 11 lines.
        r.profiles[static_cast<std::size_t>(j)].resize(static_cast<std::size_t>(c.meshCount) + 1);
        for (auto& node : r.profiles[static_cast<std::size_t>(j)])
            if (!take(lines, at, node))
                return r;
    }
    if (!take(lines, at, r.maxima) || !take(lines, at, r.profileMaxima) || !take(lines, at, r.effectMaxima))
        return r;
    // There are three peak lines, one for each drug.
    for (auto& peak : r.peaks)
        if (!take(lines, at, peak))
            return r;
    r.cumAuc.resize(static_cast<std::size_t>(count));
    for (auto& auc : r.cumAuc)
        if (!take(lines, at, auc))
            return r;
    // Any line left unread makes the result not ok.
    r.ok = at == lines.size();
    return r;
}

}  // namespace fixture
