#include "casememo.h"

#include "modelfile.h"
#include "simulationsection.h"
#include "tempfolder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

#include <sys/stat.h>
#include <time.h>

namespace {

// A file's identity and last change as the file system keeps them.
struct FileStamp {
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = -1;
    qint64 Modified = 0;  // ns
    qint64 Changed = 0;   // ns: also moves when a save renames a new file into place
    bool operator==(const FileStamp&) const = default;
};

qint64 Nanoseconds(const timespec& t) { return qint64(t.tv_sec) * 1000000000 + t.tv_nsec; }

// The stamp of a working file is that of the file in the folder the start made: once another
// user replaced the folder, the file is no longer known, and a reading refuses it.
std::optional<FileStamp> StampOf(const QString& path)
{
    const QString through = TempFolderFilePath(path);
    struct stat info {};
    if (through.isEmpty() || ::stat(QFile::encodeName(through).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileStamp{info.st_dev, info.st_ino, info.st_size, Nanoseconds(info.st_mtim), Nanoseconds(info.st_ctim)};
}

qint64 NowNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}

// File times advance in steps (a clock tick, or seconds on some file systems): a file changed
// this recently could change again without its stamp moving.
constexpr qint64 kStampStep = 2000000000;

// Files remembered at once: the open cases and the working file, with room to spare. The one
// used longest ago is forgotten first.
constexpr int kKnownFiles = 32;

// What a case reading takes from the program rather than from the file.
struct ReadingSettings {
    QString AppFolder;
    QString TempFolder;
    qint16 DecimalComma = 0;
    CalcOptionsRecord CalcOptions;
    bool operator==(const ReadingSettings&) const = default;
};

ReadingSettings SettingsOf(const ModelState& s) { return {s.AppFolder, s.TempFolder, s.DecimalComma, s.CalcOptions}; }

struct Entry {
    FileStamp Stamp;
    bool Trusted = false;
    ReadingSettings Settings;
    std::shared_ptr<const KnownCaseFile> Known;
    long long LastUse = 0;
};

struct Memo {
    std::mutex Lock;
    QHash<QString, Entry> Files;
    long long Uses = 0;
    CaseFileCounts Counts;
};

Memo& TheMemo()
{
    static Memo memo;
    return memo;
}

void Store(Memo& memo, const QString& path, Entry entry)
{
    entry.LastUse = ++memo.Uses;
    memo.Files.insert(path, std::move(entry));
    while (memo.Files.size() > kKnownFiles) {
        auto oldest = memo.Files.begin();
        for (auto it = memo.Files.begin(); it != memo.Files.end(); ++it)
            if (it->LastUse < oldest->LastUse)
                oldest = it;
        memo.Files.erase(oldest);
    }
}

// A fast digest of raw numbers, four words at a time; not for defending against anyone, only
// for telling a changed result from an unchanged one.
class NumberDigest {
public:
    void Add(const void* data, std::size_t bytes)
    {
        Word(bytes);
        const auto* p = static_cast<const unsigned char*>(data);
        std::size_t i = 0;
        for (; i + 32 <= bytes; i += 32) {
            std::uint64_t w[4];
            std::memcpy(w, p + i, sizeof w);
            for (int k = 0; k < 4; ++k)
                m_lane[k] = Mix(m_lane[k], w[k]);
        }
        for (; i < bytes; i += 8) {
            std::uint64_t w = 0;
            std::memcpy(&w, p + i, std::min<std::size_t>(8, bytes - i));
            Word(w);
        }
    }
    template <class T> void Add(const std::vector<T>& v) { Add(v.data(), v.size() * sizeof(T)); }
    void Add(const QByteArray& bytes) { Add(bytes.constData(), std::size_t(bytes.size())); }
    void Add(const Array2D<double>& a)
    {
        Word(a.Extent0());
        Word(a.Extent1());
        Add(a.Data(), a.Extent0() * a.Extent1() * sizeof(double));
    }
    void Word(std::uint64_t w)
    {
        m_lane[m_next] = Mix(m_lane[m_next], w);
        m_next = (m_next + 1) % 4;
    }
    QByteArray Bytes() const { return QByteArray(reinterpret_cast<const char*>(m_lane), sizeof m_lane); }

private:
    static std::uint64_t Mix(std::uint64_t lane, std::uint64_t w)
    {
        lane ^= w * 0x9E3779B97F4A7C15ull;
        lane = (lane << 31) | (lane >> 33);
        return lane * 0xC2B2AE3D27D4EB4Full;
    }
    std::uint64_t m_lane[4] = {0x243F6A8885A308D3ull, 0x13198A2E03707344ull, 0xA4093822299F31D0ull,
                               0x082EFA98EC4E6C89ull};
    int m_next = 0;
};

// The depth profiles of the case that saving checked last, and their digest.
struct KeptProfiles {
    std::mutex Lock;
    std::array<std::shared_ptr<const double[]>, 7> Elements;
    std::array<std::pair<std::size_t, std::size_t>, 7> Extents{};
    QByteArray Digest;
};

KeptProfiles& TheKeptProfiles()
{
    static KeptProfiles kept;
    return kept;
}

// The digest of the seven depth profiles, the bulk of a long run. The profiles of the case that
// saving checked last are kept (`remember`): while this holds their elements, the case's own
// arrays can only change by taking copies of their own, so the same elements have the same
// digest without being read again. Other keys, such as that of a case just read for a graph and
// then let go, only use what is kept: keeping their profiles would hold tens of megabytes of a
// case nobody has any more, and cost the case being saved its digest. The case shown changing
// lets go of them too (LetGoOfKeptProfiles).
QByteArray ProfilesDigest(const ModelState& state, bool remember)
{
    const std::array<const Array2D<double>*, 7> profiles = {
        &state.FormulationProfileA, &state.SkinProfileA, &state.ViableProfileA, &state.SkinProfileB,
        &state.ViableProfileB,      &state.SkinProfileC, &state.ViableProfileC};
    KeptProfiles& last = TheKeptProfiles();
    const std::lock_guard guard(last.Lock);
    bool same = !last.Digest.isEmpty();
    for (std::size_t i = 0; i < profiles.size() && same; ++i)
        same = profiles[i]->SharedData() == last.Elements[i]
               && std::pair(profiles[i]->Extent0(), profiles[i]->Extent1()) == last.Extents[i];
    if (same)
        return last.Digest;
    NumberDigest digest;
    for (const Array2D<double>* profile : profiles)
        digest.Add(*profile);
    if (remember) {
        for (std::size_t i = 0; i < profiles.size(); ++i) {
            last.Elements[i] = profiles[i]->SharedData();
            last.Extents[i] = {profiles[i]->Extent0(), profiles[i]->Extent1()};
        }
        last.Digest = digest.Bytes();
    }
    return digest.Bytes();
}

// CaseFileKey; `remember` as for ProfilesDigest.
QByteArray Key(const ModelState& state, bool remember)
{
    // The file without its results block, formatted as the writer formats it: short. A data
    // file is always written whole, and is short too.
    QByteArray bytes;
    if (!BuildSavedFileHead(state, true, bytes).ok)
        return QByteArray();
    QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
    if (state.CaseMode != 0)
        return key;
    // The results block, from the numbers themselves.
    NumberDigest results;
    for (const std::vector<double>* v : TimeCourses(state))
        results.Add(*v);
    results.Add(ProfilesDigest(state, remember));
    for (const double* maximum : BlockMaxima(state))
        results.Add(maximum, sizeof *maximum);
    for (const std::array<double, 4>* a : {&state.TmaxValues, &state.CmaxValues, &state.AucTotalValues})
        results.Add(a->data(), sizeof *a);
    results.Word(std::uint64_t(std::uint16_t(state.LastTimeIndex)));
    return key + results.Bytes();
}

}  // namespace

std::shared_ptr<const ModelState> CaseWithoutProfiles(const ModelState& state)
{
    return CaseWithoutProfiles(ModelState(state));
}

std::shared_ptr<const ModelState> CaseWithoutProfiles(ModelState&& state)
{
    auto light = std::make_shared<ModelState>(std::move(state));
    for (Array2D<double>* p :
         {&light->FormulationProfileA, &light->SkinProfileA, &light->SkinProfileB, &light->SkinProfileC,
          &light->ViableProfileA, &light->ViableProfileB, &light->ViableProfileC})
        *p = Array2D<double>();
    for (Array2D<QString>* t : {&light->ResultTextTable, &light->StrippedTextTable, &light->DistributionTextTable})
        *t = Array2D<QString>();
    return light;
}

QByteArray CaseFileKey(const ModelState& state) { return Key(state, false); }

QByteArray CaseInputsKey(const ModelState& state)
{
    QByteArray bytes;
    if (!BuildSavedFileHead(state, false, bytes).ok)
        return QByteArray();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

void LetGoOfKeptProfiles()
{
    KeptProfiles& kept = TheKeptProfiles();
    const std::lock_guard guard(kept.Lock);
    kept.Elements = {};
    kept.Extents = {};
    kept.Digest.clear();
}

std::shared_ptr<const KnownCaseFile> KnownCase(const QString& path, const ModelState& reading)
{
    const std::optional<FileStamp> now = StampOf(path);
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    const auto it = memo.Files.find(path);
    if (!now || it == memo.Files.end() || !it->Trusted || it->Stamp != *now || it->Settings != SettingsOf(reading))
        return nullptr;
    it->LastUse = ++memo.Uses;
    return it->Known;
}

bool CaseFileHolds(const QString& path, const ModelState& state)
{
    const std::shared_ptr<const KnownCaseFile> known = KnownCase(path, state);
    if (known == nullptr)
        return false;
    // The case saving checks is the one shown: its profiles are worth keeping for the next check.
    const QByteArray key = Key(state, true);
    return !key.isEmpty() && key == known->Key;
}

void NoteCaseFile(const QString& path, const ModelState& state, bool readBack)
{
    const qint64 start = NowNanoseconds();
    const std::optional<FileStamp> stamp = StampOf(path);
    std::shared_ptr<KnownCaseFile> known;
    // What is noted of a file only spares reading or writing it again: without memory for the
    // note, the file is read again when it is needed.
    try {
        if (stamp)
            known = std::make_shared<KnownCaseFile>(KnownCaseFile{CaseWithoutProfiles(state), CaseFileKey(state)});
    } catch (const std::bad_alloc&) {
        known = nullptr;
    }
    if (known == nullptr) {
        ForgetCaseFile(path);
        return;
    }
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    bool trusted = true;
    if (readBack) {
        const auto it = memo.Files.find(path);
        const bool ours = it != memo.Files.end() && it->Trusted && it->Stamp == *stamp;
        const bool settled = stamp->Modified < start - kStampStep && stamp->Changed < start - kStampStep;
        trusted = ours || settled;
    }
    Store(memo, path, {*stamp, trusted, SettingsOf(state), std::move(known), 0});
}

void TrustCaseFile(const QString& path)
{
    const std::optional<FileStamp> now = StampOf(path);
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    const auto it = memo.Files.find(path);
    if (now && it != memo.Files.end() && it->Stamp == *now)
        it->Trusted = true;
}

void NoteCaseFileCopy(const QString& from, const QString& to)
{
    const std::optional<FileStamp> source = StampOf(from);
    const std::optional<FileStamp> target = StampOf(to);
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    const auto it = memo.Files.find(from);
    if (!source || !target || it == memo.Files.end() || it->Stamp != *source) {
        memo.Files.remove(to);
        return;
    }
    Entry copy = *it;
    copy.Stamp = *target;
    Store(memo, to, std::move(copy));
}

void ForgetCaseFile(const QString& path)
{
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    memo.Files.remove(path);
}

CaseFileCounts CaseFileTraffic()
{
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    return memo.Counts;
}

void CountCaseFileRead()
{
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    ++memo.Counts.Reads;
}

void CountCaseFileWrite()
{
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    ++memo.Counts.Writes;
}

void CountCaseFileCopy()
{
    Memo& memo = TheMemo();
    const std::lock_guard lock(memo.Lock);
    ++memo.Counts.Copies;
}
