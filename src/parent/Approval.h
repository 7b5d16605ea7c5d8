#pragma once

// What the parent approved for an unknown page.
enum class Approval {
    SiteForThisRun, // the entire website, in this window, until the program ends
    SiteAlways,     // the entire website, added to the parent's list
    ThisPage,       // this address only, in this window, until the program ends
    Refused,
};
