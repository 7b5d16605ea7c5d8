#include "authority/AuthorityRequest.h"

#include "platform/AuthorityProtocol.h"
#include "platform/Text.h"

#include <cstring>
#include <limits>

namespace {

struct Named {
    const char *name;
    AuthorityRequest::Operation operation;
};

constexpr Named names[] = {
    {"check", AuthorityRequest::Operation::Check},
    {"question", AuthorityRequest::Operation::Question},
    {"reveal", AuthorityRequest::Operation::Reveal},
    {"add-site", AuthorityRequest::Operation::AddSite},
    {"save-sites", AuthorityRequest::Operation::SaveSites},
    {"save-schedule", AuthorityRequest::Operation::SaveSchedule},
    {"set-password", AuthorityRequest::Operation::SetPassword},
    {"decide-request", AuthorityRequest::Operation::DecideRequest},
    {"save-allowance", AuthorityRequest::Operation::SaveAllowance},
};

// A decimal number of 1 to 18 digits, no sign or blank, within 0..max; -1 otherwise.
qint64 number(const QString &text, qint64 max)
{
    if (text.isEmpty() || text.size() > 18)
        return -1;
    qint64 n = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= max ? n : -1;
}

bool oneOf(const QString &text, std::initializer_list<const char *> words)
{
    for (const char *w : words)
        if (text == QLatin1String(w))
            return true;
    return false;
}

// A decimal number of at most three digits, no sign or blank, within 0..max; -1 otherwise.
int smallNumber(const QString &text, int max)
{
    if (text.isEmpty() || text.size() > 3)
        return -1;
    int n = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        n = n * 10 + (c.unicode() - '0');
    }
    return n <= max ? n : -1;
}

} // namespace

QString AuthorityRequest::operationName(Operation operation)
{
    for (const Named &n : names)
        if (n.operation == operation)
            return QLatin1String(n.name);
    return QString();
}

