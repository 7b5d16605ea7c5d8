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
//   decide-request password, request id, state              -> nothing
//   save-allowance password, then (weekday 1-7, minutes)…   -> nothing
//   record         a stream of record lines (below), until the end of input -> nothing
inline constexpr const char *operations[] = {
    "check",         "question",     "reveal",         "add-site",       "save-sites",
    "save-schedule", "set-password", "decide-request", "save-allowance", "record"};

// Standard input is read up to this size; more is a bad request.
inline constexpr qsizetype MaxInput = 8 * 1024 * 1024;

// A record line (the record operation's input, one line an entry, read as it comes): its
// fields, each percent-encoded as above, separated by one space, the line ended by LF and at
// most MaxRecordLine bytes long with its LF.
inline constexpr qsizetype MaxRecordLine = 16 * 1024;
// The longest texts a record line may carry; the browser cuts its texts to them before it sends.
inline constexpr qsizetype MaxRecordAddress = 4096;
inline constexpr qsizetype MaxRecordTitle = 1024;
inline constexpr qsizetype MaxRecordWord = 64;
// The entries one record session may add (a run of a browser adds a few thousand at most).
inline constexpr qsizetype MaxRecordEntries = 200000;

QByteArray encode(const QStringList &fields);
// The fields of a whole input: every line ends in LF and holds only unreserved characters and
// %XX escapes that decode to valid UTF-8 without NUL. nullopt for anything else.
std::optional<QStringList> decode(QByteArrayView input);

QByteArray encodeLine(const QStringList &fields);
// The fields of one record line given without its LF (an empty field is an empty text between
// two spaces); nullopt when a field does not decode or the line is too long.
std::optional<QStringList> decodeLine(QByteArrayView line);

} // namespace AuthorityProtocol
