#include "filter/UrlParts.h"

#include "filter/UrlView.h"
#include "platform/Failure.h"

UrlParts UrlParts::split(const QString &address)
{
    const QString text = UrlView::withSlashes(address);
    const UrlView v = UrlView::split(text);
    UrlParts p;
    p.protocol = v.protocol.toString();
    p.user = v.user.toString();
    p.password = v.password.toString();
    p.host = v.host.toString();
    p.port = v.port.toString();
    p.path = v.path.toString();
    p.document = v.document.toString();
    p.parameters = v.parameters.toString();
    p.bookmark = v.bookmark.toString();
    return p;
}

QString UrlParts::rebuild() const
{
    if (protocol.isEmpty())
        throw Failure(QStringLiteral("Protocol field is empty"));
    if (host.isEmpty())
        throw Failure(QStringLiteral("Host field is empty"));
    QString s = protocol + QStringLiteral("://");
    if (!user.isEmpty()) {
        s += user;
        if (!password.isEmpty())
            s += QLatin1Char(':') + password;
        s += QLatin1Char('@');
    }
    s += host;
    if (!port.isEmpty())
        s += QLatin1Char(':') + port;
    s += path + document + parameters;
    if (!bookmark.isEmpty())
        s += QLatin1Char('#') + bookmark;
    return s;
}
