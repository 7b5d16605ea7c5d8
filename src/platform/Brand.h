#pragma once

#include <QString>

// Built-in addresses and names of the maker. Tests may point the home page elsewhere; the
// program itself never changes them, so nothing outside the code can widen what is allowed.
namespace Brand {

QString applicationTitle(); // "Pellwick Wisplet"
QString homeUrl();          // the children's start page, "http://" host "/"
QString makerSite();        // the maker's web site behind the logo
QString makerHost();        // the host of the maker's server of the safe list
QString searchHost();       // the host of Google's web search
QString safeListUrl();      // "https://" + makerHost() + "/portal/DWXSafeList.txt"

// Only wisplet-demo (./x run's browser, never installed) calls this, with a build constant.
void setDemoHomeUrl(const QString &url);

// Test seams.
void setHomeUrlForTests(const QString &url);
void setSafeListUrlForTests(const QString &url);

} // namespace Brand
