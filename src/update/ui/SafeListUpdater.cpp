#include "update/ui/SafeListUpdater.h"

#include "filter/ui/BrowserWindow.h"

SafeListUpdater::SafeListUpdater(BrowserWindow &window) : m_window(window) {}

// Placeholder until the updater is built.
void SafeListUpdater::CheckSafeListUpdate() {}
