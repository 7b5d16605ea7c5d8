#include "app/ui/Toolbar.h"

#include "app/AddressTarget.h"
#include "app/ui/BrowserWindow.h"
#include "app/ui/PictureButton.h"
#include "app/ui/Program.h"
#include "parent/ParentSiteList.h"
#include "parent/ui/FavouritesDialog.h"
#include "parent/ui/PasswordDialog.h"
#include "platform/Brand.h"
#include "platform/Clock.h"
#include "platform/HandlerGuard.h"
#include "platform/ModalResult.h"
#include "platform/Notices.h"
#include "platform/Text.h"
#include "platform/ui/CenterOnScreen.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/PrintJob.h"
#include "platform/ui/ShowModal.h"
#include "platform/ui/WebView.h"
#include "schedule/ui/SettingsDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>

namespace {
QToolButton *pictureButton(QWidget *parent, const char *name, const char *picture,
                           const QString &hint, int width, int height)
{
    auto *b = new PictureButton(QStringLiteral(":/wisplet/buttons/") + QLatin1String(picture) +
                                    QStringLiteral(".svg"),
                                parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setText(hint);
    b->resize(width, height);
    return b;
}

// The key's code as the trace has always shown it: the keyboard's virtual-key numbers, where
// Enter is 13. Letters and digits share their codes with Qt's.
int virtualKeyCode(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        break;
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    return qtKey;
}

// The logo as the icon engine draws an SVG: its own proportions, as large as fits.
QImage drawLogo(const QSize &size, qreal ratio)
{
    QSvgRenderer svg(QStringLiteral(":/wisplet/logo.svg"));
    QSize actual = svg.defaultSize();
    if (actual.isEmpty())
        return {};
    actual.scale(size * ratio, Qt::KeepAspectRatio);
    QImage image(actual, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    svg.render(&p);
    p.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

} // namespace

QString Toolbar::searchPrompt()
{
    return QStringLiteral("Enter search words or website here");
}

QString Toolbar::initialText()
{
    return QStringLiteral(" Enter search words or a website here");
}

QFont Toolbar::addressBoxFont()
{
    QFont f(QStringLiteral("MS Sans Serif"));
    // Where the narrow Windows font is missing, a condensed free one keeps the prompt in view.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                   QStringLiteral("DejaVu Sans")});
    f.setPixelSize(15);
    f.setBold(false);
    return f;
}

Toolbar::Toolbar(BrowserWindow &window, QWidget *parent)
    : QFrame(parent)
    , m_window(window)
{
    setObjectName(QStringLiteral("pnlToolbar"));
    setAccessibleName(QStringLiteral("Toolbar"));
    setFixedHeight(60);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    fillBackground(this, QColor(220, 239, 59));

    m_logo = new QLabel(this);
    m_logo->setObjectName(QStringLiteral("Image1"));
    m_logo->setAccessibleName(QStringLiteral("Wisplet"));
    m_logo->setAlignment(Qt::AlignCenter);
    m_logo->resize(159, 52);
    m_logo->setCursor(Qt::PointingHandCursor);
    m_logo->installEventFilter(this);
    // Drawing it takes milliseconds: done beside the window's other work, for the screen it will
    // most likely open on.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen) {
        m_logoAheadRatio = screen->devicePixelRatio();
        m_logoAhead = std::async(std::launch::async, drawLogo, m_logo->size(), m_logoAheadRatio);
    }

    m_backButton = pictureButton(this, "sbtnBack", "back", QStringLiteral("Go Back"), 58, 52);
    m_stopButton = pictureButton(this, "sbtnCancel", "stop", QStringLiteral("Stop"), 58, 52);
    m_forwardButton =
        pictureButton(this, "sbtnForward", "forward", QStringLiteral("Go Forward"), 58, 52);
    m_homeButton = pictureButton(this, "sbtnHome", "home", QStringLiteral("Go to Home"), 55, 52);
    m_favouritesButton =
        pictureButton(this, "sbtnFaves", "favourites", QStringLiteral("Favourites"), 58, 52);
    m_addressBox = new QLineEdit(this);
    m_addressBox->setObjectName(QStringLiteral("edURL"));
    m_addressBox->setAccessibleName(QStringLiteral("Search words or website"));
    m_addressBox->resize(272, 24);
    m_addressBox->setFont(addressBoxFont());
    m_addressBox->setText(initialText());
    m_addressBox->installEventFilter(this);
    m_goButton = pictureButton(this, "sbtnSearch", "search", QStringLiteral("Search"), 49, 47);
    m_printButton = pictureButton(this, "sbtnPrint", "print", QStringLiteral("Print"), 53, 52);
    m_settingsButton =
        pictureButton(this, "sbtnConfig", "setup", QStringLiteral("Setup Wisplet"), 53, 52);
    m_backButton->setEnabled(false);
    m_forwardButton->setEnabled(false);
    // Drawing the pictures takes milliseconds on the window's thread at the first painting,
    // which comes while the engine loads the first page: they are drawn beside it, as the logo.
    if (screen) {
        const qreal ratio = screen->devicePixelRatio();
        QList<PictureButton *> buttons;
        for (QToolButton *b : {m_backButton, m_stopButton, m_forwardButton, m_homeButton,
                               m_favouritesButton, m_goButton, m_printButton, m_settingsButton})
            buttons << static_cast<PictureButton *>(b);
        QStringList files;
        for (const PictureButton *b : std::as_const(buttons))
            files << b->stripFile();
        const std::shared_future<QList<PictureButton::Pictures>> pictures =
            std::async(std::launch::async, [files, ratio] {
                QList<PictureButton::Pictures> drawn;
                for (const QString &file : files)
                    drawn << PictureButton::drawPictures(file, ratio);
                return drawn;
            }).share();
        for (int i = 0; i < buttons.size(); ++i)
            buttons[i]->setPicturesAhead(pictures, i, ratio);
    }

    // The pictures keep the places the child knows, whatever the window's width (a layout
    // would squeeze them together in a narrow window); Tab goes through them in their row.
    const QRect places[] = {
        {5, 4, 159, 52},  {178, 4, 58, 52},   {236, 4, 58, 52}, {294, 4, 58, 52}, {371, 4, 55, 52},
        {427, 4, 58, 52}, {520, 18, 272, 24}, {794, 7, 49, 47}, {884, 4, 53, 52}, {941, 4, 53, 52}};
    QWidget *const row[] = {m_logo,        m_backButton,       m_stopButton, m_forwardButton,
                            m_homeButton,  m_favouritesButton, m_addressBox, m_goButton,
                            m_printButton, m_settingsButton};
    for (int i = 0; i < 10; ++i) {
        row[i]->setGeometry(places[i]);
        if (i > 1)
            setTabOrder(row[i - 1], row[i]);
    }

    auto guard = [this](void (Toolbar::*handler)()) {
        return [this, handler] { HandlerGuard::run([this, handler] { (this->*handler)(); }); };
    };
    connect(m_backButton, &QToolButton::clicked, this, guard(&Toolbar::goBack));
    connect(m_forwardButton, &QToolButton::clicked, this, guard(&Toolbar::goForward));
    connect(m_stopButton, &QToolButton::clicked, this, guard(&Toolbar::stopLoading));
    connect(m_homeButton, &QToolButton::clicked, this, guard(&Toolbar::goHome));
    connect(m_favouritesButton, &QToolButton::clicked, this, guard(&Toolbar::openFavourites));
    connect(m_goButton, &QToolButton::clicked, this, guard(&Toolbar::goToAddressBoxText));
    connect(m_printButton, &QToolButton::clicked, this, guard(&Toolbar::print));
    connect(m_settingsButton, &QToolButton::clicked, this, guard(&Toolbar::openSettings));
}

Toolbar::~Toolbar()
{
    // The engine may still be drawing the sheets from its own thread; a window closed mid-print
    // leaves the print to the end of the program rather than pull it away.
    if (m_printing) {
        (void)m_printer.release();
        (void)m_printJob.release();
    }
}

void Toolbar::showLogo()
{
    const qreal ratio = devicePixelRatioF();
    QImage image;
    if (m_logoAhead.valid()) {
        image = m_logoAhead.get();
        if (m_logoAheadRatio != ratio)
            image = {};
    }
    if (image.isNull())
        image = drawLogo(m_logo->size(), ratio);
    m_logo->setPixmap(QPixmap::fromImage(image));
}

void Toolbar::showEvent(QShowEvent *event)
{
    // Drawn for the pixel density of the screen the window opens on.
    showLogo();
    QFrame::showEvent(event);
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_addressBox && event->type() == QEvent::KeyPress) {
        // Every typed character counts, Enter and Backspace included, as the box always had it.
        if (!static_cast<QKeyEvent *>(event)->text().isEmpty())
            HandlerGuard::run([this] { clearSearchPrompt(); });
    } else if (watched == m_addressBox && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat()) {
            const int code = virtualKeyCode(key->key());
            HandlerGuard::run([this, code] { handleAddressBoxKeyUp(code); });
        }
    } else if (watched == m_logo && event->type() == QEvent::MouseButtonRelease) {
        HandlerGuard::run([this] { openMakerSite(); });
    }
    return QFrame::eventFilter(watched, event);
}

