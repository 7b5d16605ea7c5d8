#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>

// What the browser and wisplet-admin say to wisplet-authority, and what it answers. The program
// is run as "wisplet-authority OPERATION"; its standard input and output are fields, one a line,
// each percent-encoded UTF-8 (so a password may hold any character, a line break included), and
// its exit status is one of Exit.
namespace AuthorityProtocol {

enum Exit : int {
    Ok = 0,
    // The password (or the security answer) is not the right one; nothing was changed.
    Refused = 1,
    // The input or the operation is not one the program knows; nothing was changed.
    BadRequest = 2,
    // No parent password is registered, or this account has no data folder.
    NotSetUp = 3,
    // The store or a data file could not be read or written; the files are as they were.
    Failed = 4,
};

// The operations and what each reads after its name (fields in order):
//   check          password                               -> nothing
//   question       (nothing)                              -> question
//   reveal         answer                                 -> password
//   add-site       password, address, title               -> nothing
//   save-sites     password, then (+|-, address, title)…  -> nothing
//   save-schedule  password, then (offset, value)…        -> nothing
//   set-password   old password, new password, question, answer -> nothing
inline constexpr const char *operations[] = {
    "check", "question", "reveal", "add-site", "save-sites", "save-schedule", "set-password"};

// Standard input is read up to this size; more is a bad request.
inline constexpr qsizetype MaxInput = 8 * 1024 * 1024;

QByteArray encode(const QStringList &fields);
// The fields of a whole input: every line ends in LF and holds only unreserved characters and
// %XX escapes that decode to valid UTF-8 without NUL. nullopt for anything else.
std::optional<QStringList> decode(QByteArrayView input);

} // namespace AuthorityProtocol
