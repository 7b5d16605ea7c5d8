#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>

class ConsoleInput;
class ActivityLog;
class ParentSiteList;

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
        // Protected installation: the parent password given was not the right one.
        WrongPassword = 5,
    };

    AdminTool(ConsoleInput &input, QTextStream &out, QTextStream &err);

    // The arguments without the program's name; returns the exit status.
    int run(const QStringList &arguments);

    static QString usage();
    // The project's version, as CMake has it.
    static QString version();

    // DAY: mon..sun (or the full name), all, a range mon-fri or a list sat,sun; ISO day numbers.
    static QList<int> parseDays(const QString &text, QString *error);
    // HOURS: clock hours 0 to 23, both ends included: 7, 20-23 or a list 7,20-23.
    static QList<int> parseHours(const QString &text, QString *error);

private:
    int password(const QStringList &args);
    int sites(const QStringList &args);
    int schedule(const QStringList &args);
    int check(const QStringList &args);
    int setup(const QStringList &args);
    int updateSafeList(const QStringList &args);
    int status(const QStringList &args);
    int activity(const QStringList &args);
    int allowance(const QStringList &args);
    int requests(const QStringList &args);
    // The working folder's activity.db; a refusal when it cannot be opened.
    void openActivity(ActivityLog &log, bool mustExist);

    // The protected installation: picks the data folder (the caller's own, or --user's for
    // root) and works in it.
    void enterProtectedFolder(const QString &user, const QString &command);
    // Asks for the parent password for a change made through wisplet-authority.
    // Asked once a run: a command that goes to the authority twice (requests allow) asks once.
    QString parentPassword(const char *prompt = "Parent password: ");
    // Runs an operation of wisplet-authority; throws the refusal it ends with.
    void throughAuthority(const QString &operation, const QStringList &fields);
    int setPassword(bool throughTheAuthority);

    int sitesList();
    int sitesAdd(const QString &address, const QString &title);
    int sitesRemove(const QString &address);
    void tellStoreMessages(ParentSiteList &store);
    int scheduleShow();
    int scheduleSet(const QString &days, const QString &hours, bool allow);

    // With --json, writes the result's object (with m_jsonAlso's keys) on one line and returns
    // Done.
    int printJson(const QJsonObject &result);

    ConsoleInput &m_input;
    std::optional<QString> m_password;
    QTextStream &m_out;
    QTextStream &m_err;
    // Protected installation: the data folder the command works in, once entered.
    QString m_folder;
    bool m_json = false;
    // What a command that goes on to another (setup, then password) has to say as well.
    QJsonObject m_jsonAlso;
};
