#pragma once

#include <QString>
#include <QStringView>

// The URL splitter's parts as views into the address, so that classifying an address against
// many entries allocates nothing. The text must already have its backslashes turned into slashes
// (withSlashes); every view stays valid as long as that text does.
struct UrlView {
    bool hasScheme = false;   // the text holds "://"
    bool hasUserInfo = false; // the authority holds "@" (even with an empty user)
    QStringView protocol;
    QStringView userInfo; // the text before the first "@" of the authority
    QStringView user;
    QStringView password;
    QStringView host;
    QStringView port;
    QStringView path;
    QStringView document;
    QStringView parameters;
    QStringView bookmark;

    static UrlView split(QStringView text);

    // The text with every backslash replaced by a slash; shares the data when there is none.
    static QString withSlashes(const QString &text);
};
