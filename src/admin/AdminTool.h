#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

class ConsoleInput;
class ConsoleNotices;

// The parent's command-line tool: sets the parent password and edits the parent's site list and
// the weekly schedule in a working folder, and tells whether the browser would show an address,
// all through the browser's own stores and rules.
class AdminTool {
public:
    enum ExitCode {
        Done = 0,
        Covered = 0,
        NotCovered = 1,
        BadInput = 2,
        StoreNotWritable = 3,
        WriteFailed = 4,
    };

    AdminTool(ConsoleInput &input, QTextStream &out, QTextStream &err);

    // The arguments without the program's name; returns the exit status.
    int run(const QStringList &arguments);

    static QString usage();

    // DAY: mon..sun (or the full name), all, a range mon-fri or a list sat,sun; ISO day numbers.
    static QList<int> parseDays(const QString &text, QString *error);
    // HOURS: clock hours 0 to 23, both ends included: 7, 20-23 or a list 7,20-23.
    static QList<int> parseHours(const QString &text, QString *error);

private:
    int password(const QStringList &args);
    int sites(const QStringList &args);
    int schedule(const QStringList &args);
    int check(const QStringList &args);

    int sitesList();
    int sitesAdd(const QString &address, const QString &title);
    int sitesRemove(const QString &address);
    int scheduleShow();
    int scheduleSet(const QString &days, const QString &hours, bool allow);

    ConsoleInput &m_input;
    QTextStream &m_out;
    QTextStream &m_err;
    ConsoleNotices *m_notices = nullptr;
};
