#pragma once

#include <QString>

// What the address box sends the browser to: a web address when the text names one, else a
// search in Google's strict safe-search form.
namespace AddressTarget {

// The address for the box's text; prompt is the box's search prompt, which counts as no text.
// Text with "://" and a host, or beginning with "www." (blanks around it aside), is an address;
// everything else, and an address the engine could not form, is search words.
QString forText(const QString &boxText, const QString &prompt);

// Whether the address box may open the address: http and https addresses, and about:blank.
// Anything else (javascript:, data:, file:, view-source:, ...) would run inside the page on
// screen or open what no filter judges, so the box never loads it.
bool opensFromBox(const QString &address);

// The search request for words as typed, over https and marked for safe search from the start.
QString searchFor(const QString &words);

} // namespace AddressTarget
