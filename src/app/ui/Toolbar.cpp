#include "app/ui/Toolbar.h"

#include "app/ui/TfMain.h"
#include "platform/Brand.h"
#include "platform/HandlerGuard.h"
#include "platform/Text.h"
#include "platform/ui/WebBrowserControl.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {
QToolButton *pictureButton(QWidget *parent, const char *name, const QString &hint, int left,
                           int top, int width, int height)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setText(hint);
    b->setAutoRaise(true);
    b->setGeometry(left, top, width, height);
    return b;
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

Toolbar::Toolbar(TfMain &window, QWidget *parent) : QFrame(parent), m_window(window)
{
    setObjectName(QStringLiteral("pnlToolbar"));
    setAccessibleName(QStringLiteral("Toolbar"));
    setFixedHeight(60);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(220, 239, 59));
    setPalette(pal);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Wisplet"));
    Image1->setText(QStringLiteral("Wisplet"));
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setGeometry(5, 4, 159, 52);
    Image1->installEventFilter(this);

    sbtnBack = pictureButton(this, "sbtnBack", QStringLiteral("Go Back"), 178, 4, 58, 52);
    sbtnCancel = pictureButton(this, "sbtnCancel", QStringLiteral("Stop"), 236, 4, 58, 52);
    sbtnForward = pictureButton(this, "sbtnForward", QStringLiteral("Go Forward"), 294, 4, 58, 52);
    sbtnHome = pictureButton(this, "sbtnHome", QStringLiteral("Go to Home"), 371, 4, 55, 52);
    sbtnFaves = pictureButton(this, "sbtnFaves", QStringLiteral("Favourites"), 427, 4, 58, 52);
    edURL = new QLineEdit(this);
    edURL->setObjectName(QStringLiteral("edURL"));
    edURL->setAccessibleName(QStringLiteral("Search words or website"));
    edURL->setGeometry(520, 18, 272, 24);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(15);
    edURL->setFont(f);
    edURL->setText(initialText());
    edURL->installEventFilter(this);
    sbtnSearch = pictureButton(this, "sbtnSearch", QStringLiteral("Search"), 794, 7, 49, 47);
    sbtnPrint = pictureButton(this, "sbtnPrint", QStringLiteral("Print"), 884, 4, 53, 52);
    sbtnConfig = pictureButton(this, "sbtnConfig", QStringLiteral("Setup Wisplet"), 941, 4, 53, 52);
    sbtnBack->setEnabled(false);
    sbtnForward->setEnabled(false);

    auto guard = [this](void (Toolbar::*handler)()) {
        return [this, handler] { HandlerGuard::run([this, handler] { (this->*handler)(); }); };
    };
    connect(sbtnBack, &QToolButton::clicked, this, guard(&Toolbar::sbtnBackClick));
    connect(sbtnForward, &QToolButton::clicked, this, guard(&Toolbar::sbtnForwardClick));
    connect(sbtnCancel, &QToolButton::clicked, this, guard(&Toolbar::sbtnCancelClick));
    connect(sbtnHome, &QToolButton::clicked, this, guard(&Toolbar::sbtnHomeClick));
    connect(sbtnFaves, &QToolButton::clicked, this, guard(&Toolbar::sbtnFavesClick));
    connect(sbtnSearch, &QToolButton::clicked, this, guard(&Toolbar::bbSrchClick));
    connect(sbtnPrint, &QToolButton::clicked, this, guard(&Toolbar::Print1Click));
    connect(sbtnConfig, &QToolButton::clicked, this, guard(&Toolbar::sbtnConfigClick));
}

bool Toolbar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edURL && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            HandlerGuard::run([this] { edURLKeyPress(); });
    } else if (watched == edURL && event->type() == QEvent::KeyRelease) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat())
            HandlerGuard::run([this, key] { edURLKeyUp(key->key()); });
    } else if (watched == Image1 && event->type() == QEvent::MouseButtonRelease) {
        HandlerGuard::run([this] { Image1Click(); });
    }
    return QFrame::eventFilter(watched, event);
}

void Toolbar::sbtnBackClick()
{
    try {
        m_window.wb1->GoBack();
    } catch (...) {
        // No earlier page: nothing to do.
    }
}

void Toolbar::sbtnForwardClick()
{
    try {
        m_window.wb1->GoForward();
    } catch (...) {
    }
}

void Toolbar::sbtnCancelClick()
{
    m_window.wb1->Stop();
}

void Toolbar::sbtnHomeClick()
{
    m_window.wb1->Navigate(m_window.FHomeURL);
}

void Toolbar::Image1Click()
{
    m_window.wb1->Navigate(Brand::makerSite());
}

void Toolbar::sbtnFavesClick() {}
void Toolbar::Print1Click() {}
void Toolbar::sbtnConfigClick() {}

void Toolbar::edURLKeyPress()
{
    if (edURL->text() == searchPrompt())
        edURL->clear();
}

void Toolbar::edURLKeyUp(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_window.LogEvent(QStringLiteral("----- edURLKeyUp Event saw RETURN"));
        if (edURL->text() != searchPrompt() && !Text::trim(edURL->text()).isEmpty())
            bbSrchClick();
    } else {
        m_window.LogEvent(QStringLiteral("----- edURLKeyUp Event saw ") + QString::number(key));
    }
}

// Placeholder until the address box rules are built: the text is navigated to as it stands.
void Toolbar::bbSrchClick()
{
    m_window.wb1->Navigate(edURL->text());
}

void Toolbar::wb1CommandStateChange(int command, bool enable)
{
    if (command == 1)
        sbtnForward->setEnabled(enable);
    else if (command == 2)
        sbtnBack->setEnabled(enable);
}
