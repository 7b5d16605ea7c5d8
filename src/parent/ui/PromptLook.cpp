#include "parent/ui/PromptLook.h"

#include "parent/ui/LinkButton.h"
#include "platform/ui/FillBackground.h"
#include "platform/ui/PasswordBox.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace PromptLook {

QColor headingOn(const QColor &ground)
{
    return Contrast::ratio(heading(), ground) >= 4.5 ? heading() : QColor(255, 130, 120);
}

QFont makeFont(const QString &family, int pixels, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void fillBackground(QWidget *w, const QColor &color)
{
    ::fillBackground(w, color);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, color);
    w->setPalette(pal);
}

void setTextColor(QWidget *w, const QColor &color)
{
    setTextColour(w, color);
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(text);
    l->setTextFormat(Qt::PlainText);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &accessibleName, bool password)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(accessibleName);
    if (password) {
        showBullets(e);
    }
    return e;
}

QLineEdit *labelledEdit(QBoxLayout *layout, QWidget *parent, const char *name,
                        const QString &labelText, bool password)
{
    const QFont arial = makeFont(QStringLiteral("Arial"), 13);
    auto *l = label(parent, "", labelText);
    l->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    l->setFont(arial);
    QLineEdit *e = edit(parent, name, labelText, password);
    e->setFont(arial);
    l->setBuddy(e);
    layout->addWidget(l);
    layout->addSpacing(2);
    layout->addWidget(e);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QSize &size)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    QString plain = text;
    b->setAccessibleName(plain.remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    b->setMinimumSize(size);
    return b;
}

QStringList passwordNote()
{
    return {QStringLiteral("The password you create "), QStringLiteral("here is required for "),
            QStringLiteral("features in Wisplet that "), QStringLiteral("require adult approval.")};
}

QStringList questionNote()
{
    return {QStringLiteral("Create your security "),
            QStringLiteral("question and answer. "),
            QString(),
            QStringLiteral("If you forget the "),
            QStringLiteral("password, Wisplet will "),
            QStringLiteral("show it to you only if you "),
            QStringLiteral("answer this question.")};
}

QString flowing(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line.isEmpty() ? QStringLiteral("\n\n") : line;
    return text;
}

QLabel *noteBox(QWidget *parent, const char *name, const QStringList &lines, const QSize &size)
{
    auto *m = label(parent, name, flowing(lines));
    m->setAccessibleName(lines.join(QString()).simplified());
    m->setWordWrap(true);
    m->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m->setMargin(4);
    m->setMinimumSize(size);
    PromptLook::fillBackground(m, noteColour());
    return m;
}

LinkButton *forgotLabel(QWidget *parent)
{
    auto *l = new LinkButton(QStringLiteral("Click here if you forgot your password"), parent);
    l->setObjectName(QStringLiteral("lblForgot"));
    QFont f = makeFont(QStringLiteral("MS Sans Serif"), 13);
    f.setUnderline(true);
    l->setFont(f);
    return l;
}

QLabel *picture(QWidget *parent, const char *name, const QSize &size)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(QStringLiteral("Wisplet"));
    l->setFixedSize(size);
    l->setAlignment(Qt::AlignCenter);
    const QPixmap art(QStringLiteral(":/wisplet/wisplet.svg"));
    if (!art.isNull())
        l->setPixmap(art.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return l;
}

void withoutTitleButtons(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace PromptLook
