// The crash report: the text written when a fatal fault reaches the top of a thread (program,
// build time, exception code, stack walk with module names, registers, top of the stack, recent
// effect launches, the player's job), shown in a dialog from which it can be copied.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crash.h"

// The report buffer, terminator included: text past its end is cut.
inline constexpr size_t kCrashReportSize = 8100;
// Frames listed by the stack walk at most.
inline constexpr int kCrashMaxFrames = 512;
inline constexpr int kLaunchHistorySize = 32;

// Start-up's first step: catches fatal faults with ErrorHandlerFilter, and reads the deployment
// setting "CrashStackBytes" (dword, default 0) that lets the report show the raw stack bytes.
void InstallErrorHandlerFilter();

// Writes the report of `snapshot`, shows the dialog and returns 1 (the process then ends).
// Async-signal-safe up to the dialog.
int ErrorHandlerFilter(const plat::crash::Snapshot& snapshot);

// The module-enumeration step: when `address` lies from `base` to `base` + `size` inclusive,
// appends `name` to the report and returns 0 (stop); otherwise returns 1 (go on).
int AppendModuleName(const char* name, uint64_t base, uint64_t size, uint64_t address);

// Empties the report, then writes the report of `snapshot` into it (no allocation).
void FormatCrashReport(const plat::crash::Snapshot& snapshot);
const char* CrashReportText();
size_t CrashReportLength();

// Whether the stack dump shows the bytes. Off by default: the top of the stack can hold what the
// player just typed (a password), so each byte is shown as "--" unless the setting allows it.
void SetCrashStackBytesShown(bool shown);

// The launch history: the ids of the last 8 effects launched, newest first, in the first 8 of the
// 32 integers (the effect launcher keeps it; the rest stay 0).
int32_t* GetLaunchHistory();
