/*
 * Loads the engine library on demand and calls its exports by name, keeping the library handle, an
 * optional path override and a name-to-function cache in one static Binding shared by every call.
 * Each public call goes through Export and Resolve, which load the library the first time and fail
 * with a message instead of calling. Calc points Collected at a local list for the length of the
 * simulation, so the message hook's texts come back joined in `message`. PumpEvents limits event
 * dispatch during long runs.
 */
#include "EngineLibrary.h"

#include "modelstate.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHash>
#include <QLibrary>
#include <QStringList>

#include <memory>

namespace EngineLibrary {
namespace {

// The cached exports are valid only for the QLibrary held here; an empty `path` means the default
// library file.
struct Binding {
    QString path;
    std::unique_ptr<QLibrary> library;
    QHash<QString, QFunctionPointer> exports;
};

Binding& Bound()
{
    static Binding binding;
    return binding;
}

// The export `name`, loading the library first when needed; null with a message otherwise.
QFunctionPointer Resolve(const char* name, QString& message)
{
    Binding& b = Bound();
    const QString key = QString::fromLatin1(name);
    if (const auto found = b.exports.constFind(key); found != b.exports.constEnd())
        return found.value();
    const QString path = LibraryPath();
    // When the path has changed, the old function pointers belong to another file, so the cache is
    // cleared together with the handle.
    if (!b.library || b.library->fileName() != path) {
        b.exports.clear();
        b.library = std::make_unique<QLibrary>(path);
    }
    // A failed load keeps the QLibrary object, so the next call tries loading again.
    if (!b.library->isLoaded() && !b.library->load()) {
        message =
            QStringLiteral("The calculation library %1 could not be loaded: %2").arg(path, b.library->errorString());
        return nullptr;
    }
    const QFunctionPointer function = b.library->resolve(name);
    if (function == nullptr) {
        message = QStringLiteral("The calculation library %1 has no function %2.").arg(path, key);
        return nullptr;
    }
    // Only exports that were found are cached; a missing one is looked up again on every call.
    b.exports.insert(key, function);
    return function;
}

// The cast takes the caller's signature on trust, and a null result stays null.
template <typename Function> Function Export(const char* name, QString& message)
{
    return reinterpret_cast<Function>(Resolve(name, message));
}

template <typename... Args> bool CallVoid(const char* name, QString& message, Args... args)
{
    // The signature comes from the argument types: Stop and Regression pass `const int16_t*`
    // pointing at their own by-value parameter, which stays valid only during this call.
    const auto function = Export<void (*)(Args...)>(name, message);
    if (function == nullptr)
        return false;
    function(args...);
    return true;
}

}  // namespace

void PumpEvents()
{
    // Reading the clock costs more than a sub-step, so it is read every 32nd call.
    static unsigned calls = 0;
    static QElapsedTimer sinceDispatch;
    // Example: calls 1 to 31 return at once. Call 32 dispatches when the timer is not yet started
    // or when 10 ms or more have passed since the last dispatch.
    if (++calls % 32 != 0)
        return;
    if (sinceDispatch.isValid() && sinceDispatch.elapsed() < 10)
        return;
    sinceDispatch.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

QString LibraryPath()
{
    const Binding& b = Bound();
    // With no override, the default file is AppFolder followed directly by the library name.
    return b.path.isEmpty() ? Model().AppFolder + QStringLiteral("libpmsd600.so") : b.path;
}

void SetLibraryPath(const QString& path)
{
    Binding& b = Bound();
    b.path = path;
    b.exports.clear();
    // Dropping the handle makes the next Resolve build a new QLibrary for the new path.
    b.library.reset();
}

// What the engine says through the message hook while a simulation runs; null otherwise.
QStringList*& Collected()
{
    static QStringList* collected = nullptr;
    return collected;
}

bool CollectEngineMessage(const QString& text)
{
    // A null Collected means no Calc is running, so the hook must show the text itself.
    if (Collected() == nullptr)
        return false;
    Collected()->append(text);
    return true;
}

bool Calc(ProgressCallback progress, TimeStepCallback timeStep, int32_t& result, QString& message)
{
    const auto function = Export<int32_t (*)(ProgressCallback, TimeStepCallback)>("dllCALC", message);
    if (function == nullptr)
        return false;
    QStringList said;
    // The pointer is reset to null before `said` goes out of scope, so the hook never appends to a
    // list that no longer exists.
    Collected() = &said;
    result = function(progress, timeStep);
    Collected() = nullptr;
    // This overwrites `message` even when the call succeeds; it is empty when the engine said
    // nothing.
    message = said.join(QLatin1Char('\n'));
    return true;
}

bool Stop(int16_t stopWord, QString& message) { return CallVoid<const int16_t*>("dllCStop", message, &stopWord); }

bool CurveFit(QString& message) { return CallVoid("dllCFIT", message); }
bool PkAuc(QString& message) { return CallVoid("dllPKAUC", message); }
bool InVitroParameters(QString& message) { return CallVoid("dllDKCs", message); }
bool Deconvolution(QString& message) { return CallVoid("dllDECNV", message); }
bool SurfaceProfile(QString& message) { return CallVoid("dllIVCs", message); }

bool Regression(int16_t mode, QString& message) { return CallVoid<const int16_t*>("dllQLINREG", message, &mode); }

}  // namespace EngineLibrary