std::optional<AuthorityRequest> AuthorityRequest::parse(QStringView operation, QByteArrayView input,
                                                        QString *error)
{
    AuthorityRequest r;
    bool known = false;
    for (const Named &n : names)
        if (operation == QLatin1String(n.name)) {
            r.m_operation = n.operation;
            known = true;
        }
    const auto refuse = [error](const QString &why) -> std::optional<AuthorityRequest> {
        *error = why;
        return std::nullopt;
    };
    if (!known)
        return refuse(QStringLiteral("unknown operation"));
    const auto decoded = AuthorityProtocol::decode(input);
    if (!decoded)
        return refuse(QStringLiteral("the input is not one percent-encoded field a line"));
    const QStringList &f = *decoded;
    const auto count = [&](qsizetype n) { return f.size() == n; };
    switch (r.m_operation) {
    case Operation::Question:
        if (!count(0))
            return refuse(QStringLiteral("question takes no input"));
        break;
    case Operation::Check:
    case Operation::Reveal:
        if (!count(1))
            return refuse(QStringLiteral("one field expected"));
        r.m_secret = f.at(0);
        break;
    case Operation::AddSite:
        if (!count(3))
            return refuse(QStringLiteral("add-site takes the password, the address and the title"));
        if (Text::trim(f.at(1)).isEmpty())
            return refuse(QStringLiteral("the address is empty"));
        r.m_secret = f.at(0);
        r.m_sites.add({f.at(1), f.at(2)});
        break;
    case Operation::SaveSites:
        if (f.isEmpty() || (f.size() - 1) % 3 != 0)
            return refuse(QStringLiteral("save-sites takes the password and then threes of "
                                         "+ or -, address and title"));
        r.m_secret = f.at(0);
        for (qsizetype i = 1; i < f.size(); i += 3) {
            const SiteRecord record{f.at(i + 1), f.at(i + 2)};
            if (f.at(i) == QLatin1String("+"))
                r.m_sites.add(record);
            else if (f.at(i) == QLatin1String("-"))
                r.m_sites.remove(record);
            else
                return refuse(QStringLiteral("a change is + or -"));
        }
        break;
    case Operation::SaveSchedule:
        if (f.isEmpty() || (f.size() - 1) % 2 != 0)
            return refuse(QStringLiteral("save-schedule takes the password and then pairs of "
                                         "cell offset and value"));
        r.m_secret = f.at(0);
        for (qsizetype i = 1; i < f.size(); i += 2) {
            const int offset = smallNumber(f.at(i), ScheduleFile::Cells - 1);
            const int value = smallNumber(f.at(i + 1), 255);
            if (offset < 0 || value < 0)
                return refuse(QStringLiteral("a cell offset is 0 to 167 and a value 0 to 255"));
            r.m_cells.append({offset, quint8(value)});
        }
        break;
    case Operation::SetPassword:
        if (!count(4))
            return refuse(QStringLiteral("set-password takes the current password, the new "
                                         "password, the question and the answer"));
        r.m_secret = f.at(0);
        r.m_newPassword = Text::trim(f.at(1));
        r.m_question = Text::trim(f.at(2));
        r.m_answer = Text::trim(f.at(3));
        // An empty password counts as none at the next start, and only root registers one.
        if (r.m_newPassword.isEmpty())
            return refuse(QStringLiteral("the new password is empty"));
        break;
    case Operation::DecideRequest:
        if (!count(3))
            return refuse(QStringLiteral("decide-request takes the password, the request and its "
                                         "state"));
        r.m_secret = f.at(0);
        r.m_requestId = number(f.at(1), std::numeric_limits<qint64>::max() / 10);
        r.m_state = f.at(2);
        if (r.m_requestId <= 0)
            return refuse(QStringLiteral("a request is a positive number"));
        if (!oneOf(r.m_state, {"allowed site", "allowed page", "refused"}))
            return refuse(QStringLiteral("a request is decided as allowed site, allowed page or "
                                         "refused"));
        break;
    case Operation::SaveAllowance:
        if (f.isEmpty() || (f.size() - 1) % 2 != 0 || f.size() > 1 + 2 * 7)
            return refuse(QStringLiteral("save-allowance takes the password and then at most "
                                         "seven pairs of weekday and minutes"));
        r.m_secret = f.at(0);
        for (qsizetype i = 1; i < f.size(); i += 2) {
            const int day = smallNumber(f.at(i), 7);
            const qint64 minutes = number(f.at(i + 1), 24 * 60);
            if (day < 1 || minutes < 0)
                return refuse(QStringLiteral("a weekday is 1 to 7 and minutes 0 to 1440"));
            for (const auto &[d, m] : std::as_const(r.m_allowance))
                if (d == day)
                    return refuse(QStringLiteral("a weekday is given twice"));
            r.m_allowance.append({day, int(minutes)});
        }
        break;
    }
    return r;
}

