#include "admin/AdminJson.h"

#include "schedule/WeeklySchedule.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const char *const dayNames[] = {"monday", "tuesday",  "wednesday", "thursday",
                                "friday", "saturday", "sunday"};

QJsonObject record(const QString &url, const QString &title)
{
    return {{QStringLiteral("url"), url}, {QStringLiteral("title"), title}};
}

QString sourceName(SiteClassifier::Source source)
{
    switch (source) {
    case SiteClassifier::Source::HomePage:
        return QStringLiteral("homePage");
    case SiteClassifier::Source::ParentList:
        return QStringLiteral("parentList");
    case SiteClassifier::Source::SafeList:
        return QStringLiteral("safeList");
    case SiteClassifier::Source::Approved:
        return QStringLiteral("approved");
    case SiteClassifier::Source::None:
        break;
    }
    return QStringLiteral("none");
}

} // namespace

namespace AdminJson {

QJsonObject version(const QString &version)
{
    return {{QStringLiteral("program"), QStringLiteral("wisplet-admin")},
            {QStringLiteral("version"), version}};
}

QJsonObject passwordSet(const QString &store)
{
    return {{QStringLiteral("passwordSet"), true}, {QStringLiteral("store"), store}};
}

QJsonObject sites(const QList<SiteRecord> &records)
{
    QJsonArray list;
    for (const SiteRecord &r : records)
        list.append(record(r.url, r.title));
    return {{QStringLiteral("sites"), list}};
}

QJsonObject added(const QString &url, const QString &title)
{
    return {{QStringLiteral("added"), record(url, title)}};
}

QJsonObject alreadyListed(const QString &url, const QString &title)
{
    return {{QStringLiteral("alreadyListed"), record(url, title)}};
}

QJsonObject removed(const QString &url, qsizetype entries)
{
    return {{QStringLiteral("removed"),
             QJsonObject{{QStringLiteral("url"), url}, {QStringLiteral("entries"), entries}}}};
}

QJsonObject schedule(const WeeklySchedule &matrix)
{
    QJsonArray days;
    for (int day = 1; day <= 7; ++day) {
        QJsonArray hours;
        // Hour 0 of the clock is the day's slot 24, the last of its row.
        for (int hour = 0; hour < 24; ++hour)
            hours.append(slotName(matrix.slot(day, hour == 0 ? 24 : hour)));
        days.append(QJsonObject{{QStringLiteral("day"), day},
                                {QStringLiteral("name"), QLatin1String(dayNames[day - 1])},
                                {QStringLiteral("hours"), hours}});
    }
    return {{QStringLiteral("days"), days}};
}

QJsonObject check(const Check &result)
{
    const SiteClassifier::Coverage &c = result.coverage;
    const QJsonValue none(QJsonValue::Null);
    return {
        {QStringLiteral("address"), result.address},
        {QStringLiteral("checked"), result.checked},
        {QStringLiteral("safeSearch"), result.checked != result.address},
        {QStringLiteral("covered"), c.covered()},
        {QStringLiteral("source"), sourceName(c.source)},
        {QStringLiteral("entry"), c.covered() ? QJsonValue(c.entry) : none},
        {QStringLiteral("title"),
         c.source == SiteClassifier::Source::ParentList ? QJsonValue(result.title) : none},
        {QStringLiteral("line"),
         c.source == SiteClassifier::Source::SafeList ? QJsonValue(qint64(c.position + 1)) : none},
        {QStringLiteral("safeListFound"), result.safeListFound},
    };
}

QJsonObject setUp(const QString &account, const QString &folder)
{
    return {{QStringLiteral("setUp"), QJsonObject{{QStringLiteral("account"), account},
                                                  {QStringLiteral("folder"), folder}}}};
}

QJsonObject updates(const QList<Update> &updates)
{
    QJsonArray list;
    for (const Update &u : updates)
        list.append(QJsonObject{{QStringLiteral("folder"), u.folder},
                                {QStringLiteral("ok"), u.ok},
                                {QStringLiteral("message"), u.message}});
    return {{QStringLiteral("updates"), list}};
}

QJsonObject status(const Status &status)
{
    QJsonArray folders;
    for (const Status::Folder &f : status.folders) {
        QJsonObject files;
        for (const auto &[name, present] : f.files)
            files.insert(name, present);
        folders.append(QJsonObject{{QStringLiteral("path"), f.path},
                                   {QStringLiteral("files"), files},
                                   {QStringLiteral("lastSafeListUpdate"), f.lastSafeListUpdate}});
    }
    return {{QStringLiteral("installation"),
             status.isProtected ? QStringLiteral("protected") : QStringLiteral("unprotected")},
            {QStringLiteral("store"), status.store},
            {QStringLiteral("passwordSet"), status.passwordSet},
            {QStringLiteral("folders"), folders}};
}

QString slotName(quint8 value)
{
    switch (value) {
    case slotAllowed:
        return QStringLiteral("allowed");
    case slotDisallowed:
        return QStringLiteral("disallowed");
    case slotTempAllowed:
        return QStringLiteral("temporary");
    default:
        return QStringLiteral("unknown");
    }
}

QByteArray line(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace AdminJson

namespace AdminJson {

QJsonObject activity(const QDate &day, const QList<ActivityLog::Entry> &entries,
                     const QList<ActivityLog::Event> &events, const QList<int> &minutes)
{
    QJsonArray pages;
    QJsonArray refusals;
    for (const ActivityLog::Entry &e : entries) {
        QJsonObject o{{QStringLiteral("time"), ActivityLog::timeText(e.time)},
                      {QStringLiteral("window"), e.window},
                      {QStringLiteral("address"), e.address},
                      {QStringLiteral("title"), e.title},
                      {QStringLiteral("verdict"), e.verdict}};
        if (e.kind == QLatin1String("page")) {
            o.insert(QStringLiteral("seconds"), e.seconds);
            pages.append(o);
        } else {
            o.insert(QStringLiteral("frame"), e.verdict == QLatin1String("refused")
                                                  ? QStringLiteral("main")
                                                  : QStringLiteral("quiet"));
            refusals.append(o);
        }
    }
    QJsonArray others;
    for (const ActivityLog::Event &e : events)
        others.append(QJsonObject{{QStringLiteral("kind"), e.kind},
                                  {QStringLiteral("time"), ActivityLog::timeText(e.time)},
                                  {QStringLiteral("window"), e.window},
                                  {QStringLiteral("address"), e.address},
                                  {QStringLiteral("verdict"), e.verdict},
                                  {QStringLiteral("detail"), e.detail}});
    QJsonArray perDay;
    for (qsizetype i = 0; i < minutes.size(); ++i)
        perDay.append(QJsonObject{
            {QStringLiteral("day"), day.addDays(i - minutes.size() + 1).toString(Qt::ISODate)},
            {QStringLiteral("minutes"), minutes.at(i)}});
    return {{QStringLiteral("day"), day.toString(Qt::ISODate)},
            {QStringLiteral("pages"), pages},
            {QStringLiteral("refusals"), refusals},
            {QStringLiteral("events"), others},
            {QStringLiteral("minutesPerDay"), perDay}};
}

QJsonObject request(const ActivityLog::Request &r)
{
    return {{QStringLiteral("id"), r.id},
            {QStringLiteral("time"), ActivityLog::timeText(r.time)},
            {QStringLiteral("window"), r.window},
            {QStringLiteral("address"), r.address},
            {QStringLiteral("title"), r.title},
            {QStringLiteral("state"), r.state},
            {QStringLiteral("decided"),
             r.decided.isValid() ? ActivityLog::timeText(r.decided) : QString()}};
}

QJsonObject requests(const QList<ActivityLog::Request> &list)
{
    QJsonArray rows;
    for (const ActivityLog::Request &r : list)
        rows.append(request(r));
    return {{QStringLiteral("requests"), rows}};
}

} // namespace AdminJson

namespace AdminJson {

QJsonObject allowance(const DailyAllowance &a)
{
    QJsonArray days;
    for (int d = 1; d <= 7; ++d)
        days.append(QJsonObject{{QStringLiteral("day"), d},
                                {QStringLiteral("name"), QLatin1String(dayNames[d - 1])},
                                {QStringLiteral("minutes"), a.minutes(d)}});
    return {{QStringLiteral("allowance"), days}};
}

} // namespace AdminJson
