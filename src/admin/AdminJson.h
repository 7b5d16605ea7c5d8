#pragma once

#include "filter/SiteClassifier.h"
#include "parent/SitesFile.h"

#include "platform/ActivityLog.h"
#include "schedule/DailyAllowance.h"
#include <QByteArray>

#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

class WeeklySchedule;

// What wisplet-admin --json prints: one object for each command, the shapes that
// wisplet-admin(8) documents. Scripts rely on them, so keys are only ever added, never renamed,
// removed or given another meaning.
namespace AdminJson {

QJsonObject version(const QString &version);
QJsonObject passwordSet(const QString &store);
// The records in the browser's order.
QJsonObject sites(const QList<SiteRecord> &records);
QJsonObject added(const QString &url, const QString &title);
// sites add of an address the list holds already: the entry there.
QJsonObject alreadyListed(const QString &url, const QString &title);
QJsonObject removed(const QString &url, qsizetype entries);
QJsonObject schedule(const WeeklySchedule &matrix);

struct Check {
    QString address; // as given
    QString checked; // after safe search
    SiteClassifier::Coverage coverage;
    QString title; // the parent's title of a parent's list entry
    bool safeListFound = false;
};
QJsonObject check(const Check &result);

// setup NAME: the account and its data folder.
QJsonObject setUp(const QString &account, const QString &folder);

struct Update {
    QString folder;
    bool ok = false;
    QString message;
};
QJsonObject updates(const QList<Update> &updates);

struct Status {
    struct Folder {
        QString path;
        QList<std::pair<QString, bool>> files; // name, whether it is there
        QString lastSafeListUpdate;
    };
    bool isProtected = false;
    QString store;
    bool passwordSet = false;
    QList<Folder> folders;
};
QJsonObject status(const Status &status);

// "allowed", "disallowed", "temporary" or "unknown".
QString slotName(quint8 value);

// The object on one line, with its line end.
// wisplet-admin activity: a day's record.
QJsonObject activity(const QDate &day, const QList<ActivityLog::Entry> &entries,
                     const QList<ActivityLog::Event> &events, const QList<int> &minutes);
// wisplet-admin requests: the requests that wait for a parent (or all of them).
QJsonObject requests(const QList<ActivityLog::Request> &requests);
QJsonObject request(const ActivityLog::Request &request);

// wisplet-admin allowance: the minutes a day of each weekday.
QJsonObject allowance(const DailyAllowance &allowance);

QByteArray line(const QJsonObject &object);

} // namespace AdminJson
