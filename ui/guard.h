#pragma once
// The guard and the station's one error handler Err_chk.
//
// guarded(programName, fn) wraps every event method, timer tick and start-up
// step: no exception ever leaves it into Qt code. An EngineError (or any
// other exception, reported as ErrInternal) is shown in the Err_chk box:
// Yes rolls the open transaction back and ends the failing operation; No
// rolls back, runs the station's No steps and ends the event loop through
// ErrorHost::terminate(kAbortExitCode).
//
// After termination the toolkit's blocking calls (message boxes, modal forms,
// browse windows) throw Terminated inside a guard, so the rest of an
// operation that opened them unwinds to its guard instead of going on (a slip
// that could not be stored is never printed); later guards run nothing.
#include "engine/error.h"

#include <QString>
#include <functional>

namespace ui {

enum class StationMode { Shipping, Status };

// The code the event loop ends with when the operator answers No.
constexpr int kAbortExitCode = 3;

// What Err_chk needs from its station. The station fills it in; the defaults
// do nothing except terminate(), which ends every running event loop.
class ErrorHost {
public:
    virtual ~ErrorHost() = default;
    // Shipping: exclamation icon (box style 52); status: question icon (36).
    virtual StationMode stationMode() const { return StationMode::Shipping; }
    // Rolls back the transaction the failing operation left open (Yes and No).
    virtual void rollbackOpenTransaction() {}
    // The No steps, in this order, then terminate().
    virtual void restoreSharedOpening() {}
    virtual void closeAllTables() {}
    virtual void restoreMenu() {}
    virtual void printerOff() {}
    // Ends the event loop with code (QCoreApplication::exit).
    virtual void terminate(int code);
};

// The handler's station; nullptr gives a default host (shipping icon).
void setErrorHost(ErrorHost *host);
ErrorHost &errorHost();

// Thrown by blocking toolkit calls once the station is ending; the guard
// swallows it silently.
struct Terminated {};

bool terminating();
// Throws Terminated when the station is ending and a guard is running.
void checkNotTerminating();
// For tests: a fresh station state after a terminate.
void resetTermination();
// How many guards are running (nested ones count).
int guardDepth();

// The lines of the Err_chk box, joined by CR.
QString errChkText(const eng::EngineError &e);
int errChkStyle(StationMode m);
inline const QString kErrChkTitle = QStringLiteral("에러 발생");

// Removes passwords and connection secrets from a text (the throwers scrub
// already; this is the last line of defence before anything is shown).
QString scrubSecrets(QString text);

// Shows the box; true on Yes (go on), false on No (the station is ending).
bool Err_chk(const eng::EngineError &e);

// Runs fn; true when it ran to its end, false when it failed (or the station
// is ending). Never throws.
bool guarded(const QString &programName, const std::function<void()> &fn) noexcept;

// A start-up step: guarded, then the pending paint and timer events run
// (not user input), so the splash counter and the captions show.
bool startupStep(const QString &programName, const std::function<void()> &fn) noexcept;

} // namespace ui
