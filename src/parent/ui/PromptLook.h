#pragma once

#include <QStringList>

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class ClickLabel;

// The common look of the parent's dialogs: light yellow ground, red-orange headings, note boxes,
// password boxes showing "•".
namespace PromptLook {

inline QColor background()
{
    return QColor(253, 235, 149);
}
inline QColor heading()
{
    return QColor(255, 17, 0);
}
inline QColor noteColour()
{
    return QColor(233, 218, 150);
}

QFont makeFont(const QString &family, int pixels, bool bold = false);
void fillBackground(QWidget *w, const QColor &color);
void setTextColor(QWidget *w, const QColor &color);

QLabel *label(QWidget *parent, const char *name, const QString &text, const QRect &geometry);
QLineEdit *edit(QWidget *parent, const char *name, const QString &accessibleName,
                const QRect &geometry, bool password);
// A labelled edit box: the label above the box, named <name>Label.
QLineEdit *labelledEdit(QWidget *parent, const char *name, const QString &label, int left, int top,
                        int width, bool password);
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QRect &geometry);
// The notes beside the password boxes and beside the security question, as the set-password
// dialog and the settings window's password tab both show them.
QStringList passwordNote();
QStringList questionNote();
// A read-only note of fixed lines, skipped by the keyboard.
QPlainTextEdit *noteBox(QWidget *parent, const char *name, const QStringList &lines,
                        const QRect &geometry);
ClickLabel *forgotLabel(QWidget *parent, const QRect &geometry);
// The program's artwork, where the resource is present.
QLabel *picture(QWidget *parent, const char *name, const QRect &geometry);
// A dialog of fixed client size without title-bar buttons.
void withoutTitleButtons(QWidget *dialog);

} // namespace PromptLook
