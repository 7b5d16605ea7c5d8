#pragma once

#include <QString>

// An address taken apart by the URL splitter, and rebuilt from its parts.
struct UrlParts {
    QString protocol;
    QString user;
    QString password;
    QString host;
    QString port;
    QString path;
    QString document;
    QString parameters;
    QString bookmark;

    static UrlParts split(const QString &address);
    // The full address; throws Failure "Protocol field is empty" or "Host field is empty".
    QString rebuild() const;
};
