#pragma once

#include <QString>

// What the address box sends the browser to: a web address when the text names one, else a
// search in Google's strict safe-search form.
namespace AddressTarget {

// The address for the box's text; prompt is the box's search prompt, which counts as no text.
QString forText(const QString &boxText, const QString &prompt);

// The search request for words as typed, over https and marked for safe search from the start.
QString searchFor(const QString &words);

} // namespace AddressTarget
