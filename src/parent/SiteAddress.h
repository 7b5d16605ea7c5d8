#pragma once

#include <QString>

// The address with leading and trailing blanks removed, with "http://" in front when it
// contains no "://". The settings window's Add and the parent's tool normalise addresses so.
QString addHttpPrefix(const QString &address);

// The address in the form the engine loads it and the filter judges it: QUrl's fully encoded
// form (scheme and host in small letters, the host in its ASCII form, blanks and letters
// beyond ASCII escaped), after the engine's own clean-ups: tabs and line breaks dropped,
// backslashes read as slashes in http and https addresses, an empty path made "/". Text that
// is no valid address comes back as it was.
QString engineForm(const QString &address);

// An address a parent typed, as the parent's list stores it and looks it up: with "http://" in
// front when it has no "://", in the engine's form, so the entry covers what the engine loads
// (an entry with a blank or a letter beyond ASCII, kept as typed, would cover nothing).
QString storedForm(const QString &typed);

// Whether an entry names a site it could cover: a valid address with a scheme and a host.
bool namesASite(const QString &entry);
