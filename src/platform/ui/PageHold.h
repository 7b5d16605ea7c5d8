#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>
#include <vector>

class WebView;

// While it lives, a browser view's page is silent, still and out of sight: muted, its loading
// stopped, frozen so that no script of it runs, and the view swapped for a plain cover of ours.
// Its end brings the page back as it was and reloads it, unless the hold was kept (the program
// is ending, and the page must not come back).
class PageHold {
public:
    explicit PageHold(WebView *view);
    ~PageHold();
    PageHold(const PageHold &) = delete;
    PageHold &operator=(const PageHold &) = delete;

    // The page stays held when this hold ends.
    void keep() { m_kept = true; }
    QWidget *cover() const { return m_cover; }

    // Holds every browser view of the program's windows, popups and hidden windows included.
    static std::vector<std::unique_ptr<PageHold>> holdAll();

private:
    QPointer<WebView> m_view;
    QPointer<QWidget> m_cover;
    bool m_wasMuted = false;
    bool m_wasShown = false;
    bool m_kept = false;
};
