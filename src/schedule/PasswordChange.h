#pragma once

#include <QString>

class ParentAccess;

// The Set Password tab's save: the two password boxes must agree exactly; the trimmed texts
// replace the main window's password, question and answer, and then go to the store.
class PasswordChange {
public:
    // True when the new values were stored. The values replace those in access even when the
    // store then fails, so the new password is in force for the rest of the run.
    static bool save(ParentAccess &access, const QString &password, const QString &password2,
                     const QString &question, const QString &answer);
};
