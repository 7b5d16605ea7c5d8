#pragma once

#include <QStringList>

#include <QColor>
#include <QFont>
#include <QString>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class LinkButton;

// The common look of the parent's dialogs: light yellow ground, red headings, note boxes,
// password boxes showing "•". Controls are made without places: the dialogs lay them out.
namespace PromptLook {

inline QColor background()
{
    return QColor(253, 235, 149);
}
// Dark enough to read on every ground of ours (5:1 or more).
inline QColor heading()
{
    return QColor(180, 0, 0);
}
inline QColor noteColour()
{
    return QColor(233, 218, 150);
}

// The heading colour, or a light red where the theme's ground is dark.
QColor headingOn(const QColor &ground);

QFont makeFont(const QString &family, int pixels, bool bold = false);
// The ground with text, box and button colours that read on it; boxes take the ground too.
void fillBackground(QWidget *w, const QColor &color);
void setTextColor(QWidget *w, const QColor &color);

QLabel *label(QWidget *parent, const char *name, const QString &text);
QLineEdit *edit(QWidget *parent, const char *name, const QString &accessibleName, bool password);
// A labelled edit box: the label above the box, named <name>Label, both added to the layout.
QLineEdit *labelledEdit(QBoxLayout *layout, QWidget *parent, const char *name, const QString &label,
                        bool password);
// A button at least of its designed size.
QPushButton *button(QWidget *parent, const char *name, const QString &text, const QSize &size);
// The notes beside the password boxes and beside the security question, as the set-password
// dialog and the settings window's password tab both show them.
QStringList passwordNote();
QStringList questionNote();
// The lines of a note as one text that wraps where its box ends; an empty line parts paragraphs.
QString flowing(const QStringList &lines);
// A note of fixed lines on its own ground, wrapped where a line is too wide, at least of its
// designed size and as tall as its text needs.
QLabel *noteBox(QWidget *parent, const char *name, const QStringList &lines, const QSize &size);
LinkButton *forgotLabel(QWidget *parent);
// The program's artwork, where the resource is present, of a fixed size.
QLabel *picture(QWidget *parent, const char *name, const QSize &size);
// A dialog without title-bar buttons.
void withoutTitleButtons(QWidget *dialog);

} // namespace PromptLook
