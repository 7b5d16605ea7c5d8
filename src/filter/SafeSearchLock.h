#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Safe search that holds whatever the address says, as the big browsers' family policies do:
// the engine resolves Google's search hosts to Google's SafeSearch address, where strict safe
// search is locked on Google's side, and every request to YouTube asks for its strict
// restricted mode. The "safe=vss" rewrite of SafeSearch.h stays as well.
namespace SafeSearchLock {

// Google's documented address for a network-level SafeSearch lock.
QString safeSearchHost();

// The engine's host resolver rules that send Google's search hosts (google.TLD and
// www.google.TLD) to safeSearchHost().
QString hostResolverRules();

// The engine's command-line flags, written as QTWEBENGINE_CHROMIUM_FLAGS holds them: our host
// resolver rules, and of the flags given only a few harmless switches (drawing and background
// work). Everything else is dropped, so no resolver or host rules, proxy, debugging port or
// switch that turns security off comes in through the variable.
QString engineFlags(const QString &flags);

// Sets QTWEBENGINE_CHROMIUM_FLAGS to engineFlags() of its present value; it must run before
// the engine starts, which reads the variable once.
void applyToEngine();

// Whether the host is one of YouTube's, which take the restricted-mode header.
bool isYouTubeHost(const QString &host);
// The header and its value that ask YouTube for its strict restricted mode.
QByteArray youTubeRestrictHeader();
QByteArray youTubeRestrictValue();

// The flags as the engine splits them: at spaces, except inside double quotes, which are
// dropped.
QStringList splitFlags(const QString &flags);

// Test seam: Google's search hosts resolve to this host instead (a loopback server).
void setSafeSearchHostForTests(const QString &host);
// Test seam: a resolver rule of the test's own, after ours (the environment can give none).
void addResolverRuleForTests(const QString &rule);

} // namespace SafeSearchLock