void Toolbar::goBack()
{
    try {
        m_window.webView()->goBack();
    } catch (...) {
        // No earlier page: nothing to do.
    }
}

void Toolbar::goForward()
{
    try {
        m_window.webView()->goForward();
    } catch (...) {
    }
}

void Toolbar::stopLoading()
{
    m_window.webView()->stopLoading();
}

void Toolbar::goHome()
{
    m_window.webView()->load(m_window.homeUrl());
}

void Toolbar::openMakerSite()
{
    m_window.webView()->load(Brand::makerSite());
}

void Toolbar::openFavourites()
{
    Program &program = m_window.program();
    FavouritesDialog *favourites = program.favouritesDialog();
    ParentSiteList *sites = program.parentSites();
    if (!favourites)
        return;
    centerOnScreen(favourites);
    if (showModal(favourites) != mrOk || !sites || sites->isEmpty())
        return;
    const QString address = sites->currentURL();
    // A cursor left past the last record names no site.
    if (!address.isEmpty())
        m_window.webView()->load(address);
}

void Toolbar::print()
{
    // The engine prints one page at a time per view; a second press waits for the first.
    if (m_printing)
        return;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setPageMargins(QMarginsF(printMarginMm, printMarginMm, printMarginMm, printMarginMm),
                            QPageLayout::Millimeter);
    QPrintDialog dialog(printer.get(), window());
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    // Printing to a file would bring a file browser, from which the child could reach any file.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    if (showModal(&dialog) != mrOk)
        return;
    m_printer = std::move(printer);
    m_printing = true;
    // The page setup's header and footer: the page's title and "Page p of P", the address and
    // the date.
    PrintJob::Labels labels;
    labels.title = m_window.webView()->title();
    if (labels.title.isEmpty())
        labels.title = window()->windowTitle();
    labels.address = m_window.webView()->currentAddress();
    labels.date = QLocale().toString(Clock::instance().now().date(), QLocale::ShortFormat);
    m_printJob = std::make_unique<PrintJob>(m_window.webView(), m_printer.get(), labels);
    connect(m_printJob.get(), &PrintJob::finished, this,
            [this](bool ok) { HandlerGuard::run([this, ok] { printFinished(ok); }); });
    m_printJob->start();
}

