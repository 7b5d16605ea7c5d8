#pragma once

#include <QString>

// Google searches are always made in Google's strict safe-search mode ("safe=vss"). The rules
// read the address as the server gets it: the query is the text between the first "?" and the
// bookmark, and the bookmark never reaches the server.

// An http or https address on a host with ".google." in its name (a host that begins with
// "google." counts too), letter case ignored, whose document part is not empty.
bool isGoogleSearch(const QString &address);

// True when the query holds at least one "safe" parameter, every "safe" parameter (its name in
// any letter case, escapes resolved) has the value "vss", and no "safe%3Doff" is left in it.
bool hasSafeSearchMark(const QString &address);

// A Google search address with every "safe" parameter of its query set to "vss" (and every
// "safe%3Doff" to "safe%3Dvss"), "&safe=vss" appended to the query when it has no "safe"
// parameter, and its bookmark kept at the end. Any other address comes back unchanged.
QString forceSafeSearch(const QString &address);
