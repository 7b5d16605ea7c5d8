#pragma once

#include <QString>
#include <QStringList>

class ParentAccess;

// The rule for setting the parent password, the one used by the set-password dialog, the
// settings window's Set Password tab and wisplet-admin: the two password boxes agree exactly,
// and a password that is set has an answer to its security question (without one the
// forgotten-password flow would show the password to anyone). The stored texts are trimmed.
class PasswordChange {
public:
    enum class Result { Saved, NotTheSame, EmptyAnswer, StoreNotWritable, WriteFailed };

    // The rule alone; Saved when the texts may be stored.
    static Result check(const QString &password, const QString &again, const QString &answer);
    // The rule, then the trimmed texts into access, then the store. On StoreNotWritable and
    // WriteFailed the values stay in access, so the new password is in force for the rest of the
    // run; on NotTheSame and EmptyAnswer access is unchanged.
    static Result save(ParentAccess &access, const QString &password, const QString &again,
                       const QString &question, const QString &answer);
    // What the parent is told, in order (nothing for Saved).
    static QStringList messages(Result result);
};
