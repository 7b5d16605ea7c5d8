#include "authority/AuthorityRequest.h"

#include "platform/AuthorityProtocol.h"
#include "platform/Text.h"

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
};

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
    }
    return r;
}
