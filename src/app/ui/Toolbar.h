#pragma once

#include <QFrame>
#include <QImage>
#include <future>
#include <memory>

class QLabel;
class QLineEdit;
class PrintJob;
class QPrinter;
class QToolButton;
class BrowserWindow;

// The child's toolbar strip pnlToolbar of a browser window: picture buttons, the logo and the
// address box, with their handlers.
class Toolbar : public QFrame {
    Q_OBJECT
public:
    Toolbar(BrowserWindow &window, QWidget *parent);
    ~Toolbar() override;

    // The search prompt that the program puts into the address box and recognises in it.
    static QString searchPrompt();
    // The box's text when the window is created; not recognised as the prompt.
    static QString initialText();
    // The address box's font.
    static QFont addressBoxFont();
    // Margins of every printed page, in millimetres.
    static constexpr double printMarginMm = 19.05;

    QLabel *logo() const { return m_logo; }
    QToolButton *backButton() const { return m_backButton; }
    QToolButton *stopButton() const { return m_stopButton; }
    QToolButton *forwardButton() const { return m_forwardButton; }
    QToolButton *homeButton() const { return m_homeButton; }
    QToolButton *favouritesButton() const { return m_favouritesButton; }
    QLineEdit *addressBox() const { return m_addressBox; }
    QToolButton *goButton() const { return m_goButton; }
    QToolButton *printButton() const { return m_printButton; }
    QToolButton *settingsButton() const { return m_settingsButton; }

    void goBack();
    void goForward();
    void stopLoading();
    void goHome();
    void openMakerSite();
    void openFavourites();
    void print();
    void openSettings();
    void goToAddressBoxText();
    void setBackEnabled(bool enabled);
    void setForwardEnabled(bool enabled);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void clearSearchPrompt();
    void handleAddressBoxKeyUp(int key);
    void showLogo();
    void printFinished(bool ok);

    BrowserWindow &m_window;
    // The printer of the print on its way; the engine paints on it until it reports the end.
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PrintJob> m_printJob;
    bool m_printing = false;

    QLabel *m_logo;
    // The logo drawn on a worker thread for the main screen's pixel density, taken at showing.
    std::future<QImage> m_logoAhead;
    qreal m_logoAheadRatio = 0;
    QToolButton *m_backButton;
    QToolButton *m_stopButton;
    QToolButton *m_forwardButton;
    QToolButton *m_homeButton;
    QToolButton *m_favouritesButton;
    QLineEdit *m_addressBox;
    QToolButton *m_goButton;
    QToolButton *m_printButton;
    QToolButton *m_settingsButton;
};