void Toolbar::printFinished(bool ok)
{
    m_printing = false;
    if (ok)
        return;
    const QString reason = m_printer && !m_printer->isValid()
                               ? QStringLiteral("The printer is not available")
                               : QStringLiteral("The page could not be sent to the printer");
    Notices::instance().beep();
    Notices::instance().error(QStringLiteral("Error printing. ") + reason + QStringLiteral("."));
}

void Toolbar::openSettings()
{
    Program &program = m_window.program();
    PasswordDialog *password = program.passwordDialog();
    SettingsDialog *settings = program.settingsDialog();
    if (!password || !settings)
        return;
    centerOnScreen(password);
    if (showModal(password) != mrOk)
        return;
    // The schedule guard pauses itself while the settings window is shown.
    centerOnScreen(settings);
    showModal(settings);
}

void Toolbar::clearSearchPrompt()
{
    if (m_addressBox->text() == searchPrompt())
        m_addressBox->clear();
}

void Toolbar::handleAddressBoxKeyUp(int key)
{
    if (key == 13) {
        m_window.logEvent(QStringLiteral("----- edURLKeyUp Event saw RETURN"));
        if (m_addressBox->text() != searchPrompt() && !Text::trim(m_addressBox->text()).isEmpty())
            goToAddressBoxText();
    } else {
        m_window.logEvent(QStringLiteral("----- edURLKeyUp Event saw ") + QString::number(key));
    }
}

void Toolbar::goToAddressBoxText()
{
    const QString target = AddressTarget::forText(m_addressBox->text(), searchPrompt());
    if (!AddressTarget::opensFromBox(target)) {
        // Such text would run inside the page on screen, or open what no filter sees.
        m_window.logEvent(QStringLiteral("Navigate cancelled : URL = ") + target);
        showMessage(QStringLiteral("Wisplet opens only web pages (addresses that begin with "
                                   "http:// or https://)."));
        return;
    }
    m_window.webView()->load(target);
}

void Toolbar::setBackEnabled(bool enabled)
{
    m_backButton->setEnabled(enabled);
}

void Toolbar::setForwardEnabled(bool enabled)
{
    m_forwardButton->setEnabled(enabled);
}