std::optional<AuthorityRequest::RecordEntry>
AuthorityRequest::parseRecord(QByteArrayView line, const QDateTime &now, QString *error)
{
    using Kind = RecordEntry::Kind;
    const auto refuse = [error](const QString &why) -> std::optional<RecordEntry> {
        *error = why;
        return std::nullopt;
    };
    const auto decoded = AuthorityProtocol::decodeLine(line);
    if (!decoded || decoded->isEmpty())
        return refuse(QStringLiteral("a record line is percent-encoded fields, one space apart"));
    const QStringList f = *decoded;
    struct Form {
        const char *name;
        Kind kind;
        // One letter a field after the kind: h handle, t time, d day, w window, a address,
        // T title, f frame, s scope, r reason, v verdict, m minutes, S seconds, p prompt.
        const char *fields;
    };
    static constexpr Form forms[] = {
        {"page", Kind::Page, "htwaT"},
        {"title", Kind::Title, "hT"},
        {"left", Kind::Left, "ht"},
        {"refusal", Kind::Refusal, "twaTf"},
        {"approval", Kind::Approval, "twasa"},
        {"time-up", Kind::TimeUp, "trv"},
        {"extension", Kind::Extension, "tmt"},
        {"wrong-password", Kind::WrongPassword, "tp"},
        {"ask", Kind::Ask, "twaT"},
        {"active", Kind::Active, "dS"},
    };
    const Form *form = nullptr;
    for (const Form &candidate : forms)
        if (f.first() == QLatin1String(candidate.name))
            form = &candidate;
    if (!form)
        return refuse(QStringLiteral("unknown record kind"));
    const qsizetype n = qsizetype(std::strlen(form->fields));
    if (f.size() != n + 1)
        return refuse(QLatin1String(form->name) + QStringLiteral(" takes ") + QString::number(n) +
                      QStringLiteral(" fields"));
    RecordEntry entry;
    entry.kind = form->kind;
    bool timeSeen = false;
    for (qsizetype i = 0; i < n; ++i) {
        const QString &v = f.at(i + 1);
        switch (form->fields[i]) {
        case 'h':
            entry.handle = number(v, 1'000'000'000);
            if (entry.handle <= 0)
                return refuse(QStringLiteral("a page's handle is a positive number"));
            break;
        case 't':
        case 'd': {
            const bool day = form->fields[i] == 'd';
            const QDateTime t =
                day ? QDateTime(QDate::fromString(v, QStringLiteral("yyyy-MM-dd")), QTime(0, 0))
                    : QDateTime::fromString(v, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
            // Only the form the log writes, so every row sorts by its text.
            const bool wellFormed = t.isValid() && v.size() == (day ? 10 : 19) &&
                                    t.toString(day ? QStringLiteral("yyyy-MM-dd")
                                                   : QStringLiteral("yyyy-MM-ddTHH:mm:ss")) == v;
            if (!wellFormed)
                return refuse(QStringLiteral("a time is yyyy-MM-ddTHH:mm:ss, a day yyyy-MM-dd"));
            const qint64 apart =
                day ? qAbs(t.date().daysTo(now.date())) * 86400 : qAbs(t.secsTo(now));
            if (apart > MaxClockDifference)
                return refuse(QStringLiteral("a time is more than a day away from now"));
            if (day || !timeSeen)
                entry.time = t;
            else
                entry.until = t;
            timeSeen = true;
            break;
        }
        case 'w':
            if (!oneOf(v, {"main", "popup"}))
                return refuse(QStringLiteral("a window is main or popup"));
            entry.texts.append(v);
            break;
        case 'a':
            if (Text::trim(v).isEmpty() || v.size() > AuthorityProtocol::MaxRecordAddress)
                return refuse(QStringLiteral("an address is 1 to 4096 characters"));
            entry.texts.append(v);
            break;
        case 'T':
            if (v.size() > AuthorityProtocol::MaxRecordTitle)
                return refuse(QStringLiteral("a title is at most 1024 characters"));
            entry.texts.append(v);
            break;
        case 'f':
            if (!oneOf(v, {"main", "quiet"}))
                return refuse(QStringLiteral("a frame is main or quiet"));
            entry.texts.append(v);
            break;
        case 's':
            if (!oneOf(v, {"site always", "site this run", "page this run"}))
                return refuse(QStringLiteral("unknown scope"));
            entry.texts.append(v);
            break;
        case 'r':
            if (!oneOf(v, {"locked hour", "allowance"}))
                return refuse(QStringLiteral("unknown reason"));
            entry.texts.append(v);
            break;
        case 'v':
            if (!oneOf(v, {"extended", "ended"}))
                return refuse(QStringLiteral("unknown verdict"));
            entry.texts.append(v);
            break;
        case 'm':
            entry.number = number(v, 24 * 60);
            if (entry.number < 0)
                return refuse(QStringLiteral("minutes are 0 to 1440"));
            break;
        case 'S':
            entry.number = number(v, 24 * 3600);
            if (entry.number < 0)
                return refuse(QStringLiteral("seconds of a day are 0 to 86400"));
            break;
        case 'p':
            if (v.isEmpty() || v.size() > AuthorityProtocol::MaxRecordWord)
                return refuse(QStringLiteral("a prompt is 1 to 64 characters"));
            entry.texts.append(v);
            break;
        }
    }
    return entry;
}
