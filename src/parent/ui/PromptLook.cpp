#include "parent/ui/PromptLook.h"

#include "parent/ui/ClickLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace PromptLook {

QFont makeFont(const QString &family, int pixels, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

void fillBackground(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void setTextColor(QWidget *w, const QColor &color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    w->setPalette(pal);
}

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(text);
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(geometry);
    return l;
}

QLineEdit *edit(QWidget *parent, const char *name, const QString &accessibleName,
                const QRect &geometry, bool password)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setAccessibleName(accessibleName);
    e->setGeometry(geometry);
    if (password) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 8226; }"));
    }
    return e;
}

QLineEdit *labelledEdit(QWidget *parent, const char *name, const QString &labelText, int left,
                        int top, int width, bool password)
{
    const QFont arial = makeFont(QStringLiteral("Arial"), 13);
    auto *l = label(parent, "", labelText, QRect(left, top, width, 16));
    l->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    l->setFont(arial);
    QLineEdit *e = edit(parent, name, labelText, QRect(left, top + 18, width, 21), password);
    e->setFont(arial);
    l->setBuddy(e);
    return e;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &geometry)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    QString plain = text;
    b->setAccessibleName(plain.remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    b->setGeometry(geometry);
    return b;
}

QStringList passwordNote()
{
    return {QStringLiteral("The password you create "), QStringLiteral("here is required for "),
            QStringLiteral("features in Wisplet that "), QStringLiteral("require adult approval.")};
}

QStringList questionNote()
{
    return {QStringLiteral("Create your security "),      QStringLiteral("question and answer. "),
            QString(),                                    QStringLiteral("If you forget the "),
            QStringLiteral("password, Wisplet will "),    QStringLiteral("show it to you only if you "),
            QStringLiteral("answer this question.")};
}

QPlainTextEdit *noteBox(QWidget *parent, const char *name, const QStringList &lines,
                        const QRect &geometry)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setPlainText(lines.join(QLatin1Char('\n')));
    m->setReadOnly(true);
    m->setFocusPolicy(Qt::NoFocus);
    m->setFrameShape(QFrame::NoFrame);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setAccessibleName(lines.join(QString()).simplified());
    m->setGeometry(geometry);
    QPalette pal = m->palette();
    pal.setColor(QPalette::Base, noteColour());
    m->setPalette(pal);
    return m;
}

ClickLabel *forgotLabel(QWidget *parent, const QRect &geometry)
{
    auto *l = new ClickLabel(parent);
    l->setObjectName(QStringLiteral("lblForgot"));
    const QString text = QStringLiteral("Click here if you forgot your password");
    l->setText(text);
    l->setAccessibleName(text);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    QFont f = makeFont(QStringLiteral("MS Sans Serif"), 13);
    f.setUnderline(true);
    l->setFont(f);
    setTextColor(l, Qt::blue);
    l->setGeometry(geometry);
    return l;
}

QLabel *picture(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAccessibleName(QStringLiteral("Wisplet"));
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    const QPixmap art(QStringLiteral(":/wisplet/wisplet.svg"));
    if (!art.isNull())
        l->setPixmap(art.scaled(geometry.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return l;
}

void withoutTitleButtons(QWidget *dialog)
{
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

} // namespace PromptLook
