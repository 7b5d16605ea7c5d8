#pragma once

#include <QString>

// The address with leading and trailing blanks removed, with "http://" in front when it
// contains no "://". The settings window's Add and the parent's tool normalise addresses so.
QString addHttpPrefix(const QString &address);
